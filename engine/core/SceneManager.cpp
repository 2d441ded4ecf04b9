/*
 * Keeps the build list and passes load requests to the current engine, which does the loading
 * itself. Names are resolved to list positions first, so the name overloads end in the index ones.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine::SceneManager {

void addToBuild(const std::string& name, Builder builder) {
    Engine::current().buildList().push_back({name, std::move(builder)});
}

void clearBuild() { Engine::current().buildList().clear(); }

int sceneCountInBuildSettings() { return static_cast<int>(Engine::current().buildList().size()); }

// Linear search; of two scenes with the same name, the first added wins.
int buildIndexOf(const std::string& name) {
    const auto& list = Engine::current().buildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

static int resolve(const std::string& name) {
    const int index = buildIndexOf(name);
    if (index < 0) Debug::logError("scene '" + name + "' is not in the build");
    return index;
}

void loadScene(const std::string& name) {
    const int index = resolve(name);
    if (index >= 0) loadScene(index);
}

// The null operation means nobody is tracking this load's progress.
void loadScene(int buildIndex) { Engine::current().requestLoad(buildIndex, nullptr); }

std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name) {
    const int index = resolve(name);
    // Callers get an operation rather than null, but the engine never receives it, so its progress
    // stays 0.
    if (index < 0) return std::make_shared<AsyncOperation>();
    return loadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // Engine and caller share one operation, which is how progress and allowSceneActivation pass
    // between them.
    Engine::current().requestLoad(buildIndex, op);
    return op;
}

Scene& getActiveScene() { return Engine::current().activeScene(); }

}  // namespace engine::SceneManager
