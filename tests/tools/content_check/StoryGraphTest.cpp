// The evening drawn as a graph, on a small evening of its own: what leads
// where, on the time axis, and what no way of playing reaches in red.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "tools/content_check/StoryGraph.h"

namespace fs = std::filesystem;

namespace {

// Writes a tiny evening into a temporary folder, points Resources at it and checks the graph that
// StoryGraph makes of it. The fixture lays down chat, story, email and jam data before each test,
// mixing entries that can be reached with entries that can't. One test queries nodes, edges and
// the DOT text in memory; the other writes an SVG and is skipped unless a search of PATH finds
// dot.
bool DotInstalled() {
    const char* path = std::getenv("PATH");
    // getenv gives null when PATH is unset, and a string_view must not be built from null.
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        // Without a further colon find gives npos, which min cuts to the remaining length, so the
        // last folder is tried too.
        const std::size_t colon = std::min(dirs.find(':'), dirs.size());
        // With an error code, a folder that can't be examined counts as not holding dot instead of
        // throwing.
        std::error_code ec;
        if (fs::exists(fs::path(dirs.substr(0, colon)) / "dot", ec)) return true;
        // For "/bin:/usr/bin" colon is first 4 and five characters go; then it is 8, the whole
        // rest, and min drops 8, because remove_prefix past the end is undefined.
        dirs.remove_prefix(std::min(colon + 1, dirs.size()));
    }
    return false;
}

class StoryGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("Data/Chat/Characters.csv", "id,name,avatar,color,player\n1,我,,#1177EE,true\n2,小美,,#E0457B,false\n");
        // Event 1 offers the replies through group 2. Event 2 needs 夜宵=炒饭, which message 2 sets;
        // event 3 needs 夜宵=甜品, which no message sets; event 4 comes at 200, after the story's
        // midnight event at 120 has changed the scene.
        Write("Data/Chat/ChatEvents.csv",
              "eventID,eventName,triggerTime,autoStart,groupIDs,condition\n"
              "1,夜宵时间,6,true,\"1,2\",\n"
              "2,夜宵到了,28,true,3,夜宵=炒饭\n"
              "3,没人点的甜品,30,true,3,夜宵=甜品\n"
              "4,散场,200,true,3,\n");
        Write("Data/Chat/MessageGroups.csv",
              "groupID,groupType,messageIDs\n1,NonPlayerGroup,1\n2,PlayerChoiceGroup,\"2,3\"\n3,NonPlayerGroup,4\n");
        // Message 3 doubles its quotes, the CSV way to hold a quote inside a quoted field, which
        // gives the DOT check below something to escape.
        Write("Data/Chat/Messages.csv",
              "id,sender,content,delay,type,image,player,remark,effect,condition\n"
              "1,2,吃什么？,0,Text,,false,\n"
              "2,1,炒饭,0,Text,,true,,夜宵=炒饭\n"
              "3,1,\"打开\"\"合集.zip\"\"\",0,Text,,true,,触发:open_zip\n"
              "4,2,到了,0,Text,,false,\n");
        Write("Data/TimeSegments.csv", "id,name,minute,auto\n1,晚间站会,0,TRUE\n");
        // open_zip and nobody_calls are both Manual, but only open_zip is named by a message's
        // effect, so email_Lost, opened by nobody_calls alone, stays out of reach.
        Write("Data/Story/StoryEvents.json", R"({"events": [
  {"eventID": "GameStart", "trigger": "Manual", "steps": [{"action": "ShowDialog", "parameter": "开工"}]},
  {"eventID": "invite", "trigger": "TimeBased", "triggerTime": 10, "steps": [
    {"action": "OpenWindow", "target": "email_Invite"}]},
  {"eventID": "open_zip", "trigger": "Manual", "steps": [{"action": "ChangeScene", "target": "VirusEnding"}]},
  {"eventID": "nobody_calls", "trigger": "Manual", "steps": [{"action": "OpenWindow", "target": "email_Lost"}]},
  {"eventID": "midnight", "trigger": "TimeBased", "triggerTime": 120, "blockingEvents": ["open_zip"],
   "steps": [{"action": "ChangeScene", "target": "MidnightEnding"}]}
]})");
        Write("Data/Desktop/Emails.json", R"({"emails": [
  {"window": "email_Invite", "sender": "组委会", "subject": "邀请函", "time": "22:50", "body": "来吧", "inbox": false},
  {"window": "email_Lost", "sender": "谁", "subject": "没人打开", "time": "22:51", "body": "…", "inbox": false}
]})");
        // The entries differ in weight, 3 against 0, and the second is expected to be unreachable.
        Write("Jam/Configs/EventCatalog.json", R"({"events": [
  {"eventName": "深夜外卖", "description": "香", "effectDescription": "心情+1", "targetType": 0, "effectType": 0,
   "specificAttribute": 0, "valueRange": {"min": 1, "max": 1}, "weight": 3},
  {"eventName": "永不出现", "description": "无", "effectDescription": "无", "targetType": 0, "effectType": 0,
   "specificAttribute": 0, "valueRange": {"min": 1, "max": 1}, "weight": 0}
]})");
        engine::Resources::SetRoot(root.path());
    }
    // The root outlives the fixture, so it is changed here, before the TempFolder member is
    // destroyed, and later tests don't inherit its path.
    void TearDown() override { engine::Resources::SetRoot(""); }

    void Write(const std::string& file, const std::string& text) {
        // An ofstream doesn't create missing folders, so the parents must exist first.
        fs::create_directories(fs::path(root / file).parent_path());
        std::ofstream(root / file, std::ios::binary) << text;
    }

    engine::TempFolder root;
};

