#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/ClassState.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/Transform.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      in_(std::make_unique<Internals>()) {
    // A scratch engine inside a running one keeps that one's class-wide state.
    if (!current_) ClassState::resetAll();
    previous_ = current_;
    current_ = this;
}

Engine::~Engine() {
    // Tear down objects while this engine is still current, so OnDestroy can reach it.
    current_ = this;
    announceSceneUnloading();
    std::vector<GameObject*> roots;
    for (auto& o : in_->objects)
        if (o && !o->destroyed_ && !o->transform_->parent_) roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(r);
    in_->sequences.clear();
    in_->delayed.clear();
    in_->objects.clear();
    subsystems_.clear();
    current_ = previous_;
}

Engine& Engine::current() {
    assert(current_ && "no Engine is running");
    return *current_;
}

bool Engine::exists() { return current_ != nullptr; }

// ---------------------------------------------------------------- frame loop

bool Engine::runsNow(const Component* c) const {
    return gamePauses_ == 0 || (c->owner_ && c->owner_->runsWhileGamePaused());
}

void Engine::pauseGame() {
    if (gamePauses_++ > 0) return;
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->gamePauseChanged(true);
}

void Engine::resumeGame() {
    if (gamePauses_ == 0) return;
    if (--gamePauses_ > 0) return;
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->gamePauseChanged(false);
}

void Engine::runStarts() {
    auto& waiting = in_->waitingForStart;
    std::size_t i = 0;
    while (i < waiting.size()) {
        Component* c = waiting[i];
        // Waits for the end of a game pause; an object destroyed before its first frame (a
        // duplicate that removes itself in Awake) never starts.
        if (!runsNow(c) || (c->owner_ && c->owner_->pendingDestroy_)) {
            ++i;
            continue;
        }
        const std::size_t at = c->registryIndex_;
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        c->started_ = true;
        c->Start();
        // Start may switch components on or off: those created after this one start in this
        // pass, earlier ones in the next, as a walk through the registry would have it.
        i = static_cast<std::size_t>(
            std::upper_bound(waiting.begin(), waiting.end(), at,
                             [](std::size_t index, const Component* w) { return index < w->registryIndex_; }) -
            waiting.begin());
    }
}

void Engine::waitForStart(Component* c) {
    auto& waiting = in_->waitingForStart;
    // Almost always the newest component, so this lands at the end.
    const auto at = std::upper_bound(waiting.begin(), waiting.end(), c->registryIndex_,
                                     [](std::size_t index, const Component* w) { return index < w->registryIndex_; });
    waiting.insert(at, c);
}

void Engine::stopWaitingForStart(Component* c) {
    auto& waiting = in_->waitingForStart;
    const auto at = std::lower_bound(waiting.begin(), waiting.end(), c->registryIndex_,
                                     [](const Component* w, std::size_t index) { return w->registryIndex_ < index; });
    if (at != waiting.end() && *at == c) waiting.erase(at);
}

void Engine::tick(float realDt) {
    // This engine is current for the frame, also when a scene builder throws out of it.
    struct CurrentScope {
        Engine* saved;
        explicit CurrentScope(Engine* e) : saved(current_) { current_ = e; }
        ~CurrentScope() { current_ = saved; }
    } scope(this);
    const float dt = std::clamp(realDt, 0.0f, 1.0f / 3.0f);
    clock_.frameCount++;
    clock_.unscaledDeltaTime = dt;
    const bool paused = gamePaused();
    clock_.deltaTime = paused ? 0 : dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.realtime += dt;

    runStarts();

    clock_.fixedAccumulator += clock_.deltaTime;
    const double step = clock_.fixedDeltaTime;
    while (!paused && step > 0 && clock_.fixedAccumulator + 1e-9 >= step) {
        clock_.fixedAccumulator -= step;
        clock_.fixedTime += step;
        clock_.inFixedStep = true;
        for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->beginFixedStep(static_cast<float>(step));
        // A component switched on during the last step (a trigger starting a lift) takes part
        // in this one, also when a long frame runs several steps before its update.
        runStarts();
        forEachLive([](Component* c) { c->FixedUpdate(); });
        for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(static_cast<float>(step));
        clock_.inFixedStep = false;
    }

    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->pollInput();
    runStarts();
    forEachLive([this](Component* c) {
        if (runsNow(c)) c->Update();
    });
    runDelayedCalls();
    runSequences();
    forEachLive([this](Component* c) {
        if (runsNow(c)) c->LateUpdate();
    });
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->render();
    flushDestroyed();
    processLoads();
}

void Engine::runFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) tick(dt);
}

void Engine::runSeconds(float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    runFrames(frames, dt);
}

}  // namespace engine
