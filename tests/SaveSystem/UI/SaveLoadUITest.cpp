// The save/load screen as the desktop builds it, driven by clicks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../SaveFixture.h"
#include "SaveSystem/UI/SaveLoadUI.h"
#include "SaveSystem/UI/SaveSlotButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/SaveLoadWindow.h"

using SaveSystem::UI::SaveLoadUI;
using SaveSystem::UI::SaveSlotButton;

namespace {

// Null here is a broken fixture; stopping keeps the rest of the test from reading through it.
template <class T>
T& NotNull(T* p) {
    if (!p) std::abort();
    return *p;
}

// A missing label gives a text of its own, so it fails a comparison instead of crashing and is not
// mistaken for a label that is empty.
std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "(no label)";
}

constexpr const char* kPanel = "Canvas/SaveLoad/SaveLoadPanel";
// Ends in a slash because button and label names are appended to it directly; the other two paths
// are used whole or have their slash added.
constexpr const char* kBody = "Canvas/SaveLoad/SaveLoadPanel/Body/";
constexpr const char* kDialog = "Canvas/SaveLoad/SaveLoadPanel/ConfirmDialog";

class SaveLoadUITest : public SaveFixture {
protected:
    void SetUp() override {
        // The screen is built inside the fixture's Build, and the step after it lets the screen
        // start and make its slot entries before a test looks at them.
        Build([this] {
            engine::Node* canvas = engine::Node::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
            ui = scenes::BuildSaveLoadWindow(canvas)->GetComponent<SaveLoadUI>();
            // Left over in the container from elsewhere; the screen clears it.
            engine::Node::Create("Stale", ui->saveSlotsContainer.get());
        });
        host.Step();
    }

    static std::string SlotPath(int slot) {
        return std::string(kBody) + "Slots/Content/SaveSlot_" + std::to_string(slot);
    }
    SaveSlotButton* Entry(int slot) const {
        // Slots count from 1 and the list from 0, so slot 3 is index 2. A slot outside the list
        // makes at() throw instead of reading past its end.
        return &NotNull(ui->slotButtons.at(static_cast<std::size_t>(slot - 1)).get());
    }
    bool Clicks(const std::string& button) { return host.Click(std::string(kBody) + button); }
    // A failed ASSERT here leaves only this helper; the test that called it goes on with the
    // selection unchanged.
    void SelectSlot(int slot) { ASSERT_TRUE(host.Click(SlotPath(slot))); }
    // A hidden message reads as empty, so comparing with "" checks that nothing is being shown to
    // the player.
    std::string Message() {
        return host.IsShown("Canvas/SaveLoad/Message") ? host.Label("Canvas/SaveLoad/Message") : "";
    }
    engine::Color Background(int slot) const { return NotNull(Entry(slot)->backgroundImage.get()).color; }
    bool Interactable(const char* button) const {
        return NotNull(NotNull(host.Find(std::string(kBody) + button)).GetComponent<engine::Button>()).interactable;
    }

    SaveLoadUI* ui = nullptr;
};

