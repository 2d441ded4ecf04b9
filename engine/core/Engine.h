#pragma once
// Engine: the runtime that owns every object, runs the frame loop and hosts the
// subsystems (physics, input, rendering, audio). One Engine is current at a time;
// tests make a fresh one per case.
//
// Frame order (tick):
//   pending Start → 0..n fixed steps (each subsystem's beginFixedStep, FixedUpdate, then each subsystem's fixedStep,
//   where physics steps and reports trigger enters) → subsystems' pollInput →
//   pending Start → Update → delayed calls → timed sequences → LateUpdate →
//   subsystems' render → deferred destruction → pending scene load.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// A server below the scene graph, called at its points of the frame.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Before the components' FixedUpdate of each fixed step (the input of that step).
    virtual void beginFixedStep(float dt) { (void)dt; }
    virtual void fixedStep(float dt) { (void)dt; }
    virtual void pollInput() {}
    virtual void render() {}
    // Called after a scene's objects were destroyed by a load.
    virtual void sceneUnloaded() {}
    // The game pause began (true) or ended (false); see Engine::pauseGame.
    virtual void gamePauseChanged(bool paused) { (void)paused; }
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // One frame of `realDt` seconds (capped at 1/3 s).
    void tick(float realDt);
    void runFrames(int frames, float dt = 1.0f / 60.0f);
    // Runs frames until `seconds` of real time have passed at the given frame time.
    void runSeconds(float seconds, float dt = 1.0f / 60.0f);

    // The subsystem of that type, created on first use. Subsystems are called in creation order;
    // one created inside another's hook joins the loop at once (the loops go by index).
    template <class T>
    T& subsystem() {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        subsystems_.push_back(std::move(owned));
        if (gamePaused()) ref.gamePauseChanged(true);
        return ref;
    }
    template <class T>
    T* findSubsystem() {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // The game pause, as a phone pauses a game while something covers it (a full-screen advert,
    // a store sheet, a consent form). Counted: each pauseGame needs its resumeGame. While held,
    // game time stands still (no fixed steps; Time::time and deltaTime do not move, the time
    // scale keeps its value) and only objects that run while the game is paused
    // (GameObject::setRunsWhileGamePaused) get Start, Update, LateUpdate, delayed calls and
    // timed sequences; everything else waits where it was. Input, UI, rendering and scene
    // teardown go on; subsystems hear each change (audio holds every sound in place).
    void pauseGame();
    void resumeGame();
    bool gamePaused() const { return gamePauses_ > 0; }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Time state (read through engine::Time).
    struct Clock {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        double time = 0;
        double fixedTime = 0;
        double realtime = 0;
        double fixedAccumulator = 0;
        long long frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& clock() { return clock_; }

    // ---- used by the core's own classes ----
    GameObject* createObject(const std::string& name, Transform* parent);
    void attach(GameObject* owner, std::unique_ptr<Component> component);
    void syncSubtree(GameObject* root);
    void markDestroy(GameObject* o);
    void markDestroy(Component* c);
    void destroyNow(GameObject* o);
    void destroyNow(Component* c);
    void scheduleDestroy(GameObject* o, float delay);
    void moveToPersistent(GameObject* root);
    std::vector<GameObject*> allObjects(bool includeInactive) const;

    void beginBatch();
    void endBatch();

    void startSequence(Component* owner, const std::string& name, Sequence seq);
    void stopSequence(const Component* owner, const std::string& name);
    void stopSequences(const Component* owner);
    bool isSequenceRunning(const Component* owner, const std::string& name) const;
    void addDelayedCall(Component* owner, const std::string& name, float delay, float interval,
                        std::function<void()> fn);
    void cancelDelayedCall(const Component* owner, const std::string& name);
    void cancelDelayedCalls(const Component* owner);
    bool hasDelayedCall(const Component* owner, const std::string& name) const;

    void requestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op);

    struct BuildEntry {
        std::string name;
        SceneManager::Builder builder;
    };
    std::vector<BuildEntry>& buildList() { return build_; }

private:
    // The registry, the scheduler's and the loader's bookkeeping (EngineInternals.h).
    struct Internals;

    // EngineRegistry.cpp
    void syncComponent(Component* c);
    void collectSubtree(GameObject* o, std::vector<GameObject*>& out);
    void flushDestroyed();
    // EngineScheduler.cpp
    void runDelayedCalls();
    void runSequences();
    void stopOwnedBy(GameObject* o);
    // EngineLoader.cpp
    void processLoads();
    void loadNow(int buildIndex);
    void announceSceneUnloading();
    // Engine.cpp
    void runStarts();
    void waitForStart(Component* c);
    void stopWaitingForStart(Component* c);
    template <class Fn>
    void forEachLive(Fn&& fn);
    // Whether the component's object runs this frame (everything does unless the game is paused).
    bool runsNow(const Component* c) const;

    static Engine* current_;
    Engine* previous_ = nullptr;

    Clock clock_;
    int gamePauses_ = 0;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<BuildEntry> build_;
    std::unique_ptr<Internals> in_;
};

}  // namespace engine
