/*
 * Passes the title's buttons on to the game session or the overlay, and keeps the continue button
 * and its text in step with the latest save. Start binds the buttons and fills in the text;
 * afterwards Update refreshes it when the last open menu closes.
 */
#include "session/TitleMenu.h"

#include <fmt/format.h>

#include "SaveSystem/SaveManager.h"
#include "SaveSystem/UI/SaveSlotButton.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "session/GameSession.h"
#include "session/SessionOverlay.h"

namespace session {
namespace {

// Builds the line from where the save is, how far it got and when it was written. The record may
// be null; the text then takes the first-act form. The scene names are compared as literals equal
// to the defaults in GameSession, so a scene renamed there must be renamed here too.
std::string Describe(int slot, const SaveSystem::SaveInfo& info, const SaveSystem::GameSaveData* record) {
    const std::string where = slot == SaveSystem::SaveManager::AutoSaveSlot    ? std::string("自动存档")
                              : slot == SaveSystem::SaveManager::QuickSaveSlot ? std::string("快速存档")
                                                                               : fmt::format("存档{0}", slot);
    const bool secondAct = record && record->metaData.lastSceneName == "SecondAct";
    // A finished game's clock says nothing any more: it continues at its epilogue.
    if (record && record->metaData.lastSceneName == "Epilogue")
        return fmt::format("{0} · 已通关 · 存于 {1}", where, info.GetFormattedSaveTime());
    // In act 2 the jam's day and round, not the evening's clock.
    if (secondAct)
        return fmt::format("{0} · {1} · 存于 {2}", where, SaveSystem::UI::SaveSlotButton::ProgressText(info, record),
                           info.GetFormattedSaveTime());
    return fmt::format("{0} · 第一幕 · {1} · 存于 {2}", where, info.timeString, info.GetFormattedSaveTime());
}

}  // namespace

void TitleMenu::Start() {
    engine::Ref<TitleMenu> self(this);
    const auto bind = [&self](const engine::Ref<engine::Button>& b, void (TitleMenu::*handler)()) {
        if (b)
            b->onClick.Add([self, handler] {
                // The handle is tested at click time, because the button may outlive this menu.
                if (self) (self.get()->*handler)();
            });
    };
    bind(continueButton, &TitleMenu::OnContinue);
    bind(newGameButton, &TitleMenu::OnNewGame);
    bind(loadButton, &TitleMenu::OnLoad);
    bind(settingsButton, &TitleMenu::OnSettings);
    bind(quitButton, &TitleMenu::OnQuit);
    Refresh();
}

void TitleMenu::Update() {
    // A save deleted or written from the save screen changes what 继续游戏 opens.
    const bool open = overlay && overlay->AnyMenuOpen();
    // Acts on the change from open to closed, so the saves are looked up once per visit to the
    // menus and not every frame.
    if (menuWasOpen_ && !open) Refresh();
    menuWasOpen_ = open;
}

void TitleMenu::Refresh() {
    GameSession* session = GameSession::Instance();
    SaveSystem::SaveManager* saves = SaveSystem::SaveManager::Instance();
    const std::optional<int> latest = session ? session->LatestSave() : std::nullopt;
    if (continueButton) continueButton->interactable = latest.has_value();
    // The info text is optional; the button's state is already set by this point.
    if (!continueInfo) return;
    // 0 stands for no save here, matching its use in NewGame, where it names no particular slot.
    const int slot = latest.value_or(0);
    if (slot == 0 || !saves) {
        continueInfo->SetText("还没有存档");
        return;
    }
    continueInfo->SetText(Describe(slot, saves->GetSaveInfo(slot), saves->CachedSave(slot)));
}

void TitleMenu::OnContinue() {
    if (GameSession* s = GameSession::Instance()) s->Continue();
}

void TitleMenu::OnNewGame() {
    GameSession* s = GameSession::Instance();
    if (!s) return;
    if (s->NewGame(0)) return;
    // Every slot holds a save: the player picks the one to overwrite.
    if (overlay) {
        // False selects the load panel, the one the toast's instruction refers to.
        overlay->OpenSaveScreen(false);
        // Both calls move their own node last among its siblings, so the toast comes second to end
        // up in front.
        overlay->ShowToast("存档槽都满了：选一个存档槽，再点「新游戏」覆盖它", 4.0f);
    }
}

void TitleMenu::OnLoad() {
    if (overlay) overlay->OpenSaveScreen(false);
}

void TitleMenu::OnSettings() {
    if (overlay) overlay->ShowSettings(true);
}

void TitleMenu::OnQuit() {
    // Quits directly; RequestQuit is the variant that asks about unsaved progress.
    if (GameSession* s = GameSession::Instance()) s->QuitGame();
}

}  // namespace session
