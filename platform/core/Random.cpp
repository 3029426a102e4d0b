/*
 * Draws random numbers from one process-wide state of four 32-bit words, held by S(). InitState
 * spreads a seed over the words, Next advances them by one step, and the ranged draws are built on
 * Next. The text and array functions copy the state out and in, so a restored state repeats the
 * same draws.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <random>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::array<std::uint32_t, 4>& S() {
    static std::array<std::uint32_t, 4> s = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
    return s;
}

// k must stay within 1 to 31: with 0 the right shift would be by 32, which is undefined here.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    auto& s = S();
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
         static_cast<std::uint32_t>(b >> 32)};
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state never leaves zero
}

void Random::Reseed() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    InitState((static_cast<std::uint64_t>(device()) << 32 ^ device()) ^ now);
}

std::uint32_t Random::Next() {
    auto& s = S();
    // The result is taken from s[1] before the update, and t keeps its shifted old value. Each xor
    // below uses words already changed, so the order is fixed.
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// For Range(0, 6) span is 6 and limit 4294967292, so the four highest draws are redrawn; kept,
// they would favour 0 to 3. An empty range leaves the state as it was.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw exactly uniform.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    std::uint64_t v;
    do {
        v = Next();
    } while (v >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(v % span));
}

float Random::Value() {
    // The top 24 bits fit a float exactly, and the largest result, 16777215 / 16777216, stays
    // below 1.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    const float u = static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);  // [0, 1] inclusive
    return min + (max - min) * u;
}

std::string Random::GetStateText() {
    const auto& s = S();
    nlohmann::ordered_json j;
    j["s0"] = s[0];
    j["s1"] = s[1];
    j["s2"] = s[2];
    j["s3"] = s[3];
    return j.dump();
}

bool Random::SetStateText(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("random state is not a JSON object");
    // The words gather in a local copy, so a bad fourth word cannot leave the generator with half
    // a new state.
    std::array<std::uint32_t, 4> s{};
    const char* keys[] = {"s0", "s1", "s2", "s3"};
    for (int i = 0; i < 4; ++i) {
        auto it = j.find(keys[i]);
        if (it == j.end() || !it->is_number_unsigned()) return fail(std::string("random state lacks ") + keys[i]);
        const auto v = it->get<std::uint64_t>();
        if (v > 0xFFFFFFFFull) return fail(std::string("random state word out of range: ") + keys[i]);
        s[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
    }
    if ((s[0] | s[1] | s[2] | s[3]) == 0) return fail("random state is all zero");
    S() = s;
    return true;
}

std::array<std::uint32_t, 4> Random::GetState() {
    return S();
}
void Random::SetState(const std::array<std::uint32_t, 4>& s) {
    S() = s;
}

}  // namespace engine
