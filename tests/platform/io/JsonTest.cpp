/*
 * Checks Json with small structs that name their members in a Fields template, which serves both
 * writing and reading. The main method is a round trip: write a struct, read the text into a fresh
 * one, write that again and compare the two texts, as the structs have no equality of their own.
 * Colour takes the other route, a JsonTraits specialization with its own conversion in each
 * direction. Other tests cover input that must leave fields alone, input that must fail, and
 * numbers and text at the edges of their ranges.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/io/Json.h"

using namespace engine;

namespace {

// The gap between the values shows that the number itself is written, 3 for Production, and not a
// position or a name.
enum class Phase { Preparation = 0, Production = 3 };

// The defaults differ from zero and empty, so a test can tell a kept default from a cleared field.
struct Nested {
    int a = 1;
    std::string s = "x";
    // The order of these calls is the order of the keys in the text.
    template <class V>
    void Fields(V& v) {
        v("a", a);
        v("s", s);
    }
};

struct Small {
    float currentMinutes = 0;
    int currentDay = 1;
    // The elements of a vector<bool> are proxies and not real bool references, so this type cannot
    // be handled like other vectors.
    std::vector<bool> flags{true, false};
    Nested n;
    std::vector<int> empty;
    std::string text;
    template <class V>
    void Fields(V& v) {
        v("currentMinutes", currentMinutes);
        v("currentDay", currentDay);
        v("flags", flags);
        v("n", n);
        v("empty", empty);
        v("text", text);
    }
};

// A game type with its own JSON form: written as "#rrggbb".
struct Colour {
    int rgb = 0;
};

}  // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// that encloses the template, and before Everything, whose use of Colour needs it.
template <>
struct engine::JsonTraits<Colour> {
    // Padding to six digits keeps the length fixed: 0x12 becomes "#000012".
    static nlohmann::ordered_json ToJson(const Colour& c) { return fmt::format("#{:06x}", c.rgb); }
    static bool FromJson(const nlohmann::ordered_json& j, Colour& c) {
        // Seven characters are the "#" and six digits. Returning false before the assignment
        // leaves the colour as it was, which is how "red" is ignored in a later test.
        if (!j.is_string() || j.get_ref<const std::string&>().size() != 7) return false;
        c.rgb = std::stoi(j.get<std::string>().substr(1), nullptr, 16);
        return true;
    }
};

namespace {

// Holds a member of each kind the tests cover. The raw JSON in extra passes through as it is and,
// like an empty optional, is left out of the text while it is null.
struct Everything {
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint16_t u16 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::string text;
    Phase phase = Phase::Preparation;
    std::vector<bool> flags;
    std::array<int, 3> triple{};
    std::vector<Nested> list;
    Nested nested;
    std::optional<std::vector<bool>> maybeFlags;
    std::optional<int> maybeInt;
    DateTime when;
    nlohmann::ordered_json extra;
    Colour colour;
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("i8", i8);
        v("u16", u16);
        v("i64", i64);
        v("u64", u64);
        v("f", f);
        v("d", d);
        v("text", text);
        v("phase", phase);
        v("flags", flags);
        v("triple", triple);
        v("list", list);
        v("nested", nested);
        v("maybeFlags", maybeFlags);
        v("maybeInt", maybeInt);
        v("when", when);
        v("extra", extra);
        v("colour", colour);
    }
};

// Sets each member to something other than its default, so a field that is lost on the way shows
// up.
Everything Filled() {
    Everything e;
    e.flag = true;
    e.i8 = -128;
    e.u16 = 65535;
    // These two 64-bit limits show that integers do not pass through a double: the largest
    // unsigned one would be rounded up to 2 to the power of 64.
    e.i64 = std::numeric_limits<std::int64_t>::min();
    e.u64 = std::numeric_limits<std::uint64_t>::max();
    e.f = 0.1f;
    e.d = 0.1;
    e.text = "新存档 \"q\" \\ \n\t\x01";
    e.phase = Phase::Production;
    e.flags = {false, true, true};
    e.triple = {4, -5, 6};
    e.list = {Nested{2, "b"}, Nested{3, "c"}};
    e.nested = Nested{9, "z"};
    e.maybeFlags = std::vector<bool>{true};
    // A zero that is present must stay distinct from no value.
    e.maybeInt = 0;
    e.when = DateTime{2024, 2, 29, 23, 59, 7};
    // The key "z" before "a" shows that the order is kept and not sorted.
    e.extra = nlohmann::ordered_json::parse(R"({"z":1,"a":[1.5,"s",true,null]})");
    e.colour = Colour{0x12ab34};
    return e;
}

TEST(JsonTest, WritesKeysInDeclarationOrderInBothForms) {
    Small s;
    s.currentMinutes = 5;
    // A whole number in a float field keeps its ".0", while an int field has none.
    EXPECT_EQ(Json::Write(s, false),
              R"({"currentMinutes":5.0,"currentDay":1,"flags":[true,false],"n":{"a":1,"s":"x"},"empty":[],"text":""})");
    EXPECT_EQ(Json::Write(s, true), R"({
  "currentMinutes": 5.0,
  "currentDay": 1,
  "flags": [
    true,
    false
  ],
  "n": {
    "a": 1,
    "s": "x"
  },
  "empty": [],
  "text": ""
})");
}

TEST(JsonTest, EveryKindRoundTripsAndRewritesByteIdentically) {
    const Everything e = Filled();
    for (bool indented : {false, true}) {
        const std::string text = Json::Write(e, indented);
        Everything back;
        ASSERT_TRUE(Json::Read(text, back)) << text;
        // Equal texts alone would miss a value that is already wrong in the first text, so single
        // fields are compared with the source as well.
        EXPECT_EQ(Json::Write(back, indented), text);
        EXPECT_EQ(back.i64, e.i64);
        EXPECT_EQ(back.u64, e.u64);
        EXPECT_EQ(back.text, e.text);
        EXPECT_EQ(back.phase, Phase::Production);
        EXPECT_EQ(back.triple, e.triple);
        ASSERT_EQ(back.list.size(), 2u);
        EXPECT_EQ(back.list[1].s, "c");
        EXPECT_EQ(back.when, e.when);
        EXPECT_EQ(back.extra, e.extra);
        EXPECT_EQ(back.colour.rgb, 0x12ab34);
        EXPECT_EQ(back.maybeInt, 0);
    }
    const std::string compact = Json::Write(e, false);
    EXPECT_NE(compact.find(R"("phase":3,)"), std::string::npos);
    EXPECT_NE(compact.find(R"("when":"2024-02-29T23:59:07")"), std::string::npos);
    EXPECT_NE(compact.find(R"("extra":{"z":1,"a":[1.5,"s",true,null]})"), std::string::npos);
    EXPECT_NE(compact.find(R"("colour":"#12ab34")"), std::string::npos);
    // Raw UTF-8 for non-ASCII text, escapes for quotes, backslashes and controls.
    EXPECT_NE(compact.find(R"("text":"新存档 \"q\" \\ \n\t\u0001")"), std::string::npos);
}

TEST(JsonTest, MissingOptionalAndNullPassThroughAreNotWrittenAndStayMissing) {
    Everything e;
    const std::string text = Json::Write(e, false);
    // "maybe" begins the keys of both optionals, so one search covers the two.
    EXPECT_EQ(text.find("maybe"), std::string::npos);
    EXPECT_EQ(text.find("extra"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    EXPECT_NE(text.find(R"("when":"0001-01-01T00:00:00")"), std::string::npos);
    Everything back;
    ASSERT_TRUE(Json::Read(text, back));
    EXPECT_FALSE(back.maybeFlags.has_value());
    EXPECT_TRUE(back.extra.is_null());

    // An explicit null clears an optional.
    back.maybeInt = 3;
    // Null is a value for an optional, whereas for a plain field it counts as a wrong type and is
    // skipped, as "d" shows in the next test.
    ASSERT_TRUE(Json::Read(R"({"maybeInt":null})", back));
    EXPECT_FALSE(back.maybeInt.has_value());
}

TEST(JsonTest, AbsentUnknownAndWrongTypedKeysLeaveFieldsAlone) {
    const std::string original = Json::Write(Filled(), false);
    // Each text holds only keys that must not change anything.
    const char* texts[] = {
        "{}",
        R"({"unknown":1,"nested":{"other":2},"zzz":[1,2]})",
        R"({"flag":1,"i8":"x","u16":true,"i64":[],"u64":-1,"f":"1.0","d":null,"text":5})",
        R"({"phase":"Production","flags":[true,1],"triple":[1,2],"list":[{"a":1},7],"nested":[]})",
        R"({"i8":128,"u16":65536,"u64":1.5,"maybeFlags":[0],"maybeInt":"1","when":"2023-02-29T00:00:00"})",
        R"({"when":"2024-01-01","colour":"red","f":1e300})",
    };
    for (const char* text : texts) {
        Everything e = Filled();
        // Read still succeeds: the text is a valid object, and a value that does not fit is passed
        // over without an error.
        ASSERT_TRUE(Json::Read(text, e)) << text;
        EXPECT_EQ(Json::Write(e, false), original) << text;
    }
}

TEST(JsonTest, ReadingKeepsWhatTheCallerPassedAndConvertsNumbersSensibly) {
    Small s;
    s.currentDay = 7;
    ASSERT_TRUE(Json::Read(R"({"currentMinutes":3,"n":{"s":"y"}})", s));
    EXPECT_EQ(s.currentMinutes, 3.0f);  // an integer reads into a float field
    EXPECT_EQ(s.currentDay, 7);
    // The nested object held only "s", so "a" keeps its default: merging works at depth too.
    EXPECT_EQ(s.n.a, 1);
    EXPECT_EQ(s.n.s, "y");
    ASSERT_TRUE(Json::Read(R"({"currentDay":4.0})", s));
    EXPECT_EQ(s.currentDay, 4);  // an integral float reads into an int field
    ASSERT_TRUE(Json::Read(R"({"currentDay":4.5})", s));
    // 4.5 has no exact int, so it is skipped and not rounded; the 4 comes from the read before.
    EXPECT_EQ(s.currentDay, 4);
}

TEST(JsonTest, TextThatIsNotAnObjectFailsWithItsPosition) {
    struct Case {
        const char* text;
        const char* part;
    };
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"{\"a\":1,\n\"b\":}", "line 2, column 5"},
        {"{\"a\":1} x", "line 1, column 9"},
        {"{'a':1}", "line 1"},
        {"{\"a\":\"\xff\"}", "line 1"},
        {"[1,2]", "not an object"},
        {"5", "not an object"},
    };
    for (const Case& c : cases) {
        Small s;
        const Status st = Json::Read(c.text, s);
        ASSERT_FALSE(st) << c.text;
        EXPECT_NE(st.error().find(c.part), std::string::npos) << st.error();
    }
}

TEST(JsonTest, FloatsWriteShortestTextThatReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // JSON has no NaN or infinity; they are written as 0.0.
    const Case cases[] = {{5.0f, "5.0"},
                          {0.1f, "0.1"},
                          {1e20f, "1e+20"},
                          {-0.0f, "-0.0"},
                          {16777216.0f, "16777216.0"},
                          {std::numeric_limits<float>::quiet_NaN(), "0.0"},
                          {std::numeric_limits<float>::infinity(), "0.0"},
                          {-std::numeric_limits<float>::infinity(), "0.0"}};
    for (const Case& c : cases) EXPECT_EQ(Json::WriteValue(c.value), c.text);
    // A double and a float of 0.1 give the same text. Widening the float first would show digits
    // such as 0.10000000149.
    EXPECT_EQ(Json::WriteValue(0.1), "0.1");
    EXPECT_EQ(Json::WriteValue(1.0), "1.0");

    // 7.038531e-26 reads, as a double, exactly halfway between two floats.
    std::vector<float> values = {7.038531e-26f,
                                 -7.038531e-26f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::epsilon()};
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(20240229);
    while (values.size() < 200000) {
        // Random bits and not random numbers: this reaches all exponents, the subnormal range
        // included.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        // NaN and infinity are written as 0.0 and could not come back.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        const std::string text = Json::WriteValue(f);
        // A point or an exponent marks the text as a floating-point number even when the value is
        // whole.
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
        // For the halfway value above, reading a double and then narrowing it may round to the
        // neighbouring float.
        const auto back = Json::ReadValue<float>(text);
        ASSERT_TRUE(back) << text;
        // The bits are compared because == takes 0.0 and -0.0 as equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.value()), std::bit_cast<std::uint32_t>(f)) << text;
    }
    for (int i = 0; i < 50000; ++i) {
        // Two draws of 32 bits fill the 64 bits of a double.
        const double d = std::bit_cast<double>(static_cast<std::uint64_t>(rng()) << 32 | rng());
        if (!std::isfinite(d)) continue;
        const auto back = Json::ReadValue<double>(Json::WriteValue(d));
        ASSERT_TRUE(back);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back.value()), std::bit_cast<std::uint64_t>(d));
    }
}

struct Floats {
    std::vector<float> values;
    float one = 0;
    double two = 0;
    template <class V>
    void Fields(V& v) {
        v("values", values);
        v("one", one);
        v("two", two);
    }
};

TEST(JsonTest, RecordsOfRandomFloatsRewriteByteIdentically) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> wide(-1e6f, 1e6f);
    Floats r;
    // Every other value is scaled down by 2 to the power of 40, so a million becomes about 9e-7
    // and small magnitudes are covered beside large ones.
    for (int i = 0; i < 2000; ++i) r.values.push_back(i % 2 ? wide(rng) : std::ldexp(wide(rng), -40));
    // NaN is already 0.0 in the first text, so the second text can match it although the value has
    // changed.
    r.one = std::numeric_limits<float>::quiet_NaN();
    r.two = 1.0 / 3.0;
    const std::string text = Json::Write(r, true);
    Floats back;
    ASSERT_TRUE(Json::Read(text, back));
    EXPECT_EQ(Json::Write(back, true), text);
    EXPECT_EQ(back.one, 0.0f);
}

TEST(JsonTest, SingleValuesReadBackWhatTheyWrote) {
    EXPECT_EQ(Json::WriteValue(42), "42");
    EXPECT_EQ(Json::WriteValue(true), "true");
    EXPECT_EQ(Json::WriteValue(std::string("a\"b")), R"("a\"b")");
    // A string literal is a pointer, which converts to bool; it must still be written as a string.
    EXPECT_EQ(Json::WriteValue("a\"b"), R"("a\"b")");
    EXPECT_EQ(Json::ReadValue<int>(Json::WriteValue(-7)).value(), -7);
    EXPECT_EQ(Json::ReadValue<float>(Json::WriteValue(2.5f)).value(), 2.5f);
    EXPECT_EQ(Json::ReadValue<std::string>(Json::WriteValue(std::string("中文\n"))).value(), "中文\n");
    EXPECT_FALSE(Json::ReadValue<bool>(Json::WriteValue(false)).value());
    // The result starts from a default Nested, so the absent "s" is "x".
    EXPECT_EQ(Json::ReadValue<Nested>(R"({"a":5})").value().s, "x");

    // Unlike a field inside an object, a single value of the wrong type is an error, as there is
    // no earlier value to keep.
    EXPECT_FALSE(Json::ReadValue<int>("\"5\""));
    EXPECT_FALSE(Json::ReadValue<bool>("1"));
    EXPECT_FALSE(Json::ReadValue<int>(""));
    EXPECT_FALSE(Json::ReadValue<std::string>("abc"));
}

TEST(JsonTest, InvalidUtf8IsReplacedSoTheTextStillParses) {
    Nested n;
    // Replaced byte by byte: 0xFF is one, 0xC3 is one because "(" cannot continue it, and the
    // encoded surrogate ED A0 80 is three. The bracket itself stays.
    n.s = std::string("ok\xff\xc3(\xed\xa0\x80") + "é";
    const std::string text = Json::Write(n, false);
    Nested back;
    // Without the replacement the text could not be read again, since the reader refuses invalid
    // UTF-8.
    ASSERT_TRUE(Json::Read(text, back)) << text;
    EXPECT_EQ(back.s,
              "ok\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "é");
}

// The edges of what a text may hold as it is: the control characters end just below the space, and
// a UTF-8 sequence is taken only in its shortest form, no surrogates, nothing past U+10FFFF.
TEST(JsonTest, TextAtTheEdgesOfControlCharactersAndUtf8IsWrittenSoItReadsBack) {
    // U+FFFD, the replacement character; it stands once for each bad byte, so a rejected sequence
    // of four bytes gives four.
    const std::string bad = "\xEF\xBF\xBD";
    struct Case {
        std::string in, written;
    };
    const Case cases[] = {
        {"\x1F", "\\u001f"},
        {"\x01", "\\u0001"},
        {" ~\x7F", " ~\x7F"},
        {"\xC2\x80", "\xC2\x80"},                     // U+0080, the smallest two-byte one
        {"\xC1\xBF", bad + bad},                      // U+007F written long
        {"\xC0\x80", bad + bad},                      // U+0000 written long
        {"\xE0\xA0\x80", "\xE0\xA0\x80"},             // U+0800, the smallest three-byte one
        {"\xE0\x9F\xBF", bad + bad + bad},            // U+07FF written long
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},             // U+D7FF, just below the surrogates
        {"\xED\xA0\x80", bad + bad + bad},            // a surrogate
        {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},     // U+10000
        {"\xF0\x8F\xBF\xBF", bad + bad + bad + bad},  // U+FFFF written long
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},     // U+10FFFF
        {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // past U+10FFFF
        {"\xE4\xBD", bad + bad},                      // cut short
    };
    for (const Case& c : cases) {
        Nested n;
        n.s = c.in;
        const std::string text = Json::Write(n, false);
        // The quotes on both sides make this a match of the whole value and not of a part.
        EXPECT_NE(text.find("\"" + c.written + "\""), std::string::npos) << text;
        Nested back;
        ASSERT_TRUE(Json::Read(text, back)) << text;
        std::string expected = c.written;
        // An escape is undone on reading, so a control character comes back as it went in, while a
        // replaced byte stays replaced.
        if (c.written.starts_with("\\u00")) expected = c.in;
        EXPECT_EQ(back.s, expected) << text;
    }
}

}  // namespace
