/*
 * Opens, closes and toggles windows by name and shows dialog messages one after another. Names
 * lead to nodes through windowRegistry_, whose keys are lower case; it is filled in two steps, the
 * first fields of NamedFields in Awake and the others in Start, followed by the windows Assign has
 * put aside. OpenWindow, CloseWindow and ToggleWindow go through GetWindow, which falls back on
 * active scene objects. ShowDialog and DismissDialog share pendingDialogs_: one puts messages in
 * while a dialog is up, the other takes them out.
 */
#include "shell/UIManager.h"

#include "platform/core/Log.h"
#include "platform/media/Speech.h"
#include "platform/ui/Text.h"
#include "shell/SceneObjects.h"

using engine::Log;

namespace {

// Window names are ASCII or Chinese; only ASCII letters have a case to fold.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

UIManager::Entry* UIManager::Find(const std::string& key) {
    for (Entry& e : windowRegistry_)
        if (e.first == key) return &e;
    return nullptr;
}

const UIManager::Entry* UIManager::Find(const std::string& key) const {
    return const_cast<UIManager*>(this)->Find(key);
}

void UIManager::Awake() {
    if (!ClaimInstance(true)) return;
    windowRegistry_.clear();
    const auto fields = NamedFields();
    // The position in NamedFields decides: entries before kRegisteredAtCreation are registered
    // here, the others in Start. Inserting an entry near the front moves that border.
    for (std::size_t i = 0; i < kRegisteredAtCreation; ++i) RegisterWindow(fields[i].first, fields[i].second->get());
    Log::Info("窗口注册表初始化完成，已注册 {0} 个窗口", windowRegistry_.size());
}

const std::array<const char*, 9> UIManager::kAdvertisingWindowNames = {"传奇_广告",   "擦边_广告",   "废土OL_广告",
                                                                       "男宠_广告",   "秦始皇_广告", "地球OL_广告",
                                                                       "娱乐城_广告", "基金会_广告", "酒吧_广告"};

std::vector<std::pair<std::string, engine::Ref<engine::Node>*>> UIManager::NamedFields() {
    std::vector<std::pair<std::string, engine::Ref<engine::Node>*>> f = {
        {"dialogPanel", &dialogPanel},
        {"maingodpopup", &mainGodPopup},
        {"battlefieldqueue", &battlefieldQueue},
        {"魔法少女_事件集", &inventoryWindow},
        {"主神_事件集", &settingsWindow},
        {"shop", &shopWindow},
        {"图标_邮箱", &Icon_Email},
        // Under its own name: the advertising mail must stay reachable next to the novels.
        {"email_Advertising1", &email_Advertising1}};
    for (std::size_t i = 0; i < email_Novels.size(); ++i)
        f.emplace_back("email_Novels" + std::to_string(i + 1), &email_Novels[i]);
    for (std::size_t i = 0; i < email_Love.size(); ++i)
        f.emplace_back("email_Love" + std::to_string(i + 1), &email_Love[i]);
    // Name and window are paired by index, so both lists must keep the same order and there must
    // be a name for every window.
    for (std::size_t i = 0; i < advertisingWindows.size(); ++i)
        f.emplace_back(kAdvertisingWindowNames[i], &advertisingWindows[i]);
    return f;
}

// Fills the first free field whose name matches, case included. That alone registers nothing:
// Awake and Start read the fields and do so.
void UIManager::Assign(const std::string& windowName, engine::Node* window) {
    // A name taken twice goes to the later registrations, where the registry reports it.
    for (auto& [name, field] : NamedFields())
        if (name == windowName && !*field) return void(*field = window);
    if (started_)
        RegisterWindow(windowName, window);
    else
        moreWindows_.emplace_back(windowName, window);
}

void UIManager::Start() {
    const auto fields = NamedFields();
    for (std::size_t i = kRegisteredAtCreation; i < fields.size(); ++i)
        RegisterWindow(fields[i].first, fields[i].second->get());

    // Closed through the registry, so this must follow the registration above; GetWindow would
    // otherwise search only among active objects.
    CloseWindow("魔法少女_事件集");
    CloseWindow("主神_事件集");
    CloseWindow("shop");
    for (const auto& [name, window] : moreWindows_) RegisterWindow(name, window.get());
    moreWindows_.clear();
    started_ = true;
}

void UIManager::RegisterWindow(const std::string& windowName, engine::Node* window) {
    if (!window) {
        Log::Warning("尝试注册空窗口: " + windowName);
        return;
    }
    const std::string key = Lower(windowName);
    // Names that differ only in ASCII case share a key: `Shop` replaces `shop`. The replaced
    // window is not hidden, and the entry keeps its place.
    if (Entry* e = Find(key)) {
        Log::Warning("窗口名称 '" + windowName + "' 已存在，将覆盖原有注册");
        e->second = window;
        return;
    }
    windowRegistry_.emplace_back(key, window);
    Log::Info("已注册窗口: " + windowName);
}

void UIManager::UnregisterWindow(const std::string& windowName) {
    const std::string key = Lower(windowName);
    if (std::erase_if(windowRegistry_, [&](const Entry& e) { return e.first == key; }) > 0)
        Log::Info("已注销窗口: " + windowName);
}

engine::Node* UIManager::GetWindow(const std::string& windowName) {
    // A registered entry is returned as it is, even when it holds null; the scene is searched only
    // for unknown names.
    if (const Entry* e = Find(Lower(windowName))) return e->second.get();
    Log::Warning("窗口 '" + windowName + "' 不在注册表中，将在活动对象中查找");
    // The name goes in with its case unchanged, as the match is exact. Hidden objects are not
    // found, so a window that starts hidden must be registered before OpenWindow can show it.
    return SceneObjects::FindActive(windowName);
}

void UIManager::OpenWindow(const std::string& windowName) {
    Log::Info("打开窗口: " + windowName);
    engine::Node* window = GetWindow(windowName);
    if (!window) {
        Log::Error("无法找到窗口: " + windowName + "。请确保该窗口已注册到UIManager");
        return;
    }
    window->SetActive(true);
    Log::Info("成功打开窗口: " + windowName);
}

void UIManager::CloseWindow(const std::string& windowName) {
    Log::Info("关闭窗口: " + windowName);
    engine::Node* window = GetWindow(windowName);
    if (!window) {
        Log::Error("无法找到窗口: " + windowName + "。请确保该窗口已注册到UIManager");
        return;
    }
    window->SetActive(false);
    Log::Info("成功关闭窗口: " + windowName);
}

void UIManager::ToggleWindow(const std::string& windowName) {
    engine::Node* window = GetWindow(windowName);
    if (!window) return;
    const bool wasShown = window->activeSelf();
    window->SetActive(!wasShown);
    Log::Info(std::string(wasShown ? "关闭" : "打开") + "窗口: " + windowName);
}

void UIManager::ShowDialog(const std::string& message) {
    Log::Info("[对话框] " + message);
    engine::Node* panel = dialogPanel.get();
    if (!panel) return;
    // Replacing a message within a frame of showing it would leave the player nothing to read.
    if (panel->activeSelf() && panel->FindChild("Message")) {
        // Only a panel that is shown and has a `Message` child queues; without that child the code
        // goes on to announce the message at once.
        pendingDialogs_.push_back(message);
        return;
    }
    PutDialogMessage(panel, message);
    panel->SetActive(true);
}

void UIManager::PutDialogMessage(engine::Node* panel, const std::string& message) {
    // A panel with a "Message" label shows the message; an empty dialog would tell the player nothing.
    if (engine::Node* label = panel->FindChild("Message"))
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText(message);
    engine::Speech::Announce(message);
}

// After messages A, B and C, A is on screen while B and C wait: the first call shows B, the second
// C, and the third hides the panel.
void UIManager::DismissDialog() {
    engine::Node* panel = dialogPanel.get();
    if (!panel) {
        pendingDialogs_.clear();
        return;
    }
    if (pendingDialogs_.empty()) {
        panel->SetActive(false);
        return;
    }
    // The front element is passed by reference, so it must be used before the erase.
    PutDialogMessage(panel, pendingDialogs_.front());
    pendingDialogs_.erase(pendingDialogs_.begin());
    panel->SetAsLastSibling();
}

// Looks at the registry alone, so it can be false for a name that GetWindow still finds in the
// scene.
bool UIManager::IsWindowRegistered(const std::string& windowName) const {
    return Find(Lower(windowName)) != nullptr;
}

std::vector<std::string> UIManager::GetAllRegisteredWindowNames() const {
    std::vector<std::string> names;
    for (const auto& [key, window] : windowRegistry_) names.push_back(key);
    return names;
}
