/*
 * Checks when coroutine sequences owned by a component start, resume, nest and stop as a World is
 * stepped. A test hands a sequence to StartSequence, which runs it up to its first wait before
 * returning, then steps the World by hand and compares what was recorded. Sequences, components
 * and the draw hook append to one shared trace, so the order of its entries is the order in which
 * things ran. The frame numbers in those entries count from the start of the test's own World, so
 * frames stepped before a start shift them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Async.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

struct Runner : Component {
    std::vector<std::string>* trace = nullptr;
};

class SequenceTest : public ::testing::Test {
protected:
    World world;
    std::vector<std::string> trace;
    Runner* MakeRunner(const char* name = "runner") {
        Node* n = Node::Create(name);
        auto* r = n->AddComponent<Runner>();
        r->trace = &trace;
        return r;
    }
    // Time moves only through these steps, so a wait of s seconds is due after about s / dt
    // frames, whatever the speed of the machine.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

// The co_return is what makes this a coroutine, as it has no wait. The vector is taken by
// reference, and the coroutine keeps only that reference, so the trace must outlive the sequence.
Sequence Immediate(std::vector<std::string>& t) {
    t.push_back("body");
    co_return;
}

Sequence WaitThenMark(std::vector<std::string>& t, float s) {
    t.push_back("before");
    co_await WaitSeconds(s);
    // The frame count is read after the wait, so the entry names the frame of the resume and not
    // of the start.
    t.push_back("after@" + std::to_string(Time::frameCount()));
}

TEST_F(SequenceTest, FirstPartRunsInsideStartAndMayCompleteThere) {
    Runner* r = MakeRunner();
    SequenceHandle h = r->StartSequence(Immediate(trace));
    trace.push_back("caller");
    EXPECT_EQ(trace, (std::vector<std::string>{"body", "caller"}));
    // With no wait in the body, the sequence is already over when StartSequence returns its
    // handle.
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, WaitOfTwoSecondsAtTenthSecondFramesResumesOnTwentiethFrame) {
    Runner* r = MakeRunner();
    r->StartSequence(WaitThenMark(trace, 2.0f));
    EXPECT_EQ(trace, std::vector<std::string>{"before"});
    // 19 frames make 1.9 s and the 20th makes 2.0 s. As 0.1f is not exact, this also checks that
    // rounding does not move the resume by a frame.
    Frames(19);
    EXPECT_EQ(trace.size(), 1u) << "resumed before 2 s had passed";
    Frames(1);
    EXPECT_EQ(trace.back(), "after@20");
}

TEST_F(SequenceTest, ZeroWaitAndNextFrameNeverResumeOnTheFrameTheyBegan) {
    Runner* r = MakeRunner();
    r->StartSequence(WaitThenMark(trace, 0.0f));
    // The trace comes in as a parameter and not as a capture: captures live in the lambda object,
    // while parameters are kept in the coroutine across its waits.
    auto nf = [](std::vector<std::string>& t) -> Sequence {
        co_await NextFrame();
        t.push_back("next@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        t.push_back("next@" + std::to_string(Time::frameCount()));
    };
    r->StartSequence(nf(trace));
    Frames(2);
    // Both sequences began before frame 1 and resume on it in the order they were started. The
    // second NextFrame begins in frame 1 and so ends in frame 2.
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after@1", "next@1", "next@2"}));
}

struct Updater : Component {
    std::vector<std::string>* trace = nullptr;
    void Update() override { trace->push_back("update"); }
};

// Starts its sequence from inside a frame, in the middle of the frame's updates.
struct StartsInUpdate : Component {
    // Must be set before the first frame the component updates in, since calling an empty
    // std::function throws.
    std::function<Sequence()> make;
    bool started = false;
    void Update() override {
        if (!started) StartSequence(make());
        started = true;
    }
};

// The frame a wait begins in is never the frame it ends in, whether it began outside any frame,
// in an update, or in a sequence that itself resumed within the frame.
TEST_F(SequenceTest, WaitsBegunInsideAFrameResumeOnTheNextFrame) {
    const auto mark = [this](const std::string& what) {
        trace.push_back(what + "@" + std::to_string(Time::frameCount()));
    };
    struct Case {
        const char* name;
        std::function<Sequence()> wait;
    };
    const std::vector<Case> cases = {
        {"next frame",
         [=] {
             // This inner lambda is a temporary, gone before the sequence first resumes, so it
             // captures nothing. The copy of mark passed as m lives on inside the coroutine.
             return [](auto m) -> Sequence {
                 co_await NextFrame();
                 m("resumed");
             }(mark);
         }},
        {"zero seconds",
         [=] {
             return [](auto m) -> Sequence {
                 co_await WaitSeconds(0);
                 m("resumed");
             }(mark);
         }},
        {"after a resume",
         [=] {
             return [](auto m) -> Sequence {
                 co_await NextFrame();
                 m("first");
                 co_await NextFrame();
                 m("resumed");
             }(mark);
         }},
    };
    for (const Case& c : cases) {
        trace.clear();
        Frames(1);
        // The component is added between frames, so its first Update, and with it the wait, falls
        // in the next frame. In the first case the count is 1 here, begun is 2 and the resume is
        // expected on frame 3. The "after a resume" case waits twice and so ends one frame later.
        const int begun = Time::frameCount() + 1;
        Node* n = Node::Create(c.name);
        n->AddComponent<StartsInUpdate>()->make = c.wait;
        Frames(4);
        const std::string expected =
            "resumed@" + std::to_string(begun + (std::string(c.name) == "after a resume" ? 2 : 1));
        EXPECT_EQ(trace.back(), expected) << c.name;
        // Removes the component before the next case, so that one case's node is not still
        // updating during another.
        Destroy(n);
    }
}

TEST_F(SequenceTest, FramePhasesRunUpdateThenWaitsThenEndOfFrame) {
    Node* n = Node::Create("u");
    n->AddComponent<Updater>()->trace = &trace;
    Runner* r = MakeRunner();
    auto seq = [](std::vector<std::string>& t) -> Sequence {
        co_await NextFrame();
        t.push_back("next-frame");
        // This wait begins after the updates but still ends in the same frame, once the draw hook
        // has run. One step is therefore enough for all four entries.
        co_await EndOfFrame();
        t.push_back("end-of-frame");
    };
    r->StartSequence(seq(trace));
    world.layoutAndDraw = [&] { trace.push_back("draw"); };
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "next-frame", "draw", "end-of-frame"}));
}

TEST_F(SequenceTest, StopByHandleAndStopAll) {
    Runner* r = MakeRunner();
    SequenceHandle a = r->StartSequence(WaitThenMark(trace, 1.0f));
    SequenceHandle b = r->StartSequence(WaitThenMark(trace, 1.0f));
    r->StopSequence(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // Ten frames bring the 1 s wait due, so the single "after@10" belongs to b alone.
    Frames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "before", "after@10"}));

    trace.clear();
    r->StartSequence(WaitThenMark(trace, 1.0f));
    r->StartSequence(WaitThenMark(trace, 2.0f));
    r->StopAllSequences();
    // 30 frames outlast both the 1 s and the 2 s wait, so a sequence that survived the stop would
    // show up in the trace.
    Frames(30);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "before"}));
}

TEST_F(SequenceTest, SequencesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    Runner* r1 = MakeRunner("one");
    Runner* r2 = MakeRunner("two");
    SequenceHandle h1 = r1->StartSequence(WaitThenMark(trace, 0.5f));
    SequenceHandle h2 = r2->StartSequence(WaitThenMark(trace, 0.5f));
    r1->node()->SetActive(false);
    Destroy(r2->node());
    // Checked before any frame is stepped: deactivating and destroying must stop the sequences at
    // once, not at the next step.
    EXPECT_FALSE(h1.IsRunning());
    EXPECT_FALSE(h2.IsRunning());
    Frames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "before"}));
    // Reactivating does not bring a stopped sequence back; starting on an inactive object is refused.
    r1->node()->SetActive(false);
    EXPECT_FALSE(r1->StartSequence(WaitThenMark(trace, 0.1f)).IsRunning());
    // The refused sequence did not even record "before". Calling a coroutine function only creates
    // it, and its body waits for StartSequence to run it.
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(SequenceTest, SequenceStoppingItselfWhileRunningFinishesSafely) {
    Runner* r = MakeRunner();
    auto selfStop = [](Runner* owner, std::vector<std::string>& t) -> Sequence {
        t.push_back("a");
        owner->node()->SetActive(false);  // stops this very sequence
        t.push_back("b");                 // the current part still completes
        // The stop takes effect here. Until this point the coroutine is still executing on its own
        // frame, so that frame must not be freed inside SetActive.
        co_await NextFrame();
        t.push_back("never");
    };
    r->StartSequence(selfStop(r, trace));
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SequenceTest, AwaitingAnotherSequenceAndAHandle) {
    Runner* r = MakeRunner();
    auto child = [](std::vector<std::string>& t, float s) -> Sequence {
        t.push_back("child-start");
        co_await WaitSeconds(s);
        t.push_back("child-end");
    };
    // Captures child by reference, which holds across the waits because both lambdas stay in scope
    // until the test ends.
    auto outer = [&](std::vector<std::string>& t) -> Sequence {
        co_await child(t, 0.3f);
        t.push_back("outer-after-child");
        co_await child(t, 0.0f);
        t.push_back("outer-done");
    };
    SequenceHandle h = r->StartSequence(outer(trace));
    auto waiter = [](SequenceHandle target, std::vector<std::string>& t) -> Sequence {
        co_await target;
        t.push_back("waiter");
    };
    r->StartSequence(waiter(h, trace));
    Frames(3);
    // The 0.3 s child ends on frame 3, and outer goes on in that same frame to start the second
    // child. Its zero wait began within frame 3, so it cannot end before frame 4.
    EXPECT_EQ(trace, (std::vector<std::string>{"child-start", "child-end", "outer-after-child", "child-start"}));
    Frames(1);
    // Frame 4 unwinds the whole chain: the child ends, outer finishes, and the sequence awaiting
    // outer's handle resumes without a further frame in between.
    EXPECT_EQ(trace, (std::vector<std::string>{"child-start", "child-end", "outer-after-child", "child-start",
                                               "child-end", "outer-done", "waiter"}));
}

TEST_F(SequenceTest, StoppingTheOuterSequenceStopsItsNestedOne) {
    Runner* r = MakeRunner();
    auto child = [](std::vector<std::string>& t) -> Sequence {
        co_await WaitSeconds(0.2f);
        t.push_back("child-end");
    };
    auto outer = [&](std::vector<std::string>& t) -> Sequence {
        co_await child(t);
        t.push_back("outer-end");
    };
    SequenceHandle h = r->StartSequence(outer(trace));
    // The handle names only the outer sequence, which is suspended inside child. Stopping it must
    // also drop the child's 0.2 s wait, which would be due on frame 2.
    r->StopSequence(h);
    Frames(5);
    EXPECT_TRUE(trace.empty());
}

TEST_F(SequenceTest, AsyncOperationCompletesOnALaterFrame) {
    Runner* r = MakeRunner();
    int calls = 0;
    auto op = AsyncOperation<int>::Run([&] {
        ++calls;
        return 42;
    });
    // The result needs no waiting, yet the operation is not done until a frame has been stepped,
    // so a caller can always await it first.
    EXPECT_FALSE(op.IsDone());
    auto seq = [](AsyncOperation<int> o, std::vector<std::string>& t) -> Sequence {
        const int v = co_await o;
        t.push_back("got " + std::to_string(v) + "@" + std::to_string(Time::frameCount()));
    };
    r->StartSequence(seq(op, trace));
    EXPECT_TRUE(trace.empty());
    Frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"got 42@1"});
    EXPECT_EQ(calls, 1);
    // The sequence was given a copy of op, so copies have to share one state for this one to
    // report done. The single call shows that awaiting does not run the work again.
    EXPECT_TRUE(op.IsDone());
}

TEST_F(SequenceTest, SeveralSequencesPendingAtOnceKeepTheirOwnWaits) {
    Runner* r = MakeRunner();
    // The longest wait is started first, so the entries come out by due time, on frames 1, 2 and
    // 3, and not by start order.
    for (float s : {0.3f, 0.1f, 0.2f}) r->StartSequence(WaitThenMark(trace, s));
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "before", "before", "after@1", "after@2", "after@3"}));
}

}  // namespace
