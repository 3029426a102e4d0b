/*
 * Drives an engine loop without a window and feeds it input as a player would. Construction sets
 * process-wide state (data root, log console, random seed, backends, screen size), then builds a
 * World whose hooks route input through the EventSystem and lay out the UI. The drivers find a
 * node by path, queue pointer or key events and step the world, so input takes effect inside a
 * frame. Because that state is global, hosts with overlapping lifetimes would disturb each other.
 */
#include "platform/testing/TestHost.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Screen.h"
#include "platform/media/AudioBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace engine {

TestHost::TestHost(HostOptions options) : options_(options) {
    data_ = std::make_unique<TempFolder>();
    DataFolder::SetRoot(data_->path());
    log_ = std::make_unique<LogCapture>();
    if (options_.quietLog) Log::SetConsoleEnabled(false);
    Random::InitState(options_.seed);
    TextMetrics::Install(nullptr);
    AudioBackend::Install(nullptr);
    Screen::SetBackend(nullptr);
    Application::ResetQuit();
    Canvas::SetScreenSize(options_.screenSize);
    world_ = std::make_unique<World>();
    events_ = std::make_unique<EventSystem>();
    // The hooks capture this and read events_ and world_ when called; a new World starts without
    // them, so Restart sets them again.
    world_->routeInput = [this] { events_->RouteInput(); };
    world_->layoutAndDraw = [this] { UiSystem::LayoutAll(*world_); };
}

void TestHost::Restart() {
    // The world goes before the event system its input hook calls. data_ is kept, so saved files
    // carry over, and the random generator is not reseeded here.
    world_.reset();
    events_.reset();
    Application::ResetQuit();
    world_ = std::make_unique<World>();
    events_ = std::make_unique<EventSystem>();
    world_->routeInput = [this] { events_->RouteInput(); };
    world_->layoutAndDraw = [this] { UiSystem::LayoutAll(*world_); };
}

TestHost::~TestHost() {
    world_.reset();
    events_.reset();
    if (options_.quietLog) Log::SetConsoleEnabled(true);
    log_.reset();
    // The root moves off the temporary folder before the folder's owner is released.
    DataFolder::SetRoot("");
    data_.reset();
}

bool TestHost::LoadScene(const std::string& name) {
    return world_->LoadSceneNow(name);
}

void TestHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(options_.frameTime);
}

void TestHost::StepSeconds(float seconds) {
    // Rounds up: 0.25 s at 0.1 s a frame is 3 frames. The 1e-6 absorbs float error: 0.3f / 0.1f
    // comes out just above 3 and would otherwise give 4.
    const int frames =
        static_cast<int>(std::ceil(static_cast<double>(seconds) / static_cast<double>(options_.frameTime) - 1e-6));
    Step(frames < 1 ? 1 : frames);
}

Node* TestHost::Find(std::string_view path) const {
    // A scene node hides a persistent one with the same path.
    if (Node* n = world_->SceneRoot()->FindChild(path)) return n;
    return world_->PersistentRoot()->FindChild(path);
}

bool TestHost::IsShown(std::string_view path) const {
    const Node* n = Find(path);
    return n && n->activeInHierarchy();
}

std::string TestHost::Label(std::string_view path) const {
    const Node* n = Find(path);
    if (!n) return {};
    if (const Text* t = n->GetComponentInChildren<Text>(true)) return t->text();
    return {};
}

Vector2 TestHost::CenterOf(const Node* node) const {
    // Lays out first, so changes made since the last frame count in the rectangle.
    UiSystem::LayoutAll(*world_);
    const Rect r = UiLayout::ScreenRect(node);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

namespace {
// Whether the topmost element at the point is the node or inside it.
bool Reaches(const Node* node, Vector2 p) {
    const auto hits = EventSystem::RaycastAll(p);
    if (hits.empty()) return false;
    const Node* top = hits.front().node;
    // A hit on a descendant counts, so a label drawn over its own button does not block it.
    return top == node || top->IsDescendantOf(node);
}
}  // namespace

bool TestHost::Click(std::string_view path) {
    Node* n = Find(path);
    if (!n || !n->activeInHierarchy()) return false;
    const Vector2 c = CenterOf(n);
    if (!Reaches(n, c)) return false;
    ClickAt(c);
    return true;
}

void TestHost::ClickAt(Vector2 p) {
    InputQueue& q = events_->Queue();
    q.PointerMove(p);
    q.PointerDown(p);
    q.PointerUp(p);
    Step();
}

bool TestHost::Drag(std::string_view path, Vector2 screenDelta, int steps) {
    Node* n = Find(path);
    if (!n || !n->activeInHierarchy()) return false;
    const Vector2 start = CenterOf(n);
    if (!Reaches(n, start)) return false;
    InputQueue& q = events_->Queue();
    q.PointerMove(start);
    q.PointerDown(start);
    // The press gets a frame of its own before the pointer moves.
    Step();
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        // With steps = 4 and a delta of 100 the pointer goes to 25, 50, 75 and 100, one frame
        // each.
        q.PointerMove(start + screenDelta * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    q.PointerUp(start + screenDelta);
    Step();
    return true;
}

bool TestHost::Hover(std::string_view path) {
    Node* n = Find(path);
    if (!n || !n->activeInHierarchy()) return false;
    // Unlike Click, this does not check whether something else covers the centre.
    events_->Queue().PointerMove(CenterOf(n));
    Step();
    return true;
}

void TestHost::PressKey(Key key) {
    events_->Queue().KeyDown(key);
    Step();
    // The release only waits in the queue; it is handled when the caller next steps.
    events_->Queue().KeyUp(key);
}

}  // namespace engine
