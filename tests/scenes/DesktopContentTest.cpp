// The desktop's content files: what a writer's mistakes produce, and that the
// desktop shows what the files say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopContent.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/TextBox.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Flattens findings to their printed form, so the checks below can match the exact line a writer
// would see, with file, line number and severity in it.
std::vector<std::string> Texts(const std::vector<ContentFinding>& findings) {
    std::vector<std::string> out;
    for (const ContentFinding& f : findings) out.push_back(f.Text());
    return out;
}

// A copy of the shipped content that a test may edit, used as the resource root.
class ContentCopy {
public:
    // Both the copy and the root switch happen here, so a test must create its ContentCopy before
    // it calls Load or loads a scene. Tests edit only this copy, and the shipped files stay as
    // they are for the other tests.
    ContentCopy() {
        fs::copy(NIGHTJAM_SOURCE_DIR "/content", root_.path(), fs::copy_options::recursive);
        Resources::SetRoot(root_.path());
    }
    // The resource root is shared state that outlives the test, so it must be moved off the copy.
    // The destructor body runs before root_ is destroyed, so the root never names a folder whose
    // owner has gone.
    ~ContentCopy() { Resources::SetRoot(""); }
    // Replaces the whole file. Binary mode keeps each \n as one byte on every platform, and the
    // temporary stream is closed at the end of the statement, so a following Load reads the full
    // text.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(root_ / file, std::ios::binary) << text;
    }
    void Remove(const std::string& file) const { fs::remove(root_ / file); }

private:
    TempFolder root_;
};

