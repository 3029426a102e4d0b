#pragma once
// Headless host for tests and tools: a fresh engine loop with a temporary data
// folder, a seeded random generator, headless text metrics, sound and screen,
// and drivers that click, drag and press keys on elements by path.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Key.h"
#include "platform/io/TempFolder.h"

namespace engine {

struct HostOptions {
    std::uint64_t seed = 20261223;
    float frameTime = 0.1f;          // seconds per Step
    Vector2 screenSize{1920, 1080};  // pixels
    bool quietLog = true;            // captured, not printed
};

class TestHost {
public:
    explicit TestHost(HostOptions options = {});
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    World& world() { return *world_; }
    EventSystem& events() { return *events_; }
    LogCapture& log() { return *log_; }
    const std::string& dataFolder() const { return data_->path(); }
    float frameTime() const { return options_.frameTime; }

    // Builds a registered scene now, replacing the current one; false when it is not in the build.
    bool LoadScene(const std::string& name);
    // As a new process would find it after the game quit: a fresh engine loop
    // (no scene, no kept objects, no quit request) on the same data folder.
    void Restart();
    // Frames of the fixed frame time.
    void Step(int frames = 1);
    // As many frames as it takes for `seconds` of frame time to pass.
    void StepSeconds(float seconds);

    // A node by path from the scene root ("Canvas/Chat/Send"), or else from the
    // objects kept across scenes; null when absent.
    Node* Find(std::string_view path) const;
    // Whether the node exists and is active in the hierarchy.
    bool IsShown(std::string_view path) const;
    // Text of the label on that node, or of the first label below it; "" when none.
    std::string Label(std::string_view path) const;

    // Presses and releases at the centre of the element and runs one frame.
    // False (nothing sent) when the element is missing, hidden, or something
    // else covers its centre.
    bool Click(std::string_view path);
    void ClickAt(Vector2 screenPoint);
    // Presses on the element, moves by `screenDelta` in `steps` frames, releases.
    bool Drag(std::string_view path, Vector2 screenDelta, int steps = 4);
    // Moves the pointer onto the element (hover) and runs one frame.
    bool Hover(std::string_view path);
    // Key down this frame, up on the next.
    void PressKey(Key key);

    // The centre of an element in screen pixels.
    Vector2 CenterOf(const Node* node) const;

private:
    HostOptions options_;
    std::unique_ptr<TempFolder> data_;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<World> world_;
    std::unique_ptr<EventSystem> events_;
};

}  // namespace engine
