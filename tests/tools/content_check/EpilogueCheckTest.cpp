// The content checker on a small broken epilogue: each problem a writer can
// make in it is named with the file and the line of its entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/TempFolder.h"
#include "tools/content_check/ContentChecker.h"

using engine::ContentFinding;
namespace fs = std::filesystem;

namespace {

// Runs ContentChecker::Check over a temporary copy of the shipped content whose epilogue has been
// replaced or removed. The first test gives each faulty entry a line of its own, then looks
// findings up by file, line, severity and a part of the message. The second only asks for some
// error against the absent file.
TEST(EpilogueCheck, EachProblemIsNamedByFileAndLine) {
    engine::TempFolder root;
    fs::copy(NIGHTJAM_SOURCE_DIR "/content", root.path(), fs::copy_options::recursive);
    std::ofstream(root / "Data/Epilogue/Epilogue.json", std::ios::binary) << R"({
  "title": "夜猫工作室（4）",
  "lines": [
    { "sender": "小美", "text": "第 {Jam名次} 名！" },
    { "sender": "小帅", "text": "我是谁" },
    { "sender": "老王", "text": "{Jam名词}" },
    { "sender": "阿杰", "text": "嗯", "when": "报名=也许" },
    { "sender": "阿杰", "text": "嗯", "when": "没人写的变量" },
    { "sender": "阿杰", "text": "嗯", "when": "Jam名次>=三" },
    { "sender": "阿杰" },
    { "replies": [ { "text": "这条回复长得离谱，长到任何一个按钮都装不下它，说了一遍又一遍，还在继续说下去，一直说到天亮" } ] }
  ],
  "credits": { "title": "夜间摸鱼", "sections": [
    { "heading": "字体", "lines": ["这一行字幕长得离谱，长到一行根本放不下，一直写一直写一直写一直写一直写一直写一直写一直写一直写一直写一直写一直写"] } ] }
})";
    const auto findings = ContentChecker::Check(root.path());
    std::map<int, std::string> epilogue;
    for (const ContentFinding& f : findings)
        if (f.file == "Data/Epilogue/Epilogue.json") epilogue[f.line] += f.Text() + "\n";
    // The severity must match exactly but the message only in part, so the wording around that
    // part may change.
    const auto has = [&](int line, const char* part, ContentFinding::Severity severity) {
        for (const ContentFinding& f : findings)
            if (f.file == "Data/Epilogue/Epilogue.json" && f.line == line && f.severity == severity &&
                f.message.find(part) != std::string::npos)
                return true;
        return false;
    };
    using S = ContentFinding::Severity;
    EXPECT_TRUE(has(5, "小帅", S::Error));
    EXPECT_TRUE(has(6, "{Jam名词}", S::Error));
    EXPECT_TRUE(has(7, "也许", S::Warning));
    EXPECT_TRUE(has(8, "没人写的变量", S::Warning));
    EXPECT_TRUE(has(9, "Jam名次>=三", S::Error));
    EXPECT_TRUE(has(10, "text", S::Error));
    EXPECT_TRUE(has(11, "回复太长", S::Warning));
    EXPECT_TRUE(has(14, "太长", S::Warning));
    EXPECT_FALSE(epilogue.count(4)) << epilogue[4];
    // Counts lines with findings, not findings: 5 to 11 and 14 make eight, so a complaint about
    // another line fails here.
    EXPECT_EQ(epilogue.size(), 8u);
}

TEST(EpilogueCheck, AMissingEpilogueIsAnError) {
    engine::TempFolder root;
    fs::copy(NIGHTJAM_SOURCE_DIR "/content", root.path(), fs::copy_options::recursive);
    fs::remove(root / "Data/Epilogue/Epilogue.json");
    const auto findings = ContentChecker::Check(root.path());
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const ContentFinding& f) {
        return f.file == "Data/Epilogue/Epilogue.json" && f.severity == ContentFinding::Severity::Error;
    }));
}

}  // namespace
