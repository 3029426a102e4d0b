// Lines and reply options gated on what the player did: story variables, number
// comparisons and the reply picked earlier; and a walk through the shipped chat
// that sees each answer fit the option that was picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SaveSystem/Records/ChatSystemSaveData.h"
#include "story/EventManager.h"
#include "tests/chat/ChatRuntimeFixture.h"

using Lines = std::vector<std::string>;

namespace {

const char* kGatedEvents =
    "id,name,time,auto,groups\n"
    "1,加班,0,true,\"1,2,3\"\n"
    "2,后来,5,true,4\n";
const char* kGatedGroups =
    "id,type,messages\n"
    "1,NonPlayerGroup,1\n"
    "2,PlayerChoiceGroup,2-4\n"
    "3,NonPlayerGroup,5-11\n"
    "4,NonPlayerGroup,12-13\n";
// Option 3 is offered only to who read the mail; the answers after the options name the one picked.
const char* kGatedMessages =
    "id,sender,content,delay,type,image,isPlayer,note,effect,condition\n"
    "1,2,吃什么？,0,Text,,false,,,\n"
    "2,1,炒饭,0,Text,,true,,,\n"
    "3,1,面,0,Text,,true,,,\n"
    "4,1,用积分换关东煮,0,Text,,true,,,读过:mail=是\n"
    "5,2,炒饭来了,0.5,Text,,false,,,选了:2\n"
    "6,2,面来了,0,Text,,false,,,选了:3\n"
    "7,2,积分真好用,0,Text,,false,,,选了:4\n"
    "8,3,不是炒饭,0,Text,,false,,,没选:2\n"
    "9,3,主神骗到你了,0,Text,,false,,,主神=是\n"
    "10,3,日志还空着,0,Text,,false,,,日志<3\n"
    "11,3,日志写得好,0,Text,,false,,,日志>=3\n"
    "12,3,排到了,0,Text,,false,,,排队=排到了\n"
    "13,3,还在排,0,Text,,false,,,排队!=排到了\n";

}  // namespace

class ChatGatedLinesTest : public ChatRuntimeFixture {
protected:
    void SetUp() override {
        ChatRuntimeFixture::SetUp();
        WriteTables(chat_test::kCharacters, kGatedEvents, kGatedGroups, kGatedMessages);
    }
    // `variables`: story variables as they stand when the chat starts.
    void Build(const std::vector<std::pair<std::string, std::string>>& variables = {}) {
        BuildScene(
            [&](GroupChatSystem_TableBased&) { story = engine::Node::Create("Story")->AddComponent<EventManager>(); });
        Frames(1);  // the story has started (and cleared its variables); the chat waits a second
        for (const auto& [name, value] : variables) story->SetGameVariable(name, value);
        Frames(10);
    }
    Lines Spoken() const {
        Lines out;
        for (const std::string& line : History())
            if (!line.starts_with("系统|")) out.push_back(line);
        return out;
    }
    EventManager* story = nullptr;
};

