/*
 * Exercises the shell's shared services in a bare engine World without a UI host: the window
 * registry and dialog queue of UIManager, the scene changes of SceneLoader, the pools of
 * ObjectPoolManager and the clip choice of AudioManager. Most checks read the captured log along
 * with the resulting node state, so message texts and their order are part of what is tested.
 * Services that need references get them inside a BuildBatch, which delays their wake-up until the
 * fields are set, and world.Step then runs start-up work and timers. SceneLoader also depends on
 * UIManager, because a dialog on screen holds back a scene change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "shell/AudioManager.h"
#include "shell/ObjectPoolManager.h"
#include "shell/SceneLoader.h"
#include "shell/UIManager.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;

namespace {

// Each test gets its own world and its own log capture. The world is declared first, so it
// outlives the capture, and messages from waking services are recorded from the start of the test
// body.
class ServicesTest : public ::testing::Test {
protected:
    engine::World world;
    LogCapture log;
};

TEST_F(ServicesTest, WindowRegistryIgnoresCaseAndFallsBackToActiveObjects) {
    Node* dialog = Node::Create("Dialog");
    Node* popup = Node::Create("Popup");
    popup->SetActive(false);
    UIManager* ui = nullptr;
    {
        // UIManager wakes when this scope closes and registers three windows at that point.
        // battlefieldQueue is left null, so it gives the one warning and the count is 2.
        engine::BuildBatch batch;
        ui = Node::Create("UI")->AddComponent<UIManager>();
        ui->dialogPanel = dialog;
        ui->mainGodPopup = popup;
    }
    // No frame is stepped in this test, so the registrations and closings of the first activation
    // do not add to the log.
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"尝试注册空窗口: battlefieldqueue"});
    EXPECT_TRUE(log.Contains("窗口注册表初始化完成，已注册 2 个窗口"));
    // Names are stored in lower case and listed in order of registration, while the log messages
    // repeat the spelling the caller used.
    EXPECT_EQ(ui->GetAllRegisteredWindowNames(), (std::vector<std::string>{"dialogpanel", "maingodpopup"}));

    ui->OpenWindow("MainGodPopup");
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(log.Contains("成功打开窗口: MainGodPopup"));
    ui->ToggleWindow("MAINGODPOPUP");
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(log.Texts().back(), "关闭窗口: MAINGODPOPUP");

    Node* stray = Node::Create("Stray");
    stray->SetActive(false);
    // Stray was never registered, so UIManager has to look for an object of that name in the
    // scene. That search sees active objects, so the toggle finds nothing to show.
    ui->ToggleWindow("Stray");
    EXPECT_FALSE(stray->activeSelf()) << "a hidden unregistered object cannot be found";
    stray->SetActive(true);
    ui->CloseWindow("Stray");
    EXPECT_FALSE(stray->activeSelf()) << "an active one can";

    Node* other = Node::Create("Other");
    ui->RegisterWindow("Shop", stray);
    // Both spellings fold to the same key, so the second call replaces the first entry instead of
    // adding one.
    ui->RegisterWindow("SHOP", other);
    EXPECT_EQ(log.Texts(LogLevel::Warning).back(), "窗口名称 'SHOP' 已存在，将覆盖原有注册");
    EXPECT_EQ(ui->GetWindow("shop"), other);
    ui->UnregisterWindow("Shop");
    EXPECT_FALSE(ui->IsWindowRegistered("shop"));
    EXPECT_TRUE(log.Contains("已注销窗口: Shop"));

    // The registry entry outlives the node it points to. The lookup must notice the destroyed
    // window and report it like an unknown one, and ShowDialog must still log its text without a
    // panel.
    engine::Destroy(dialog);
    log.Clear();
    ui->OpenWindow("dialogPanel");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"无法找到窗口: dialogPanel。请确保该窗口已注册到UIManager"});
    ui->ShowDialog("你好");
    EXPECT_TRUE(log.Contains("[对话框] 你好"));
}

TEST_F(ServicesTest, FirstActivationRegistersTheDesktopWindowsAndClosesThree) {
    Node* canvas = Node::Create("Canvas");
    // The node names differ from most registered names, for example MagicGirlEvents and 魔法少女_事件集.
    // A lookup that succeeds under such a registered name has therefore gone through the registry
    // and not through the scene search.
    auto window = [canvas](const std::string& name) { return Node::Create(name, canvas); };
    UIManager* ui = nullptr;
    {
        engine::BuildBatch batch;
        ui = Node::Create("UI")->AddComponent<UIManager>();
        ui->dialogPanel = window("Dialog");
        ui->mainGodPopup = window("MainGod");
        ui->battlefieldQueue = window("Queue");
        ui->inventoryWindow = window("MagicGirlEvents");
        ui->settingsWindow = window("MainGodEvents");
        ui->shopWindow = window("Shop");  // shown in the scene
        ui->email_Advertising1 = window("AdMail");
        for (std::size_t i = 0; i < ui->email_Novels.size(); ++i)
            ui->email_Novels[i] = window("Novel" + std::to_string(i));
        for (std::size_t i = 0; i < ui->email_Love.size(); ++i) ui->email_Love[i] = window("Love" + std::to_string(i));
        for (std::size_t i = 0; i < ui->advertisingWindows.size(); ++i)
            ui->advertisingWindows[i] = window("Ad" + std::to_string(i));
    }
    EXPECT_EQ(ui->GetAllRegisteredWindowNames().size(), 3u) << "the rest waits for the first activation";
    // The first frame registers the remaining windows and then closes three of them.
    world.Step(0.1f);

    const std::vector<std::string> names = ui->GetAllRegisteredWindowNames();
    // 3 early windows, 2 event collections, the shop, 1 advertising mail, 10 novels, 11 love mails
    // and 9 advertisements make 37. The null mailbox icon is warned about and not counted.
    ASSERT_EQ(names.size(), 37u);
    const std::vector<std::string> head(names.begin(), names.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"dialogpanel", "maingodpopup", "battlefieldqueue", "魔法少女_事件集",
                                              "主神_事件集", "shop", "email_advertising1", "email_novels1"}));
    // The novels fill places 7 to 16 and the love mails 17 to 27, so the advertisements start at
    // 28. The registered names count from 1, the arrays from 0.
    EXPECT_EQ(names[16], "email_novels10");
    EXPECT_EQ(names[27], "email_love11");
    EXPECT_EQ(names[28], "传奇_广告");
    EXPECT_EQ(names[31], "男宠_广告");
    EXPECT_EQ(names.back(), "酒吧_广告");
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"尝试注册空窗口: 图标_邮箱"});
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    EXPECT_FALSE(canvas->FindChild("Shop")->activeSelf()) << "closed at start-up although the scene showed it";
    EXPECT_FALSE(canvas->FindChild("MagicGirlEvents")->activeSelf());
    EXPECT_FALSE(canvas->FindChild("MainGodEvents")->activeSelf());
    // A window outside the three closed ones keeps the state it had in the scene.
    EXPECT_TRUE(canvas->FindChild("Novel0")->activeSelf());

    EXPECT_EQ(ui->GetWindow("EMAIL_ADVERTISING1"), canvas->FindChild("AdMail"))
        << "the advertising mail keeps its own name";
    EXPECT_EQ(ui->GetWindow("email_Novels1"), canvas->FindChild("Novel0"));
    ui->OpenWindow("Shop");
    EXPECT_TRUE(canvas->FindChild("Shop")->activeSelf());
    // The fifth advertisement, array index 4. It was visible, so toggling hides it.
    ui->ToggleWindow("秦始皇_广告");
    EXPECT_FALSE(canvas->FindChild("Ad4")->activeSelf());
}

// With no window assigned, each registration is refused with a warning, and the three closings at
// start-up then fail one by one. The errors must come in closing order and carry the registered
// names.
TEST_F(ServicesTest, ClosingAtStartUpReportsTheWindowsTheSceneLacks) {
    {
        engine::BuildBatch batch;
        Node::Create("UI")->AddComponent<UIManager>();
    }
    world.Step(0.1f);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    EXPECT_EQ(errors, (std::vector<std::string>{"无法找到窗口: 魔法少女_事件集。请确保该窗口已注册到UIManager",
                                                "无法找到窗口: 主神_事件集。请确保该窗口已注册到UIManager",
                                                "无法找到窗口: shop。请确保该窗口已注册到UIManager"}));
    EXPECT_TRUE(log.Contains("尝试注册空窗口: email_Love11"));
}

TEST_F(ServicesTest, SceneLoaderPassesThroughTheLoadingSceneWhenTheBuildHasOne) {
    auto* loader = Node::Create("Loader")->AddComponent<SceneLoader>();
    // Neither the loading scene nor the target is registered yet. The request fails with a
    // warning, but the target name is still remembered.
    loader->LoadScene("SecondAct");
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"场景不存在: SecondAct"});
    EXPECT_EQ(loader->targetSceneName, "SecondAct");

    engine::SceneManager::Register("LoadingScene", [] { Node::Create("Loading"); });
    int builds = 0;
    // The callback holds a reference to a local counter, so it must be unregistered before this
    // test returns.
    engine::SceneManager::Register("SecondAct", [&builds] {
        ++builds;
        Node::Create("Act2");
    });
    loader->LoadScene("SecondAct");
    // One frame is enough to enter the loading scene. The target follows once 0.5 s have passed:
    // still loading after four steps of 0.1 s, there after the fifth.
    world.Step(0.1f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LoadingScene");
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LoadingScene");
    world.Step(0.1f);  // 0.5 s after the request
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SecondAct");
    // The loader has lived through two scene changes, although it was created in the scene that
    // was replaced first.
    EXPECT_EQ(SceneLoader::Instance(), loader);
    loader->LoadScene("SecondAct");  // a second story event asking for it: the scene is not built again
    for (int i = 0; i < 6; ++i) world.Step(0.1f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SecondAct");

    loader->LoadScene("Nowhere");
    // Six steps make 0.6 s, past the 0.5 s wait, so the loader has already tried the unknown
    // target by the time of the check.
    for (int i = 0; i < 6; ++i) world.Step(0.1f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LoadingScene")
        << "an unknown target stays in the loading scene";
    // Scene registrations are static and would otherwise still be there for the next test.
    engine::SceneManager::Unregister("LoadingScene");
    engine::SceneManager::Unregister("SecondAct");
}

// The scene the story asks for waits until the player has dismissed the dialog on screen.
TEST_F(ServicesTest, SceneChangeWaitsForTheDialogOnScreen) {
    Node* panel = Node::Create("Dialog");
    UIManager* ui = nullptr;
    SceneLoader* loader = nullptr;
    {
        engine::BuildBatch batch;
        ui = Node::Create("UI")->AddComponent<UIManager>();
        ui->dialogPanel = panel;
        loader = Node::Create("Loader")->AddComponent<SceneLoader>();
        // Cleared before the loader wakes, and no loading scene is registered here either, so the
        // target is loaded without a stop in between.
        loader->loadingSceneName.clear();
    }
    int builds = 0;
    engine::SceneManager::Register("SecondAct", [&builds] { ++builds; });
    ui->ShowDialog("电脑突然蓝屏...");
    loader->LoadScene("SecondAct");
    // A repeated request while the first one is waiting must not lead to a second build.
    loader->LoadScene("SecondAct");
    // Two seconds pass, well beyond the usual 0.5 s, so it is the dialog and not the timer that
    // holds the scene back.
    for (int i = 0; i < 20; ++i) world.Step(0.1f);
    EXPECT_EQ(builds, 0) << "not while the dialog is up";
    ui->DismissDialog();
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SecondAct");
    engine::SceneManager::Unregister("SecondAct");
}

TEST_F(ServicesTest, PoolHandsOutIdleObjectsThenFreshCopies) {
    auto* pools = Node::Create("Pools")->AddComponent<ObjectPoolManager>();
    engine::Template bullet("Test/Bullet", [](Node* parent) { return Node::Create("Bullet", parent); });
    pools->CreatePool("bullet", bullet, 2);
    // The tag is already taken, so this call changes nothing: one log line with size 2 and two
    // children prove that the larger size is ignored.
    pools->CreatePool("bullet", bullet, 5);
    EXPECT_EQ(log.Count("创建对象池: bullet，大小: 2"), 1);
    EXPECT_EQ(pools->node()->childCount(), 2);
    Node* a = pools->SpawnObject("bullet");
    Node* b = pools->SpawnObject("bullet");
    // Both pooled objects are in use now, so the pool builds a third from the template. It is
    // placed under the scene root, whereas the first two remain children of the pool node.
    Node* c = pools->SpawnObject("bullet");
    EXPECT_EQ(a, pools->node()->child(0)) << "the oldest idle object first";
    EXPECT_EQ(b, pools->node()->child(1));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(c->parent(), world.SceneRoot());
    pools->RecycleObject("bullet", c);
    EXPECT_FALSE(c->activeSelf());
    // The first two objects are still out, which leaves the recycled one as the single idle
    // object.
    EXPECT_EQ(pools->SpawnObject("bullet"), c);

    EXPECT_EQ(pools->SpawnObject("ghost"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning).back(), "对象池未找到: ghost");
    // The object cannot be returned to a pool that does not exist, so it is destroyed instead of
    // being left in the scene.
    pools->RecycleObject("ghost", a);
    EXPECT_TRUE(a->IsDestroyed());
}

TEST_F(ServicesTest, SoundEffectIsChosenByNameFragment) {
    auto* audio = Node::Create("Audio")->AddComponent<AudioManager>();
    // No source was added by the test, so the manager must have created one itself when it woke.
    engine::AudioSource* source = audio->soundEffectSource.get();
    ASSERT_NE(source, nullptr);
    // With an empty clip list there is no fallback either, and nothing is played.
    audio->PlaySound("click");
    EXPECT_EQ(source->oneShotCount(), 0);
    auto clip = [](const char* path) {
        // The path has to be set while the clip is still mutable. The return then converts it to
        // the const pointer that the manager stores.
        auto c = std::make_shared<engine::AudioClip>();
        c->path = path;
        return std::shared_ptr<const engine::AudioClip>(c);
    };
    audio->soundEffects = {clip("Audio/SFX/Alarm"), clip("Audio/SFX/MouseClick")};
    // Case is ignored and a part of the path is enough, so CLICK matches MouseClick at index 1.
    // The unmatched name further down falls back to index 0.
    audio->PlaySound("CLICK");
    EXPECT_EQ(source->lastOneShot(), audio->soundEffects[1].get());
    audio->PlaySound("nothing like it");
    EXPECT_EQ(source->lastOneShot(), audio->soundEffects[0].get());
    EXPECT_EQ(source->oneShotCount(), 2);
    EXPECT_TRUE(log.Contains("播放音效: CLICK"));
    // Volume is limited to 1, so 3 is accepted and reduced.
    audio->SetSoundVolume(3);
    EXPECT_EQ(source->volume(), 1.0f);
}

}  // namespace

#include "platform/ui/Text.h"

namespace {

// Follows the dialog queue through two messages. The first fills the label and shows the panel,
// the second waits, and each dismissal either brings up the next message or hides the panel. Once
// the queue is empty a new message is shown at once. The label is found even though its panel was
// hidden when UIManager woke.
TEST(DialogTest, ShowDialogPutsTheMessageIntoTheMessageLabel) {
    engine::World world;
    Node* panel = Node::Create("Dialog");
    auto* label = Node::Create("Message", panel)->AddComponent<engine::Text>();
    panel->SetActive(false);
    UIManager* ui = nullptr;
    {
        engine::BuildBatch batch;
        ui = Node::Create("UI")->AddComponent<UIManager>();
        ui->dialogPanel = panel;
    }
    ui->ShowDialog("群里突然弹出三条文件消息...");
    ui->ShowDialog("电脑突然蓝屏...");  // in the same frame: waits until the first is dismissed
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text(), "群里突然弹出三条文件消息...");
    ui->DismissDialog();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text(), "电脑突然蓝屏...");
    ui->DismissDialog();
    EXPECT_FALSE(panel->activeSelf());
    ui->ShowDialog("下一条");
    EXPECT_EQ(label->text(), "下一条");
}

}  // namespace
