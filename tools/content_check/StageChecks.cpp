/*
 * Checks the texts and colours the evening puts on screen. CheckStaging loads the endings itself,
 * while the story, the desktop content and the achievement names come from the caller. It first
 * compares the IDs in ending conditions with the known events and achievements and measures the
 * lines against their room, then looks for hints that follow a window they would cover, and last
 * tests the contrast of window themes. The small Stage helper appends findings to the caller's
 * vector, so they come out in the order of the checks.
 */
#include "tools/content_check/StageChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"
#include "scenes/DesktopContent.h"
#include "scenes/EndingContent.h"
#include "story/StoryEventList.h"

using engine::ContentFinding;
using Severity = engine::ContentFinding::Severity;

namespace {

// Room the ending screens give a line, in canvas units, at the size they draw it.
struct Room {
    // `width` is the limit a line may reach when measured at font size `size`, so the two must
    // change together.
    float width, size;
};
constexpr Room kRecapLine{1400, 26}, kBlueTitle{1400, 48}, kBlueLine{1400, 30}, kTeamLine{810, 28};

// Decodes to code points first, since the metrics take characters and not UTF-8 bytes. The result
// depends on the text metrics that are current at the call.
float Width(const std::string& text, float size) {
    const std::u32string cps = engine::Utf8::Decode(text);
    return engine::TextMetrics::Current().Measure(cps, engine::FontStyle{size});
}

// WCAG's relative luminance and contrast ratio.
float Luminance(engine::Color c) {
    // Undoes the sRGB curve, so channels are expected from 0 to 1. The weights add up to 1, which
    // puts black at 0 and white at 1.
    const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, black and white give 1.05 / 0.05 = 21.
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class Stage {
public:
    std::vector<ContentFinding>& out;

    void Add(Severity s, const std::string& file, int line, std::string message) {
        out.push_back({file, line, s, std::move(message)});
    }

    void Fits(const std::string& text, Room room, const std::string& file, int line, const char* what) {
        // A text exactly as wide as its room still passes.
        if (Width(text, room.size) > room.width)
            Add(Severity::Warning, file, line, fmt::format("{0}太长，超出屏幕（\"{1}\"）", what, text));
    }

    // A title bar carries a white title; a frame carries the window's ink (or white, on an advertisement).
    void Theme(const scenes::DesktopContent::Theme& t, bool whiteOnFrame, const std::string& file) {
        // White text needs 3:1, the dark ink 4.5:1. White reaches 3:1 on a background of luminance
        // up to 0.30, as 1.05 / 0.35 = 3. A colour the theme leaves unset is not checked.
        constexpr float kTitle = 3.0f, kBody = 4.5f;
        const engine::Color ink = engine::Color::FromBytes(34, 36, 44);
        if (t.titleBar && Contrast(*t.titleBar, engine::Color::White()) < kTitle)
            Add(Severity::Warning, file, t.line,
                fmt::format("标题栏颜色太浅，白色标题看不清（对比度 {0:.1f}:1，至少 {1:.0f}:1）",
                            Contrast(*t.titleBar, engine::Color::White()), kTitle));
        if (t.frame) {
            const engine::Color text = whiteOnFrame ? engine::Color::White() : ink;
            const float need = whiteOnFrame ? kTitle : kBody;
            if (Contrast(*t.frame, text) < need)
                Add(Severity::Warning, file, t.line,
                    fmt::format("窗口底色和上面的{0}字太接近，看不清（对比度 {1:.1f}:1，至少 {2:.1f}:1）",
                                whiteOnFrame ? "白" : "黑", Contrast(*t.frame, text), need));
        }
    }
};

}  // namespace

void CheckStaging(std::vector<ContentFinding>& out, const StoryEventList& story, const scenes::DesktopContent& desktop,
                  const std::set<std::string>& achievements) {
    Stage stage{out};
    std::set<std::string> events;
    for (const auto& e : story.events)
        if (e) events.insert(e->eventID);

    // The endings' file: its loader's findings, then what only the whole game knows.
    const scenes::EndingContent endings = scenes::EndingContent::Load();
    out.insert(out.end(), endings.findings.begin(), endings.findings.end());
    const std::string file = std::string(scenes::EndingContent::kPath) + ".json";
    const auto conditions = [&](const scenes::EndingContent::Line& l) {
        std::vector<std::string> namedEvents, namedAchievements;
        scenes::EndingContent::NamedIds(l.when, namedEvents, namedAchievements);
        for (const std::string& id : namedEvents)
            if (!events.count(id))
                stage.Add(Severity::Error, file, l.line, fmt::format("条件里的事件 \"{0}\" 不在剧情事件表里", id));
        for (const std::string& id : namedAchievements)
            if (!achievements.count(id))
                stage.Add(Severity::Error, file, l.line, fmt::format("条件里的成就 \"{0}\" 不存在", id));
    };
    for (const auto& l : endings.recap.lines) {
        conditions(l);
        stage.Fits(l.text, kRecapLine, file, l.line, "片尾卡的这一行");
    }
    for (const auto& l : endings.midnight.lines) {
        conditions(l);
        stage.Fits(l.text, kTeamLine, file, l.line, "零点结局的这句台词");
    }
    stage.Fits(endings.virus.title, kBlueTitle, file, 0, "蓝屏的标题");
    for (const std::string& l : endings.virus.lines) stage.Fits(l, kBlueLine, file, 0, "蓝屏的这一行");

    // A hint written after the window it announces would cover it: the window opens first, the dialog on top.
    const std::string storyFile = std::string(StoryEventList::kPath) + ".json";
    for (std::size_t i = 0; i < story.events.size() && i < story.lines.size(); ++i) {
        const auto& actions = story.events[i]->actions;
        // Source lines of the steps; an action beyond the end of this list is reported at the line
        // of its event.
        const auto& lines = story.lines[i].steps;
        // The window last opened with no pause since. OpenWindow followed by ShowDialog without
        // delay warns; a delay above 0 on the dialog clears this and it passes. The delay is
        // tested before the window is stored, so a delayed OpenWindow still counts for the dialogs
        // after it.
        std::optional<std::string> opened;
        for (std::size_t s = 0; s < actions.size(); ++s) {
            const EventAction& a = actions[s];
            if (a.delay > 0) opened.reset();  // a later hint of its own, after the window had its moment
            if (a.actionType == ActionType::OpenWindow) opened = a.targetID;
            if (a.actionType == ActionType::ShowDialog && opened)
                stage.Add(Severity::Warning, storyFile, s < lines.size() ? lines[s] : story.lines[i].event,
                          fmt::format("这条提示写在它介绍的窗口 \"{0}\" 之后，会盖住窗口：把 ShowDialog 写在 "
                                      "OpenWindow 前面（玩家读完提示，窗口再出现）",
                                      *opened));
        }
    }

    const auto path = [](const char* p) { return std::string(p) + ".json"; };
    using C = scenes::DesktopContent;
    // The flag is true where the frame is tested against white text, for the ads and `mainGod`;
    // the others are tested against the dark ink.
    for (const auto& m : desktop.mails) stage.Theme(m.theme, false, path(C::kMailsPath));
    for (const auto& a : desktop.ads) stage.Theme(a.theme, true, path(C::kAdsPath));
    for (const auto& c : desktop.collections) stage.Theme(c.theme, false, path(C::kCollectionsPath));
    stage.Theme(desktop.shop.theme, false, path(C::kShopPath));
    stage.Theme(desktop.mainGod.theme, true, path(C::kPopupsPath));
    stage.Theme(desktop.dialog.theme, false, path(C::kPopupsPath));
}
