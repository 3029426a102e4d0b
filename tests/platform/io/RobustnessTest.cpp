// Random and mutated inputs for the parsers: every outcome is a result, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/io/Gzip.h"
#include "platform/io/Json.h"

using namespace engine;

namespace {

struct Inner {
    std::vector<float> values;
    std::string name;
    template <class V>
    void Fields(V& v) {
        v("values", values);
        v("name", name);
    }
};

// The check cannot see that the json member constructs and moves without throwing.
struct Outer {  // NOLINT(bugprone-exception-escape)
    int day = 1;
    double minutes = 0;
    // Combines two awkward cases: a value that may be absent, and a vector<bool>, whose elements
    // are proxies that cannot be bound as a bool reference.
    std::optional<std::vector<bool>> flags;
    std::vector<Inner> inner;
    std::array<int, 2> pair{};
    DateTime when;
    // Holds JSON of whatever shape, which lets the nesting test below reach great depth without a
    // matching C++ type.
    nlohmann::ordered_json extra;
    template <class V>
    void Fields(V& v) {
        v("day", day);
        v("minutes", minutes);
        v("flags", flags);
        v("inner", inner);
        v("pair", pair);
        v("when", when);
        v("extra", extra);
    }
};

// Applies one to four random edits: overwrite a byte, erase up to eight, insert one, or cut the
// tail off. All choices come from the caller's generator, so a fixed seed repeats the same inputs.
std::string Mutate(std::string s, std::mt19937& rng) {
    // Mostly JSON punctuation and number parts, so edits often land near valid syntax. The last
    // two bytes break UTF-8 when they stand alone.
    static const char kTokens[] = "{}[]\":,.-+eE0123456789tfn\\u \n\xff\xe4";
    const int edits = 1 + static_cast<int>(rng() % 4);
    // An erase or a cut at position 0 can empty the string, and the modulo below would then divide
    // by zero.
    for (int i = 0; i < edits && !s.empty(); ++i) {
        const std::size_t at = rng() % s.size();
        switch (rng() % 4) {
            case 0:
                // Subtracting one leaves out the terminating NUL of the array.
                s[at] = kTokens[rng() % (sizeof kTokens - 1)];
                break;
            case 1:
                s.erase(at, 1 + rng() % 8);
                break;
            case 2:
                s.insert(at, 1, kTokens[rng() % (sizeof kTokens - 1)]);
                break;
            default:
                s.resize(at);
                break;
        }
    }
    return s;
}

TEST(RobustnessTest, JsonReadSurvivesMutatedAndRandomText) {
    Outer seed;
    seed.flags = std::vector<bool>{true, false};
    seed.inner = {Inner{{0.5f, -1e-30f}, "名字"}, Inner{{}, "b"}};
    seed.extra = nlohmann::ordered_json::parse(R"({"k":[1,{"x":null}]})");
    const std::string texts[] = {Json::Write(seed, false), Json::Write(seed, true)};
    std::mt19937 rng(99);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = Mutate(texts[i % 2], rng);
        // Every tenth text is replaced by 0 to 63 random bytes, which covers input with no JSON
        // structure at all.
        if (i % 10 == 0) {
            text.resize(rng() % 64);
            for (char& c : text) c = static_cast<char>(rng());
        }
        Outer o;
        if (Json::Read(text, o)) {
            ++accepted;
            // Whatever was accepted writes and reads again.
            Outer again;
            ASSERT_TRUE(Json::Read(Json::Write(o, false), again));
            // Compares the written text because Outer defines no equality. A value that changed on
            // its way through would show up here.
            ASSERT_EQ(Json::Write(again, false), Json::Write(o, false));
        }
        (void)Json::ReadValue<Inner>(text);
    }
    // Without this, a reader that refused everything would pass, as the round trip above would not
    // run once.
    EXPECT_GT(accepted, 0);
}

TEST(RobustnessTest, DeepNestingIsRefusedRatherThanExhaustingTheStack) {
    const std::string deep = "{\"extra\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    Outer o;
    const Status s = Json::Read(deep, o);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("nested deeper"), std::string::npos);
    // Brackets inside a string are plain characters, so the depth limit must not count them.
    const std::string inString = "{\"extra\":\"" + std::string(100000, '[') + "\"}";
    EXPECT_TRUE(Json::Read(inString, o));
}

TEST(RobustnessTest, GzipDecompressSurvivesMutatedAndRandomStreams) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "{\"day\":" + std::to_string(i) + ",\"name\":\"存档\"}";
    const std::vector<std::uint8_t> good = Gzip::Compress(text);
    std::mt19937 rng(5);
    for (int i = 0; i < 5000; ++i) {
        std::vector<std::uint8_t> data = good;
        if (i % 10 == 0) {
            data.resize(rng() % 200);
            for (auto& b : data) b = static_cast<std::uint8_t>(rng());
            // Half of the random buffers get the two gzip signature bytes, so they pass the first
            // check and reach the code behind it. The size test matters because the buffer may
            // hold fewer than two bytes.
            if (data.size() >= 2 && i % 20 == 0) data[0] = 0x1F, data[1] = 0x8B;
        } else {
            const int edits = 1 + static_cast<int>(rng() % 3);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = rng() % data.size();
                if (rng() % 3 == 0)
                    data.resize(at + 1);
                else
                    data[at] ^= static_cast<std::uint8_t>(1 + rng() % 255);
            }
        }
        const auto r = Gzip::Decompress(data, 1 << 20);
        // The CRC and length checks catch damage to the compressed data.
        if (r && data != good) {
            // Some header fields, such as the timestamp, are outside those checks, so a changed
            // stream may still unpack. If it does, the text must be the original.
            EXPECT_EQ(std::string(r.value().begin(), r.value().end()), text);
        }
    }
}

}  // namespace
