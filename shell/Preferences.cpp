/*
 * Builds one table of settings and drives loading, range checks, display text, clicks and applying
 * from it. Load reads the file and clamps it; Apply then walks the table, window entries first,
 * and runs each distinct apply function once. The settings screen goes through Setting::Text and
 * Setting::Step, which use an entry's own functions where it has them and otherwise work on its
 * first field. The steps for full screen, size and vertical sync start from the screen's present
 * state, not from the saved value, and change the screen at once.
 */
#include "shell/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/io/ConfigFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Screen.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Speech.h"
#include "shell/SettingsFile.h"
#include "shell/TypewriterEffect.h"

namespace {

std::string OnOff(bool on) {
    return on ? "开" : "关";
}

// The window: vertical sync, then full screen or the window's size. Only what differs:
// switching a window that already is right makes it flicker.
void ApplyWindow(const Preferences& p) {
    // Compared with the live state, as the calls below mostly are, because the window may already
    // have been changed by other means than these settings.
    if (engine::Screen::vSync() != p.vSync) engine::Screen::SetVSync(p.vSync);
    const bool sized = p.resolutionWidth > 0 && p.resolutionHeight > 0;
    const engine::Resolution now = engine::Screen::currentResolution();
    if (p.fullscreen) {
        // A saved size goes along with the full screen request; without one only the mode is
        // switched, and only if the window is not full screen yet.
        if (sized)
            engine::Screen::SetResolution(p.resolutionWidth, p.resolutionHeight, true, p.refreshRate);
        else if (!engine::Screen::fullScreen())
            engine::Screen::SetFullScreen(true);
    } else if (sized &&
               (engine::Screen::fullScreen() || now.width != p.resolutionWidth || now.height != p.resolutionHeight)) {
        // Reached when full screen has to be left or either dimension differs: with 1600×900 saved
        // and a 1280×720 window this resizes, with a 1600×900 window nothing happens.
        engine::Screen::SetResolution(p.resolutionWidth, p.resolutionHeight, false, p.refreshRate);
    } else if (engine::Screen::fullScreen()) {
        // No size is saved (0×0), so only the mode changes and the window's size is left to the
        // screen.
        engine::Screen::SetFullScreen(false);
    }
}

// Sets music, effects and mute in one call. Those three entries share this function by name, which
// lets RunApplies recognise it and run it once for all of them.
void ApplyBuses(const Preferences& p) {
    engine::AudioSource::SetBusVolumes(p.musicVolume, p.sfxVolume, p.muted);
}

// A size no display offers would open a window nobody can use.
void RepairResolution(Preferences& p) {
    // One bad dimension discards both, since half a size is of no use: 1920×100 becomes 0×0, which
    // the rest of the code reads as "no size chosen". An unset 0×0 passes through here too and
    // stays as it is.
    if (p.resolutionWidth < 320 || p.resolutionHeight < 240 || p.resolutionWidth > 16384 ||
        p.resolutionHeight > 16384) {
        p.resolutionWidth = p.resolutionHeight = 0;
        p.refreshRate = 0;
    }
}

// The window the resolution setting stands for: the one shown, or in full screen the one to come back to.
engine::Resolution ChosenWindow(const Preferences& p) {
    if (!engine::Screen::fullScreen()) return engine::Screen::currentResolution();
    const bool sized = p.resolutionWidth > 0 && p.resolutionHeight > 0;
    return {sized ? p.resolutionWidth : Preferences::kDefaultWindowWidth,
            sized ? p.resolutionHeight : Preferences::kDefaultWindowHeight, 0};
}

void NextWindowSize(Preferences& p) {
    const std::vector<engine::Resolution> sizes = Preferences::WindowSizes();
    // The list can be empty when the display is smaller than every candidate; the settings then
    // stay untouched.
    if (sizes.empty()) return;
    // In full screen this picks the window to come back to; the screen itself stays as it is.
    const bool full = engine::Screen::fullScreen();
    // Taken from the live window rather than the saved fields, so a window the player dragged to
    // an odd size steps to the next listed size above it.
    const engine::Resolution chosen = ChosenWindow(p);
    const int w = chosen.width, h = chosen.height;
    // The next size up from the current one, round to the smallest.
    std::size_t next = 0;
    // Compares area first and width second, the same order WindowSizes sorts by; the first larger
    // entry is therefore the next one up. From 1280×720 (921600) that is 1366×768 (1049088) if
    // nothing lies between. When none is larger, next stays 0 and the smallest is used.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (std::pair(sizes[i].width * sizes[i].height, sizes[i].width) > std::pair(w * h, w)) {
            next = i;
            break;
        }
    p.resolutionWidth = sizes[next].width;
    p.resolutionHeight = sizes[next].height;
    p.refreshRate = 0;
    // Stores the mode actually in force, so the saved flag agrees with the call below even if the
    // mode was switched outside the settings.
    p.fullscreen = full;
    engine::Screen::SetResolution(p.resolutionWidth, p.resolutionHeight, full, 0);
}

