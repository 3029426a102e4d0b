#include "tools/screen_render/ScreenWalk.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Utf8.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingScene.h"
#include "scenes/EndingStage.h"
#include "scenes/EpiloguePlayer.h"
#include "scenes/EpilogueScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "scenes/TitleScene.h"
#include "session/GameSession.h"
#include "session/SessionOverlay.h"
#include "story/AchievementSystem.h"

using namespace engine;

namespace screen_walk {
namespace {

// Stops at the node that has no parent and leaves its name out, so the result has the same form as
// the paths used for clicks, such as "Canvas/Overlay/EventPopup". A null or parentless node gives
// an empty string.
std::string PathOf(const Node* n) {
    std::string path;
    for (; n && n->parent(); n = n->parent()) path = path.empty() ? n->name : n->name + "/" + path;
    return path;
}

// The size test comes first because the unsigned subtraction would wrap around for a name shorter
// than the tail.
bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Compares by code point and also drops the ideographic space U+3000, so white space that differs
// between the text and its wrapped lines does not count as cut text.
std::u32string WithoutSpaces(std::string_view utf8) {
    std::u32string out;
    for (char32_t cp : Utf8::Decode(utf8))
        if (cp != ' ' && cp != '\n' && cp != '\r' && cp != '\t' && cp != 0x3000) out += cp;
    return out;
}

// True for any descendant of a node whose ScrollView has its content set, not just for nodes below
// that content. The content node itself is excluded from its own view, but still counts when an
// outer scroll view encloses it.
bool InsideScrollContent(const Node* n) {
    for (const Node* p = n->parent(); p; p = p->parent())
        if (const auto* s = p->GetComponent<ScrollView>(); s && s->content && s->content.get() != n) return true;
    return false;
}

// Makes up to two findings for one label: text missing from its lines, and a line outside the
// screen. A label with no lines gets one finding and goes no further; a blank one gets none.
void CheckLabel(const Text& text, const Rect& screen, std::vector<std::string>& out) {
    const std::string shown = text.DisplayedText();
    if (WithoutSpaces(shown).empty()) return;
    const std::string path = PathOf(text.node());
    const std::vector<TextLine>& lines = text.Lines();
    if (lines.empty()) {
        out.push_back(fmt::format("{}: draws no line of \"{}\"", path, shown));
        return;
    }
    std::string drawn;
    for (const TextLine& l : lines) drawn += l.Plain();
    // Only the last line is asked for an ellipsis; when it has one, the shortened text is accepted
    // and not compared.
    const bool ellipsis = lines.back().ellipsis;
    if (!ellipsis && WithoutSpaces(drawn) != WithoutSpaces(shown))
        out.push_back(fmt::format("{}: cut without an ellipsis: \"{}\" of \"{}\"", path, drawn, shown));
    if (InsideScrollContent(text.node())) return;  // scrolled out of view is not cut
    const Rect box = UiLayout::ScreenRect(text.node());
    const float scale = UiLayout::ScaleFactor(text.node());
    for (const TextLine& l : lines) {
        // Line positions are relative to the label's box and unscaled: with a box at x 100 and
        // scale 0.5, a line at x 20 that is 300 wide spans 110 to 260 on screen. One unit of slack
        // on each side absorbs rounding, and the first line outside ends the loop, so a label is
        // reported once.
        const Rect r{box.x + l.x * scale, box.y + l.y * scale, l.width * scale, text.LineHeight() * scale};
        if (r.x < screen.x - 1 || r.y < screen.y - 1 || r.Right() > screen.Right() + 1 ||
            r.Bottom() > screen.Bottom() + 1) {
            out.push_back(fmt::format("{}: \"{}\" runs off the screen", path, l.Plain()));
            break;
        }
    }
}

// Panels that belong to a screen itself (shown when the act's main screen is first
// visited): overlays opened later cover them by design, so only panels opened on top
// of the screen are checked against each other.
std::vector<Ref<Node>>& BasePanels() {
    static std::vector<Ref<Node>> panels;
    return panels;
}

bool IsBase(const Node* n) {
    for (const Ref<Node>& b : BasePanels())
        if (b.get() == n) return true;
    return false;
}

// Goes by the name's ending alone, so renaming a node can add it to the overlap check or take it
// out.
bool IsPopup(const Node* n) {
    return EndsWith(n->name, "Panel") || EndsWith(n->name, "Popup");
}

// Depth is 0 for the scene root's children, so in "Canvas/Overlay/EventPopup" the popup has depth
// 2 and is collected, while "Canvas/DialogPanel" has depth 1 and is not. An inactive node ends the
// descent, which hides its whole subtree; a base panel is merely left out and its children are
// still searched.
void Collect(const Node* n, std::vector<const Node*>& popups, std::vector<const Text*>& labels, int depth) {
    if (!n->activeSelf() || n->IsDestroyed()) return;
    // Desktop windows (the canvas's children) overlap by design; panels inside them do not.
    if (depth > 1 && IsPopup(n) && !IsBase(n)) popups.push_back(n);
    if (const Text* t = n->GetComponent<Text>(); t && t->IsActiveAndEnabled() && t->DrawColor().a > 0)
        labels.push_back(t);
    for (const auto& c : n->children()) Collect(c.get(), popups, labels, depth + 1);
}

// Strict: a node is not its own ancestor.
bool IsAncestor(const Node* a, const Node* b) {
    for (const Node* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Shows one node for a visit and hides it again afterwards.
struct ShowFor {
    // Stores the old state before activating the node, then steps the host so the visit sees the
    // node after a step in its shown state. A null node is tolerated.
    ShowFor(TestHost& h, Node* n) : host(h), node(n), was(n && n->activeSelf()) {
        if (node) node->SetActive(true);
        host.Step();
    }
    // Runs at the end of the caller's scope, after the visit, so in a loop one node is put back
    // before the next is shown.
    ~ShowFor() {
        if (node) node->SetActive(was);
        host.Step();
    }
    TestHost& host;
    Node* node;
    bool was;
};

// Returns false so that a caller can set the reason and leave in one statement; a null error drops
// the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

constexpr const char* kPrep = "Canvas/PreparationUI/";

// Clicks in the given order and stops at the first failure; the clicks already made stay in
// effect.
bool ClickAll(TestHost& host, std::initializer_list<std::string> paths, std::string* error) {
    for (const std::string& p : paths)
        if (!host.Click(p)) return Fail(error, "cannot click " + p);
    return true;
}

void MarkBasePanels(TestHost& host) {
    // Must be emptied before Collect runs: Collect skips nodes on this list, so a panel still on
    // it would be missing from the new one.
    BasePanels().clear();
    std::vector<const Node*> popups;
    std::vector<const Text*> labels;
    for (const auto& c : host.world().SceneRoot()->children()) Collect(c.get(), popups, labels, 0);
    for (const Node* n : popups) BasePanels().emplace_back(const_cast<Node*>(n));
}

void DismissEvent(TestHost& host) {
    if (host.IsShown("Canvas/Overlay/EventPopup")) host.Click("Canvas/Overlay/EventPopup/Confirm");
}

// The menus drawn over a scene (pause menu, settings, saves, confirmation), one at a time.
void WalkMenus(TestHost& host, const Visit& visit, const std::string& prefix) {
    Node* menus = host.Find("Menus");
    if (!menus) return;
    // The list is taken before anything is shown, since showing a menu changes the activeSelf
    // state that selects it.
    std::vector<Node*> hidden;
    for (const auto& c : menus->children())
        if (!c->activeSelf() && c->name != "Curtain") hidden.push_back(c.get());
    auto* overlay = menus->GetComponent<session::SessionOverlay>();
    for (Node* n : hidden) {
        if (n->name == "Confirm" && overlay) {
            // Filled as the game fills it: an empty question would hide a caption that does not fit.
            overlay->Confirm(session::GameSession::QuitQuestion(1),
                             {{"保存并退出", {}}, {"直接退出", {}}, {"取消", {}}});
            host.Step();
            visit(prefix + "-menu-" + n->name);
            // This branch does not use ShowFor, so the dialog has to be closed here before the
            // next menu is shown.
            overlay->CloseAll();
            host.Step();
            continue;
        }
        ShowFor shown(host, n);
        visit(prefix + "-menu-" + n->name);
    }
}

// The title screen and the panels it opens.
void WalkTitle(TestHost& host, const Visit& visit) {
    // A title scene that fails to load is passed over without an error, and Walk carries on with
    // the desktop.
    if (!host.LoadScene(scenes::kTitle)) return;
    host.StepSeconds(1);
    visit("title");
    Node* canvas = host.Find("Canvas");
    if (!canvas) return;
    std::vector<Node*> hidden;
    for (const auto& c : canvas->children())
        if (!c->activeSelf()) hidden.push_back(c.get());
    for (Node* n : hidden) {
        ShowFor shown(host, n);
        visit("title-" + n->name);
    }
    WalkMenus(host, visit, "title");
}

bool WalkDesktop(TestHost& host, const Visit& visit, std::string* error) {
    if (!host.LoadScene(scenes::kDesktop)) return Fail(error, "no desktop scene");
    host.StepSeconds(3);
    // Marked before the first visit, so panels already open on arrival are exempt from the overlap
    // check from the start.
    MarkBasePanels(host);
    visit("desktop");
    // The evening may open with a story dialog; the windows are looked at without it.
    if (host.IsShown("Canvas/DialogPanel")) {
        host.Click("Canvas/DialogPanel/OK");
        host.Step();
        visit("desktop-after-dialog");
    }
    Node* canvas = host.Find("Canvas");
    if (!canvas) return Fail(error, "the desktop has no canvas");
    // Collected after the dialog's click, so a dialog that the click closed is inactive by now and
    // gets a visit of its own as a window.
    std::vector<Node*> windows;
    for (const auto& c : canvas->children())
        if (!c->activeSelf() && c->name != "Taskbar") windows.push_back(c.get());
    for (Node* w : windows) {
        if (w->name == "AchievementPopup") {  // shown with a real achievement's texts
            // Without an achievement system the popup falls through to ShowFor below and is
            // visited with the texts it already has.
            if (AchievementSystem* a = AchievementSystem::Instance()) {
                a->UnlockAchievement("main_god");
                host.Step();
                visit("desktop-AchievementPopup");
                w->SetActive(false);
                continue;
            }
        }
        if (w->name == "AchievementPanel") {  // its list is filled when the taskbar opens it
            if (!ClickAll(host, {"Canvas/Taskbar/Achievements"}, error)) return false;
            visit("desktop-AchievementPanel");
            w->SetActive(false);
            continue;
        }
        ShowFor shown(host, w);
        visit("desktop-" + w->name);
    }
    if (!ClickAll(host, {"Canvas/Taskbar/Saves"}, error)) return false;
    host.Step();
    visit("desktop-saves");
    // Closed by its own back button, wherever the taskbar opened it.
    for (const char* back : {"Canvas/SaveLoad/SaveLoadPanel/Body/Back", "Menus/SaveLoad/SaveLoadPanel/Body/Back"})
        if (host.IsShown(back)) host.Click(back);
    host.Step();
    // The save screen has to be closed by now: WalkMenus picks up inactive menus only and would
    // pass over one still open under Menus.
    WalkMenus(host, visit, "desktop");
    return true;
}

bool WalkSecondAct(TestHost& host, const Visit& visit, std::string* error) {
    if (!host.LoadScene(scenes::kSecondAct)) return Fail(error, "no second-act scene");
    host.Step();
    MarkBasePanels(host);
    const std::string p = kPrep;
    visit("jam-prep1");
    if (!ClickAll(host,
                  {p + "ProfessionGroup/程序", p + "ProfileGroup/Offers/ClassicProfileItem/确定_Button",
                   p + "TopBar/EndRound"},
                  error))
        return false;
    visit("jam-prep2");
    if (!ClickAll(host,
                  {p + "EngineGroup/Godot", p + "RecruitGroup/Offers/BoardRecruitCard",
                   p + "RecruitGroup/Offers/BoardRecruitCard"},
                  error))
        return false;
    if (host.Click(p + "TopBar/MyTeam")) {
        visit("jam-teamlist");
        host.Click(p + "TeamListPage/TeamWindow/TitleBar/Close");
    }
    if (!ClickAll(host, {p + "TopBar/EndRound"}, error)) return false;
    visit("jam-prep3");
    if (!ClickAll(host, {p + "DirectionGroup/Offers/ClassicDirectionCard"}, error)) return false;
    visit("jam-prep3-chosen");
    if (!ClickAll(host, {p + "TopBar/EndRound"}, error)) return false;
    MarkBasePanels(host);  // the board, and the round's event over it
    if (host.IsShown("Canvas/Overlay/EventPopup")) visit("jam-event");
    DismissEvent(host);
    visit("jam-board");

    const std::string board = "Canvas/ProductionUI/Board";
    const std::string card = board + "/Columns/休息区/TeammateCard";
    // The pop-up opens after the pointer has rested on the card.
    if (host.Hover(card)) {
        host.StepSeconds(0.6f);
        if (!host.IsShown(card + "/HoverPanel")) return Fail(error, "no hover panel over " + card);
        visit("jam-board-hover");
    }
    // A click on the card pins its pop-up and opens the detail panel: the two must never both show.
    if (!ClickAll(host, {card}, error)) return false;
    if (!host.IsShown(board + "/DetailPanel")) return Fail(error, "a click on a card opens no detail panel");
    visit("jam-board-detail");
    if (!ClickAll(host, {board + "/DetailPanel/Close"}, error)) return false;
    host.Hover(board + "/TopBar/Title");  // the pointer moves on, as it does to reach any button
    host.StepSeconds(0.5f);
    // Panels opened by their own buttons, so they show what a player sees (candidates, a lottery result).
    const std::pair<const char*, const char*> opened[] = {{"DoWorkPanel", "PlayerPanel/DoWork"},
                                                          {"RecruitPanel", "PlayerPanel/Recruit"},
                                                          {"ShopPanel", "TopBar/Shop"},
                                                          {"IncensePanel", "TopBar/Incense"}};
    for (const auto& [panel, button] : opened) {
        if (!ClickAll(host, {board + "/" + button}, error)) return false;
        if (!host.IsShown(board + "/" + panel)) return Fail(error, std::string(button) + " opens no " + panel);
        visit(std::string("jam-board-") + panel);
        host.Find(board + "/" + panel)->SetActive(false);
        host.Step();
    }
    // One of them at a time: the lottery opened from the shop closes the shop.
    if (!ClickAll(host, {board + "/TopBar/Shop", board + "/TopBar/Incense"}, error)) return false;
    if (host.IsShown(board + "/ShopPanel")) return Fail(error, "the shop stays open under the lottery's result");
    host.Find(board + "/IncensePanel")->SetActive(false);
    host.Step();
    if (Node* b = host.Find(board)) {
        for (const auto& c : b->children()) {
            if (c->activeSelf() || !EndsWith(c->name, "Panel") || c->name == "DetailPanel") continue;
            bool seen = false;
            for (const auto& o : opened) seen = seen || c->name == o.first;
            if (seen) continue;
            ShowFor shown(host, c.get());
            visit("jam-board-" + c->name);
        }
    }
    for (int round = 1; round <= 21; ++round) {
        DismissEvent(host);
        if (!host.Click(board + "/TopBar/EndRound")) return Fail(error, fmt::format("round {} does not end", round));
    }
    DismissEvent(host);
    // Every page the wrap-up has, turned one by one.
    const auto pagePath = [](int page) { return "Canvas/WrapUpUI/WrapUp/Page" + std::to_string(page); };
    for (int page = 0; page == 0 || host.Find(pagePath(page)); ++page) {
        const std::string path = pagePath(page);
        if (!host.IsShown(path)) return Fail(error, "wrap-up page missing: " + path);
        visit("jam-wrapup" + std::to_string(page));
        if (host.Find(pagePath(page + 1)) && !host.Click(path + "/Next")) return Fail(error, "cannot turn " + path);
    }
    return true;
}

// After the jam: the studio's chat a few lines in, then at its reply. (The credits roll through the
// screen's edges by design; content_check measures their lines.)
bool WalkEpilogue(TestHost& host, const Visit& visit, std::string* error) {
    if (!host.LoadScene(scenes::kEpilogue)) return Fail(error, "no epilogue scene");
    host.StepSeconds(6);
    visit("epilogue-chat");
    scenes::EpiloguePlayer* player = scenes::EpiloguePlayer::Instance();
    for (int i = 0; i < 200 && player && player->stage() != scenes::EpiloguePlayer::Stage::Reply; ++i) {
        player->Hurry();
        host.Step();
    }
    if (!player || player->stage() != scenes::EpiloguePlayer::Stage::Reply)
        return Fail(error, "the epilogue never asks for its reply");
    host.Step(2);
    visit("epilogue-reply");
    return true;
}

}  // namespace

bool Walk(TestHost& host, const Visit& visit, std::string* error) {
    scenes::RegisterAll();
    WalkTitle(host, visit);
    if (!WalkDesktop(host, visit, error)) return false;
    if (host.LoadScene(scenes::kLoadingScene)) {
        host.Step();
        visit("loading");
    }
    // The evening's two endings: the moment a little way in, then the title card with its recap.
    for (const char* ending : {scenes::kVirusEnding, scenes::kMidnightEnding}) {
        if (!host.LoadScene(ending)) return Fail(error, std::string("no scene ") + ending);
        host.StepSeconds(2);
        visit(std::string(ending));
        host.Click("Canvas/Continue");
        host.StepSeconds(6);
        visit(std::string(ending) + "-card");
    }
    if (!WalkSecondAct(host, visit, error)) return false;
    return WalkEpilogue(host, visit, error);
}

// Looks at the host's current state only, so it is meant to be called from within a visit. The
// base panels come from the last marking; with none marked, all collected popups are compared.
std::vector<std::string> CheckFit(TestHost& host) {
    std::vector<std::string> out;
    const Node* root = host.world().SceneRoot();
    if (!root) return out;
    std::vector<const Node*> popups;
    std::vector<const Text*> labels;
    for (const auto& c : root->children()) Collect(c.get(), popups, labels, 0);
    const Rect screen{0, 0, Canvas::ScreenSize().x, Canvas::ScreenSize().y};
    for (const Text* t : labels) CheckLabel(*t, screen, out);
    for (std::size_t i = 0; i < popups.size(); ++i) {
        // Starting at i + 1 takes each pair once: three popups give 0-1, 0-2 and 1-2. A popup
        // nested in another is skipped, since it lies over its ancestor by design.
        for (std::size_t j = i + 1; j < popups.size(); ++j) {
            if (IsAncestor(popups[i], popups[j]) || IsAncestor(popups[j], popups[i])) continue;
            const Rect a = UiLayout::ScreenRect(popups[i]), b = UiLayout::ScreenRect(popups[j]);
            const Rect o = a.Intersect(b);
            // Both sides must exceed one unit, so panels that share an edge or overlap by 0.5
            // through rounding are not reported.
            if (o.width > 1 && o.height > 1)
                out.push_back(fmt::format("{} and {} overlap", PathOf(popups[i]), PathOf(popups[j])));
        }
    }
    return out;
}

}  // namespace screen_walk
