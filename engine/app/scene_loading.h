// SceneLoading: scenes loaded while frames keep running. The file is read
// and parsed on a worker thread; the objects are built on the main thread a
// few top-level objects per frame (components may touch GL when attached);
// the finished scene waits at 90% until its handle allows activation, then
// replaces the active scene between two frames. While it waits, the shader
// programs its cameras will need are compiled a few milliseconds a frame.
// Depends on: core (SceneLoader, SceneManager, Log), input (reset on switch), render (ShaderWarmUp).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// The handle of one asynchronous load, shared between the loader and the caller.
class AsyncSceneLoad {
public:
    /// 0..1: 0.1 once the file is parsed, rising with the objects built,
    /// exactly 0.9 while the built scene waits for activation, 1 once active.
    float progress() const { return progressValue; }
    /// True once the new scene is the active one (never for a failed load).
    bool isDone() const { return done; }
    /// Empty unless the load failed; then the logged message, naming the file.
    const std::string& error() const { return errorText; }
    /// The scene name or file asked for.
    const std::string& sceneName() const { return name; }
    /// While false, a built scene holds at 0.9 and the old scene stays active.
    bool allowSceneActivation = true;

private:
    friend class SceneLoading;
    friend struct AsyncSceneLoadWriter;  // the loader's side, in scene_loading.cpp
    std::string name;
    float progressValue = 0;
    bool done = false;
    std::string errorText;
};

class SceneLoading {
public:
    /// Starts loading scene `name` (a name under scenes/ or a file, as
    /// SceneLoader::ScenePath resolves it). Loads queue: they parse at once,
    /// but build and activate one after the other, in the order asked.
    static std::shared_ptr<AsyncSceneLoad> LoadAsync(const std::string& name);
    /// Once per frame, after the scene's frame (never inside it): collects
    /// parsed files, builds the next slice of objects, activates when allowed.
    static void Update();
    /// True while some load is unfinished.
    static bool Busy();
    /// Top-level objects built per Update (at least 1; default 8).
    static void SetObjectsPerUpdate(int count);
    /// True: Update waits for a file still being parsed instead of trying
    /// again next frame, so a run on a fixed frame time loads in the same
    /// frames on any machine (headless runs and scripts).
    static void SetWaitForParsing(bool wait);
    /// A parsed scene starts building only once `ready(wait)` says true (with
    /// `wait`, it returns only when it can say so): assets made in the
    /// background are all in before any object needs them. Null: no gate.
    static void SetBuildGate(std::function<bool(bool wait)> ready);
    /// Drops every unfinished load (waiting for its file to be parsed); their
    /// handles report the error "cancelled". Call before unloading at exit.
    static void CancelAll();
};

}  // namespace engine
