// Replies and files that change the story, and events that wait for the conversation under way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveSystem/Records/ChatSystemSaveData.h"
#include "story/EventManager.h"
#include "tests/chat/ChatRuntimeFixture.h"

using Lines = std::vector<std::string>;

namespace {

// Events 1 to 4 all fall due at minute 0, so the later three queue behind the question and the
// answer picks among them. 炒饭 lets events 2 and 4 play; 面 lets event 3 play, and event 4 then
// fails on its first term. The group list "1,2" is quoted to keep its comma inside one field.
const char* kStoryEvents =
    "id,name,time,auto,groups,condition\n"
    "1,点夜宵,0,true,\"1,2\",\n"
    "2,炒饭到了,0,true,3,夜宵=炒饭\n"
    "3,面到了,0,true,4,夜宵=面\n"
    "4,不是面,0,true,5,夜宵!=面&夜宵\n"
    "5,文件,2,true,6,\n";
const char* kStoryGroups =
    "id,type,messages\n"
    "1,NonPlayerGroup,1\n"
    "2,PlayerChoiceGroup,\"2,3\"\n"
    "3,NonPlayerGroup,4\n"
    "4,NonPlayerGroup,5\n"
    "5,NonPlayerGroup,6\n"
    "6,NonPlayerGroup,\"7,8\"\n";
// On a reply the effect is applied when the option is sent; on message 7, a file, it waits until
// the entry is clicked.
const char* kStoryMessages =
    "id,sender,content,delay,type,image,isPlayer,note,effect\n"
    "1,2,吃什么？,0,Text,,false,,\n"
    "2,1,炒饭,0,Text,,true,,夜宵=炒饭\n"
    "3,1,面,0,Text,,true,,夜宵=面；饿了=是\n"
    "4,2,炒饭来了,1,Text,,false,,\n"
    "5,2,面来了,0,Text,,false,,\n"
    "6,2,反正不是面,0,Text,,false,,\n"
    "7,3,资料.zip,0,File,,false,,触发:open_zip\n"
    "8,3,说明.txt,0,File,,false,,看过说明=是\n";

}  // namespace

class ChatStoryTest : public ChatRuntimeFixture {
protected:
    // The tables go to fixed paths, so writing them after the base set-up replaces whatever it put
    // there, and they are on disk before Build makes the scene.
    void SetUp() override {
        ChatRuntimeFixture::SetUp();
        WriteTables(chat_test::kCharacters, kStoryEvents, kStoryGroups, kStoryMessages);
    }
    // The story component is created inside the scene build, so it exists before the first frame.
    // open_zip has to be registered here because message 7 fires it by that ID. The 11 frames pass
    // the one-second start-up, leaving the question asked and both options on offer.
    void Build() {
        BuildScene([this](GroupChatSystem_TableBased&) {
            story = engine::Node::Create("Story")->AddComponent<EventManager>();
            auto zip = std::make_shared<GameEvent>("open_zip", "打开压缩包", EventTriggerType::Manual);
            story->allEvents.push_back(zip);
        });
        Frames(11);
    }
    std::string Var(const char* name) const { return story->GetGameVariable<std::string>(name, ""); }
    // Finds the first entry whose text contains the given part, or null. A partial match is needed
    // because a file's name is wrapped in a label that changes once it is opened.
    engine::Node* Entry(const std::string& text) const {
        for (const auto& child : content->children())
            if (const auto* d = child->GetComponent<ChatMessageDisplay>())
                if (d->contentText && d->contentText->text().find(text) != std::string::npos) return child.get();
        return nullptr;
    }
    EventManager* story = nullptr;
};