TEST_F(ChatGatedLinesTest, LinesAnswerThePickedOptionAndWhatThePlayerDidElsewhere) {
    struct Case {
        const char* name;
        bool readMail;
        int button;
        const char* mainGod;
        const char* workLog;
        Lines offered;
        Lines spoken;
    };
    const Case cases[] = {
        {"炒饭，没读邮件，日志空",
         false,
         0,
         "",
         "",
         {"炒饭", "面"},
         {"小美|吃什么？", "我|炒饭", "小美|炒饭来了", "老王|日志还空着"}},
        {"面，被主神骗了，日志写了",
         false,
         1,
         "是",
         "5",
         {"炒饭", "面"},
         {"小美|吃什么？", "我|面", "小美|面来了", "老王|不是炒饭", "老王|主神骗到你了", "老王|日志写得好"}},
        // The third option is offered only after the mail; the buttons show the options on offer, in order.
        {"读了邮件，用积分",
         true,
         2,
         "",
         "2",
         {"炒饭", "面", "用积分换关东煮"},
         {"小美|吃什么？", "我|用积分换关东煮", "小美|积分真好用", "老王|不是炒饭", "老王|日志还空着"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        Build({{"读过:mail", c.readMail ? "是" : ""}, {"主神", c.mainGod}, {"日志", c.workLog}});
        Frames(20);
        ASSERT_EQ(OfferedOptions(), c.offered);
        Click(c.button);
        Frames(20);
        EXPECT_EQ(Spoken(), c.spoken);
    }
}

TEST_F(ChatGatedLinesTest, AnOptionHeldBackMovesTheOthersUpAndALoadShowsWhatWasShown) {
    Build({{"读过:mail", "否"}});
    Frames(20);
    ASSERT_EQ(OfferedOptions(), (Lines{"炒饭", "面"}));
    Click(2);  // no third button on offer: nothing is sent
    EXPECT_EQ(OfferedOptions(), (Lines{"炒饭", "面"}));
    Click(1);
    Frames(20);
    // What the player does afterwards is judged when the later line comes up: the queue ran out.
    story->SetGameVariable("排队", std::string("排到了"));
    clock->AddTime(5);
    Frames(40);
    const Lines live = Spoken();
    EXPECT_EQ(live,
              (Lines{"小美|吃什么？", "我|面", "小美|面来了", "老王|不是炒饭", "老王|日志还空着", "老王|排到了"}));

    // The log is written afterwards: the lines said about it then stay as they were said.
    story->SetGameVariable("日志", std::string("9"));
    const SaveSystem::ChatSystemSaveData saved = chat->GetSaveData();
    const SaveSystem::EventSaveData variables = story->GetSaveData();
    NewWorld();
    Build();
    story->LoadSaveData(&variables);
    chat->LoadSaveData(&saved);
    EXPECT_EQ(Spoken(), live);
}

// The shipped chat played from the first line to the last, picking the option a player would most likely be
// answered wrongly for: each answer that follows must be the one written for it.
class ShippedChatPathTest : public ChatGatedLinesTest {
protected:
    void SetUp() override {
        ChatGatedLinesTest::SetUp();  // the shipped tables replace the small ones before the scene reads them
        const auto shipped = [](const char* name) {
            std::ifstream in(std::string(NIGHTJAM_SOURCE_DIR "/content/Data/Chat/") + name, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        WriteTables(shipped("Characters.csv"), shipped("ChatEvents.csv"), shipped("MessageGroups.csv"),
                    shipped("Messages.csv"));
    }
    // Plays to the end of the evening; `pick` names the option to send by its text, the first one otherwise.
    Lines Play(const std::vector<std::string>& picks) {
        for (int minute = 0; minute < 120 && !HasFailure();) {
            Frames(30);
            const Lines offered = OfferedOptions();
            if (offered.empty()) {
                clock->AddTime(1);
                ++minute;
                continue;
            }
            int button = 0;
            for (std::size_t i = 0; i < offered.size(); ++i)
                if (std::find(picks.begin(), picks.end(), offered[i]) != picks.end()) button = static_cast<int>(i);
            Click(button);
            ++minute;
        }
        return Spoken();
    }
    static bool Has(const Lines& shown, const std::string& line) {
        return std::find(shown.begin(), shown.end(), line) != shown.end();
    }
};

TEST_F(ShippedChatPathTest, EveryAnswerFitsThePickedOption) {
    Build({{"排队人数", "10086"}});  // as the desktop's queue writes it from the start
    const Lines shown = Play({"我有个暖手宝，借你", "三个里只有一个是真的，这也是一种游戏设计", "我觉得留白挺高级的",
                              "先别管是谁，先回滚再说"});
    ASSERT_TRUE(Has(shown, "小美|晚安～三天后见！")) << "the evening is played to its end";
    ASSERT_TRUE(Has(shown, "我|我有个暖手宝，借你"));
    EXPECT_TRUE(Has(shown, "阿杰|暖手宝！你是这层楼唯一的暖气"));
    EXPECT_FALSE(Has(shown, "阿杰|谢谢，我感受到了同事之间的温度，零下的那种"))
        << "the cold thanks are for the other option";
    ASSERT_TRUE(Has(shown, "我|三个里只有一个是真的，这也是一种游戏设计"));
    EXPECT_FALSE(Has(shown, "小美|不学！我们是正经游戏！")) << "nobody asked to learn from it";
    ASSERT_TRUE(Has(shown, "我|我觉得留白挺高级的"));
    EXPECT_TRUE(Has(shown, "阿杰|看，有人懂我！"));
    // Rolling back at once leaves nothing to choose between: 小美 does not ask again.
    ASSERT_TRUE(Has(shown, "我|先别管是谁，先回滚再说"));
    EXPECT_FALSE(Has(shown, "小美|回滚还是修？你们定，我只要它十点半前站起来"));
    EXPECT_FALSE(Has(shown, "我|修吧，就一个逗号"));
    EXPECT_TRUE(Has(shown, "老王|测试服稳了，回滚那一下救了命"));
    EXPECT_EQ(story->GetGameVariable<std::string>("回滚", ""), "是");
    // Nobody watched the queue: 老王 never claims it ran out.
    EXPECT_TRUE(Has(shown, "老王|排队一万零八十六个人。它说看广告可以加速"));
    EXPECT_TRUE(Has(shown, "老王|顺便汇报：战地还在排，队伍比我们的需求列表还长"));
    EXPECT_FALSE(Has(shown, "老王|顺便汇报：战地排到零了，可还是进不去，前面好像还有零点几个人"));
}

TEST_F(ShippedChatPathTest, AQueueWatchedDownToNothingIsNeverTenThousandAgain) {
    Build({{"排队", "黑屏"}, {"主神", "被迫"}});
    const Lines shown = Play({});
    EXPECT_FALSE(Has(shown, "老王|排队一万零八十六个人。它说看广告可以加速"));
    EXPECT_TRUE(Has(shown, "老王|排队窗口怎么黑屏了？谁动了我的队"));
    EXPECT_TRUE(Has(shown, "阿杰|“否”变灰了吧？我就说它会再弹一次"));
    EXPECT_FALSE(Has(shown, "老王|顺便汇报：战地还在排，队伍比我们的需求列表还长"));
}