TEST(DesktopContentTest, BadEntriesAreReportedByFileAndLineAndTheRestLoads) {
    ContentCopy copy;
    copy.Write("Data/Desktop/Emails.json", R"({
  "emails": [
    {"window": "a", "sender": "甲", "subject": "好的", "time": "21:00", "body": "正文"},
    {"window": "b", "sender": "乙", "subject": 3, "time": "21:00", "body": "正文"},
    {"window": "c", "sender": "丙", "time": "21:00", "body": "正文"},
    {
      "window": "d", "sender": "丁", "subject": "拼错", "time": "21:00", "body": "正文",
      "picutre": "Images/x"
    },
    {"window": "a", "sender": "戊", "subject": "重名", "time": "21:00", "body": "正文"},
    {"window": "e", "sender": "己", "subject": "坏按钮", "time": "21:00", "body": "正文", "button": {"caption": "点"}},
    "not an object"
  ]
})");
    // The bad colour is on the fourth line, below the line where its entry opens, so the finding
    // has to carry the line of the value and not that of the entry.
    copy.Write("Data/Desktop/Ads.json",
               "{\n  \"ads\": [\n    {\"window\": \"x\", \"headline\": \"h\", \"slogan\": \"s\",\n"
               "     \"color\": \"#GG0000\"}\n  ]\n}\n");
    copy.Write("Data/Desktop/Shop.json",
               "{\n  \"title\": \"店\",\n  \"refusal\": \"不卖\",\n  \"items\": [\n    {\"name\": \"水\", \"price\": "
               "2}\n  ,]\n}\n");
    copy.Remove("Data/Desktop/Popups.json");

    const scenes::DesktopContent c = scenes::DesktopContent::Load();
    const auto lines = Texts(c.findings);
    // Passes if one finding has both the prefix and the part. The prefix pins file, line and
    // severity; the part pins only a key word, so the rest of the wording can change freely. Extra
    // findings do not fail it.
    auto has = [&](const std::string& prefix, const std::string& part) {
        for (const std::string& l : lines)
            if (l.starts_with(prefix) && l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Data/Desktop/Emails.json:4: error: ", "subject")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("Data/Desktop/Emails.json:5: error: ", "subject"));
    // A misspelt optional key is only a warning, which is why entry d still loads further down.
    EXPECT_TRUE(has("Data/Desktop/Emails.json:8: warning: ", "picutre"));
    EXPECT_TRUE(has("Data/Desktop/Emails.json:10: error: ", "\"a\""));
    EXPECT_TRUE(has("Data/Desktop/Emails.json:11: error: ", "opens"));
    EXPECT_TRUE(has("Data/Desktop/Emails.json:12: error: ", "对象"));
    EXPECT_TRUE(has("Data/Desktop/Ads.json:4: error: ", "#GG0000"));
    EXPECT_TRUE(has("Data/Desktop/Shop.json:6: error: ", "JSON")) << "a syntax error names its line";
    // There is no line to name for a file that does not exist, so the prefix goes straight from
    // the path to the severity.
    EXPECT_TRUE(has("Data/Desktop/Popups.json: error: ", "缺失"));

    std::vector<std::string> windows;
    for (const auto& m : c.mails) windows.push_back(m.window);
    EXPECT_EQ(windows, (std::vector<std::string>{"a", "d"})) << "the good entries and the one with a stray key";
    // The file's only ad had the bad colour, and an error drops its entry.
    EXPECT_TRUE(c.ads.empty());
    EXPECT_EQ(c.collections.size(), 2u) << "untouched files load as shipped";
}

// The copy is declared before the host, so the host is destroyed first, while the resource root
// still points at the edited files.
TEST(DesktopContentTest, TheDesktopShowsWhatTheFilesSay) {
    ContentCopy copy;
    copy.Write("Data/Desktop/Emails.json", R"({"emails": [
  {"window": "email_Novels1", "sender": "编辑部", "subject": "改过的标题", "time": "22:10", "body": "改过的正文"},
  {"window": "email_Extra", "sender": "陌生人", "subject": "新来的邮件", "time": "22:30", "body": "第二封"}
]})");
    copy.Write("Data/Desktop/Shop.json", R"({"title": "小店", "icon": "小店", "refusal": "今天不卖", "items": [
  {"name": "一", "price": "¥1", "picture": "Images/Desktop/Shop/Noodles"},
  {"name": "二", "price": "¥2", "picture": "Images/Nope"}, {"name": "三", "price": "¥3"},
  {"name": "四", "price": "¥4"}, {"name": "五", "price": "¥5"}, {"name": "六", "price": "¥6"}
]})");
    scenes::RegisterAll();
    TestHost host;
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
    host.Step(2);
    while (host.Click("Canvas/DialogPanel/OK")) {}  // the evening's opening words stay in front of the windows

    ASSERT_TRUE(host.Click("Canvas/DesktopIcons/EmailIcon"));
    // The file lists 22:10 before 22:30, yet Mail1 is the 22:30 one: the inbox orders by time and
    // not by place in the file.
    EXPECT_EQ(host.Label("Canvas/Inbox/Body/List/Content/Mail1/Label"), "陌生人 · 新来的邮件") << "newest first";
    EXPECT_EQ(host.Label("Canvas/Inbox/Body/List/Content/Mail2/Time"), "22:10");
    ASSERT_TRUE(host.Click("Canvas/Inbox/Body/List/Content/Mail1"));
    EXPECT_TRUE(host.IsShown("Canvas/email_Extra")) << "an e-mail beyond the registry's fields opens by name";
    EXPECT_EQ(host.Label("Canvas/email_Extra/Body/Body"), "第二封");
    EXPECT_LT(host.Find("Canvas/email_Extra")->rect.sizeDelta.y, 400) << "a one-line mail gets a short window";
    ASSERT_TRUE(host.Click("Canvas/email_Extra/TitleBar/Close"));
    ASSERT_TRUE(host.Click("Canvas/Inbox/Body/List/Content/Mail2"));
    EXPECT_EQ(host.Label("Canvas/email_Novels1/TitleBar/Title"), "改过的标题");

    ASSERT_TRUE(host.Click("Canvas/email_Novels1/TitleBar/Close"));
    ASSERT_TRUE(host.Click("Canvas/Inbox/TitleBar/Close"));
    ASSERT_TRUE(host.Click("Canvas/DesktopIcons/ShopIcon"));
    // All six items are listed, including the second, whose picture path leads nowhere, and the
    // four with no picture key.
    EXPECT_EQ(host.Find("Canvas/ShopWindow/Body/Items/Content")->childCount(), 6);
    EXPECT_TRUE(host.IsShown("Canvas/ShopWindow/Body/Items/Content/Item1/Picture"));
    EXPECT_EQ(host.Find("Canvas/ShopWindow/Body/Items/Content/Item2/Picture"), nullptr) << "a lost picture: text only";
    EXPECT_EQ(host.Label("Canvas/ShopWindow/Body/Items/Content/Item2/Name"), "二");
    ASSERT_TRUE(host.Click("Canvas/ShopWindow/Body/Items/Content/Item1/Buy"));
    EXPECT_EQ(host.Label("Canvas/ShopWindow/Body/Tip"), "今天不卖");
}

// No ContentCopy here: this reads the shipped files, so it depends on the earlier tests having put
// the resource root back.
TEST(DesktopContentTest, TheShippedTextsLoadCleanlyAndFitTheirWindows) {
    const scenes::DesktopContent c = scenes::DesktopContent::Load();
    EXPECT_TRUE(c.findings.empty()) << ::testing::PrintToString(Texts(c.findings));
    // Exact counts, to be updated when mails or ads are added or removed. They also keep the loop
    // below from passing on an empty list.
    EXPECT_EQ(c.mails.size(), 22u);
    EXPECT_EQ(c.ads.size(), 9u);
    namespace b = scenes::text_boxes;
    for (const auto& m : c.mails) EXPECT_TRUE(b::kMailBody.Fits(m.body) && b::kMailSubject.Fits(m.subject)) << m.window;
    EXPECT_FALSE(b::kMailSubject.Fits(std::string(30, 'x') + "一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_FALSE(b::kPageText.Fits(std::string(12, '\n') + "末行")) << "too many lines for the page";
}

}  // namespace
