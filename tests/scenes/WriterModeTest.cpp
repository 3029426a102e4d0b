// Writer mode: content edited while the game runs comes into the running
// evening, which stays where it was; content with errors is refused and shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/WriterMode.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/EventManager.h"
#include "worklog/LogSystem_TableBased.h"

using namespace engine;
using engine::ContentFinding;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Replaces the first `from` in a file; false when it is not there.
bool Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
    return true;
}

std::string ChatText(TestHost& host) {
    std::string all;
    const Node* content = host.Find("Canvas/ChatWindow/Body/Messages/Content");
    if (!content) return all;
    std::vector<Text*> texts;
    content->GetComponentsInChildren<Text>(texts, false);
    for (const Text* t : texts) all += t->text() + "\n";
    return all;
}

class WriterModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(NIGHTJAM_SOURCE_DIR "/content", content.path(), fs::copy_options::recursive);
        Resources::SetRoot(content.path());
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
        writer = scenes::WriterMode::Install();
        writer->pollSeconds = 0.25f;
        host.StepSeconds(3);
        host.Click("Canvas/DialogPanel/OK");
    }
    void TearDown() override { Resources::SetRoot(""); }

    TempFolder content;
    TestHost host;
    scenes::WriterMode* writer = nullptr;
};

// The issue's own case: a message's text and a question's option edited in a
// running game, both seen without a restart, the evening kept as it was.
TEST_F(WriterModeTest, AnEditedMessageAndOptionComeIntoTheRunningEvening) {
    ASSERT_TRUE(host.Click("Canvas/WorkLogWindow/Body/OptionA"));
    host.StepSeconds(20);  // the chat's first messages arrive
    const std::string firstLine = "亲爱的们，晚上好～";
    ASSERT_NE(ChatText(host).find(firstLine), std::string::npos) << ChatText(host);
    std::string option = host.Label("Canvas/WorkLogWindow/Body/OptionC");
    ASSERT_TRUE(option.starts_with("C. ")) << option;
    option.erase(0, 3);
    const float minute = TimeManager::Instance()->GetCurrentTimeInMinutes();
    const std::string logVariable = EventManager::Instance()->GetGameVariable<std::string>("日志", "");
    auto* log = World::Current()->PersistentRoot()->GetComponentInChildren<LogSystem_TableBased>();
    ASSERT_NE(log, nullptr);
    const int answered = log->GetSaveData().totalQuestionsAnswered;
    ASSERT_GT(answered, 0);

    // A mail the writer has open and moved aside stays open where it was.
    UIManager::Instance()->OpenWindow("email_Novels6");
    Node* mail = UIManager::Instance()->GetWindow("email_Novels6");
    ASSERT_NE(mail, nullptr);
    mail->rect.anchoredPosition += Vector2{40, 30};
    const Vector2 mailAt = mail->rect.anchoredPosition;

    ASSERT_TRUE(Edit(content / "Data/Chat/Messages.csv", firstLine, "（改过）各位晚上好～"));
    ASSERT_TRUE(Edit(content / "Data/Questions.csv", "," + option + ",", ",改过的选项,"));
    bool reloaded = false;
    writer->OnReloaded.Add([&](bool ok) { reloaded = ok; });
    host.StepSeconds(1);  // the watcher sees the change, and sees it settled
    EXPECT_TRUE(reloaded) << writer->StatusText();
    host.StepSeconds(4);  // the desk is built again on the live managers

    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kDesktop);
    EXPECT_NE(writer->StatusText().find("已重新载入"), std::string::npos) << writer->StatusText();
    const std::string chat = ChatText(host);
    EXPECT_NE(chat.find("（改过）各位晚上好～"), std::string::npos) << chat;
    EXPECT_EQ(chat.find(firstLine), std::string::npos) << "the old text is gone";
    EXPECT_EQ(host.Label("Canvas/WorkLogWindow/Body/OptionC"), "C. 改过的选项");
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), minute);
    EXPECT_EQ(EventManager::Instance()->GetGameVariable<std::string>("日志", ""), logVariable);
    log = World::Current()->PersistentRoot()->GetComponentInChildren<LogSystem_TableBased>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetSaveData().totalQuestionsAnswered, answered);
    EXPECT_TRUE(writer->Findings().empty()) << writer->Findings().front().Text();
    mail = UIManager::Instance()->GetWindow("email_Novels6");
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->activeSelf());
    EXPECT_EQ(mail->rect.anchoredPosition.x, mailAt.x);
    EXPECT_EQ(mail->rect.anchoredPosition.y, mailAt.y);
}

// A table that no longer reads is refused: the panel names the file and line,
// and the game goes on with what it had; fixed, the next reload takes it.
TEST_F(WriterModeTest, ContentWithAnErrorIsShownAndTheLoadedContentKept) {
    host.StepSeconds(10);
    const std::string before = ChatText(host);
    ASSERT_FALSE(before.empty());
    const std::string messages = ReadFile(content / "Data/Chat/Messages.csv");
    const int line = static_cast<int>(std::count(messages.begin(), messages.end(), '\n')) + 1;
    WriteFile(content / "Data/Chat/Messages.csv", messages + "x9,1,坏行,0,Text,,false,\n");

    EXPECT_FALSE(writer->Reload());
    const auto& findings = writer->Findings();
    const auto error = std::find_if(findings.begin(), findings.end(), [](const ContentFinding& f) {
        return f.severity == ContentFinding::Severity::Error;
    });
    ASSERT_NE(error, findings.end());
    EXPECT_EQ(error->file, "Data/Chat/Messages.csv");
    EXPECT_EQ(error->line, line);
    EXPECT_NE(writer->StatusText().find("仍用上次载入的内容"), std::string::npos) << writer->StatusText();
    host.StepSeconds(2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), scenes::kDesktop);
    EXPECT_EQ(ChatText(host).substr(0, before.size()), before) << "the chat goes on unchanged";
    // On screen: the header counts it, the list names the file and line.
    EXPECT_NE(host.Label("WriterMode/WriterPanel/Header").find("1 个错误"), std::string::npos);
    EXPECT_NE(host.Label("WriterMode/WriterPanel/Findings/Content/Finding1")
                  .find("Data/Chat/Messages.csv:" + std::to_string(line)),
              std::string::npos);

    WriteFile(content / "Data/Chat/Messages.csv", messages);
    EXPECT_TRUE(writer->Reload()) << writer->StatusText();
    host.StepSeconds(4);
    EXPECT_TRUE(writer->Findings().empty()) << writer->Findings().front().Text();
    EXPECT_NE(host.Label("WriterMode/WriterPanel/Header").find("没有问题"), std::string::npos);
}

}  // namespace
