/*
 * Checks the order in which the engine calls components and when objects and scenes come and go.
 * Most tests attach recording components that append "id:callback" entries to one shared trace,
 * run frames of a chosen length with `engine.tick()`, and compare the trace with the expected
 * order. The frame length matters: 0.02 s gives one fixed step, while very short frames are used
 * to leave steps out. Destroying objects and loading scenes are requests carried out during a
 * later tick, so a test must tick before it looks at their effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Points at the running fixture's trace and is null outside a `CoreTest` test, in which case
// recorders write nothing.
std::vector<std::string>* gTrace = nullptr;

// Writes each lifecycle call into the shared trace. Calls from all recorders land in one list, so
// the order between objects can be checked as well as the order within one.
class Recorder : public Component {
public:
    // Read at the moment of each call. Unless a batch holds Awake back, Awake and OnEnable have
    // already been recorded as "r" by the time `addComponent` returns and the id can be set.
    std::string id = "r";
    void note(const std::string& what) {
        if (gTrace) gTrace->push_back(id + ":" + what);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnSceneUnloading() override { note("OnSceneUnloading"); }
};

// Members are destroyed in reverse order, so the engine goes before the trace its recorders write
// to. `TearDown` runs before both and clears `gTrace`, so what the engine calls while shutting
// down is not recorded.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTrace = &trace;
        Debug::setEcho(false);
        Debug::clearCapture();
    }
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
    Engine engine;
};

TEST_F(CoreTest, LifecycleRunsInFrameOrder) {
    GameObject* go = GameObject::create("a");
    go->addComponent<Recorder>();
    // Both ran inside `addComponent`, before any frame; Start waits for the first tick.
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    trace.clear();
    engine.tick(0.02f);  // exactly one fixed step
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    trace.clear();
    destroy(go);
    EXPECT_TRUE(trace.empty()) << "destroy is deferred to the end of the frame";
    // Too short for a fixed step, so no FixedUpdate is expected. The doomed object still gets its
    // Update and LateUpdate in this frame.
    engine.tick(0.001f);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = GameObject::create("a");
    go->setActive(false);
    go->addComponent<Recorder>();
    engine.tick(0.02f);
    EXPECT_TRUE(trace.empty());
    go->setActive(true);
    engine.tick(0.001f);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
    trace.clear();
    go->setActive(false);
    // OnDisable comes from `setActive` itself, without a tick, and deactivating does not destroy.
    EXPECT_EQ(trace, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(CoreTest, ChildActivityFollowsParent) {
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child", parent->transform());
    {
        LifecycleBatch batch;  // name the recorder before its Awake
        child->addComponent<Recorder>()->id = "c";
    }
    parent->setActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(GameObject::find("child"), nullptr) << "find sees active objects only";
    EXPECT_EQ(GameObject::findIncludingInactive("child"), child);
    parent->setActive(true);
    EXPECT_EQ(GameObject::find("child"), child);
    // Switching the parent off and on gives the child OnDisable and OnEnable again, but Awake only
    // once.
    EXPECT_EQ(trace, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

TEST_F(CoreTest, BatchHoldsBackAwakeUntilBuilt) {
    Template tpl("thing", [] {
        GameObject* root = GameObject::create("root");
        auto* r = root->addComponent<Recorder>();
        // Set after `addComponent`, yet the trace must show this id on Awake. If `instantiate` did
        // not hold Awake back until the builder returns, the first entry would be "r:Awake".
        r->id = "set-before-awake";
        return root;
    });
    GameObject* made = tpl.instantiate({1, 2, 3}, Quaternion::identity());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(trace, (std::vector<std::string>{"set-before-awake:Awake", "set-before-awake:OnEnable"}));
}

TEST_F(CoreTest, RefReadsAsNothingAfterDestroyAndSceneLoad) {
    SceneManager::addToBuild("MainMenu", [] { GameObject::create("menuThing"); });
    SceneManager::addToBuild("Gameplay", [] { GameObject::create("raceThing"); });
    // The index is the order of `addToBuild` calls: "MainMenu" is 0 and "Gameplay" 1. The scene is
    // built during the next tick, so the lookup has to come after it.
    SceneManager::loadScene(0);
    engine.tick(0.01f);
    GameObject* menuThing = GameObject::find("menuThing");
    ASSERT_NE(menuThing, nullptr);
    Ref<GameObject> ref(menuThing);
    Ref<Recorder> compRef(menuThing->addComponent<Recorder>());
    GameObject* keeper = GameObject::create("keeper");
    dontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);

    GameObject* doomed = GameObject::create("doomed");
    Ref<GameObject> doomedRef(doomed);
    destroy(doomed);
    EXPECT_TRUE(doomedRef) << "still alive until the end of the frame";
    engine.tick(0.01f);
    EXPECT_FALSE(doomedRef);

    // The refs to the menu object and its component must both read as nothing after the next tick,
    // although neither was destroyed by name; only `keeper` was marked to stay.
    SceneManager::loadScene("Gameplay");
    engine.tick(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(keeperRef) << "kept-alive object survives a load";
    EXPECT_EQ(SceneManager::getActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::getActiveScene().name(), "Gameplay");
    EXPECT_NE(GameObject::find("raceThing"), nullptr);
    EXPECT_EQ(GameObject::find("menuThing"), nullptr);
}

// The singleton pattern of services kept across loads: a second copy removes itself.
class Singleton : public Component {
public:
    // Does not own the component; its `OnDestroy` sets it back to null, so it does not outlive the
    // object.
    static Singleton* Instance;
    // Shared by all copies and kept between tests, so a test that counts starts must reset it
    // first.
    static int starts;
    void Start() override { ++starts; }
    void Awake() override {
        if (Instance && Instance != this) {
            // The object is only marked here and lives on until the end of the frame. The return
            // keeps this copy from replacing `Instance` or being kept across loads.
            destroy(gameObject());
            return;
        }
        Instance = this;
        dontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        // Without this check, a duplicate being removed would clear the pointer to the copy that
        // stays.
        if (Instance == this) Instance = nullptr;
    }
};
Singleton* Singleton::Instance = nullptr;
int Singleton::starts = 0;

// The scene being left hears it first, while all of its objects still exist; objects kept alive
// across loads do not hear it. Shutting the engine down counts as leaving.
TEST_F(CoreTest, LeavingASceneIsAnnouncedBeforeItsObjectsGo) {
    SceneManager::addToBuild("MainMenu", [] {});
    SceneManager::addToBuild("Gameplay", [] {});
    SceneManager::loadScene("Gameplay");
    engine.tick(0.01f);
    auto* first = GameObject::create("first")->addComponent<Recorder>();
    first->id = "first";
    auto* second = GameObject::create("second")->addComponent<Recorder>();
    second->id = "second";
    GameObject* keeper = GameObject::create("keeper");
    keeper->addComponent<Recorder>()->id = "keeper";
    dontDestroyOnLoad(keeper);
    // Lets the recorders have their Start now, so that it does not show up in the trace compared
    // below.
    engine.tick(0.01f);
    trace.clear();
    SceneManager::loadScene("MainMenu");
    // The load comes after the frame's updates. Both scene objects hear OnSceneUnloading before
    // either is disabled, then each is disabled and destroyed in turn. The keeper appears with its
    // two updates only.
    engine.tick(0.001f);
    const std::vector<std::string> expected{"first:Update", "second:Update", "keeper:Update", "first:LateUpdate",
                                            "second:LateUpdate", "keeper:LateUpdate", "first:OnSceneUnloading",
                                            "second:OnSceneUnloading", "first:OnDisable", "first:OnDestroy",
                                            "second:OnDisable", "second:OnDestroy"};
    EXPECT_EQ(trace, expected);

    trace.clear();
    {
        // While it exists, this inner engine receives newly created objects. The trace is cleared
        // just before the block closes, so the entries compared afterwards come from its
        // destructor.
        Engine shortLived;
        GameObject::create("last")->addComponent<Recorder>()->id = "last";
        shortLived.tick(0.001f);
        trace.clear();
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"last:OnSceneUnloading", "last:OnDisable", "last:OnDestroy"}));
}

TEST_F(CoreTest, SecondCopyOfKeptAliveServiceRemovesItself) {
    Singleton::starts = 0;
    SceneManager::addToBuild("MainMenu", [] { GameObject::create("Ads")->addComponent<Singleton>(); });
    SceneManager::loadScene(0);
    engine.tick(0.01f);
    Singleton* first = Singleton::Instance;
    ASSERT_NE(first, nullptr);
    // Loading the same scene again runs its builder again, which makes a second "Ads" object while
    // the first is still alive.
    SceneManager::loadScene(0);
    engine.tick(0.01f);
    // One more frame, in which a duplicate that had not been removed would get its Start and raise
    // the count.
    engine.tick(0.01f);
    EXPECT_EQ(Singleton::Instance, first);
    int copies = 0;
    for (GameObject* o : GameObject::allLoaded(true))
        if (o->name() == "Ads") ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(Singleton::starts, 1) << "the copy that removed itself in Awake never starts";
}

TEST_F(CoreTest, AsyncLoadStopsAtNinetyPercentUntilActivated) {
    SceneManager::addToBuild("MainMenu", [] {});
    SceneManager::addToBuild("Gameplay", [] { GameObject::create("race"); });
    auto op = SceneManager::loadSceneAsync("Gameplay");
    op->allowSceneActivation = false;
    // Below any progress value, so the first comparison passes; after that, progress may stay
    // level but must not go back.
    float last = -1;
    for (int i = 0; i < 30; ++i) {
        engine.tick(0.016f);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::find("race"), nullptr);
    // The flag alone changes nothing until a tick; one is enough to finish the load and build the
    // scene.
    op->allowSceneActivation = true;
    engine.tick(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::find("race"), nullptr);
}

TEST_F(CoreTest, UnknownSceneIsLoggedAndIgnored) {
    SceneManager::addToBuild("MainMenu", [] { GameObject::create("menu"); });
    SceneManager::loadScene("Nowhere");
    // Only one scene is registered, so index 7 is out of range. `SetUp` cleared the captured log,
    // so both messages come from this test.
    SceneManager::loadScene(7);
    engine.tick(0.01f);
    EXPECT_TRUE(Debug::capturedContains("Nowhere"));
    EXPECT_TRUE(Debug::capturedContains("build index 7"));
}

TEST_F(CoreTest, FixedStepsFollowScaledTime) {
    GameObject::create("a")->addComponent<Recorder>();
    engine.tick(0.1f);  // five fixed steps
    const auto fixedCount = [&] {
        int n = 0;
        for (auto& t : trace) n += t == "r:FixedUpdate";
        return n;
    };
    EXPECT_EQ(fixedCount(), 5);
    trace.clear();
    Time::setTimeScale(0);
    engine.tick(0.1f);
    EXPECT_EQ(fixedCount(), 0) << "time scale 0 stalls fixed steps";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    Time::setTimeScale(0.5f);
    // 0.08 s at half speed is 0.04 s of game time, which is two steps of 0.02 s.
    engine.tick(0.08f);
    EXPECT_EQ(fixedCount(), 2);
    // A frame of 10 s is cut to a third of a second, and this holds for the unscaled time as well.
    engine.tick(10.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 3.0f, 1e-6) << "frame time is capped";
}

// Switches `target` on in its first fixed step, as a trigger volume switches on a lift.
class SwitchOnInStep : public Component {
public:
    Component* target = nullptr;
    void FixedUpdate() override {
        // The check on `enabled()` makes the switch happen once, in the first step; later steps
        // leave the target alone.
        if (target && !target->enabled()) target->setEnabled(true);
    }
};

TEST_F(CoreTest, AComponentSwitchedOnInAStepTakesPartInTheNextOneOfTheSameFrame) {
    // However many steps a frame runs, the one switched on steps from the next step on: a ride
    // with a lift is the same at 30 frames a second (two steps a frame) as at 50 (one).
    for (float frame : {0.02f, 0.04f, 0.1f}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        GameObject* o = GameObject::create("lift");
        auto* lift = o->addComponent<Recorder>();
        lift->id = "lift";
        // Awake and OnEnable have already run in `addComponent`. Clearing the trace drops them, so
        // the OnEnable expected at the front is the one caused by the switch during the step.
        lift->setEnabled(false);
        o->addComponent<SwitchOnInStep>()->target = lift;
        trace.clear();
        engine.tick(frame);
        int lifted = 0;
        for (auto& t : trace) lifted += t == "lift:FixedUpdate";
        // Adding 0.5 rounds to the nearest whole step, so a quotient just under 5 is not cut to 4.
        // The three frames give 1, 2 and 5 steps, and the lift is expected in 0, 1 and 4 of them.
        const int steps = static_cast<int>(frame / 0.02f + 0.5f);
        EXPECT_EQ(lifted, steps - 1) << "every step after the one that switched it on";
        EXPECT_EQ(trace.front(), "lift:OnEnable");
        // Removed at once rather than at the end of a frame, so that this lift is not stepped in
        // the next round.
        destroyImmediate(o);
    }
}

// Its Start switches on a component made before it and one made after it, switches off one
// still waiting, and makes a new one.
class StartSwitcher : public Recorder {
public:
    Recorder* earlier = nullptr;
    Recorder* later = nullptr;
    Recorder* waiting = nullptr;
    // Replaces the recorder's Start, so it has to write its own entry. The three pointers are used
    // unchecked and must be set before the first tick.
    void Start() override {
        note("Start");
        earlier->setEnabled(true);
        later->setEnabled(true);
        waiting->setEnabled(false);
        GameObject::create("made")->addComponent<Recorder>()->id = "made";
    }
};

TEST_F(CoreTest, StartsRunInCreationOrderAndFollowWhatAStartSwitches) {
    auto recorder = [](const char* id, bool enabled) {
        auto* r = GameObject::create(id)->addComponent<Recorder>();
        r->id = id;
        r->setEnabled(enabled);
        return r;
    };
    // The order of creation is what this test is about: "earlier" comes before the switcher,
    // "waiting" and "later" after it.
    Recorder* earlier = recorder("earlier", false);
    auto* switcher = GameObject::create("switcher")->addComponent<StartSwitcher>();
    switcher->id = "switcher";
    Recorder* waiting = recorder("waiting", true);
    Recorder* later = recorder("later", false);
    Recorder* gone = recorder("gone", true);
    // Destruction is deferred, so this object still exists when the next frame runs its starts,
    // and must be passed over.
    destroy(gone->gameObject());
    switcher->earlier = earlier;
    switcher->later = later;
    switcher->waiting = waiting;
    trace.clear();
    engine.tick(0.02f);  // one fixed step
    std::vector<std::string> starts;
    std::vector<std::string> beforeTheStep;
    bool stepped = false;
    for (const std::string& t : trace) {
        if (t.ends_with(":FixedUpdate")) stepped = true;
        if (t.ends_with(":Start")) {
            starts.push_back(t);
            // Holds only the starts seen before the first FixedUpdate. A start that slipped behind
            // the step would be in `starts` but not here, and the two lists would differ.
            if (!stepped) beforeTheStep.push_back(t);
        }
    }
    // Made after the switcher: started in the same pass; made before it: in the next pass, which
    // still comes before the frame's step. A component switched off before its Start waits, and an
    // object going away this frame never starts.
    EXPECT_EQ(starts, (std::vector<std::string>{"switcher:Start", "later:Start", "made:Start", "earlier:Start"}));
    EXPECT_EQ(beforeTheStep, starts);
    trace.clear();
    waiting->setEnabled(true);
    engine.tick(0.02f);
    // Entry 0 is the OnEnable from `setEnabled(true)`, recorded before the tick, so index 1 is the
    // first thing the frame itself did.
    EXPECT_EQ(trace.at(1), "waiting:Start") << "switched on again, it starts at the next frame";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "waiting:Start"), 1);
}

TEST_F(CoreTest, HierarchyLookups) {
    GameObject* root = GameObject::create("root");
    GameObject* a = GameObject::create("a", root->transform());
    GameObject* b = GameObject::create("b", root->transform());
    GameObject* deep = GameObject::create("deep", b->transform());
    EXPECT_EQ(root->transform()->getChild(1), b->transform());
    EXPECT_EQ(b->transform()->siblingIndex(), 1);
    // The path is relative to the transform it is called on, with a slash between levels.
    EXPECT_EQ(root->transform()->find("b/deep"), deep->transform());
    EXPECT_EQ(root->transform()->find("missing"), nullptr);
    // Moving "b" to the front pushes "a" from index 0 to 1; the order changes but no child is
    // lost.
    b->transform()->setSiblingIndex(0);
    EXPECT_EQ(root->transform()->getChild(0), b->transform());
    EXPECT_EQ(a->transform()->siblingIndex(), 1);
    EXPECT_EQ(deep->transform()->root(), root->transform());
    deep->addComponent<Recorder>();
    EXPECT_NE(root->getComponentInChildren<Recorder>(), nullptr);
    // The search starts at the object itself: neither "b" nor "root" has a recorder, so the one on
    // "deep" is found.
    EXPECT_EQ(deep->getComponentInParent<Recorder>(), deep->getComponent<Recorder>());
    EXPECT_NE(GameObject::findObjectOfType<Recorder>(), nullptr);
}

}  // namespace

namespace {

// Uses its own engine instead of the fixture, since it checks the engine's state after an
// exception and needs no trace.
TEST(CoreSceneLoad, ABuilderThatThrowsLeavesTheEngineUsable) {
    Debug::setEcho(false);
    Engine engine;
    SceneManager::addToBuild("Broken", [] {
        GameObject::create("half built");
        throw std::runtime_error("bad level file");
    });
    SceneManager::addToBuild("Good", [] { GameObject::create("good"); });
    SceneManager::loadScene("Broken");
    // `loadScene` only files the request; the builder runs inside the tick, so that is where its
    // exception comes out.
    EXPECT_THROW(engine.tick(0.02f), std::runtime_error);
    EXPECT_EQ(&Engine::current(), &engine);
    SceneManager::loadScene("Good");
    engine.tick(0.02f);
    GameObject* good = GameObject::find("good");
    ASSERT_NE(good, nullptr);
    struct Probe : Component {
        bool awake = false;
        void Awake() override { awake = true; }
    };
    // Awake must have run by the time `addComponent` returns. A batch left open by the failed
    // build would still hold it back, and the flag would be false.
    EXPECT_TRUE(good->addComponent<Probe>()->awake) << "no lifecycle batch was left open";
    // The object made before the throw must not be found in the scene loaded after it.
    EXPECT_EQ(GameObject::find("half built"), nullptr);
}

}  // namespace
