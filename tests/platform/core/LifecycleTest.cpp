/*
 * Pins down when the engine calls a component's hooks, in which order it walks the tree, and what
 * lookups and references give while nodes are added, moved and destroyed. Small components write
 * each call into one shared trace, and the tests compare that trace with the exact list expected.
 * Each test has its own World and moves it on by hand with Step, so work put off to a later point
 * of the frame can be told apart from work done at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

// Filled by hooks in call order. SetUp empties it for each test, and a test empties it again
// midway when the calls before that point are not what it checks.
std::vector<std::string> g_trace;

// Records each hook as the hook's name and the component's id, so one list shows the order within
// a component and between components.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void Awake() override { g_trace.push_back("awake " + id); }
    void OnEnable() override { g_trace.push_back("enable " + id); }
    void Start() override { g_trace.push_back("start " + id); }
    void Update() override { g_trace.push_back("update " + id); }
    void OnDisable() override { g_trace.push_back("disable " + id); }
    void OnDestroy() override { g_trace.push_back("destroy " + id); }
};

struct Neighbour : Component {};
// Looks for its neighbour in Awake and keeps the answer, which shows what the node held at that
// very moment.
struct Seeker : Component {
    bool found = false;
    void Awake() override { found = GetComponent<Neighbour>() != nullptr; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    World world;
};

TEST_F(LifecycleTest, BatchGivesEveryAwakeBeforeAnyStartAndStartBeforeUpdate) {
    Seeker* seeker = nullptr;
    {
        BuildBatch batch;
        Node* a = Node::Create("a");
        a->AddComponent<Probe>("a");
        seeker = a->AddComponent<Seeker>();
        a->AddComponent<Neighbour>();  // added after the seeker, still visible in its Awake
        Node::Create("b", a)->AddComponent<Probe>("b");
        EXPECT_TRUE(g_trace.empty()) << "Awake ran inside the batch";
    }
    // True before any Step: closing the batch is what runs the Awakes, and by then every component
    // has been added.
    EXPECT_TRUE(seeker->found);
    world.Step(0.1f);
    // Each component is enabled straight after its own Awake, parent before child. All Starts then
    // come before the first Update.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"awake a", "enable a", "awake b", "enable b", "start a", "start b",
                                                 "update a", "update b"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensWhenFirstActivated) {
    Node* n = Node::Create("n");
    // Must come before AddComponent: on an active node outside a batch, Awake would run as the
    // component is added.
    n->SetActive(false);
    n->AddComponent<Probe>("n");
    world.Step(0.1f);
    EXPECT_TRUE(g_trace.empty());
    n->SetActive(true);
    world.Step(0.1f);
    // Switching off and on again gives a disable and an enable at once, with no second Awake or
    // Start. No Step follows, so no further update is traced.
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"awake n", "enable n", "start n", "update n", "disable n", "enable n"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsNullAtOnceAndIsNeverTouchedAgain) {
    Node* a = Node::Create("a");
    Probe* p = a->AddComponent<Probe>("a");
    Node* child = Node::Create("child", a);
    Ref<Node> ra = a, rchild = child;
    Ref<Probe> rp = p;
    world.Step(0.1f);
    g_trace.clear();
    // Destroy works in two stages. References to the node, its children and its components read as
    // null and OnDisable runs straight away, while OnDestroy waits for the next Step.
    Destroy(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rchild);
    EXPECT_FALSE(rp);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"disable a"}));
    world.Step(0.1f);
    // A further frame, to show that OnDestroy is not called a second time.
    world.Step(0.1f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"disable a", "destroy a"}));
    EXPECT_EQ(world.SceneRoot()->childCount(), 0);
}

struct Special : Neighbour {};

// Repeats the same lookups around every add and destroy, so that an answer remembered from an
// earlier call would be caught once it is out of date.
TEST_F(LifecycleTest, ComponentLookupsFollowAddsAndDestroys) {
    Node* n = Node::Create("n");
    EXPECT_EQ(n->GetComponent<Neighbour>(), nullptr);
    Neighbour* a = n->AddComponent<Neighbour>();
    EXPECT_EQ(n->GetComponent<Neighbour>(), a) << "a none looked up before the add was kept";
    Special* b = n->AddComponent<Special>();
    n->AddComponent<Seeker>();
    // A lookup by base type finds derived components too, and the results come in the order they
    // were added.
    EXPECT_EQ(n->GetComponents<Neighbour>(), (std::vector<Neighbour*>{a, b}));
    EXPECT_EQ(n->GetComponent<Special>(), b);
    EXPECT_EQ(n->GetComponent<Component>(), a);  // not asked again until a is gone
    Destroy(a);
    EXPECT_EQ(n->GetComponent<Neighbour>(), b) << "a destroyed component is skipped at once";
    world.Step(0.1f);  // a's memory goes; b moves down a place and the seeker takes its old one
    EXPECT_EQ(n->GetComponent<Component>(), b);
    EXPECT_EQ(n->GetComponent<Special>(), b);
    EXPECT_EQ(n->GetComponent<Neighbour>(), b);
    EXPECT_EQ(n->GetComponents<Neighbour>(), (std::vector<Neighbour*>{b}));
    Destroy(b);
    // No Step has run since the Destroy, so the component must be passed over by its state alone;
    // asking for the const type must not get round that.
    EXPECT_EQ(n->GetComponent<const Special>(), nullptr);
    EXPECT_TRUE(n->GetComponents<Neighbour>().empty());
}

TEST_F(LifecycleTest, AddingAComponentDuringAWalkOverItsNodeStopsDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug and sanitizer builds only";
#else
    // The threadsafe style starts the test program afresh for the child process instead of
    // carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Node* n = Node::Create("n");
    n->AddComponent<Neighbour>();
    n->AddComponent<Special>();
    // The call dies in a child process, so the node here stays as it was and can be used again
    // below.
    EXPECT_DEATH(n->ForEachComponent<Neighbour>([n](Neighbour*) { n->AddComponent<Seeker>(); }),
                 "added to a node during ForEachComponent");
    // Adding elsewhere during the walk, and adding after it, are fine.
    Node* other = Node::Create("other");
    // The walk visits both the Neighbour and the Special, so the other node receives two Seekers;
    // the one added to the walked node afterwards is not among them.
    n->ForEachComponent<Neighbour>([other](Neighbour*) { other->AddComponent<Seeker>(); });
    n->AddComponent<Seeker>();
    EXPECT_EQ(other->GetComponents<Seeker>().size(), 2u);
#endif
}

// Destroys its victim in the first Update and forgets the pointer, which must not be used again.
// It creates a new node in every Update, not just the first.
struct Killer : Component {
    Node* victim = nullptr;
    void Update() override {
        if (victim) Destroy(victim);
        victim = nullptr;
        Node::Create("spawned")->AddComponent<Probe>("spawned");
    }
};

TEST_F(LifecycleTest, DestroyAndCreateDuringUpdate) {
    Node* k = Node::Create("k");
    Node* v = Node::Create("v");
    v->AddComponent<Probe>("v");
    // The killer's node was created first and so updates first, which is how its victim is gone
    // before its own turn.
    k->AddComponent<Killer>()->victim = v;
    // Gets the Starts out of the way, so that the trace below holds only what happens from the
    // Update on.
    world.RunStartPhase();
    g_trace.clear();
    world.Step(0.1f);  // v is destroyed before its Update; spawned waits for its Start
    // With no batch open, the spawned node wakes inside the Update that creates it, and the
    // victim's OnDestroy comes after that, at the end of the frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"disable v", "awake spawned", "enable spawned", "destroy v"}));
    g_trace.clear();
    world.Step(0.1f);
    // Only the first entry is compared, because the killer spawns another node in this frame too.
    EXPECT_EQ(g_trace.front(), "start spawned");
}

// Claims the single place in Awake. When the place is already taken, the claim destroys the
// newcomer's own object, as the test below shows.
struct Manager : Component, SingleInstance<Manager> {
    bool claimed = false;
    void Awake() override { claimed = ClaimInstance(true); }
};

TEST_F(LifecycleTest, SecondInstanceDestroysItsOwnObjectAndTheFirstSurvivesSceneLoads) {
    SceneManager::Register("A", [] {
        Node::Create("managers")->AddComponent<Manager>();
        Node::Create("stage");
    });
    SceneManager::Register("B", [] {
        Node::Create("managers")->AddComponent<Manager>();
        Node::Create("stage-b");
    });
    ASSERT_TRUE(world.LoadSceneNow("A"));
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    // True means that the load was accepted, not that it has happened; LoadSceneNow above takes
    // effect inside the call.
    EXPECT_TRUE(SceneManager::LoadScene("B"));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "A") << "a load takes effect between frames";
    world.Step(0.1f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "B");
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(world.SceneRoot()->FindChild("stage"), nullptr);
    EXPECT_NE(world.SceneRoot()->FindChild("stage-b"), nullptr);
    // This also shows that the surviving manager no longer hangs under the scene root, where it
    // would have been found by the same name.
    EXPECT_EQ(world.SceneRoot()->FindChild("managers"), nullptr) << "the duplicate manager destroyed itself";
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::SceneExists("Nowhere"));
    // The names are registered with SceneManager, not with this test's world, so they are taken
    // out again for the tests that follow.
    SceneManager::Unregister("A");
    SceneManager::Unregister("B");
}

TEST_F(LifecycleTest, TreeQueriesAndTemplates) {
    Template::Register("Prefabs/Test/Row", [](Node* parent) {
        Node* row = Node::Create("Row", parent);
        row->AddComponent<Probe>("row");
        // The inner call creates Content under the row, and the outer one puts Label under
        // Content.
        Node::Create("Label", Node::Create("Content", row))->tag = "label";
        return row;
    });
    Node* list = Node::Create("List");
    Template t = Template::Find("Prefabs/Test/Row");
    ASSERT_TRUE(t);
    Node* r1 = t.Instantiate(list);
    Node* r2 = t.Instantiate(list);
    EXPECT_EQ(list->childCount(), 2);
    EXPECT_EQ(r1->FindChild("Content/Label")->Path(), "List/Row/Content/Label");
    // Both rows hold a node with this tag; the first in tree order is returned, and that is the
    // first row's.
    EXPECT_EQ(list->FindWithTag("label"), r1->FindChild("Content/Label"));
    EXPECT_EQ(list->FindChild("Row/Missing"), nullptr);
    r2->SetSiblingIndex(0);
    EXPECT_EQ(list->child(0), r2);
    // The last place among the parent's children, whatever the node's own child count.
    Node* r3 = t.Instantiate(list);
    // The order before this is r2, r1, r3. A row has one child of its own, so a place worked out
    // from that count would leave r2 near the front instead of last.
    r2->SetAsLastSibling();
    EXPECT_EQ(list->child(0), r1);
    EXPECT_EQ(list->child(1), r3);
    EXPECT_EQ(list->child(2), r2);
    EXPECT_FALSE(list->SetParent(r1));  // a node cannot move under its own descendant
    EXPECT_FALSE(Template::Find("Prefabs/Test/None"));
}

}  // namespace

namespace {

struct Quiet : Component {};  // keeps the empty Update
struct LoudChild : Probe {
    using Probe::Probe;  // inherits an Update it does not declare itself
};
class Hidden : public Component {
public:
    std::string id;
    explicit Hidden(std::string i) : id(std::move(i)) {}

private:
    void Update() override { g_trace.push_back("update " + id); }  // declared where AddComponent cannot see it
};

// Runs one frame and returns everything traced in it, which includes a Start that falls into that
// frame. Whatever was traced before the call is dropped.
std::vector<std::string> Updates(World& world) {
    g_trace.clear();
    world.Step(0.1f);
    return g_trace;
}

// Mixes branches that have nothing to update with branches that do, then moves, adds and destroys.
// After each change the updates must still come in tree order, parents before children and
// siblings by place, with none lost in a quiet branch.
TEST_F(LifecycleTest, UpdateRunsInTreeOrderThroughQuietSubtreesMovesAndDestroys) {
    Node* a = Node::Create("a");
    a->AddComponent<Quiet>();
    Node* deep = Node::Create("deep", Node::Create("mid", a));
    deep->AddComponent<Quiet>();
    deep->AddComponent<LoudChild>("deep");
    Node* quiet = Node::Create("quiet");
    for (int i = 0; i < 3; ++i) Node::Create("leaf", quiet)->AddComponent<Quiet>();
    Node* b = Node::Create("b");
    b->AddComponent<Hidden>("b");
    Node* c = Node::Create("c");
    Probe* cp = c->AddComponent<Probe>("c");
    // Uses up the Starts, so that the first comparison sees updates only.
    world.Step(0.1f);
    EXPECT_EQ(Updates(world), (std::vector<std::string>{"update deep", "update b", "update c"}));

    // A subtree with an updating component moves under a quiet one, and back.
    deep->SetParent(quiet->child(1));
    EXPECT_EQ(Updates(world), (std::vector<std::string>{"update deep", "update b", "update c"}));
    // Now a child of c, so its update comes after that of c itself.
    deep->SetParent(c);
    EXPECT_EQ(Updates(world), (std::vector<std::string>{"update b", "update c", "update deep"}));
    // Moved from the second top-level place to the first child of a; still ahead of c, so the
    // order reads the same.
    b->SetParent(a, 0);
    EXPECT_EQ(Updates(world), (std::vector<std::string>{"update b", "update c", "update deep"}));

    // A component added later under a quiet branch is found once started.
    Node::Create("late", quiet->child(2))->AddComponent<Probe>("late");
    EXPECT_EQ(Updates(world),
              (std::vector<std::string>{"start late", "update b", "update late", "update c", "update deep"}));

    // Destroying components and whole subtrees leaves the others in order.
    Destroy(cp);
    Destroy(b);
    world.Step(0.1f);
    EXPECT_EQ(Updates(world), (std::vector<std::string>{"update late", "update deep"}));
    // Takes late along with it, and switching c off silences deep beneath it, so no updates are
    // left.
    Destroy(quiet);
    c->SetActive(false);
    world.Step(0.1f);
    EXPECT_TRUE(Updates(world).empty());
    // The enable this causes is traced at once and dropped when Updates clears the trace; what
    // remains is the plain update, without a new Start.
    c->SetActive(true);
    EXPECT_EQ(Updates(world), (std::vector<std::string>{"update deep"}));
}

}  // namespace

namespace {

struct PauseListener : Component {
    std::string id;
    explicit PauseListener(std::string i) : id(std::move(i)) {}
    void OnApplicationPause(bool paused) override { g_trace.push_back((paused ? "pause " : "resume ") + id); }
};
struct InheritsPause : PauseListener {
    using PauseListener::PauseListener;  // its notice is declared by the base only
};
struct QuitListener : Component {
    void OnApplicationQuit() override { g_trace.push_back("quit"); }
};

// A pause walks only what listens for it, so a save's pause costs the same beside a long chat.
TEST_F(LifecycleTest, ApplicationNoticesReachListenersThroughQuietSubtreesMovesAndDestroys) {
    Node* quiet = Node::Create("quiet");
    for (int i = 0; i < 3; ++i) Node::Create("leaf", quiet)->AddComponent<Quiet>();
    Node* deep = Node::Create("deep", Node::Create("mid", quiet->child(1)));
    deep->AddComponent<InheritsPause>("deep");
    Node* b = Node::Create("b");
    b->AddComponent<PauseListener>("b");
    b->AddComponent<QuitListener>();
    world.Step(0.1f);
    // Sends one notice and returns just the calls it caused. The broadcast reaches the listeners
    // directly, without a Step.
    const auto notices = [&](bool paused) {
        g_trace.clear();
        world.BroadcastApplicationPause(paused);
        return g_trace;
    };
    EXPECT_EQ(notices(true), (std::vector<std::string>{"pause deep", "pause b"}));
    deep->SetParent(b);
    // As a child of b, deep now hears the notice after the listener on b, where before the move it
    // came first.
    EXPECT_EQ(notices(false), (std::vector<std::string>{"resume b", "resume deep"}));
    g_trace.clear();
    world.BroadcastApplicationQuit();
    EXPECT_EQ(g_trace, std::vector<std::string>{"quit"});
    // Removes one listener while its node stays, so the child below that node must still be
    // reached.
    Destroy(b->GetComponent<PauseListener>());
    world.Step(0.1f);
    EXPECT_EQ(notices(true), std::vector<std::string>{"pause deep"});
    // The parent is b by now, so the last pause listener goes with the whole subtree.
    Destroy(deep->parent());
    world.Step(0.1f);
    EXPECT_TRUE(notices(true).empty());
}

}  // namespace