TEST_F(SaveLoadUITest, StartsWithOneEmptyEntryPerSlotAndTheDialogsHidden) {
    engine::Node* content = host.Find(std::string(kBody) + "Slots/Content");
    // Exactly five also proves that the stale child from SetUp is gone. It is an ASSERT because
    // the loop below reads children 0 to 4.
    ASSERT_EQ(content->childCount(), 5);
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(content->child(slot - 1)->name, "SaveSlot_" + std::to_string(slot));
        EXPECT_EQ(Entry(slot)->SlotNumber(), slot);
        EXPECT_TRUE(Entry(slot)->IsEmpty());
    }
    EXPECT_EQ(TextOf(Entry(1)->slotNumberText), "存档1");
    EXPECT_EQ(TextOf(Entry(1)->emptyText), "空档");
    EXPECT_FALSE(host.IsShown(kPanel));
    ui->OpenSavePanel();
    host.Step();
    EXPECT_TRUE(host.IsShown(kPanel));
    EXPECT_FALSE(host.IsShown(kDialog));
    EXPECT_FALSE(host.IsShown(std::string(kBody) + "ProgressPanel"));
    EXPECT_EQ(host.Label(std::string(kBody) + "AutoSaveInfo"), "自动存档：无");
    EXPECT_EQ(host.Label(std::string(kBody) + "CurrentSlotInfo"), "未选择存档槽");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SaveLoadUITest, SavingFromTheScreenFillsTheEntryAndClearsTheSelection) {
    ui->OpenSavePanel();
    host.Step();
    SelectSlot(3);
    EXPECT_EQ(ui->selectedSlot, 3);
    EXPECT_EQ(host.Label(std::string(kBody) + "CurrentSlotInfo"), "选中：存档槽3\n（空档）");
    EXPECT_EQ(Background(3), Entry(3)->selectedColor);
    EXPECT_TRUE(Interactable("Delete"));
    EXPECT_FALSE(Interactable("Continue")) << "save tab";

    ASSERT_TRUE(Clicks("Save"));
    // The click only starts the save; it takes some steps until the file is written and the entry
    // is filled in.
    host.Step(5);
    EXPECT_EQ(Read("save_slot_3.json").metaData.saveName, "手动存档3");
    EXPECT_FALSE(Entry(3)->IsEmpty());
    EXPECT_EQ(TextOf(Entry(3)->saveNameText), "") << "手动存档3 only says the slot's title again";
    EXPECT_EQ(TextOf(Entry(3)->saveTimeText), "03/14 21:30");
    EXPECT_EQ(TextOf(Entry(3)->gameInfoText), "第一幕 · 第1天 22:00 · 进度 0%");
    EXPECT_FALSE(host.IsShown(SlotPath(3) + "/Empty"));
    EXPECT_EQ(Background(3), Entry(3)->normalColor);
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] 存档成功！"));
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] 存档槽 3 保存成功"));
    EXPECT_EQ(Message(), "存档槽 3 保存成功");

    // The selection is gone but Delete stays enabled, so the buttons can still be pressed with no
    // slot chosen. The loop checks that each press then gives the message and does nothing else.
    EXPECT_EQ(ui->selectedSlot, -1);
    EXPECT_TRUE(Interactable("Delete")) << "kept until the next selection";
    host.log().Clear();
    for (const char* button : {"Delete", "Save", "NewGame"}) {
        ASSERT_TRUE(Clicks(button)) << button;
        EXPECT_EQ(host.log().Count("[SaveLoadUI] 请先选择一个存档槽位"), 1) << button;
        // Cleared after each button so that the count of 1 holds for that button alone.
        host.log().Clear();
    }
    // Checked after the loop, which also pressed Save and NewGame: neither may have started a
    // save.
    EXPECT_FALSE(saves->GetSaveOperationStatus());
    EXPECT_FALSE(host.IsShown(kDialog));
    EXPECT_EQ(Message(), "请先选择一个存档槽位");
    host.StepSeconds(2.1f);
    EXPECT_EQ(Message(), "") << "the message goes after two seconds";
}

TEST_F(SaveLoadUITest, TheLoadTabOffersOnlyOccupiedSlotsAndLoadingClosesTheScreen) {
    clock->AddTime(20);
    SaveNow(2, "二号");
    // Moves the clock to 25, so that 20 after the load shows the saved time came back.
    clock->AddTime(5);
    ui->OpenLoadPanel();
    host.Step();
    EXPECT_EQ(Background(1), SaveSlotButton::NotInteractiveColor);
    // The result of the click is left unchecked, since an entry that cannot be used may refuse it;
    // what counts is that nothing gets selected.
    host.Click(SlotPath(1));
    EXPECT_EQ(ui->selectedSlot, -1) << "an empty slot cannot be picked for loading";
    EXPECT_FALSE(Interactable("Continue"));

    SelectSlot(2);
    // The percentage is of the evening's 240 minutes: 20 of them are 8.33, shown as 8.
    EXPECT_EQ(host.Label(std::string(kBody) + "CurrentSlotInfo"), "选中：存档槽2\n二号\n进度：8%");
    ASSERT_TRUE(Interactable("Continue"));
    ASSERT_TRUE(Clicks("Continue"));
    // Looked at before any step, while the load is still under way. Seven steps later the panel is
    // closed and Save is enabled again.
    EXPECT_TRUE(host.IsShown(std::string(kBody) + "ProgressPanel"));
    EXPECT_FALSE(Interactable("Save")) << "no save of a half-loaded game";
    host.Step(7);
    EXPECT_FALSE(saves->GetLoadOperationStatus());
    EXPECT_TRUE(Interactable("Save"));
    EXPECT_FALSE(host.IsShown(kPanel));
    EXPECT_EQ(clock->GetCurrentTimeInMinutes(), 20);
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 2);
    EXPECT_FLOAT_EQ(ui->saveProgressSlider->value(), 1);
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] 游戏加载成功！"));
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] 存档槽 2 加载成功"));
    EXPECT_EQ(Message(), "存档槽 2 加载成功");

    ui->OpenSavePanel();
    host.Step();
    EXPECT_EQ(Background(1), Entry(1)->emptyColor) << "every slot takes a save";
    // The same empty slot that was refused on the load tab can be picked here, so whether an entry
    // is usable depends on the tab as well as on its contents.
    SelectSlot(1);
    EXPECT_EQ(ui->selectedSlot, 1);
}

