/*
 * Opens, closes and reports on a scene's menus and also runs its toast and curtain. No separate
 * record of open menus is kept: the active state of the panels is the truth, and Update makes the
 * blocker follow it. A panel opened while no other is open first has the session capture its
 * picture, so the order inside the opening methods matters. A question's answers wait in answers_
 * until a button click reaches Answered, or until CloseTopmost drops them.
 */
#include "session/SessionOverlay.h"

#include "SaveSystem/UI/SaveLoadUI.h"
#include "platform/core/Time.h"
#include "platform/media/Speech.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "session/GameSession.h"

namespace session {
namespace {

bool Shown(const engine::Ref<engine::Node>& n) {
    return n && n->activeSelf();
}

void Show(const engine::Ref<engine::Node>& n, bool shown) {
    if (n) n->SetActive(shown);
}

engine::Text* LabelOf(engine::Button* b) {
    engine::Node* n = b ? b->node() : nullptr;
    return n ? n->GetComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

void SessionOverlay::Start() {
    for (std::size_t i = 0; i < confirmButtons.size(); ++i) {
        if (!confirmButtons[i]) continue;
        engine::Ref<SessionOverlay> self(this);
        // The handler is bound once and keeps just the index, so a click runs whichever answer
        // Confirm stored last at that position.
        confirmButtons[i]->onClick.Add([self, i] {
            if (self) self->Answered(i);
        });
    }
    for (const auto& n : saveOnlyControls) Show(n, savingAllowed);
    if (GameSession* s = GameSession::Instance()) s->AttachOverlay(this);
}

bool SessionOverlay::SaveScreenOpen() const {
    const SaveSystem::UI::SaveLoadUI* ui = saveScreen.get();
    const engine::Node* panel = ui ? ui->saveLoadPanel.get() : nullptr;
    return panel && panel->activeSelf();
}

bool SessionOverlay::ConfirmOpen() const {
    return Shown(confirmDialog);
}

bool SessionOverlay::AnyMenuOpen() const {
    return Shown(pauseMenu) || Shown(settingsPanel) || ConfirmOpen() || SaveScreenOpen();
}

void SessionOverlay::Open(const engine::Ref<engine::Node>& panel) {
    engine::Node* p = panel.get();
    if (!p) return;
    // The picture for a save made from a menu is the moment before the menu appeared.
    if (!AnyMenuOpen())
        if (GameSession* s = GameSession::Instance()) s->CaptureMoment();
    // Activating the panel makes AnyMenuOpen true, so settings opened over the pause menu keep the
    // picture taken before the pause menu.
    p->SetActive(true);
    p->SetAsLastSibling();
}

void SessionOverlay::ShowPauseMenu(bool shown) {
    if (shown)
        Open(pauseMenu);
    else
        Show(pauseMenu, false);
}

void SessionOverlay::ShowSettings(bool shown) {
    if (shown)
        Open(settingsPanel);
    else
        Show(settingsPanel, false);
}

void SessionOverlay::OpenSaveScreen(bool saveTab) {
    SaveSystem::UI::SaveLoadUI* ui = saveScreen.get();
    if (!ui) return;
    if (!AnyMenuOpen())
        if (GameSession* s = GameSession::Instance()) s->CaptureMoment();
    // Where saving is not allowed, a request for the save tab falls through to the load panel.
    if (saveTab && savingAllowed)
        ui->OpenSavePanel();
    else
        ui->OpenLoadPanel();
    if (engine::Node* host = ui->node()) host->SetAsLastSibling();
}

void SessionOverlay::Confirm(const std::string& question, std::vector<Answer> answers) {
    answers_ = std::move(answers);
    if (confirmText) confirmText->SetText(question);
    for (std::size_t i = 0; i < confirmButtons.size(); ++i) {
        engine::Button* b = confirmButtons[i].get();
        if (!b) continue;
        // With two answers and three buttons, index 2 is unused: that button is hidden and its
        // label left alone.
        const bool used = i < answers_.size();
        if (engine::Node* n = b->node()) n->SetActive(used);
        if (engine::Text* t = LabelOf(b); t && used) t->SetText(answers_[i].label);
    }
    Open(confirmDialog);
}

void SessionOverlay::Answered(std::size_t index) {
    Show(confirmDialog, false);
    // Also catches a second click after the answers were cleared, so an action cannot run twice.
    if (index >= answers_.size()) return;
    // The answer may open another question: take it out first.
    std::function<void()> action = std::move(answers_[index].action);
    // Clearing after the action instead would wipe the answers that a nested Confirm has just
    // stored.
    answers_.clear();
    if (action) action();
}

// The order of the tests defines what counts as topmost: question, save screen, settings, pause
// menu. Dismissing a question drops its answers without running one.
bool SessionOverlay::CloseTopmost() {
    if (ConfirmOpen()) {
        Show(confirmDialog, false);
        answers_.clear();
        return true;
    }
    if (SaveScreenOpen()) {
        if (SaveSystem::UI::SaveLoadUI* ui = saveScreen.get()) Show(ui->saveLoadPanel, false);
        return true;
    }
    if (Shown(settingsPanel)) {
        Show(settingsPanel, false);
        return true;
    }
    if (Shown(pauseMenu)) {
        Show(pauseMenu, false);
        return true;
    }
    return false;
}

void SessionOverlay::CloseAll() {
    // Ends because each true result has hidden a panel that was found open.
    while (CloseTopmost()) {}
}

void SessionOverlay::ShowToast(const std::string& message, float seconds) {
    if (toastText) toastText->SetText(message);
    engine::Speech::Announce(message);
    Show(toast, true);
    if (engine::Node* t = toast.get()) t->SetAsLastSibling();
    // Overwrites the time left, so a new toast gets its full duration even when it replaces one
    // still showing.
    toastLeft_ = seconds;
}

void SessionOverlay::ShowCurtain(bool shown, const std::string& message) {
    if (curtainText) curtainText->SetText(message);
    Show(curtain, shown);
}

void SessionOverlay::Update() {
    if (blocker) {
        const bool open = AnyMenuOpen();
        if (blocker->activeSelf() != open) blocker->SetActive(open);
    }
    if (toastLeft_ > 0) {
        // Real time: the confirmation goes away under a pause menu too.
        toastLeft_ -= engine::Time::unscaledDeltaTime();
        if (toastLeft_ <= 0) Show(toast, false);
    }
}

}  // namespace session
