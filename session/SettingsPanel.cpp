/*
 * Ties rows of controls to entries of the settings list. A click or slider move writes into the
 * current Preferences, then Changed limits, applies and saves them and calls Refresh, which copies
 * the values in force back into the controls.
 */
#include "session/SettingsPanel.h"

#include <fmt/format.h>

#include <cmath>
#include <variant>

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/Preferences.h"

namespace session {
namespace {

std::string Percent(float v) {
    // Rounds instead of truncating: 0.125 becomes 12.5 and shows as 13%.
    return fmt::format("{0}%", static_cast<int>(std::lround(v * 100.0f)));
}

}  // namespace

void SettingsPanel::Start() {
    engine::Ref<SettingsPanel> self(this);
    for (const Row& row : rows) {
        const Setting* setting = row.setting;
        if (!setting) continue;
        if (row.button)
            row.button->onClick.Add([self, setting] {
                if (!self) return;
                setting->Step(Preferences::Current());
                self->Changed();
            });
        if (row.slider && !setting->fields.empty())
            row.slider->onValueChanged.Add([self, setting](float v) {
                if (!self) return;
                Setting::Set(Preferences::Current(), setting->fields.front().member, v);
                self->Changed();
            });
    }
    if (closeButton) {
        engine::Ref<engine::Node> panel(node());
        // Closing has nothing to store, since Changed has already saved each edit.
        closeButton->onClick.Add([panel] {
            if (panel) panel->SetActive(false);
        });
    }
    started_ = true;
    Refresh();
}

void SettingsPanel::OnEnable() {
    // An enable before Start is skipped; Start does the first Refresh itself.
    if (started_) Refresh();
}

void SettingsPanel::Changed() {
    Preferences& prefs = Preferences::Current();
    // Must come first, so that values out of range are neither applied nor saved.
    prefs.Clamp();
    prefs.ApplySoundAndText();
    prefs.Save();
    Refresh();
}

void SettingsPanel::Refresh() {
    const Preferences& prefs = Preferences::Current();
    for (const Row& row : rows) {
        if (!row.setting) continue;
        if (row.slider && !row.setting->fields.empty()) {
            const auto v = static_cast<float>(Setting::Get(prefs, row.setting->fields.front().member));
            // A notifying set would call the slider's handler, which runs Changed and so Refresh
            // again.
            row.slider->SetValueWithoutNotify(v);
            if (row.value) row.value->SetText(Percent(v));
        }
        if (row.button)
            if (auto* t = row.button->node()->GetComponentInChildren<engine::Text>(true))
                t->SetText(row.setting->Text(prefs));
    }
}

}  // namespace session
