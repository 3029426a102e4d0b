/*
 * Shows the problems found in the content files on a small panel and loads the content again while
 * the game runs. Update drives it: it watches a fingerprint of the resources folder, waits for the
 * tables to be read and waits for the desktop to be rebuilt. Reload checks the files first and
 * applies them only when there are no errors. It notes the desktop's windows before applying, and
 * PutWindowsBack restores them once the new desktop stands. Findings reach the panel through Show,
 * which stores them and has Redraw build the list anew.
 */
#include "scenes/WriterMode.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "chat/ChatDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/LocalTime.h"
#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scenes/ContentReload.h"
#include "scenes/DesktopScene.h"
#include "scenes/ScreenGlitch.h"
#include "scenes/UiKit.h"
#include "shell/UIManager.h"
#include "shell/WindowDrag.h"

using engine::Color;
using engine::ContentFinding;
using engine::Node;
using engine::RectTransform;

namespace scenes {

namespace {

using namespace ui_kit;

// The panel's layout, in canvas units from its own top-left corner.
constexpr float kWidth = 720;
constexpr float kMargin = 16;
// Unfolded, the panel is 92 + 300 = 392 high; Redraw cuts it to 92 when the list is folded or
// empty.
constexpr float kHeaderHeight = 92;
constexpr float kListHeight = 300;
constexpr Box kHeader{16, 10, 440, 36};
constexpr Box kStatus{16, 50, 688, 32};
constexpr Box kReloadButton{462, 12, 130, 34};
constexpr Box kToggleButton{600, 12, 104, 34};
constexpr Color kFace = Color{0.09f, 0.10f, 0.13f, 0.93f};
constexpr Color kListFace = Color{0.05f, 0.06f, 0.08f, 1.0f};
constexpr Color kErrorInk = Color::FromBytes(255, 128, 116);
constexpr Color kWarningInk = Color::FromBytes(242, 196, 98);
constexpr Color kCleanInk = Color::FromBytes(132, 214, 150);
constexpr Color kStatusInk = Color::FromBytes(196, 202, 214);

std::string Clock() {
    const auto now = engine::LocalTime::Now();
    return fmt::format("{0:02}:{1:02}:{2:02}", now.hour, now.minute, now.second);
}

// Findings as they were, plus what the loaders of the running tables reported.
std::vector<ContentFinding> WithLoaded(std::vector<ContentFinding> checked) {
    const std::vector<ContentFinding> loaded = ContentReload::LoadedProblems();
    for (const ContentFinding& f : loaded) {
        // The same file, line and message count as one finding; severity is not compared. Added
        // findings land in `checked` too, so a repeat among the loaders' own reports is also
        // dropped.
        const bool known = std::any_of(checked.begin(), checked.end(), [&](const ContentFinding& c) {
            return c.file == f.file && c.line == f.line && c.message == f.message;
        });
        if (!known) checked.push_back(f);
    }
    std::stable_sort(checked.begin(), checked.end(), [](const ContentFinding& a, const ContentFinding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return checked;
}

bool TablesLoading() {
    const ChatDataManager* chat = ChatDataManager::Instance();
    // With no chat manager alive there is nothing to wait for, so this answers false.
    return chat && chat->IsLoading();
}

}  // namespace

WriterMode* WriterMode::Install() {
    // A second call hands back the live panel instead of stacking another on top.
    if (WriterMode* live = Instance()) return live;
    Node* root = Node::Create("WriterMode");
    root->AddComponent<engine::Canvas>()->sortingOrder = 60;  // above the menus: a finding is never hidden
    RectTransform r = RectTransform::TopLeft(0, 0, kWidth, kHeaderHeight + kListHeight);
    // Pinned by its top right corner, hence the negative x below: 16 units in from both edges at
    // any canvas width.
    r.anchorMin = r.anchorMax = {1, 0};
    r.pivot = {1, 0};
    r.anchoredPosition = {-kMargin, kMargin};
    Node* panel = Panel("WriterPanel", root, r, kFace);
    // Dragged aside when it covers what the writer wants to read.
    panel->AddComponent<WindowDrag>()->reservedBottom = kTaskbarHeight;
    // The fields are filled in only after the component exists, so Awake cannot count on them and
    // touches none.
    auto* mode = root->AddComponent<WriterMode>();
    mode->panel = panel;
    mode->header = Label("Header", panel, At(kHeader), "写作模式", 26, Color::White(), engine::Alignment::MiddleLeft);
    mode->header->bold = true;
    mode->status = Label("Status", panel, At(kStatus), "", 20, kStatusInk, engine::Alignment::MiddleLeft);
    mode->status->wordWrap = false;
    // The button callbacks hold a Ref and test it, so a click after the component is gone does
    // nothing.
    const engine::Ref<WriterMode> self(mode);
    TextButton("Reload", panel, At(kReloadButton), "重新载入", 20)->onClick.Add([self] {
        if (self) self->Reload();
    });
    TextButton("Toggle", panel, At(kToggleButton), "收起", 20)->onClick.Add([self] {
        if (self) self->SetExpanded(!self->Expanded());
    });
    // Leaves 10 units at the sides and the bottom: from 92 down to 382 in a panel 392 high.
    RectTransform listRect = RectTransform::TopLeft(10, kHeaderHeight, kWidth - 20, kListHeight - 10);
    Node* content = nullptr;
    engine::ScrollView* view = ScrollList("Findings", panel, listRect, kListFace, 6, &content);
    mode->listView = view->node();
    mode->list = content;
    return mode;
}

void WriterMode::Awake() {
    ClaimInstance(true);
}

void WriterMode::Start() {
    // Taken before the check, so a file saved while the check runs still differs from it and is
    // noticed by a later poll.
    fingerprint_ = ContentReload::Fingerprint(engine::Resources::Root());
    SetStatus("Shift+R 重新载入；内容文件保存后自动载入");
    Show(ContentReload::Check());
    // The tables the game is loading now report their own findings once read.
    awaitingTables_ = true;
}

void WriterMode::Update() {
    using engine::Input;
    using engine::Key;
    const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    if (shift && Input::GetKeyDown(Key::R)) Reload();

    // Runs once per load. The loaders' reports are complete only after reading ends, so they are
    // merged into the findings already shown.
    if (awaitingTables_ && !TablesLoading()) {
        awaitingTables_ = false;
        Show(WithLoaded(findings_));
    }

    // Negative means no rebuild is awaited; otherwise it is the seconds since the content was
    // applied.
    if (deskWait_ >= 0) {
        deskWait_ += engine::Time::unscaledDeltaTime();
        // The old canvas must be gone first, or the desk about to be taken down would itself pass
        // as the new one. The UIManager is needed to put the windows back.
        const bool rebuilt = !oldDesk_ && engine::SceneManager::GetActiveSceneName() == kDesktop &&
                             engine::World::Current()->SceneRoot()->FindChild("Canvas") && UIManager::Instance();
        // While the old desk stays up for more than a second, the other branch changes the status.
        // Its message contains the very word it searches for, so it is set once and not on each
        // frame.
        if (rebuilt) {
            deskWait_ = -1;
            PutWindowsBack();
            SetStatus(fmt::format("{0} 已重新载入：时钟、变量、聊天记录和进度都保留", appliedAt_));
        } else if (oldDesk_ && deskWait_ > 1.0f && statusText_.find("对话框") == std::string::npos) {
            // The scene loader lets a story dialog be read before it takes the desk away.
            SetStatus(fmt::format("{0} 已读入新内容：点掉屏幕上的对话框后，桌面换上新内容", appliedAt_));
        }
    }

    // Real time: the folder is watched while the game is paused too.
    sinceLook_ += engine::Time::unscaledDeltaTime();
    if (sinceLook_ < pollSeconds) return;
    sinceLook_ = 0;
    const std::uint64_t now = ContentReload::Fingerprint(engine::Resources::Root());
    if (now == fingerprint_) {
        // The files are back to what was last loaded, so a change noted on the previous poll is
        // forgotten.
        changeWaiting_ = false;
        return;
    }
    // A change must look the same on two polls running before it is loaded, so a save still in
    // progress is not read halfway. With A loaded, polls that see B, C, C note B, note C, then
    // reload.
    if (!changeWaiting_ || now != seenChange_) {
        seenChange_ = now;
        changeWaiting_ = true;
        return;
    }
    changeWaiting_ = false;
    Reload();
}

// Returns true once the new content is applied, though the desktop may still be waiting to be
// rebuilt. Each way out passes the same result to OnReloaded.
bool WriterMode::Reload() {
    // Set even if the check below fails, so broken files are reported once and not on each poll;
    // the next save or a reload by hand tries again.
    fingerprint_ = ContentReload::Fingerprint(engine::Resources::Root());
    changeWaiting_ = false;
    std::vector<ContentFinding> findings = ContentReload::Check();
    // Only errors stop the reload; warnings are listed and the content is applied.
    if (const int errors = ContentReload::ErrorCount(findings); errors > 0) {
        SetStatus(fmt::format("{0} 重新载入失败：{1} 个错误，游戏仍用上次载入的内容", Clock(), errors));
        engine::Log::Warning(fmt::format("[Writer] 内容有 {0} 个错误，没有重新载入", errors));
        Show(std::move(findings));
        // Opens a folded list, so the errors that stopped the reload can be read.
        SetExpanded(true);
        OnReloaded.Invoke(false);
        return false;
    }
    // Has to come before Apply, which sets off the replacement of the desktop these positions are
    // read from.
    KeepWindows();
    std::string refusal;
    if (!ContentReload::Apply(&refusal)) {
        SetStatus(fmt::format("{0} 没有重新载入：{1}", Clock(), refusal));
        Show(std::move(findings));
        OnReloaded.Invoke(false);
        return false;
    }
    appliedAt_ = Clock();
    // Emptied first, so that outside the desktop it stays empty and the branch below does not wait
    // for a rebuild.
    oldDesk_ = engine::Ref<Node>();
    if (engine::SceneManager::GetActiveSceneName() == kDesktop) {
        if (Node* desk = engine::World::Current()->SceneRoot()->FindChild("Canvas")) oldDesk_ = desk;
    }
    if (oldDesk_) {
        deskWait_ = 0;
        SetStatus(fmt::format("{0} 已读入新内容，正在重建桌面……", appliedAt_));
    } else {
        SetStatus(fmt::format("{0} 已读入新内容：下次进入桌面时生效", appliedAt_));
    }
    Show(std::move(findings));
    // The findings just shown come from the file check alone; Update adds the loaders' own once
    // the tables are read.
    awaitingTables_ = true;
    OnReloaded.Invoke(true);
    return true;
}

void WriterMode::KeepWindows() {
    // Cleared before the early return, so a reload away from the desktop leaves no old arrangement
    // to put back.
    keptWindows_.clear();
    UIManager* ui = UIManager::Instance();
    if (!ui || engine::SceneManager::GetActiveSceneName() != kDesktop) return;
    for (const std::string& name : ui->GetAllRegisteredWindowNames()) {
        Node* w = ui->GetWindow(name);
        // The story's own dialog, popup and glitch come back from the story, not from here.
        if (!w || w == ui->dialogPanel.get() || w == ui->mainGodPopup.get() || name == kScreenGlitchWindow) continue;
        // Kept by name, since the nodes are replaced. Closed windows are noted too, so one that
        // the new desktop opens by itself is closed again.
        keptWindows_.push_back({name, w->activeSelf(), w->rect.anchoredPosition, w->GetSiblingIndex()});
    }
}

void WriterMode::PutWindowsBack() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Windows are raised from back to front, which rebuilds the stacking: kept orders 3, 7, 5 are
    // raised as 3, 5, 7, and 7 ends in front.
    std::stable_sort(keptWindows_.begin(), keptWindows_.end(),
                     [](const KeptWindow& a, const KeptWindow& b) { return a.order < b.order; });
    for (const KeptWindow& k : keptWindows_) {
        Node* w = ui->IsWindowRegistered(k.name) ? ui->GetWindow(k.name) : nullptr;
        if (!w) continue;  // a window the new content no longer has
        w->SetActive(k.open);
        // A closed window keeps the new content's position and is not raised.
        if (!k.open) continue;
        w->rect.anchoredPosition = k.position;
        w->MarkLayoutDirty();
        WindowDrag::BringToFront(w);
    }
    keptWindows_.clear();
}

void WriterMode::SetExpanded(bool expanded) {
    expanded_ = expanded;
    Redraw();
}

void WriterMode::SetStatus(std::string text) {
    // Kept apart from the label because Update searches this text to see which message is showing.
    statusText_ = std::move(text);
    if (engine::Text* s = status.get()) s->SetText(statusText_);
}

void WriterMode::Show(std::vector<ContentFinding> findings) {
    findings_ = std::move(findings);
    Redraw();
}

void WriterMode::Redraw() {
    const int errors = ContentReload::ErrorCount(findings_);
    // Whatever is not an error counts as a warning, both here and in the line colours below.
    const int warnings = static_cast<int>(findings_.size()) - errors;
    if (engine::Text* h = header.get()) {
        std::string text = "写作模式";
        if (errors) text += fmt::format(" · {0} 个错误", errors);
        if (warnings) text += fmt::format(" · {0} 个警告", warnings);
        h->SetText(findings_.empty() ? "写作模式 · 内容没有问题" : text);
        h->color = errors ? kErrorInk : warnings ? kWarningInk : kCleanInk;
    }
    // With no findings the list and its toggle are hidden, but expanded_ keeps its value, so the
    // list comes back as the writer left it.
    const bool listed = expanded_ && !findings_.empty();
    if (Node* p = panel.get()) p->rect.sizeDelta.y = kHeaderHeight + (listed ? kListHeight : 0);
    if (Node* v = listView.get()) v->SetActive(listed);
    if (Node* toggle = panel ? panel->FindChild("Toggle") : nullptr) {
        toggle->SetActive(!findings_.empty());
        if (auto* b = toggle->GetComponent<engine::Button>())
            if (engine::Text* label = ButtonLabel(b)) label->SetText(expanded_ ? "收起" : "展开");
    }
    Node* content = list.get();
    if (!content) return;
    for (const auto& child : content->children()) engine::Destroy(child.get());
    // A negative maxListed is raised to 0 before the comparison; cast directly it would become a
    // huge count and list everything. With 50 findings and a limit of 40, 40 lines are made and
    // the last label says 10 more.
    const std::size_t shown = std::min(findings_.size(), static_cast<std::size_t>(std::max(maxListed, 0)));
    for (std::size_t i = 0; i < shown; ++i) {
        const ContentFinding& f = findings_[i];
        // A finding about a whole file has no line above 0 and shows the file name alone.
        const std::string where = f.line > 0 ? fmt::format("{0}:{1}", f.file, f.line) : f.file;
        engine::Text* line = Label("Finding" + std::to_string(i + 1), content, RectTransform::TopLeft(0, 0, 660, 24),
                                   fmt::format("{0}  {1}", where, f.message), 20,
                                   f.severity == ContentFinding::Severity::Error ? kErrorInk : kWarningInk);
        line->richText = false;  // a message quotes the writer's text as it is
        line->overflow = engine::TextOverflow::Overflow;
    }
    if (shown < findings_.size())
        Label("More", content, RectTransform::TopLeft(0, 0, 660, 24),
              fmt::format("……还有 {0} 条，用 content_check 看全部", findings_.size() - shown), 20, kStatusInk);
}

}  // namespace scenes
