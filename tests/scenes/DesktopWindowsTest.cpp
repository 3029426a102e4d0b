// The desktop's window types: each row of the table builds its windows, the registry gets every
// window under its name (the registry's own fields all filled), and each is reached as its row says.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Node.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "scenes/DesktopContent.h"
#include "scenes/DesktopScene.h"
#include "scenes/DesktopWindows.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenGlitch.h"
#include "shell/UIManager.h"

using namespace engine;
using scenes::DesktopWindowType;

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

TEST(DesktopWindows, EveryTypeIsBuiltRegisteredAndReachedAsItsRowSays) {
    TestHost host;
    scenes::RegisterAll();
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
    host.Step();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    for (const auto& [name, field] : ui->NamedFields()) {
        EXPECT_TRUE(*field) << name << ": the shipped desk has no window for it";
        EXPECT_TRUE(ui->IsWindowRegistered(name)) << name;
    }

    // Each type built once more on a canvas of its own, to see what its row promises.
    Node* canvas = Node::Create("TableCanvas");
    canvas->AddComponent<Canvas>();
    const scenes::DesktopContent content = scenes::DesktopContent::Load();
    std::set<std::string> names;
    for (const DesktopWindowType& type : scenes::DesktopWindowTypes()) {
        SCOPED_TRACE(type.type);
        const std::vector<scenes::BuiltWindow> built = type.build(canvas, content, type);
        EXPECT_FALSE(built.empty()) << "the shipped content has none";
        for (const scenes::BuiltWindow& w : built) {
            ASSERT_NE(w.window, nullptr);
            EXPECT_FALSE(w.window->activeSelf()) << w.name << " starts shown";
            if (w.icon) {
                EXPECT_EQ(type.entry, DesktopWindowType::Entry::DesktopIcon) << w.name;
            }
            if (w.name.empty()) {
                EXPECT_TRUE(w.icon.has_value()) << "a window neither a name nor an icon opens";
                continue;
            }
            EXPECT_TRUE(names.insert(Lower(w.name)).second) << w.name << " twice";
            EXPECT_TRUE(ui->IsWindowRegistered(w.name)) << w.name;
        }
    }

    // The story's dialog stands over the windows the player opens; the glitch over everything.
    Node* desk = host.Find("Canvas");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->child(desk->childCount() - 1), ui->GetWindow(scenes::kScreenGlitchWindow));
    EXPECT_GT(ui->dialogPanel->GetSiblingIndex(), host.Find("Canvas/AchievementPanel")->GetSiblingIndex());
}

}  // namespace