TEST_F(SaveLoadUITest, NewGameAsksBeforeReplacingASave) {
    ui->OpenSavePanel();
    host.Step();
    SelectSlot(1);
    ASSERT_TRUE(Clicks("NewGame"));
    EXPECT_FALSE(host.IsShown(kDialog)) << "an empty slot starts at once";
    EXPECT_TRUE(host.IsShown(std::string(kBody) + "ProgressPanel"));
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] 新游戏已开始（存档槽1）"));
    // Long enough for the new game's first save to be written and for the progress panel to hide
    // again.
    host.StepSeconds(0.6f);
    EXPECT_FALSE(host.IsShown(std::string(kBody) + "ProgressPanel"));
    EXPECT_EQ(TextOf(Entry(1)->saveNameText), "新游戏");
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 1);

    // Gives the game a time other than 0, which tells a cancelled new game (still 15) from one
    // that was started (back to 0).
    clock->AddTime(15);
    SelectSlot(1);
    ASSERT_TRUE(Clicks("NewGame"));
    ASSERT_TRUE(host.IsShown(kDialog));
    // One dialog serves both questions; this tells which of the two actions Confirm will carry
    // out.
    EXPECT_TRUE(ui->IsConfirmingNewGame());
    EXPECT_EQ(host.Label(std::string(kDialog) + "/Question"),
              "存档槽1已有存档：\n新游戏\n03/14 21:30\n\n是否覆盖并开始新游戏？");
    ASSERT_TRUE(host.Click(std::string(kDialog) + "/Cancel"));
    EXPECT_FALSE(host.IsShown(kDialog));
    EXPECT_EQ(clock->GetCurrentTimeInMinutes(), 15) << "cancelling changes nothing";

    // Pressed without selecting the slot again, so Cancel must have kept the selection.
    ASSERT_TRUE(Clicks("NewGame"));
    ASSERT_TRUE(host.Click(std::string(kDialog) + "/Confirm"));
    EXPECT_FALSE(host.IsShown(kDialog));
    // The clock is reset within the click itself, while the save of the new game needs the steps
    // that follow before the file can be read.
    EXPECT_EQ(clock->GetCurrentTimeInMinutes(), 0);
    host.Step(5);
    EXPECT_EQ(Read("save_slot_1.json").timeData.currentMinutes, 0);
}

TEST_F(SaveLoadUITest, DeletingAsksFirstAndEmptySlotsOnlyGetAMessage) {
    SaveNow(2, "手动存档2");
    ui->OpenSavePanel();
    host.Step();
    SelectSlot(1);
    // Clears the messages of the setup so that exactly one line can be counted for this click.
    host.log().Clear();
    ASSERT_TRUE(Clicks("Delete"));
    EXPECT_EQ(host.log().Count("[SaveLoadUI] 该存档槽位为空"), 1);
    EXPECT_FALSE(host.IsShown(kDialog));

    SelectSlot(2);
    ASSERT_TRUE(Clicks("Delete"));
    ASSERT_TRUE(host.IsShown(kDialog));
    // The dialog is open for the deletion, so Confirm must not start a new game in slot 2.
    EXPECT_FALSE(ui->IsConfirmingNewGame());
    EXPECT_EQ(host.Label(std::string(kDialog) + "/Question"), "确定要删除存档吗？\n存档槽2：手动存档2");
    ASSERT_TRUE(host.Click(std::string(kDialog) + "/Confirm"));
    EXPECT_FALSE(host.IsShown(kDialog));
    // No step in between: confirming deletes the file and empties the entry and the selection at
    // once, unlike a save, which runs over several steps.
    EXPECT_FALSE(Exists("save_slot_2.json"));
    EXPECT_TRUE(Entry(2)->IsEmpty());
    EXPECT_EQ(ui->selectedSlot, -1);
    EXPECT_FALSE(Interactable("Delete"));
    EXPECT_EQ(host.Label(std::string(kBody) + "CurrentSlotInfo"), "未选择存档槽");
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] 存档已删除"));
}