// Builds the table. Its order is the order of the file's fields and of the applies, so moving an
// entry moves all of these. The designated initialisers must follow the member order of Setting,
// and the lambdas must capture nothing because they are stored as plain function pointers.
std::vector<Setting> MakeSettings() {
    using C = Setting::Control;
    using A = Setting::Applies;
    using P = Preferences;
    std::vector<Setting> s;
    s.push_back({.name = "Music",
                 .control = C::Volume,
                 .caption = "音乐音量",
                 .fields = {{"musicVolume", &P::musicVolume, 0, 1}},
                 .apply = ApplyBuses});
    s.push_back({.name = "Sfx",
                 .control = C::Volume,
                 .caption = "音效音量",
                 .fields = {{"sfxVolume", &P::sfxVolume, 0, 1}},
                 .apply = ApplyBuses});
    // Ambience has a setter of its own, apart from ApplyBuses, so it needs its own apply function.
    s.push_back({.name = "Ambience",
                 .control = C::Volume,
                 .caption = "环境音量",
                 .fields = {{"ambienceVolume", &P::ambienceVolume, 0, 1}},
                 .apply = [](const P& p) { engine::AudioSource::SetAmbienceBusVolume(p.ambienceVolume); }});
    s.push_back({.name = "Mute",
                 .control = C::Switch,
                 .caption = "静音",
                 .fields = {{"muted", &P::muted}},
                 .apply = ApplyBuses});
    // The allowed range is wider than the choices: a hand-written 0.25 is kept and takes effect,
    // while the button shows the nearest choice, 0.5. Choices must stay in ascending order,
    // because Step looks for the first larger one.
    s.push_back({.name = "TextSpeed",
                 .control = C::Choice,
                 .caption = "文字速度",
                 .fields = {{"textSpeed", &P::textSpeed, 0.25, 4}},
                 .apply = [](const P& p) { TypewriterEffect::SetSpeedScale(p.textSpeed); },
                 .choices = {{0.5, "慢"}, {1.0, "正常"}, {2.0, "快"}, {4.0, "很快"}}});
    // The window's settings show and change the window as it is (F11 or the window system may
    // have changed it since).
    s.push_back({.name = "FullScreen",
                 .control = C::Button,
                 .caption = "显示",
                 .fields = {{"fullscreen", &P::fullscreen}},
                 .applies = A::Window,
                 .apply = ApplyWindow,
                 .value = [](const P&) { return std::string(engine::Screen::fullScreen() ? "全屏" : "窗口"); },
                 .step =
                     [](P& p) {
                         // Flips what is on screen, not the saved flag; otherwise a click after an
                         // outside change of mode could ask for the mode already shown.
                         p.fullscreen = !engine::Screen::fullScreen();
                         engine::Screen::SetFullScreen(p.fullscreen);
                     }});
    // Width and height carry no range, so Clamp passes over them one by one and leaves the pair to
    // RepairResolution. Only the refresh rate is clamped, to 0..1000.
    s.push_back({.name = "Resolution",
                 .control = C::Button,
                 .caption = "窗口大小",
                 .fields = {{"resolutionWidth", &P::resolutionWidth},
                            {"resolutionHeight", &P::resolutionHeight},
                            {"refreshRate", &P::refreshRate, 0, 1000}},
                 .applies = A::Window,
                 .apply = ApplyWindow,
                 .label =
                     [](const P& p) {
                         // The label shows the same size NextWindowSize starts from; in full
                         // screen its wording says that this is the size after leaving it.
                         const engine::Resolution r = ChosenWindow(p);
                         return fmt::format("{0}：{1}×{2}", engine::Screen::fullScreen() ? "退出全屏后" : "窗口大小",
                                            r.width, r.height);
                     },
                 .step = NextWindowSize,
                 .repair = RepairResolution});
    s.push_back({.name = "VSync",
                 .control = C::Button,
                 .caption = "垂直同步",
                 .fields = {{"vSync", &P::vSync}},
                 .applies = A::Window,
                 .apply = ApplyWindow,
                 .value = [](const P&) { return OnOff(engine::Screen::vSync()); },
                 .step =
                     [](P& p) {
                         p.vSync = !engine::Screen::vSync();
                         engine::Screen::SetVSync(p.vSync);
                     }});
    // Has no fields and no apply, so it adds nothing to the file and RunApplies skips it. Its
    // click writes the fields that belong to the FullScreen and Resolution entries.
    s.push_back({.name = "DefaultWindow",
                 .control = C::Button,
                 .caption = "恢复默认窗口",
                 .applies = A::Window,
                 .label =
                     [](const P&) {
                         return fmt::format("恢复默认窗口（{0}×{1}）", P::kDefaultWindowWidth, P::kDefaultWindowHeight);
                     },
                 .step = [](P& p) { p.RestoreDefaultWindow(); }});
    // The renderer is chosen as the window opens (nightjam --renderer overrides it for one run).
    s.push_back({.name = "Renderer",
                 .control = C::Button,
                 .caption = "渲染",
                 .fields = {{"softwareRenderer", &P::softwareRenderer}},
                 .applies = A::Window,
                 .label =
                     [](const P& p) {
                         // The restart note appears only while the saved choice differs from the
                         // renderer in use, so clicking twice makes it go away again.
                         return fmt::format("渲染：{0}{1}", p.softwareRenderer ? "软件" : "显卡",
                                            p.softwareRenderer != P::SoftwareRendererInUse() ? "（重启后生效）" : "");
                     },
                 .step = [](P& p) { p.softwareRenderer = !p.softwareRenderer; }});
    // Without the speech library the row says what to install instead of offering a switch that does nothing.
    s.push_back({.name = "ReadAloud",
                 .control = C::Button,
                 .caption = "朗读",
                 .fields = {{"readAloud", &P::readAloud}},
                 .apply = [](const P& p) { engine::Speech::SetEnabled(p.readAloud && engine::Speech::Available()); },
                 .label =
                     [](const P& p) {
                         // Availability is asked again each time the text is made, and the saved
                         // choice is not altered by it.
                         if (!engine::Speech::Available()) return std::string("朗读：不可用（需安装 espeak-ng）");
                         return "朗读：" + OnOff(p.readAloud);
                     },
                 .step =
                     [](P& p) {
                         // Without speech support a click leaves the saved choice alone, so a
                         // player who had it on finds it on again once a voice is available.
                         if (engine::Speech::Available()) p.readAloud = !p.readAloud;
                     }});
    return s;
}

