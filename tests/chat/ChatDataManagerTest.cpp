/*
 * Checks how ChatDataManager loads characters, events, message groups and messages from CSV tables
 * and links them by ID. Each test writes tables, or points to the shipped ones, creates a loader
 * and lets FinishLoad carry the load to its end, since loading waits for images. It then reads the
 * linked records, the log and the list of problems. The cases cover dangling IDs, tables that
 * cannot be read, reloads, a load started during another, and the shipped content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/ChatDataManager.h"
#include "tests/chat/ChatFixture.h"

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;

namespace {

const char* kCharacters =
    "id,name,avatar,color,isPlayer\n"
    "1,我,Images/me,#1177EE,true\n"
    "2,小美,Images/mei,#FF0000,false\n"
    "2,小美二号,,#00FF00,false\n"  // same ID: the map keeps this row, the list keeps both
    "3,无头像,Images/missing,,false\n";
// Group lists come as single IDs in quotes, as a range, or empty; 1-2 stands for 1 and 2. Group 99
// does not exist, and the rows are not in time order, which the sorting check needs.
const char* kEvents =
    "id,name,time,auto,groups\n"
    "20,晚上,30,true,\"2,99,1\"\n"
    "10,开场,0,true,1-2\n"
    "30,空,5,false,\n";
const char* kGroups =
    "id,type,messages\n"
    "1,NonPlayerGroup,\"1,2,404\"\n"
    "2,PlayerChoiceGroup,3-4\n"
    "3,NonPlayerGroup,2\n";  // shares message 2 with group 1
// Sender 9 has no character, and no row has ID 404, which group 1 asks for.
const char* kMessages =
    "id,sender,content,delay,type,image,isPlayer,note\n"
    "1,2,你好,0.5,Text,,false,\n"
    "2,9,看这个,0,Image,Images/pic,false,\n"
    "3,1,好的,0,Text,,true,\n"
    "4,1,不好,0,Text,,true,\n";

}  // namespace

class ChatDataManagerTest : public ChatFixture {
protected:
    // Images/missing, named by character 3, is not written, so its avatar cannot load. The picture
    // is 8 by 6 so that its width can be recognised later.
    void SetUp() override {
        ChatFixture::SetUp();
        WritePng("Images/me");
        WritePng("Images/mei");
        WritePng("Images/pic", 8, 6);
    }
};

TEST_F(ChatDataManagerTest, LoadsAndLinksTheFourTables) {
    WriteTables(kCharacters, kEvents, kGroups, kMessages);
    LogCapture log;
    ChatDataManager* loader = MakeLoader();
    int completions = 0;
    // Subscribed before FinishLoad, so that the one completion is not missed.
    loader->OnDataLoaded.Add([&] { ++completions; });
    FinishLoad(loader);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains("开始加载群聊系统数据..."));
    EXPECT_TRUE(log.Contains("群聊数据关联完成"));
    EXPECT_TRUE(log.Contains("群聊数据加载完成: 4 个角色, 3 个事件, 4 条消息"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    // References that lead nowhere are skipped, each reported at the row that makes it.
    const std::vector<std::string> dangling{"消息 2 找不到对应的发送者 9 (聊天表 Data/Chat/Messages 第 3 行)",
                                            "消息组 1 找不到对应的消息 404 (聊天表 Data/Chat/MessageGroups 第 2 行)",
                                            "聊天事件 20 找不到对应的消息组 99 (聊天表 Data/Chat/ChatEvents 第 2 行)"};
    std::vector<std::string> listed;
    for (const auto& f : loader->LoadProblems()) listed.push_back(f.Text());
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Data/Chat/Messages.csv:3: warning: 消息 2 找不到对应的发送者 9",
                                        "Data/Chat/MessageGroups.csv:2: warning: 消息组 1 找不到对应的消息 404",
                                        "Data/Chat/ChatEvents.csv:2: warning: 聊天事件 20 找不到对应的消息组 99"}));
    for (const std::string& line : dangling) EXPECT_TRUE(log.Contains(line)) << line;

    EXPECT_EQ(loader->GetCharacter(2)->characterName, "小美二号");
    // The lookup by name still finds the first row with ID 2, which the map has lost to the later
    // row but the list has kept.
    EXPECT_EQ(loader->GetCharacter("小美")->characterID, 2);
    EXPECT_EQ(loader->GetPlayerCharacter()->characterName, "我");
    EXPECT_EQ(loader->spriteCache.size(), 3u);  // two avatars and the picture; the missing one is not cached

    const auto evening = loader->GetChatEventByName("晚上");
    ASSERT_TRUE(evening);
    ASSERT_EQ(evening->messageGroups.size(), 2u);  // 99 is unknown
    // The order of the ID list is kept: "2,99,1" becomes groups 2 and 1.
    EXPECT_EQ(evening->messageGroups[0]->groupID, 2);
    EXPECT_EQ(evening->messageGroups[1], loader->GetChatEventByID(10)->messageGroups[0]);  // one shared object
    EXPECT_TRUE(loader->GetChatEventByID(30)->messageGroups.empty());
    // Names are compared exactly; the trailing space finds nothing.
    EXPECT_FALSE(loader->GetChatEventByName("晚上 "));

    const auto& g1 = loader->groupDict.at(1)->messages;
    ASSERT_EQ(g1.size(), 2u);  // 404 is skipped
    EXPECT_EQ(g1[0]->sender, "小美二号");
    // From #00FF00 of the second row with ID 2, since linking goes through the map.
    EXPECT_EQ(g1[0]->senderColor, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(g1[0]->avatar);   // the character in the map has no avatar
    EXPECT_EQ(g1[1]->sender, "");  // sender 9 is unknown
    EXPECT_EQ(g1[1]->senderColor, Color::Clear());
    ASSERT_TRUE(g1[1]->image);
    EXPECT_EQ(g1[1]->image->width, 8);
    // Groups 1 and 3 share one message object, so linking group 3 overwrites the ID that group 1
    // had set.
    EXPECT_EQ(g1[1]->groupID, 3);  // the last group listing it
    EXPECT_EQ(loader->GetMessageByID(3)->avatar, loader->spriteCache.at("Images/me"));

    std::vector<int> sorted;
    for (const auto& e : loader->GetAllChatEventsSorted()) sorted.push_back(e->eventID);
    // Ordered by trigger time: 0, 5 and 30, not by ID.
    EXPECT_EQ(sorted, (std::vector<int>{10, 30, 20}));
    EXPECT_EQ(loader->GetAllMessageGroups().size(), 3u);
}

TEST_F(ChatDataManagerTest, MissingAndUnreadableTablesKeepTheirListsWhileTheOthersLoad) {
    Write("Data/Chat/Characters.csv", kCharacters);
    // One bad cell rejects the whole table: "later" stands in the second record, yet the first,
    // valid event is not taken over either.
    Write("Data/Chat/ChatEvents.csv", "id,name,time,auto,groups\n1,a,0,true,1\n2,b,later,true,1\n");
    Write("Data/Chat/Messages.csv", "");  // empty counts as missing
    LogCapture log;
    ChatDataManager* loader = MakeLoader();
    FinishLoad(loader);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "聊天表 Data/Chat/ChatEvents 第 3 行第 3 列 (triggerTime) 无法读取: \"later\" 不是整数，该表保持原内容",
            "无法加载消息组数据: Data/Chat/MessageGroups", "无法加载消息数据: Data/Chat/Messages"}));
    ASSERT_EQ(loader->LoadProblems().size(), 3u);
    EXPECT_TRUE(loader->LoadProblems()[0].Text().starts_with("Data/Chat/ChatEvents.csv:3: error: 聊天表"));
    EXPECT_EQ(loader->LoadProblems()[2].Text(), "Data/Chat/Messages.csv: error: 无法加载消息数据: Data/Chat/Messages");
    EXPECT_EQ(loader->characters.size(), 4u);
    EXPECT_TRUE(loader->ChatEvents()->empty());
    EXPECT_TRUE(log.Contains("群聊数据加载完成: 4 个角色, 0 个事件, 0 条消息"));

    // A reload with good tables replaces the lists; a holder of the old list keeps the old records.
    WriteTables(kCharacters, kEvents, kGroups, kMessages);
    // Holds on to the list and a record from before the reload. The old list must stay empty while
    // the loader has three events, so a reload has to put in new objects and not change the old
    // ones.
    const auto oldEvents = loader->ChatEvents();
    const auto oldCharacter = loader->GetCharacter(1);
    loader->ReloadData();
    FinishLoad(loader);
    EXPECT_EQ(loader->ChatEvents()->size(), 3u);
    EXPECT_TRUE(oldEvents->empty());
    EXPECT_NE(loader->GetCharacter(1), oldCharacter);

    // A table broken now keeps what the last good load gave it.
    Write("Data/Chat/MessageGroups.csv", "id,type,messages\nG1,NonPlayerGroup,1\n");
    // Removes the three errors of the first load, so that the count below covers the broken group
    // table alone.
    log.Clear();
    loader->ReloadData();
    FinishLoad(loader);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(loader->messageGroups.size(), 3u);
    // The events were read afresh and had to be linked to groups kept from the load before; 1-2
    // again gives two.
    EXPECT_EQ(loader->GetChatEventByID(10)->messageGroups.size(), 2u);  // linked again to the kept groups
}

TEST_F(ChatDataManagerTest, StreamingAssetsSourceAndAReloadThatAbandonsARunningLoad) {
    Write("StreamingAssets/Data/Chat/Characters.csv", kCharacters);
    Write("StreamingAssets/Data/Chat/ChatEvents.csv", kEvents);
    Write("StreamingAssets/Data/Chat/MessageGroups.csv", kGroups);
    Write("StreamingAssets/Data/Chat/Messages.csv", kMessages);
    ChatDataManager* loader = MakeLoader(false);
    loader->dataSource = ChatDataManager::DataSource::StreamingAssets;
    // With false, the loader does not start by itself: after a frame it is idle and its list is
    // empty. That leaves time to choose the source before loading.
    world->Step(0.1f);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_TRUE(loader->ChatEvents()->empty());

    int completions = 0;
    loader->OnDataLoaded.Add([&] { ++completions; });
    LogCapture log;
    loader->LoadAllData();
    EXPECT_TRUE(loader->IsLoading());  // waiting for the avatars
    // Starts over while the first load still waits. Two starts are logged, but the abandoned load
    // must not report completion.
    loader->LoadAllData();
    FinishLoad(loader);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log.Count("开始加载群聊系统数据..."), 2);
    EXPECT_EQ(loader->ChatEvents()->size(), 3u);
    // Two messages and not four: the abandoned load has left nothing behind that the second one
    // adds to.
    EXPECT_EQ(loader->groupDict.at(2)->messages.size(), 2u);
}

TEST_F(ChatDataManagerTest, MissingEventListIsReplacedWithAWarning) {
    ChatDataManager* loader = MakeLoader(false);
    // The first getter call replaces the null list with an empty one and logs it; the calls after
    // it work on that new list.
    loader->chatEvents.reset();
    LogCapture log;
    EXPECT_TRUE(loader->GetAllChatEvents()->empty());
    EXPECT_TRUE(log.Contains("chatEvents为空，初始化为新列表"));
    EXPECT_TRUE(loader->GetAllChatEventsSorted().empty());
    EXPECT_FALSE(loader->GetChatEventByName("x"));
}

// The tables shipped in content/: every ID resolves and every image exists.
TEST_F(ChatDataManagerTest, ShippedTablesLoadCleanly) {
    // Set before the loader is created, so that it reads the shipped tables and not the fixture's.
    engine::Resources::SetRoot(std::string(NIGHTJAM_SOURCE_DIR) + "/content");
    LogCapture log;
    ChatDataManager* loader = MakeLoader();
    FinishLoad(loader);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << log.Texts(LogLevel::Warning).front();
    ASSERT_TRUE(loader->GetPlayerCharacter());
    ASSERT_TRUE(loader->GetCharacter("系统"));
    for (const auto& c : loader->characters)
        EXPECT_TRUE(c->avatarPath.empty() || loader->spriteCache.contains(c->avatarPath)) << c->characterName;
    ASSERT_FALSE(loader->ChatEvents()->empty());
    for (const auto& e : *loader->ChatEvents()) {
        // IDs that lead nowhere are skipped when linking, so equal sizes prove that each one was
        // found. The same holds for the messages of a group.
        EXPECT_EQ(e->messageGroups.size(), e->groupIDs.size()) << e->eventName;
        for (const auto& g : e->messageGroups) {
            EXPECT_EQ(g->messages.size(), g->messageIDs.size()) << g->groupID;
            for (const auto& m : g->messages) {
                EXPECT_FALSE(m->sender.empty()) << m->messageID;
                // The player flag of a message must agree with its group: true in a
                // PlayerChoiceGroup, false in other groups.
                EXPECT_EQ(m->isPlayerMessage, g->groupType == MessageGroupType::PlayerChoiceGroup) << m->messageID;
                if (m->isImageMessage()) {
                    EXPECT_TRUE(m->image) << m->messageID;
                }
            }
        }
    }
}