TEST_F(ChatStoryTest, AReplySetsVariablesThatChooseLaterEventsAndFilesOpenByAClick) {
    Build();
    EXPECT_EQ(OfferedOptions(), (Lines{"炒饭", "面"}));
    Click(0);
    EXPECT_EQ(Var("夜宵"), "炒饭");
    Frames(40);  // due events start one per second; those whose condition fails show nothing
    EXPECT_EQ(History(), (Lines{"系统| 群聊系统已连接", "系统|【点夜宵】开始了", "小美|吃什么？", "我|炒饭",
                                "系统|【炒饭到了】开始了", "小美|炒饭来了", "系统|【炒饭到了】已结束",
                                "系统|【不是面】开始了", "小美|反正不是面", "系统|【不是面】已结束"}));

    // The file event is due at minute 2, so five minutes take the clock past it, and 1.1 seconds
    // of frames give it time to start.
    clock->AddTime(5);
    Frames(11);
    engine::Node* zip = Entry("资料.zip");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->GetComponent<ChatMessageDisplay>()->contentText->text(), "【文件】资料.zip（点击打开）");
    EXPECT_FALSE(story->IsEventCompleted("open_zip"));
    zip->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(story->IsEventCompleted("open_zip"));
    EXPECT_EQ(zip->GetComponent<ChatMessageDisplay>()->contentText->text(), "【文件】资料.zip（已打开）");
    EXPECT_TRUE(chat->IsFileOpened(7));
    Entry("说明.txt")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Var("看过说明"), "是");

    // After a load the file whose story event has fired reads as opened.
    const SaveSystem::ChatSystemSaveData saved = chat->GetSaveData();
    // Loaded over the same scene, whose story still has open_zip completed. Entries are rebuilt,
    // so they are looked up again instead of using the old zip pointer.
    chat->LoadSaveData(&saved);
    ASSERT_NE(Entry("资料.zip"), nullptr);
    EXPECT_EQ(Entry("资料.zip")->GetComponent<ChatMessageDisplay>()->contentText->text(), "【文件】资料.zip（已打开）");
    EXPECT_TRUE(chat->IsFileOpened(7));
}

TEST_F(ChatStoryTest, TheOtherAnswerTakesTheOtherBranch) {
    Build();
    Click(1);
    EXPECT_EQ(Var("饿了"), "是");  // both effects of the reply, separated by a full-width semicolon
    Frames(40);
    const Lines shown = History();
    // With 夜宵=面 only event 3 fits, so the lines of events 2 and 4 must be absent.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "小美|面来了"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "小美|炒饭来了"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "小美|反正不是面"), shown.end());
}

// Saved while two due events wait behind the one under way: the restore plays them afterwards, once.
TEST_F(ChatStoryTest, EventsWaitingAtSaveTimeStillPlayAfterARestore) {
    Build();
    Frames(30);  // three more events fall due while the first one waits for its reply
    ASSERT_EQ(OfferedOptions(), (Lines{"炒饭", "面"}));
    // Makes sure the save really catches waiting events; with an empty queue the counts below
    // would not test the restore.
    ASSERT_FALSE(chat->PendingEvents().empty());
    const SaveSystem::ChatSystemSaveData saved = chat->GetSaveData();
    const SaveSystem::EventSaveData variables = story->GetSaveData();

    NewWorld();
    Build();
    // The story goes first, so its variables are in place when the chat is rebuilt.
    story->LoadSaveData(&variables);
    chat->LoadSaveData(&saved);
    // Build has already asked this question in the new scene. Seeing it once shows that the load
    // replaced that start instead of adding to it.
    EXPECT_EQ(History(), (Lines{"小美|吃什么？"}));
    EXPECT_EQ(OfferedOptions(), (Lines{"炒饭", "面"}));
    // The answer comes after the restore and still decides which waiting events play, so their
    // conditions are judged when their turn comes, not when they fell due.
    Click(0);
    Frames(40);
    const Lines shown = History();
    // The new scene's clock makes the same events due as well, so a count of 2 would mean one was
    // both restored and started again.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "小美|炒饭来了"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "小美|反正不是面"), 1);
    // An event whose condition fails is passed over without even its start notice.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "系统|【面到了】开始了"), 0);
}