// Each distinct apply of the settings that apply `when`, once, in the list's order.
void RunApplies(const Preferences& p, Setting::Applies when) {
    // Remembers the function pointers already run. Music, Sfx and Mute lead to one ApplyBuses
    // call, and FullScreen, Resolution and VSync to one ApplyWindow call; entries without an apply
    // are passed over.
    std::vector<void (*)(const Preferences&)> done;
    for (const Setting& s : Preferences::Settings()) {
        if (s.applies != when || !s.apply || std::find(done.begin(), done.end(), s.apply) != done.end()) continue;
        done.push_back(s.apply);
        s.apply(p);
    }
}

}  // namespace

double Setting::Get(const Preferences& p, const Member& m) {
    // The variant holds a pointer to a member, so the visitor is compiled for float, int and bool
    // alike and each is widened to double.
    return std::visit([&](auto field) { return static_cast<double>(p.*field); }, m);
}

void Setting::Set(Preferences& p, const Member& m, double v) {
    std::visit(
        [&](auto field) {
            using T = std::remove_reference_t<decltype(p.*field)>;
            // bool has to be tested first because it also counts as an integral type; in the next
            // branch 0.4 would round to 0 and become false. Integers round to the nearest, so 59.6
            // is stored as 60.
            if constexpr (std::is_same_v<T, bool>)
                p.*field = v != 0;
            else if constexpr (std::is_integral_v<T>)
                p.*field = static_cast<T>(std::lround(v));
            else
                p.*field = static_cast<T>(v);
        },
        m);
}

