// A pad plugged in, played and pulled out while the game runs, through SDL's
// virtual joystick (which needs no device and works under any display).
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/sdl/SdlGamepad.h"

using namespace engine;

namespace {

struct Pressed {
    InputEventType type;
    Key key;
    bool operator==(const Pressed&) const = default;
};

class SdlGamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        pads.Open();
        Input::Reset();
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        Input::SetPadCount(0);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // SDL's events into the pad handler, and what reached the queue since the last call.
    std::vector<Pressed> Pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.Handle(e, queue);
        std::vector<Pressed> out;
        for (const InputEvent& i : queue.TakeAll()) out.push_back({i.type, i.key});
        return out;
    }

    SdlGamepad pads;
    InputQueue queue;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlGamepadTest, APadPluggedInWhilePlayingPressesThePadKeysUntilItIsPulledOut) {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Pump();
    EXPECT_EQ(pads.Count(), 1);
    EXPECT_EQ(Input::padCount(), 1);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Pump(), (std::vector<Pressed>{{InputEventType::KeyDown, Key::PadA}}));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(Pump(),
              (std::vector<Pressed>{{InputEventType::KeyUp, Key::PadA}, {InputEventType::KeyDown, Key::PadStart}}));

    // The stick is the d-pad: pushed past half way, let go below a third, nothing in between.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    EXPECT_EQ(Pump(), (std::vector<Pressed>{{InputEventType::KeyDown, Key::PadDown}}));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 12000);
    EXPECT_TRUE(Pump().empty());
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_EQ(Pump(),
              (std::vector<Pressed>{{InputEventType::KeyUp, Key::PadDown}, {InputEventType::KeyDown, Key::PadUp}}));

    // Pulled out with the stick held: the stick lets go, and no pad is left.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0);
    EXPECT_EQ(Pump(), (std::vector<Pressed>{{InputEventType::KeyUp, Key::PadStart}}));
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    device = -1;
    const auto last = Pump();
    EXPECT_EQ(last, (std::vector<Pressed>{{InputEventType::KeyUp, Key::PadUp}}));
    EXPECT_EQ(pads.Count(), 0);
    EXPECT_EQ(Input::padCount(), 0);
}

}  // namespace
