// Scene: owns the objects of one loaded scene and drives them through a
// frame in this order: (2) clocks; (3) fixed steps: FixedUpdate, the
// systems' fixed step (physics and its contact callbacks); (4) the systems'
// pointer events (UI); (5) Start for components new this frame, then Update;
// (6) scheduled calls that are due, in due-time order; (7) coroutines;
// (8) LateUpdate; (9) the systems' render; (10) deferred destroys.
// Step (1), platform events, is the app's, before Frame().
// Depends on: game_object.h, behaviour.h, coroutine.h, time.h.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/content_error.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/math/math_types.h"

namespace engine {

/// Scene settings from the scene file.
struct SceneSettings {
    Vector3 gravity{0, -9.81f, 0};
    float fixedTimestep = 0.02f;
    std::string layerNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    /// Layer index by name, or -1.
    int LayerIndex(const std::string& layerName) const;
};

/// A per-scene service (physics world, renderer, UI event system) that joins
/// the frame at fixed points. Made on first use by Scene::GetSystem<T>().
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// After every FixedUpdate of a fixed step: the physics step and its callbacks.
    virtual void FixedStep(float /*dt*/) {}
    /// Frame step 4: UI pointer events.
    virtual void PointerEvents() {}
    /// Frame step 9: draw.
    virtual void Render() {}
    /// Lower runs first within a step.
    virtual int Order() const { return 0; }
};

class Scene {
public:
    explicit Scene(std::string sceneName = "scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;
    SceneSettings settings;

    /// Root transforms in scene order.
    const std::vector<Transform*>& roots() const { return rootList; }
    std::vector<Transform*>& rootsMutable() { return rootList; }

    /// Takes ownership of a new object (GameObject's constructor calls this).
    void Adopt(GameObject* object);
    /// The object at a full path from a root ("Canvas/AllParent"), inactive
    /// ones included; a leading "/" is optional. Null when none.
    GameObject* FindByPath(const std::string& path) const;
    /// GameObject::Find semantics in this scene (active objects only).
    GameObject* FindActive(const std::string& path) const;

    /// While true (scene loading), activation runs no hooks.
    bool building = false;
    /// Runs Awake and OnEnable on every active object in scene order (after loading).
    void ActivateLoaded();

    /// One frame, steps 2 to 10, of `frameSeconds` wall-clock length.
    void Frame(double frameSeconds);
    /// Tells every started component on an active object that the application
    /// went to the background (true) or came back (false); between frames.
    void SendApplicationPause(bool paused);
    /// The step of frame being run, for "never inside the step that scheduled it".
    int CurrentStep() const { return currentStep; }

    template <class T>
    T* GetSystem() {
        auto it = systems.find(std::type_index(typeid(T)));
        if (it != systems.end()) return static_cast<T*>(it->second.get());
        auto sys = std::make_unique<T>(*this);
        T* raw = sys.get();
        systems.emplace(std::type_index(typeid(T)), std::move(sys));
        RebuildSystemOrder();
        return raw;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems.find(std::type_index(typeid(T)));
        return it == systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Scheduled calls by method name (Behaviour forwards here).
    void Schedule(Behaviour* owner, const std::string& method, double delay, double period);
    void Cancel(Behaviour* owner, const std::string* method);
    bool IsScheduled(const Behaviour* owner, const std::string& method) const;

    // Coroutines (Behaviour forwards here).
    void StartRoutine(Behaviour* owner, Coroutine routine);
    void StopRoutines(const Behaviour* owner);

    // Component bookkeeping (GameObject calls these).
    void ComponentEnabled(Component* c);
    void ComponentDisabled(Component* c);
    void QueueDestroy(GameObject* object);
    /// Runs a hook. A content fault (ContentError) is logged with the object's
    /// path and the next hook runs; any other exception is a programmer fault,
    /// logged with the hook and the object and fatal where the run says so
    /// (ReportProgrammerFault). A template so that the per-frame hooks need no
    /// std::function (and no allocation).
    template <class F>
    static void SafeCall(Component* c, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const ContentError& e) {
            ReportHookError(c, hook, e);
        } catch (const std::exception& e) {
            ReportHookFault(c, hook, e.what());
        } catch (...) {
            ReportHookFault(c, hook, "an exception that is no std::exception");
        }
    }
    /// Logs a content fault that stopped `hook` of `c`, with the object's path.
    static void ReportHookError(Component* c, const char* hook, const std::exception& e);
    /// Reports a programmer fault that stopped `hook` of `c`.
    static void ReportHookFault(Component* c, const char* hook, const std::string& what);

    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);
    /// Destroys queued objects now (normally at the end of the frame).
    void FlushDestroys();
    /// Every object of the scene, in no particular order.
    const std::vector<std::unique_ptr<GameObject>>& AllObjects() const { return objects; }

private:
    struct ScheduledCall {
        Handle<Behaviour> owner;  ///< a destroyed owner's calls resolve to nothing and are dropped
        std::string method;
        double due;
        double period;  ///< < 0: once
        unsigned long long seq;
        bool cancelled = false;
    };
    struct Routine {
        Handle<Behaviour> owner;
        Coroutine co;
        bool stopped = false;
        bool running = false;
    };

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> rootList;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems;
    std::vector<SceneSystem*> orderedSystems;
    /// Components that take a per-frame hook, in the order they were enabled. A
    /// disabled one leaves a null (O(1), through its hookSlots) until the list
    /// next runs and closes the gaps.
    struct HookList {
        std::vector<Component*> items;
        size_t gaps = 0;
    };
    enum HookIndex { kFixed, kUpdate, kLate };
    HookList hookLists[3];
    /// Components waiting for Start, by handle: one destroyed meanwhile is skipped.
    std::vector<Handle<Component>> pendingStart;
    std::vector<ScheduledCall> calls;
    unsigned long long nextSeq = 1;
    std::vector<std::unique_ptr<Routine>> routines;
    std::vector<Handle<GameObject>> destroyQueue;
    int currentStep = 0;

    void RebuildSystemOrder();
    void RunStarts();
    void RunScheduledCalls();
    void RunCoroutines();
    void RunList(HookIndex which, const char* hookName, void (Component::*fn)());
    void Resume(Routine& r);
    void DestroyNow(GameObject* object);
};

/// The active scene and scene switching.
class SceneManager {
public:
    static Scene* ActiveScene();
    /// Makes `scene` active (takes ownership); the old one is destroyed.
    static void SetActiveScene(std::unique_ptr<Scene> scene);
    /// Ends the active scene (destroying every object with OnDisable/OnDestroy).
    static void Unload();
};

}  // namespace engine