std::string Setting::Text(const Preferences& p) const {
    // A label replaces the whole text, caption included; value, further down, only supplies the
    // part after the colon.
    if (label) return label(p);
    std::string shown;
    switch (control) {
        case Control::Switch:
            shown = OnOff(!fields.empty() && Get(p, fields.front().member) != 0);
            break;
        case Control::Choice: {
            // The nearest choice (a hand-edited value between two reads as the closer one).
            if (fields.empty() || choices.empty()) break;
            const double v = Get(p, fields.front().member);
            const Choice* best = &choices.front();
            // The <= lets the later choice win a tie: a text speed of 0.75 is as far from 0.5 as
            // from 1.0 and shows as the choice for 1.0.
            for (const Choice& c : choices)
                if (std::abs(c.value - v) <= std::abs(best->value - v)) best = &c;
            shown = best->name;
            break;
        }
        case Control::Volume:
        case Control::Button:
            if (value) shown = value(p);
            break;
    }
    return fmt::format("{0}：{1}", caption, shown);
}

void Setting::Step(Preferences& p) const {
    // An entry's own step takes over completely. The generic steps below only change the field, so
    // applying and saving the result is up to the caller.
    if (step) {
        step(p);
        return;
    }
    if (fields.empty()) return;
    const Member& m = fields.front().member;
    if (control == Control::Switch) {
        Set(p, m, Get(p, m) != 0 ? 0 : 1);
    } else if (control == Control::Choice && !choices.empty()) {
        // The next choice up, round to the first.
        const double v = Get(p, m);
        // The 0.01 margin keeps a stored value just under a choice from stepping onto that same
        // choice: 1.995 goes to 4, not 2. From 4 the scan runs off the end and wraps to 0.5.
        std::size_t i = 0;
        while (i < choices.size() && choices[i].value <= v + 0.01) ++i;
        Set(p, m, i < choices.size() ? choices[i].value : choices.front().value);
    }
}

const std::vector<Setting>& Preferences::Settings() {
    // Built on first use and then shared for the whole run, so references to its entries stay
    // valid. MakeSettings must not call Settings() while building, since re-entering the
    // initialisation of a static is undefined.
    static const std::vector<Setting> settings = MakeSettings();
    return settings;
}

void Preferences::Clamp() {
    const Preferences defaults;
    for (const Setting& s : Settings()) {
        for (const Setting::Field& f : s.fields) {
            // Equal bounds mean that no range was given, as for the switches and the window size.
            if (!(f.min < f.max)) continue;
            std::visit(
                [&](auto m) {
                    auto& v = this->*m;
                    using T = std::remove_reference_t<decltype(v)>;
                    // std::clamp would let a NaN through, because every comparison with it is
                    // false, so non-finite floats take the default instead. A music volume of 1.7
                    // becomes 1, but NaN or infinity becomes 0.8.
                    if constexpr (std::is_floating_point_v<T>)
                        v = std::isfinite(v) ? std::clamp(v, static_cast<T>(f.min), static_cast<T>(f.max))
                                             : defaults.*m;
                    else if constexpr (!std::is_same_v<T, bool>)
                        v = std::clamp(v, static_cast<T>(f.min), static_cast<T>(f.max));
                },
                f.member);
        }
        // Comes after this entry's own fields are in range, so a repair can rely on them but not
        // on fields of entries further down the list.
        if (s.repair) s.repair(*this);
    }
}

