// Scene: the frame loop, scheduled calls, coroutines and deferred destroys.
#include "engine/core/scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Runs a scene frame by frame and owns its objects, systems, scheduled calls and coroutines. Frame
// fixes the order: starts, fixed steps, pointer events, updates, scheduled calls, coroutines, late
// updates, rendering, and destruction last. Hooks may change the very lists being walked, so the
// loops over components work on snapshots, removals mostly just set a mark or leave a gap, and a
// later sweep tidies up. Calls, routines, queued starts and queued destroys refer to their targets
// by handle, which turns null once the target is deleted. SceneManager keeps the active scene in
// the engine context.
int SceneSettings::LayerIndex(const std::string& layerName) const {
    for (int i = 0; i < 32; ++i) {
        if (!layerNames[i].empty() && layerNames[i] == layerName) return i;
    }
    return -1;
}

Scene::Scene(std::string sceneName) : name(std::move(sceneName)) {}

Scene::~Scene() {
    // Objects go without hooks here; SceneManager::Unload runs them first.
    for (auto& r : routines) r->co.Reset();
    // Coroutine frames end before the objects do, since a routine's locals may still reach its
    // behaviour.
    routines.clear();
    objects.clear();
    systems.clear();
}

// Takes ownership. The stored slot lets DestroyNow remove the object without a search, so it must
// be updated whenever the object moves in the list.
void Scene::Adopt(GameObject* object) {
    object->sceneSlot = objects.size();
    objects.emplace_back(object);
}

void Scene::AddRoot(Transform* t) {
    // A transform already listed is not added twice; otherwise the walks over the roots would
    // visit it twice.
    if (std::find(rootList.begin(), rootList.end(), t) == rootList.end()) rootList.push_back(t);
}

void Scene::RemoveRoot(Transform* t) {
    rootList.erase(std::remove(rootList.begin(), rootList.end(), t), rootList.end());
}

