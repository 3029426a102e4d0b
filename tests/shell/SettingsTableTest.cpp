// The settings list, which both the preferences file and the settings screen are made from: an
// entry that is incomplete or clashes with another would lose a setting or show a dead control.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "platform/io/DataFolder.h"
#include "platform/testing/TestHost.h"
#include "shell/Preferences.h"

namespace {

using Control = Setting::Control;

TEST(SettingsTable, EveryEntryCanBeShownChangedAndKept) {
    std::set<std::string> names, keys;
    for (const Setting& s : Preferences::Settings()) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(names.insert(s.name).second) << "two controls of one name";
        for (const Setting::Field& f : s.fields) EXPECT_TRUE(keys.insert(f.key).second) << f.key << " kept twice";
        ASSERT_NE(s.caption, nullptr);
        EXPECT_FALSE(std::string(s.caption).empty());
        switch (s.control) {
            case Control::Volume:
                ASSERT_FALSE(s.fields.empty());
                EXPECT_TRUE(std::holds_alternative<float Preferences::*>(s.fields.front().member));
                EXPECT_EQ(s.fields.front().min, 0);
                EXPECT_EQ(s.fields.front().max, 1);
                break;
            case Control::Switch:
                ASSERT_FALSE(s.fields.empty());
                EXPECT_TRUE(std::holds_alternative<bool Preferences::*>(s.fields.front().member));
                break;
            case Control::Choice:
                ASSERT_FALSE(s.fields.empty());
                ASSERT_GE(s.choices.size(), 2u);
                for (std::size_t i = 0; i < s.choices.size(); ++i) {
                    const Setting::Field& f = s.fields.front();
                    EXPECT_TRUE(f.min >= f.max || (s.choices[i].value >= f.min && s.choices[i].value <= f.max));
                    if (i > 0) {
                        EXPECT_LT(s.choices[i - 1].value, s.choices[i].value) << "steps in order";
                    }
                }
                break;
            case Control::Button:
                EXPECT_NE(s.step, nullptr) << "a button nothing happens on";
                EXPECT_TRUE(s.label || s.value) << "a button without text";
                break;
        }
        if (s.applies == Setting::Applies::Live && !s.fields.empty()) {
            EXPECT_NE(s.apply, nullptr) << "a change that takes no effect";
        }
    }
}

TEST(SettingsTable, AChoiceStepsThroughItsValuesAndNamesWhatAFileHolds) {
    engine::TestHost host;
    const Setting* speed = nullptr;
    for (const Setting& s : Preferences::Settings())
        if (std::string(s.name) == "TextSpeed") speed = &s;
    ASSERT_NE(speed, nullptr);
    Preferences p;
    // From the default, up through the choices and round to the first.
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        seen += speed->Text(p) + " ";
        speed->Step(p);
    }
    EXPECT_EQ(seen, "文字速度：正常 文字速度：快 文字速度：很快 文字速度：慢 文字速度：正常 ");
    // A hand-edited value between two choices reads as the closer one, and steps to the next one up.
    struct Case {
        float held;
        const char* shown;
        float next;
    };
    for (const Case& c :
         {Case{0.3f, "慢", 0.5f}, Case{1.4f, "正常", 2.0f}, Case{1.5f, "快", 2.0f}, Case{3.9f, "很快", 4.0f}}) {
        SCOPED_TRACE(c.held);
        p.textSpeed = c.held;
        EXPECT_EQ(speed->Text(p), std::string("文字速度：") + c.shown);
        speed->Step(p);
        EXPECT_FLOAT_EQ(p.textSpeed, c.next);
    }
}

TEST(SettingsTable, EveryFieldIsWrittenAndReadBack) {
    engine::TestHost host;
    // Each field moved off its default to a value inside its range.
    Preferences changed;
    for (const Setting& s : Preferences::Settings())
        for (const Setting::Field& f : s.fields) {
            const double was = Setting::Get(changed, f.member);
            double to = std::holds_alternative<bool Preferences::*>(f.member) ? 1 - was : was + 1;
            if (f.min < f.max) to = was > f.min ? f.min : f.max;
            if (std::string(f.key) == "resolutionWidth") to = 1600;
            if (std::string(f.key) == "resolutionHeight") to = 900;
            Setting::Set(changed, f.member, to);
        }
    ASSERT_TRUE(changed.Save());
    const Preferences read = Preferences::Load();
    for (const Setting& s : Preferences::Settings())
        for (const Setting::Field& f : s.fields) {
            EXPECT_NE(Setting::Get(read, f.member), Setting::Get(Preferences{}, f.member)) << f.key << " not moved";
            EXPECT_EQ(Setting::Get(read, f.member), Setting::Get(changed, f.member)) << f.key;
        }
}

}  // namespace

// The renderer is chosen as the window opens: a click says the change waits for the next start.
TEST(SettingsTable, TheRendererSettingSaysWhenItTakesEffect) {
    const Setting* renderer = nullptr;
    for (const Setting& s : Preferences::Settings())
        if (std::string(s.name) == "Renderer") renderer = &s;
    ASSERT_NE(renderer, nullptr);
    Preferences p;
    Preferences::SoftwareRendererInUse() = false;
    EXPECT_EQ(renderer->Text(p), "渲染：显卡");
    renderer->Step(p);
    EXPECT_TRUE(p.softwareRenderer);
    EXPECT_EQ(renderer->Text(p), "渲染：软件（重启后生效）");
    Preferences::SoftwareRendererInUse() = true;
    EXPECT_EQ(renderer->Text(p), "渲染：软件");
    Preferences::SoftwareRendererInUse() = false;
}
