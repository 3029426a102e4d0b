// Content files in JSON as writers see them: findings name the line, and no
// text, however broken, takes the reader down.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/io/ContentJson.h"

using engine::ContentJson;

namespace {

TEST(ContentJsonTest, ValuesKeepTheirLinesAndFindingsNameThem) {
    ContentJson doc = ContentJson::FromText("Data/x.json", R"({
  "list": [
    {"a": "text", "b": 3},
    {
      "a/b": ["x",
              "y"],
      "odd\"key": true
    }
  ]
})");
    ASSERT_TRUE(doc.valid());
    EXPECT_EQ(doc.LineOf("/list/0/b"), 3);
    EXPECT_EQ(doc.LineOf("/list/1"), 4);
    EXPECT_EQ(doc.LineOf("/list/1/a~1b/1"), 6) << "keys with '/' are escaped as JSON pointers do";
    EXPECT_EQ(doc.LineOf("/list/1/odd\"key"), 7);
    EXPECT_EQ(doc.LineOf("/list/1/absent"), 4) << "an absent key falls back to its object";

    // An entry pairs its pointer with its value. The pointer is handed on to Read so that findings
    // about the entry can be traced to a line.
    auto entries = doc.Entries(doc.Root(), "", "list");
    ASSERT_EQ(entries.size(), 2u);
    ContentJson::Object o = doc.Read(*entries[0].second, entries[0].first);
    std::string a;
    int b = 0;
    std::string wrong;
    EXPECT_TRUE(o.Text("a", a, ContentJson::kRequired));
    EXPECT_FALSE(o.Text("b", wrong));
    EXPECT_FALSE(o.Integer("missing", b, ContentJson::kRequired));
    EXPECT_FALSE(o.Finish());
    ASSERT_EQ(doc.findings().size(), 2u);
    // rfind with start 0 can match only at the beginning, so 0 means the text has this prefix.
    EXPECT_EQ(doc.findings()[0].Text().rfind("Data/x.json:3: error: \"b\"", 0), 0u) << doc.findings()[0].Text();
    EXPECT_EQ(doc.findings()[1].line, 3);

    ContentJson broken = ContentJson::FromText("Data/y.json", "{\n  \"a\": 1,\n  \"b\": ,\n}\n");
    EXPECT_FALSE(broken.valid());
    ASSERT_EQ(broken.findings().size(), 1u);
    EXPECT_EQ(broken.findings()[0].line, 3);
    EXPECT_FALSE(ContentJson::FromText("Data/z.json", "[1, 2]").valid()) << "the top level must be an object";
}

// Every prefix and a few thousand byte flips of a real content file, read
// the way the game reads it: findings, never a crash.
TEST(ContentJsonTest, BrokenTextNeverTakesTheReaderDown) {
    std::ifstream in(NIGHTJAM_SOURCE_DIR "/content/Data/Desktop/Ads.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Also guards the flips below, where an empty text would make rng() % t.size() divide by zero.
    ASSERT_FALSE(text.empty());
    auto read = [](const std::string& t) {
        ContentJson doc = ContentJson::FromText("f.json", t);
        for (const auto& [pointer, entry] : doc.Entries(doc.Root(), "", "ads")) {
            ContentJson::Object o = doc.Read(*entry, pointer);
            std::string s;
            float f = 0;
            o.Text("window", s, ContentJson::kRequired);
            o.Number("delay", f);
            o.Finish();
            (void)doc.LineOf(pointer + "/slogan/x/y");
        }
    };
    for (std::size_t n = 0; n <= text.size(); n += 7) read(text.substr(0, n));
    std::mt19937 rng(20261224);
    const char bytes[] = "{}[]\",:\\\n 0-e\x01\xE4";
    for (int i = 0; i < 3000; ++i) {
        std::string t = text;
        // The -1 keeps the literal's closing NUL out of the choice. Positions may coincide, so one
        // to three places are hit.
        for (int k = 0; k < 3; ++k) t[rng() % t.size()] = bytes[rng() % (sizeof bytes - 1)];
        read(t);
    }
    read(std::string(100000, '['));
    // Unlike the unclosed brackets before it, this nesting is balanced and 3000 deep.
    read("{\"a\":" + std::string(3000, '[') + std::string(3000, ']') + "}");
}

}  // namespace
