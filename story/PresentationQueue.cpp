/*
 * Puts dialogs, windows and scene changes into one first-in, first-out list and presents from its
 * front until something on screen holds it or a scene change has a mail to wait for. Each request
 * tries Advance at once, and Update tries again every frame while also counting the scene's
 * waiting time. Snapshot and Restore carry the list through a save, with ToText and FromText as
 * its stored form.
 */
#include "story/PresentationQueue.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "shell/SceneLoader.h"
#include "shell/UIManager.h"
#include "shell/WindowDrag.h"

using engine::Log;

namespace {

bool Shown(const engine::Ref<engine::Node>& n) {
    return n && n->activeInHierarchy();
}

// Mails are read: the registry names them "email_…".
bool IsMail(const std::string& name) {
    return name.rfind("email_", 0) == 0 || name.rfind("Email_", 0) == 0;
}

}  // namespace

void PresentationQueue::Awake() {
    ClaimInstance(true);
}

bool PresentationQueue::ScreenHeld() const {
    const UIManager* ui = UIManager::Instance();
    if (ui && (Shown(ui->dialogPanel) || Shown(ui->mainGodPopup))) return true;
    return std::any_of(holders_.begin(), holders_.end(), Shown);
}

void PresentationQueue::HoldWhileShown(engine::Node* moment) {
    // Entries whose node is gone are dropped here; a hidden one stays listed, so it holds the
    // queue again if it is shown again.
    std::erase_if(holders_, [](const engine::Ref<engine::Node>& h) { return !h; });
    if (moment) holders_.emplace_back(moment);
}

void PresentationQueue::ShowDialog(const std::string& message) {
    pending_.push_back({Kind::Dialog, message});
    Advance();
}

void PresentationQueue::OpenWindow(const std::string& windowName) {
    pending_.push_back({Kind::Window, windowName});
    Advance();
}

void PresentationQueue::ChangeScene(const std::string& sceneName) {
    pending_.push_back({Kind::Scene, sceneName});
    Advance();
}

void PresentationQueue::ForgetWindow(const std::string& windowName) {
    std::erase_if(pending_, [&](const Item& i) { return i.kind == Kind::Window && i.text == windowName; });
}

// Leaves holders_ alone, so a moment still playing on screen goes on holding the queue after a
// load.
void PresentationQueue::Clear() {
    pending_.clear();
    mails_.clear();
    sceneWaited_ = 0;
    mailRaised_ = false;
}

engine::Node* PresentationQueue::OpenMail() {
    // A mail closed by now is forgotten for good, so the front entry is the earliest opened one
    // still on screen.
    std::erase_if(mails_, [](const engine::Ref<engine::Node>& m) { return !Shown(m); });
    return mails_.empty() ? nullptr : mails_.front().get();
}

void PresentationQueue::Advance() {
    // A presentation may itself ask for more (a dialog's window opening a step); one pass runs at a time.
    if (advancing_) return;
    advancing_ = true;
    // The screen is checked again before each item: of two dialogs asked for together, the first
    // shows and then holds back the second.
    while (!pending_.empty() && !ScreenHeld()) {
        // A copy, because the entry is popped before Present uses it.
        const Item item = pending_.front();
        // With the default of 20, a scene at the front stays there while a mail is open and the
        // count is below 20 seconds; after that it goes ahead with the mail still open.
        if (item.kind == Kind::Scene && sceneWaited_ < mailReadSeconds) {
            if (engine::Node* mail = OpenMail()) {
                // Raised once per wait, not every frame, so the player can still put another
                // window in front of it.
                if (!mailRaised_) {
                    WindowDrag::BringToFront(mail);
                    mailRaised_ = true;
                    Log::Info("[EventSystem] 等玩家读完邮件再切换场景: " + item.text);
                }
                break;
            }
        }
        // Popped and reset before presenting, so a request made from inside Present finds this
        // item gone, and the next scene change starts its own count from zero.
        pending_.pop_front();
        sceneWaited_ = 0;
        mailRaised_ = false;
        Present(item);
    }
    advancing_ = false;
}

void PresentationQueue::Present(const Item& item) {
    switch (item.kind) {
        case Kind::Dialog:
            if (UIManager* ui = UIManager::Instance()) ui->ShowDialog(item.text);
            return;
        case Kind::Window:
            if (UIManager* ui = UIManager::Instance()) {
                ui->OpenWindow(item.text);
                engine::Node* w = ui->GetWindow(item.text);
                // Only a window that really became active is raised, and only then can a mail
                // delay a later scene.
                if (w && w->activeSelf()) {
                    WindowDrag::BringToFront(w);
                    if (IsMail(item.text)) mails_.emplace_back(w);
                }
            }
            return;
        case Kind::Scene:
            if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene(item.text);
            return;
    }
}

void PresentationQueue::Update() {
    // Time spent under a dialog does not use up the mail's reading time, and unscaled time keeps
    // the count running when the game's time scale is zero.
    if (!pending_.empty() && pending_.front().kind == Kind::Scene && !ScreenHeld())
        sceneWaited_ += engine::Time::unscaledDeltaTime();
    Advance();
}

std::vector<PresentationQueue::Item> PresentationQueue::Snapshot() const {
    std::vector<Item> items;
    // What is on screen has already left pending_, so it is read back from the UI and put ahead of
    // the waiting items.
    if (const UIManager* ui = UIManager::Instance()) {
        if (Shown(ui->dialogPanel))
            if (const engine::Node* label = ui->dialogPanel->FindChild("Message"))
                if (const auto* text = label->GetComponent<engine::Text>(); text && !text->text().empty())
                    items.push_back({Kind::Dialog, text->text()});
        if (Shown(ui->mainGodPopup)) items.push_back({Kind::Window, "MainGodPopup"});
    }
    items.insert(items.end(), pending_.begin(), pending_.end());
    return items;
}

void PresentationQueue::Restore(const std::vector<Item>& items) {
    Clear();
    pending_.assign(items.begin(), items.end());
    Advance();
}

namespace {

const char* KindName(PresentationQueue::Kind k) {
    switch (k) {
        case PresentationQueue::Kind::Dialog:
            return "dialog";
        case PresentationQueue::Kind::Window:
            return "window";
        case PresentationQueue::Kind::Scene:
            return "scene";
    }
    return "dialog";
}

}  // namespace

std::string PresentationQueue::ToText(const std::vector<Item>& items) {
    nlohmann::json out = nlohmann::json::array();
    // Since out is already an array, each braced pair is added as a two-element array: a dialog
    // "Hi" gives [["dialog","Hi"]].
    for (const Item& i : items) out.push_back({KindName(i.kind), i.text});
    return out.dump();
}

std::vector<PresentationQueue::Item> PresentationQueue::FromText(const std::string& text) {
    std::vector<Item> items;
    // With exceptions turned off, malformed text yields a discarded value, which is not an array,
    // so the result is an empty list.
    const nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (!in.is_array()) return items;
    // A save is outside input: an entry of another shape is skipped, not trusted.
    for (const auto& e : in) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string()) continue;
        const std::string kind = e[0].get<std::string>();
        Item item{Kind::Dialog, e[1].get<std::string>()};
        if (kind == "window")
            item.kind = Kind::Window;
        else if (kind == "scene")
            item.kind = Kind::Scene;
        else if (kind != "dialog")
            continue;
        items.push_back(std::move(item));
    }
    return items;
}