namespace {

// Drops empty parts: "/A//B/" gives A and B, while "" and "/" give an empty list, which callers
// must test before using the first or last part.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Looks for the last name depth first, then checks the earlier names by climbing through the
// parents. Testing only the found object for activity is enough, because that test covers its
// ancestors too. Needs at least one part.
GameObject* FindInTree(Transform* t, const std::vector<std::string>& parts, bool anchored) {
    GameObject* go = t->gameObject;
    if (go->activeInHierarchy() && go->name == parts.back()) {
        // Match the parents upwards.
        Transform* cur = t;
        bool ok = true;
        // The index drops before the body runs: three parts check indices 1 and 0, and a single
        // part checks none.
        for (size_t i = parts.size() - 1; i-- > 0;) {
            cur = cur->parent();
            if (!cur || cur->gameObject->name != parts[i]) {
                ok = false;
                break;
            }
        }
        // The climb has ended on the object matching the first part, which must be a root for an
        // anchored path.
        if (ok && anchored && cur->parent()) ok = false;
        if (ok) return go;
    }
    for (Transform* c : t->children()) {
        if (GameObject* found = FindInTree(c, parts, anchored)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* Scene::FindByPath(const std::string& path) const {
    std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    // Works downwards from the roots, unlike FindInTree, and does not test the root for activity.
    // If the rest of the path fails under one root, the next root of the same name is tried.
    for (Transform* r : rootList) {
        if (r->gameObject->name != parts[0]) continue;
        Transform* cur = r;
        for (size_t i = 1; i < parts.size() && cur; ++i) cur = cur->Find(parts[i]);
        if (cur) return cur->gameObject;
    }
    return nullptr;
}

GameObject* Scene::FindActive(const std::string& path) const {
    std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    // Read from the raw path, because SplitPath loses the leading slash.
    const bool anchored = !path.empty() && path[0] == '/';
    for (Transform* r : rootList) {
        if (GameObject* go = FindInTree(r, parts, anchored)) return go;
    }
    return nullptr;
}

void Scene::ActivateLoaded() {
    building = false;
    // Copied because Awake and OnEnable may add or remove roots. The flag above has to be cleared
    // first, so that objects created by these hooks are activated as usual.
    std::vector<Transform*> snapshot = rootList;
    for (Transform* r : snapshot) {
        if (r->gameObject->activeSelf()) r->gameObject->ActivateSubtree();
    }
}

void Scene::ReportHookError(Component* c, const char* hook, const std::exception& e) {
    Log::Error(c->TypeName() + "." + hook + " on " + (c->transform() ? c->transform()->GetPath() : "?") +
               ": " + e.what());
}

void Scene::ReportHookFault(Component* c, const char* hook, const std::string& what) {
    ReportProgrammerFault(
        c->TypeName() + "." + hook + " on " + (c->transform() ? c->transform()->GetPath() : "?"), what);
}

void Scene::RebuildSystemOrder() {
    orderedSystems.clear();
    for (auto& [t, s] : systems) orderedSystems.push_back(s.get());
    // The stable sort leaves systems of equal Order() in the sequence in which they were
    // collected.
    std::stable_sort(orderedSystems.begin(), orderedSystems.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->Order() < b->Order(); });
}

void Scene::ComponentEnabled(Component* c) {
    const TypeInfo* t = c->GetTypeInfo();
    // A component without type information counts as having every hook, so none of its hooks is
    // missed.
    const unsigned hooks = t ? t->hooks : ~0u;
    const unsigned bits[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
    for (int k = 0; k < 3; ++k) {
        // A slot of zero or more means the component is already in that list, so enabling it again
        // adds no second entry.
        if (!(hooks & bits[k]) || c->hookSlots[k] >= 0) continue;
        c->hookSlots[k] = static_cast<int>(hookLists[k].items.size());
        hookLists[k].items.push_back(c);
    }
    if (!c->started) {
        if (hooks & kHookStart) {
            if (!c->startQueued) {
                c->startQueued = true;
                pendingStart.emplace_back(c);
            }
        } else {
            // RunList skips components that are not started, so one without a Start hook must be
            // marked here or its updates would not run.
            c->started = true;
        }
    }
}

void Scene::ComponentDisabled(Component* c) {
    for (int k = 0; k < 3; ++k) {
        int& slot = c->hookSlots[k];
        if (slot < 0) continue;
        // Leaves a gap instead of erasing, so the slots stored in other components stay right;
        // RunList closes the gaps. Repeating the call is harmless, since the slot is then -1.
        hookLists[k].items[static_cast<size_t>(slot)] = nullptr;
        ++hookLists[k].gaps;
        slot = -1;
    }
}

// Runs until the queue stays empty, so components enabled by a Start get their own Start in the
// same call. Swapping the queue out keeps the batch intact while new entries arrive.
void Scene::RunStarts() {
    while (!pendingStart.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(pendingStart);
        for (const Handle<Component>& h : batch) {
            Component* c = h.Get();
            if (!c) continue;
            // Cleared before the checks, so a component that was disabled before its Start can be
            // queued again when it is next enabled.
            c->startQueued = false;
            if (c->destroyed || c->started || !c->enabledCalled) continue;
            c->started = true;
            SafeCall(c, "Start", [c] { c->Start(); });
        }
    }
}

void Scene::RunList(HookIndex which, const char* hookName, void (Component::*fn)()) {
    HookList& list = hookLists[which];
    if (list.gaps > 0) {
        // Closes the gaps and renumbers: [a, null, c] becomes [a, c], and the slot of c goes from
        // 2 to 1. It happens before the snapshot, so the calls below meet no null entry.
        std::erase(list.items, nullptr);
        for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->hookSlots[which] = static_cast<int>(i);
        list.gaps = 0;
    }
    const std::vector<Component*> snapshot = list.items;
    for (Component* c : snapshot) {
        // An earlier hook in this pass may have disabled or destroyed the component. One enabled
        // during the pass is not in the snapshot and waits for the next one.
        if (c->destroyed || !c->enabledCalled || !c->started) continue;
        SafeCall(c, hookName, [c, fn] { (c->*fn)(); });
    }
}

void Scene::Frame(double frameSeconds) {
    currentStep = 2;
    Time::fixedDeltaTime = settings.fixedTimestep;
    Time::AdvanceFrame(frameSeconds);
    // Coroutine waits are measured on this clock, so it must match the frame before any hook can
    // start a routine.
    CoroutineClock::frame = Time::frameCount;
    CoroutineClock::time = Time::time;

    currentStep = 3;
    RunStarts();
    const double fdt = Time::fixedDeltaTime;
    // Catches up in whole steps: with a step of 0.02, a time of 0.05 and fixedTime at 0, it runs
    // twice, to 0.04, and 0.01 stays for the next frame. The tolerance absorbs rounding, and the
    // test for a positive step prevents an endless loop.
    while (fdt > 0 && Time::fixedTime + fdt <= Time::time + 1e-9) {
        Time::fixedTime += fdt;
        // Code in the fixed step reads the step length from deltaTime, so the frame's own value is
        // put back afterwards.
        const float savedDelta = Time::deltaTime;
        Time::deltaTime = static_cast<float>(fdt);
        Time::inFixedTimeStep = true;
        RunList(kFixed, "FixedUpdate", &Component::FixedUpdate);
        for (SceneSystem* s : orderedSystems) s->FixedStep(static_cast<float>(fdt));
        Time::inFixedTimeStep = false;
        Time::deltaTime = savedDelta;
    }

    currentStep = 4;
    // Iterates over a copy, because a handler may cause the system order to be rebuilt.
    for (SceneSystem* s : std::vector<SceneSystem*>(orderedSystems)) s->PointerEvents();

    currentStep = 5;
    // A second round, so that components enabled by fixed steps or pointer events get Start before
    // their first Update.
    RunStarts();
    RunList(kUpdate, "Update", &Component::Update);

    currentStep = 6;
    RunScheduledCalls();

    currentStep = 7;
    RunCoroutines();

    currentStep = 8;
    RunList(kLate, "LateUpdate", &Component::LateUpdate);

    currentStep = 9;
    for (SceneSystem* s : std::vector<SceneSystem*>(orderedSystems)) s->Render();

    currentStep = 10;
    // Comes last, so that objects destroyed during the frame stay valid for every earlier step.
    FlushDestroys();
    currentStep = 0;
}

void Scene::SendApplicationPause(bool paused) {
    std::vector<Component*> snapshot;
    // A stack in place of recursion. Roots and children are pushed in reverse, so they pop in
    // scene order, parents before children.
    std::vector<Transform*> pending(rootList.rbegin(), rootList.rend());
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        if (!t->gameObject->activeSelf()) continue;
        for (Component* c : t->gameObject->GetComponents<Component>()) snapshot.push_back(c);
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) pending.push_back(*it);
    }
    // The hooks run only after the walk is complete, so they may change the hierarchy freely.
    for (Component* c : snapshot) {
        if (c->destroyed || !c->enabledCalled || !c->started) continue;
        SafeCall(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void Scene::Schedule(Behaviour* owner, const std::string& method, double delay, double period) {
    const TypeInfo* t = owner->GetTypeInfo();
    // The name is checked now, so a wrong one is reported where the call is made and not when it
    // falls due.
    if (!t || !t->FindMethod(method)) {
        Log::Error("Invoke: " + owner->TypeName() + " has no method \"" + method + "\" that can be named");
        return;
    }
    // A negative delay counts as zero, and a period of zero or less is stored as -1, meaning a
    // one-shot. The sequence number settles ties between equal due times.
    calls.push_back(
        {owner, method, Time::time + std::max(0.0, delay), period > 0 ? period : -1.0, nextSeq++});
}

void Scene::Cancel(Behaviour* owner, const std::string* method) {
    const Handle<Behaviour> h(owner);
    for (auto& c : calls) {
        // Only marks the call, because a scheduled method may cancel while RunScheduledCalls is at
        // work; that function erases marked entries at its end. A null method cancels everything
        // of this owner.
        if (c.owner == h && (!method || c.method == *method)) c.cancelled = true;
    }
}

bool Scene::IsScheduled(const Behaviour* owner, const std::string& method) const {
    const Handle<Behaviour> h(owner);
    for (auto& c : calls) {
        if (!c.cancelled && c.owner == h && c.method == method) return true;
    }
    return false;
}

void Scene::RunScheduledCalls() {
    const unsigned long long limit = nextSeq;  // calls scheduled during this step wait for the next frame
    const double now = Time::time;
    while (true) {
        ScheduledCall* next = nullptr;
        for (auto& c : calls) {
            if (c.cancelled || c.seq >= limit || c.due > now + 1e-6) continue;
            // Picks the earliest due call, and the first scheduled among equals. The search
            // restarts after each call, since the method may have added or cancelled entries.
            if (!next || c.due < next->due || (c.due == next->due && c.seq < next->seq)) next = &c;
        }
        if (!next) break;
        Behaviour* owner = next->owner.Get();
        if (!owner || owner->destroyed) {
            next->cancelled = true;  // its behaviour is gone
            continue;
        }
        // Copied, and the entry brought up to date before the call, because the method may
        // schedule more and reallocate the list, leaving next dangling.
        const std::string method = next->method;
        if (next->period > 0) {
            // Advances from the due time, not from now, so late repeats catch up: due at 1.0 with
            // period 0.5, a frame at 2.0 runs it for 1.0, 1.5 and 2.0, then leaves it due at 2.5.
            next->due += next->period;
        } else {
            next->cancelled = true;  // a one-shot is no longer pending while it runs
        }
        if (const MethodInfo* m = owner->GetTypeInfo()->FindMethod(method)) {
            SafeCall(owner, method.c_str(), [m, owner] { m->call(owner); });
        }
    }
    std::erase_if(calls, [](const ScheduledCall& c) { return c.cancelled; });
}

void Scene::StartRoutine(Behaviour* owner, Coroutine routine) {
    if (!routine.Valid()) return;
    if (!owner->gameObject->activeInHierarchy()) {
        Log::Error("StartCoroutine: " + owner->TypeName() + " on " + owner->transform()->GetPath() +
                   " is on an inactive object; the routine was not started");
        return;
    }
    // Allocated separately, so its address holds when the routine starts others and the list
    // grows.
    auto r = std::make_unique<Routine>(Routine{owner, std::move(routine)});
    Routine* raw = r.get();
    routines.push_back(std::move(r));
    // Set here too, since a routine can be started outside Frame.
    CoroutineClock::frame = Time::frameCount;
    CoroutineClock::time = Time::time;
    // The first stretch, up to the first wait, runs before this function returns.
    Resume(*raw);
}

void Scene::Resume(Routine& r) {
    // While this flag is set the sweeps leave the routine alone, even if it stops itself, because
    // its frame is still executing.
    r.running = true;
    r.co.GetHandle().resume();
    r.running = false;
    if (auto err = r.co.GetHandle().promise().error) {
        r.co.GetHandle().promise().error = nullptr;
        r.stopped = true;
        Behaviour* owner = r.owner.Get();
        // Rethrown inside SafeCall, so a failure in a coroutine is handled in the same way as one
        // in a hook.
        SafeCall(owner, "coroutine", [err] { std::rethrow_exception(err); });
    }
    if (r.co.Done()) r.stopped = true;
}

void Scene::StopRoutines(const Behaviour* owner) {
    const Handle<Behaviour> h(owner);
    for (auto& r : routines) {
        // Marking is enough: a stopped routine is not resumed by RunCoroutines, and a sweep frees
        // it later.
        if (r->owner == h) r->stopped = true;
    }
}

void Scene::RunCoroutines() {
    // Resumed routines may start new ones. Those have already run their first stretch and are not
    // in this snapshot.
    std::vector<Routine*> snapshot;
    for (auto& r : routines) snapshot.push_back(r.get());
    for (Routine* r : snapshot) {
        if (r->stopped || r->running) continue;
        if (!r->owner) {
            r->stopped = true;  // its behaviour is gone
            continue;
        }
        const CoroutineWait& w = r->co.GetHandle().promise().wait;
        // A routine goes on in a later frame than its wait names: with w.frame at 10, it is first
        // considered in frame 11, even if its time or condition is already met.
        if (Time::frameCount <= w.frame) continue;
        bool ready = false;
        switch (w.kind) {
            case CoroutineWait::Kind::NextFrame:
                ready = true;
                break;
            case CoroutineWait::Kind::Seconds:
                ready = Time::time + 1e-6 >= w.resumeAt;
                break;
            case CoroutineWait::Kind::Until:
                // An empty condition counts as met, so the routine does not hang on it.
                ready = !w.until || w.until();
                break;
        }
        if (ready) Resume(*r);
    }
    std::erase_if(routines, [](const std::unique_ptr<Routine>& r) { return r->stopped && !r->running; });
}

void Scene::QueueDestroy(GameObject* object) {
    destroyQueue.emplace_back(object);
}

void Scene::FlushDestroys() {
    if (destroyQueue.empty()) return;
    // An OnDestroy hook may queue further objects, so batches are taken until none is left.
    while (!destroyQueue.empty()) {
        std::vector<Handle<GameObject>> batch;
        batch.swap(destroyQueue);
        // A queued child of an already destroyed parent is gone with it: its handle finds nothing.
        for (const Handle<GameObject>& h : batch) {
            if (GameObject* go = h.Get()) DestroyNow(go);
        }
    }
}

void Scene::DestroyNow(GameObject* object) {
    // Switches the object off first, so OnDisable comes before OnDestroy. An object that is
    // already inactive skips this step.
    if (object->activeInHierarchy()) {
        object->activeSelfFlag = false;
        object->DeactivateSubtree();
    }
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        for (Transform* c : g->transform()->children()) collect(c->gameObject);
        subtree.push_back(g);  // children first
    };
    collect(object);
    for (GameObject* g : subtree) {
        for (auto& up : g->components) {
            Component* c = up.get();
            // OnDestroy pairs with Awake: a component that was never awoken gets neither. The
            // whole subtree still exists while these hooks run.
            if (c->awoken && !c->destroyed) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
            c->destroyed = true;
            // Scheduled calls and routines hold handles: they find nothing from now on.
            ComponentDisabled(c);  // O(1); a Start still queued finds the handle gone
        }
    }
    // Only the top object is detached; its descendants stay linked to it and are removed with it.
    object->transform()->DetachFromParent();
    std::vector<std::unique_ptr<GameObject>> doomed;  // deleted together, once the list is whole again
    doomed.reserve(subtree.size());
    for (GameObject* g : subtree) {
        // Swap with the last object and drop it: O(1), the list is in no particular order.
        const size_t slot = g->sceneSlot;
        doomed.push_back(std::move(objects[slot]));
        // With [a, b, c, d] and b removed, d moves to slot 1 and its stored slot is corrected. If
        // the removed object was the last one, nothing needs to move.
        if (slot + 1 != objects.size()) {
            objects[slot] = std::move(objects.back());
            objects[slot]->sceneSlot = slot;
        }
        objects.pop_back();
    }
    // Routines of the destroyed behaviours (stopped when their objects went
    // inactive) end before them: a routine's locals may still reach its behaviour.
    if (!routines.empty()) {
        std::erase_if(routines, [](const std::unique_ptr<Routine>& r) { return r->stopped && !r->running; });
    }
}

Scene* SceneManager::ActiveScene() {
    auto& slot = EngineContext::Current().activeScene;
    // Creates an empty scene on first use, so callers get a scene even before one is loaded.
    if (!slot) slot.reset(new Scene("untitled"));
    return slot.get();
}

void SceneManager::SetActiveScene(std::unique_ptr<Scene> scene) {
    // The old scene is unloaded while still active, so its OnDisable and OnDestroy hooks find it
    // through ActiveScene.
    Unload();
    EngineContext::Current().activeScene.reset(scene.release());
    Time::timeSinceLevelLoad = 0;
}

void SceneManager::Unload() {
    auto& slot = EngineContext::Current().activeScene;
    if (!slot) return;
    // Copied so the loop does not depend on the scene's own root list. Destroy only queues; the
    // hooks run in FlushDestroys, before the scene itself is deleted.
    std::vector<Transform*> roots = slot->roots();
    for (Transform* r : roots) GameObject::Destroy(r->gameObject);
    slot->FlushDestroys();
    slot.reset();
}

}  // namespace engine
