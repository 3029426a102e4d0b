// The game's start-up with every read of the packaged content going through
// SDL_RWops, as the Android build reads its assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/SceneManager.h"
#include "platform/io/ContentSource.h"
#include "platform/io/Resources.h"
#include "platform/sdl/SdlContentSource.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/TitleScene.h"
#include "session/GameSession.h"

using namespace engine;

namespace {

// What the package build writes as the asset index.
std::vector<std::string> IndexOf(const std::string& root) {
    std::vector<std::string> files;
    // The paths are relative to root and use forward slashes, the form the source looks files up
    // by. Directory iteration has no set order, so the list comes out unsorted.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), root).generic_string());
    return files;
}

TEST(ContentSeamTest, TheGameStartsAndPlaysWithContentReadThroughRwops) {
    TestHost host;
    const std::string root = Resources::Root();
    auto source = std::make_shared<SdlContentSource>(root, IndexOf(root));
    // The source must be in place before the first scene loads, or the title would be built from
    // content read another way.
    ContentSource::Install(source);
    scenes::RegisterAll();

    ASSERT_TRUE(host.LoadScene(scenes::kTitle));
    host.StepSeconds(1.5f);
    ASSERT_TRUE(host.Click("Canvas/NewGame"));
    for (int i = 0; i < 200 && session::GameSession::Instance()->IsBusy(); ++i) host.Step();
    host.StepSeconds(3);

    EXPECT_EQ(SceneManager::GetActiveSceneName(), scenes::kDesktop);
    // The count of opened files proves that the reads really went through this source; the scenes
    // alone would look the same without it.
    EXPECT_GT(source->opened(), 10);
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
    auto* chat = host.world().SceneRoot()->GetComponentInChildren<GroupChatSystem_TableBased>();
    if (!chat) chat = host.world().PersistentRoot()->GetComponentInChildren<GroupChatSystem_TableBased>();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->IsInitialized());
    EXPECT_FALSE(host.Label("Canvas/WorkLogWindow/Body/Question").empty());
    ContentSource::Install(nullptr);
}

TEST(ContentSeamTest, FoldersAreListedFromTheIndexAndRangesReadThroughRwops) {
    const std::string root = Resources::Root();
    const SdlContentSource source(root,
                                  SdlContentSource::ParseIndex("Images/a.png\r\nImages/b.png\nImages/Sub/c.png\n"));
    // List gives the files directly in the folder: neither Sub nor Sub/c.png is expected. The
    // carriage return after a.png must be gone too, or the names would differ.
    std::vector<std::string> names = source.List(root + "/Images");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png"}));
    const std::string any = root + "/" + IndexOf(root).front();
    const auto whole = source.Read(any);
    ASSERT_TRUE(whole);
    EXPECT_EQ(source.Size(any).value_or(0), whole->size());
    // Offset 1 and length 3 mean bytes 1, 2 and 3, so an offset taken from the wrong end or
    // counted from one shows up here.
    EXPECT_EQ(source.ReadRange(any, 1, 3).value_or(""), whole->substr(1, 3));
    EXPECT_FALSE(source.Read(root + "/no/such/file"));
}

}  // namespace
