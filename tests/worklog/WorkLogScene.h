/*
 * Lets runtime tests work with real managers and real table files instead of stubs. The fixture
 * points resource lookups at a temporary folder, and a test that needs tables calls WriteTables
 * before Build, because the managers are created inside Build. Build also runs the first frame;
 * from there the test advances time with Frames, presses options with Click, and reads the results
 * through the public pointers.
 */
#pragma once
// A small work-log scene for the runtime tests: the clock, the game manager,
// the work-log tables read from a temporary resources folder, and a window with
// a question label, option buttons, a scrolling log text and two info labels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/TimeManager.h"
#include "worklog/LogDataManager.h"
#include "worklog/OptionButtonView.h"

// The trailing newline lets WriteTables put the caller's rows straight after the header.
inline const std::string kSegmentHeader = "段ID,段名称,触发时间(分钟),自动开始,备注\n";
inline const std::string kQuestionHeader =
    "问题ID,所属段ID,问题文本,选项A,选项B,选项C,正确答案索引,反馈文本,时间消耗\n";

// Holds plain pointers and frees nothing; use them only while the world they were built in exists.
struct WorkLogUi {
    engine::Node* window = nullptr;
    engine::Text* question = nullptr;
    engine::Text* content = nullptr;
    engine::ScrollView* scroll = nullptr;
    engine::Text* progress = nullptr;
    engine::Text* time = nullptr;
    std::vector<engine::Button*> buttons;
    engine::Node* start = nullptr;

    // Option buttons, each an image with a label inside.
    static WorkLogUi Build(engine::Node* parent, int buttonCount) {
        WorkLogUi ui;
        parent->AddComponent<engine::Canvas>();
        ui.window = parent->CreateChild("LogWindow");
        ui.question = ui.window->CreateChild("Question")->AddComponent<engine::Text>();
        engine::Node* view = ui.window->CreateChild("Scroll");
        // The view is 100 high and the content 1000, so 900 units lie outside it and a change of
        // scroll position can be observed.
        view->rect.sizeDelta = {400, 100};
        ui.scroll = view->AddComponent<engine::ScrollView>();
        engine::Node* content = view->CreateChild("Content");
        // The anchors span the full width but share one vertical position, 0, which is also the
        // pivot's. A change of height therefore leaves that edge in place.
        content->rect.anchorMin = {0, 0};
        content->rect.anchorMax = {1, 0};
        content->rect.pivot = {0.5f, 0};
        content->rect.sizeDelta = {0, 1000};
        ui.scroll->content = content;
        ui.content = content->AddComponent<engine::Text>();
        ui.progress = ui.window->CreateChild("Progress")->AddComponent<engine::Text>();
        ui.time = ui.window->CreateChild("Time")->AddComponent<engine::Text>();
        ui.start = ui.window->CreateChild("Start");
        // Position in `buttons` equals the number in the node name, and Click takes the same
        // number.
        for (int i = 0; i < buttonCount; ++i) {
            engine::Node* b = ui.window->CreateChild("Option" + std::to_string(i));
            b->AddComponent<engine::Image>();
            ui.buttons.push_back(b->AddComponent<engine::Button>());
            b->CreateChild("Label")->AddComponent<engine::Text>();
        }
        return ui;
    }
};

// Owns one world with the managers; a test may build a second one to restore into.
class WorkLogWorld {
public:
    explicit WorkLogWorld(const engine::TempFolder& root) : root_(root) {}

    // Needs a finished Build and no Destroy since, as it dereferences the world without a check.
    engine::World& world() { return *world_; }

    // With no `answers` the optional table is not touched: it stays absent in a fresh folder, and
    // one written by an earlier call remains. Each stream is a temporary closed at the end of its
    // statement, so the files are complete on return.
    void WriteTables(const std::string& segments, const std::string& questions, const std::string& answers = "") {
        std::filesystem::create_directories(root_ / "Data");
        std::ofstream(root_ / "Data/TimeSegments.csv", std::ios::binary) << kSegmentHeader << segments;
        std::ofstream(root_ / "Data/Questions.csv", std::ios::binary) << kQuestionHeader << questions;
        if (!answers.empty())
            std::ofstream(root_ / "Data/CorrectAnswers.csv", std::ios::binary)
                << "问题ID,正确答案索引,是否为必选,得分权重\n"
                << answers;
    }

    // Builds the scene; `configure` sets up the runtime before its first frame.
    template <class Runtime, class Configure>
    Runtime* Build(Configure configure, bool withTables = true, bool withClock = true) {
        world_ = std::make_unique<engine::World>();
        Runtime* runtime = nullptr;
        {
            // The clock, tables and window are set before `configure` runs, so it can pass them to
            // the runtime. The inner block destroys the batch before the first Step.
            engine::BuildBatch batch;
            engine::Node* managers = engine::Node::Create("Managers");
            // On a fresh object `clock` and `game` stay null when this is switched off, as does
            // `tables` below, so such a test must not use them.
            if (withClock) {
                clock = managers->AddComponent<TimeManager>();
                game = managers->AddComponent<GameManager>();
            }
            if (withTables) tables = managers->AddComponent<LogDataManager>();
            // Four buttons against three option columns in the question table leave at least one
            // button without an option.
            ui = WorkLogUi::Build(engine::Node::Create("Canvas"), 4);
            runtime = engine::Node::Create("WorkLog")->AddComponent<Runtime>();
            configure(*runtime);
        }
        // The runtime is returned with one frame of 0.1 already behind it; tests that count time
        // have to include it.
        world_->Step(0.1f);
        return runtime;
    }

    // Frames(20) advances the world by about 2 in steps of 0.1; pass a larger `dt` to cover more
    // time in fewer frames.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }

    // A player's click: only a shown, clickable button reacts.
    bool Click(int i) {
        // There is no range check: `i` has to be 0 to 3 for the window made by Build.
        engine::Button* b = ui.buttons[static_cast<std::size_t>(i)];
        // The false result lets a test assert that a hidden or disabled option refused the click.
        if (!b->IsInteractable()) return false;
        b->onClick.Invoke();
        return true;
    }

    // Leaves the pointers below unchanged, so nothing may read through them until Build has run
    // again.
    void Destroy() { world_.reset(); }

    TimeManager* clock = nullptr;
    GameManager* game = nullptr;
    LogDataManager* tables = nullptr;
    WorkLogUi ui;

private:
    // Only a reference is kept, so the folder has to outlive this object.
    const engine::TempFolder& root_;
    std::unique_ptr<engine::World> world_;
};

class WorkLogTest : public ::testing::Test {
protected:
    WorkLogTest() {
        engine::Log::SetConsoleEnabled(false);
        engine::Resources::SetRoot(root.path());
    }
    // Runs before the members are destroyed, so the resource root is taken off the folder while
    // the folder object still exists.
    ~WorkLogTest() override { engine::Resources::SetRoot(""); }

    engine::TempFolder root;
    engine::LogCapture log;
};