TEST_F(StoryGraphTest, DrawsWhatLeadsWhereAndRedsWhatNothingReaches) {
    const StoryGraph g = StoryGraph::Build();
    // ASSERT_NE can't be used in a lambda that returns a value, so a missing node is reported and
    // an empty one returned, and the remaining checks still run.
    const auto node = [&](const char* kind, const char* label) {
        const StoryGraph::Node* n = g.Find(kind, label);
        EXPECT_NE(n, nullptr) << kind << " " << label;
        return n ? *n : StoryGraph::Node{};
    };
    const auto linked = [&](const StoryGraph::Node& from, const StoryGraph::Node& to, const std::string& label) {
        return std::any_of(g.edges.begin(), g.edges.end(), [&](const StoryGraph::Edge& e) {
            return e.from == from.id && e.to == to.id && e.label.find(label) != std::string::npos;
        });
    };
    // On the axis at their minutes.
    EXPECT_EQ(node("story", "invite").minute, 10);
    EXPECT_EQ(node("chat", "夜宵时间").minute, 6);
    EXPECT_EQ(node("segment", "晚间站会").minute, 0);

    // A reply sets a variable, the variable opens a chat event; a file fires the story into an ending.
    const auto reply = node("reply", "炒饭"), variable = node("variable", "夜宵"), arrives = node("chat", "夜宵到了");
    EXPECT_TRUE(linked(node("chat", "夜宵时间"), reply, ""));
    EXPECT_TRUE(linked(reply, variable, "=炒饭"));
    EXPECT_TRUE(linked(variable, arrives, "夜宵=炒饭"));
    // The label holds more than the event's name, so Find above matched it by a part.
    EXPECT_NE(arrives.label.find("条件：夜宵=炒饭"), std::string::npos);
    EXPECT_TRUE(linked(node("reply", "合集.zip"), node("story", "open_zip"), "触发"));
    EXPECT_TRUE(linked(node("story", "open_zip"), node("ending", "蓝屏"), "切换"));
    EXPECT_TRUE(linked(node("story", "midnight"), node("ending", "零点"), "切换"));
    EXPECT_TRUE(linked(node("story", "invite"), node("window", "邀请函"), "打开"));
    EXPECT_TRUE(node("act2", "第二幕").reachable);

    // Reached by some way of playing, or by none.
    for (const auto& [kind, label] : {std::pair{"chat", "夜宵到了"},
                                      {"reply", "合集.zip"},
                                      {"story", "open_zip"},
                                      {"window", "邀请函"},
                                      {"ending", "蓝屏"},
                                      {"jam", "深夜外卖"}})
        EXPECT_TRUE(node(kind, label).reachable) << label;
    for (const auto& [kind, label] : {std::pair{"chat", "没人点的甜品"},
                                      {"chat", "散场"},
                                      {"story", "nobody_calls"},
                                      {"window", "没人打开"},
                                      {"jam", "永不出现"}})
        EXPECT_FALSE(node(kind, label).reachable) << label;

    // The DOT text keeps the content's quotes inside its strings, and draws the unreached in red.
    const std::string dot = g.Dot();
    // Unescaped, this looks for 打开\"合集.zip\" in the DOT text; a bare quote there would end the
    // string early.
    EXPECT_NE(dot.find("打开\\\"合集.zip\\\""), std::string::npos);
    EXPECT_NE(dot.find("没人点的甜品"), std::string::npos);
    EXPECT_NE(dot.find("#d01010"), std::string::npos);
    EXPECT_NE(dot.find("subgraph cluster_jam"), std::string::npos);
}

TEST_F(StoryGraphTest, WritesAnSvgThroughGraphviz) {
    if (!DotInstalled()) GTEST_SKIP() << "Graphviz's dot is not installed";
    // The drawing goes to a folder of its own, apart from the content being read.
    engine::TempFolder out;
    const std::string svg = out / "evening.svg";
    // An empty result means success; otherwise the returned string is the failure message.
    ASSERT_EQ(StoryGraph::Write(root.path(), svg), "");
    std::ifstream in(svg);
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("没人点的甜品"), std::string::npos);
    EXPECT_NE(text.find("#d01010"), std::string::npos) << "the unreached are drawn red";
    EXPECT_NE(StoryGraph::Write(root.path(), out / "no/such/folder/evening.svg"), "") << "a failure is said";
}

}  // namespace