Preferences Preferences::Load() {
    // Earlier versions kept the file among the saves; it moves once to the settings folder.
    auto place = SettingsFile::Place::Config;
    // The move has to come before the read, as it decides which folder to read. An error means
    // reading from the data folder this time; true means the file was moved just now; false is no
    // error, and the settings folder is read as usual.
    if (auto moved = engine::ConfigFolder::MoveFromDataFolder(kFileName, SettingsFile::kMaxBytes); !moved) {
        engine::Log::Warning("偏好设置无法移到设置文件夹，本次仍从原处读取: {}", moved.error());
        place = SettingsFile::Place::Data;
    } else if (moved.value()) {
        engine::Log::Info("偏好设置已移到 {}", engine::ConfigFolder::FullPath(kFileName));
    }
    Preferences p;
    std::string problem;
    switch (SettingsFile::Read(kFileName, p, &problem, place)) {
        case SettingsFile::Outcome::Missing:
        case SettingsFile::Outcome::Read:
            break;
        case SettingsFile::Outcome::Salvaged:
            engine::Log::Warning("偏好设置文件已损坏，能读出的设置已保留，其余用默认值: {} ({})",
                                 place == SettingsFile::Place::Config ? engine::ConfigFolder::FullPath(kFileName)
                                                                      : engine::DataFolder::FullPath(kFileName),
                                 problem);
            break;
        case SettingsFile::Outcome::Unreadable:
            engine::Log::Warning("偏好设置无法读取，使用默认设置: {}", problem);
            break;
    }
    // Runs whatever the outcome was, because even a file that reads without trouble may hold
    // values out of range.
    p.Clamp();
    return p;
}

bool& Preferences::SoftwareRendererInUse() {
    // One flag for the whole run, handed out by reference so that the code opening the window can
    // set it; it reads false until then.
    static bool inUse = false;
    return inUse;
}

bool Preferences::Save() const {
    // Writes to the settings folder even when Load had to fall back to the data folder.
    if (engine::Status s = engine::ConfigFolder::WriteText(kFileName, engine::Json::Write(*this, true)); !s) {
        engine::Log::Error("偏好设置保存失败: {}", s.error());
        return false;
    }
    return true;
}

void Preferences::Apply() const {
    RunApplies(*this, Setting::Applies::Window);
    ApplySoundAndText();
}

void Preferences::RestoreDefaultWindow() {
    // All four fields are set along with the window, so a later ApplyWindow finds nothing to
    // change and a Save keeps the default size.
    fullscreen = false;
    resolutionWidth = kDefaultWindowWidth;
    resolutionHeight = kDefaultWindowHeight;
    refreshRate = 0;
    engine::Screen::SetResolution(resolutionWidth, resolutionHeight, false, 0);
}

void Preferences::ApplySoundAndText() const {
    // Window entries are left out, so changing a volume or the text speed cannot resize the window
    // or switch its mode.
    RunApplies(*this, Setting::Applies::Live);
}

std::vector<engine::Resolution> Preferences::WindowSizes() {
    // The usual window sizes and the display's own modes, as far as the display holds them.
    std::vector<engine::Resolution> out = {{kDefaultWindowWidth, kDefaultWindowHeight, 0},
                                           {1366, 768, 0},
                                           {1600, 900, 0},
                                           {1920, 1080, 0},
                                           {2560, 1440, 0}};
    // The largest width and height are gathered separately and may come from different modes.
    int maxW = 0, maxH = 0;
    for (const engine::Resolution& r : engine::Screen::resolutions()) {
        maxW = std::max(maxW, r.width);
        maxH = std::max(maxH, r.height);
        // The refresh rate is dropped, so one size offered at several rates ends up as equal
        // entries that are merged below.
        if (r.width >= 640 && r.height >= 360) out.push_back({r.width, r.height, 0});
    }
    // On a display whose largest mode is 1920×1080, 2560×1440 goes. If the display reports no
    // modes, maxW is 0 and the five usual sizes all stay.
    if (maxW > 0) std::erase_if(out, [&](const engine::Resolution& r) { return r.width > maxW || r.height > maxH; });
    // Sorting serves two ends: NextWindowSize relies on this order, and std::unique removes only
    // neighbours. Equal area and equal width imply equal height, so duplicates do end up side by
    // side.
    std::sort(out.begin(), out.end(), [](const engine::Resolution& a, const engine::Resolution& b) {
        return std::pair(a.width * a.height, a.width) < std::pair(b.width * b.height, b.width);
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const engine::Resolution& a, const engine::Resolution& b) {
                              return a.width == b.width && a.height == b.height;
                          }),
              out.end());
    return out;
}

Preferences& Preferences::Current() {
    // Starts out with the defaults; Load returns a separate object and does not touch this one, so
    // the caller has to assign the result here.
    static Preferences current;
    return current;
}
