#pragma once
// The build list of scenes and scene loading. A load replaces every object of the
// active scene except those kept alive with dontDestroyOnLoad().
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;

// Progress of an asynchronous load. Progress climbs to 0.9 while loading and stays
// there until activation is allowed; then the scene switches and isDone() turns true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class Engine;
    int buildIndex_ = 0;
    int framesLoaded_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

namespace SceneManager {

using Builder = std::function<void()>;

// Appends a scene to the build list; its index is its position in the list.
void addToBuild(const std::string& name, Builder builder);
void clearBuild();
int sceneCountInBuildSettings();
int buildIndexOf(const std::string& name);  // -1 when not in the build

// Loads at the end of the current frame. Unknown names and indices are logged and ignored.
void loadScene(const std::string& name);
void loadScene(int buildIndex);
std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

Scene& getActiveScene();

}  // namespace SceneManager
}  // namespace engine