TEST_F(SaveLoadUITest, TheAutoSaveLineFollowsTheAutoSave) {
    ui->OpenSavePanel();
    host.Step();
    // Two hours of game time are enough to bring about an automatic save, which the steps then let
    // finish.
    clock->AddTime(120);
    host.Step(5);
    EXPECT_EQ(host.Label(std::string(kBody) + "AutoSaveInfo"), "自动存档：03/14 21:30")
        << "its name would say 自动存档 twice";
    // The automatic save reports under slot -1, which has no numbered entry, so the screen has to
    // update this line separately.
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] 存档槽 -1 保存成功"));
    EXPECT_EQ(Message(), "") << "automatic saves are only logged";
}

// Uses a bare host instead of the fixture, because the first screen must start with no save
// manager in the world.
TEST(SaveLoadUIStartUp, WithoutASaveManagerOrASlotTemplateTheScreenSaysSo) {
    engine::TestHost host;
    {
        engine::BuildBatch batch;
        engine::Node::Create("Screen")->AddComponent<SaveLoadUI>();
    }
    host.Step();
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] SaveManager未找到！"));

    SaveLoadUI* screen = nullptr;
    {
        engine::BuildBatch batch;
        engine::Node::Create("SaveManager")->AddComponent<SaveSystem::SaveManager>();
        // Now a manager exists, but the screen is given neither a container nor a template, so it
        // must report that and make no entries instead of failing.
        screen = engine::Node::Create("Screen2")->AddComponent<SaveLoadUI>();
    }
    host.Step();
    EXPECT_TRUE(host.log().Contains("[SaveLoadUI] 存档槽容器或预制体未设置！"));
    EXPECT_TRUE(screen->slotButtons.empty());
}

}  // namespace

namespace {

TEST_F(SaveLoadUITest, TheAutoSaveAndQuickSaveAreListedForLoadingOnly) {
    const std::string automatic = std::string(kBody) + "Automatic/Content/";
    SaveNow(SaveSystem::SaveManager::QuickSaveSlot, "快速存档");
    ui->OpenSavePanel();
    host.Step();
    // Must stop the test if it fails, as both entries are taken by index next: the automatic save
    // first, the quick save second.
    ASSERT_EQ(ui->specialButtons.size(), 2u);
    SaveSlotButton& autoSave = NotNull(ui->specialButtons[0].get());
    SaveSlotButton& quick = NotNull(ui->specialButtons[1].get());
    EXPECT_EQ(TextOf(autoSave.slotNumberText), "自动存档");
    EXPECT_TRUE(autoSave.IsEmpty());
    EXPECT_FALSE(quick.IsEmpty());
    // Nothing is ever saved into them.
    EXPECT_FALSE(quick.IsInteractive());

    ASSERT_TRUE(Clicks("LoadTab"));
    // It is still empty, and an empty entry cannot be picked for loading, whereas the quick save
    // filled above can.
    EXPECT_FALSE(autoSave.IsInteractive());
    ASSERT_TRUE(host.Click(automatic + "SaveSlot_Quick"));
    EXPECT_EQ(ui->LoadTarget(), SaveSystem::SaveManager::QuickSaveSlot);
    EXPECT_TRUE(Interactable("Continue"));
    // substr counts bytes, not characters. These seven characters take three bytes each in UTF-8,
    // which makes 21; another length could cut a character in half.
    EXPECT_EQ(TextOf(ui->currentSlotInfo).substr(0, 21), "选中：快速存档");
    // A numbered slot takes the selection over.
    SaveNow(2, "手动存档2");
    // Slot 2 was empty until the save just made, so the load panel is opened again before the slot
    // is picked.
    ui->OpenLoadPanel();
    SelectSlot(2);
    EXPECT_FALSE(quick.IsSelected());
    EXPECT_EQ(ui->LoadTarget(), 2);

    // Takes the selection back from slot 2, so the load must follow the latest pick and end with
    // the quick save as the current slot.
    ASSERT_TRUE(host.Click(automatic + "SaveSlot_Quick"));
    ASSERT_TRUE(Clicks("Continue"));
    host.Step(8);
    EXPECT_EQ(saves->GetCurrentSaveSlot(), SaveSystem::SaveManager::QuickSaveSlot);
}

}  // namespace
