// GameObject: creation, activation, lookup, destruction and instantiation.
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// Builds game objects, switches them on and off, copies them and marks them for destruction.
// Create hands each new object to a scene, taking the given scene first, then the parent's, then
// the active one, and stores the transform as the first component, which CloneTree relies on.
// Awake and OnEnable come from ActivateSubtree or AddComponent, and OnDisable from
// DeactivateSubtree. While the scene's building flag is set, activity changes and added components
// run no hooks, so Instantiate can finish a whole copy before any of its code runs. Destroy only
// queues; the scene deletes later.
GameObject* GameObject::Create(std::string objectName, Transform* parent, Scene* inScene,
                               std::unique_ptr<Transform> customTransform) {
    Scene* scene = inScene ? inScene : (parent && parent->gameObject ? parent->gameObject->scene : nullptr);
    if (!scene) scene = SceneManager::ActiveScene();
    auto* go = new GameObject();
    go->name = std::move(objectName);
    go->scene = scene;
    scene->Adopt(go);  // the scene owns it from here
    std::unique_ptr<Transform> t = customTransform ? std::move(customTransform) : std::make_unique<Transform>();
    t->gameObject = go;
    go->transformComponent = t.get();
    go->components.push_back(std::move(t));
    if (parent) {
        go->transformComponent->parentTransform = parent;
        parent->childList.push_back(go->transformComponent);
    } else {
        scene->AddRoot(go->transformComponent);
    }
    go->transformComponent->OnAttach();
    return go;
}

ENGINE_TABLE_CONSTINIT StaticHandleTable<GameObject> detail::objectHandles;

GameObject::GameObject() : id(Handles().Insert(this)) {}

GameObject::~GameObject() {
    // Every handle to the object and its components goes stale before any of them is torn down.
    Handles().Erase(id);
    // The components are still alive here, as the vector is torn down after this body. Erasing one
    // of these ids again later does nothing, because the table ignores stale ids.
    for (auto& c : components) Component::Handles().Erase(c->handleId());
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transformComponent; t; t = t->parent()) {
        if (!t->gameObject->activeSelfFlag) return false;
    }
    return true;
}

// The old hierarchy state has to be read before the flag flips. Under an inactive parent it is
// false both before and after, so only the flag changes and no hook runs.
void GameObject::SetActive(bool value) {
    if (activeSelfFlag == value) return;
    const bool was = activeInHierarchy();
    activeSelfFlag = value;
    HierarchyActivityChanged(was);
}

void GameObject::HierarchyActivityChanged(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive || !scene || scene->building) return;
    if (now) {
        ActivateSubtree();
    } else {
        DeactivateSubtree();
    }
}

namespace {

// Objects of the subtree that are active in the hierarchy, in scene order.
void CollectActive(GameObject* go, std::vector<GameObject*>& out) {
    // Tests the object's own flag, not its ancestors', so the list can also be built for a subtree
    // that has just gone inactive. An inactive object hides its whole branch.
    if (!go->activeSelf()) return;
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectActive(c->gameObject, out);
}

}  // namespace

// Objects and components are both copied into lists first, because a hook may add components or
// children while the loops run. Each component gets Awake and then OnEnable before the next one is
// touched.
void GameObject::ActivateSubtree() {
    std::vector<GameObject*> list;
    CollectActive(this, list);
    for (GameObject* go : list) {
        std::vector<Component*> comps;
        for (auto& c : go->components) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroyed) continue;
            if (!c->awoken) {
                c->awoken = true;
                Scene::SafeCall(c, "Awake", [c] { c->Awake(); });
            }
            // Activity is checked again because an Awake in this pass may have disabled the
            // component or deactivated the object. Such a component stays awoken and gets OnEnable
            // on a later activation.
            if (c->GetEnabled() && !c->enabledCalled && go->activeInHierarchy()) {
                // Set before the hook runs, so a nested activation from inside OnEnable does not
                // enable the component a second time.
                c->enabledCalled = true;
                scene->ComponentEnabled(c);
                Scene::SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
            }
        }
    }
}

void GameObject::DeactivateSubtree() {
    // The subtree is already inactive; walk the objects whose own flags would
    // have them active.
    std::vector<GameObject*> list;
    CollectActive(this, list);
    // After SetActive(false) the object's own flag is already false, so the first walk returns
    // nothing. Raising the flag for one walk collects the subtree as it was. When an ancestor was
    // switched off instead, the flag is still true and the first walk is enough.
    if (list.empty() && !activeSelfFlag) {
        // Deactivated itself: its own subtree still counts.
        activeSelfFlag = true;
        CollectActive(this, list);
        activeSelfFlag = false;
    }
    for (GameObject* go : list) {
        for (auto& up : go->components) {
            Component* c = up.get();
            // Routines stop even for a behaviour that is not enabled, since the rule for them is
            // the object's activity.
            if (auto* b = dynamic_cast<Behaviour*>(c)) scene->StopRoutines(b);
            if (c->enabledCalled) {
                c->enabledCalled = false;
                scene->ComponentDisabled(c);
                Scene::SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject = this;
    components.push_back(std::move(component));
    c->OnAttach();
    // In an inactive object or a scene being built, the component stays unawoken, and
    // ActivateSubtree runs both hooks later.
    if (scene && !scene->building && activeInHierarchy()) {
        c->awoken = true;
        Scene::SafeCall(c, "Awake", [c] { c->Awake(); });
        // Awake may have disabled the component, deactivated the object or already caused the
        // enabling, so all three are tested afresh.
        if (c->GetEnabled() && !c->enabledCalled && activeInHierarchy()) {
            c->enabledCalled = true;
            scene->ComponentEnabled(c);
            Scene::SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
        }
    }
    return c;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components) {
        const TypeInfo* t = c->GetTypeInfo();
        if (t && t->IsA(wanted)) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::Find(const std::string& path) { return SceneManager::ActiveScene()->FindActive(path); }

void GameObject::Destroy(GameObject* object) {
    if (!object || object->pendingDestroy || !object->scene) return;
    // The mark makes repeated calls harmless: the object enters the queue once.
    object->pendingDestroy = true;
    object->scene->QueueDestroy(object);
}

namespace {

// Copies parents before children, so each child has a copied transform to hang under. Every source
// object and component goes into the map with its copy, for the remapping pass in Instantiate.
GameObject* CloneTree(const GameObject* src, Transform* parent, Scene* scene, ReferenceMap& map,
                      std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    auto t = std::unique_ptr<Transform>(static_cast<Transform*>(src->transform()->Clone().release()));
    GameObject* copy = GameObject::Create(src->name, parent, scene, std::move(t));
    copy->tag = src->tag;
    copy->layer = src->layer;
    if (!src->activeSelf()) copy->SetActive(false);
    map.Add(src, copy);
    map.Add(src->transform(), copy->transform());
    pairs.emplace_back(src, copy);
    const auto& comps = src->GetAllComponents();
    // Starts at 1 because component 0 is the transform, already cloned and passed to Create.
    for (size_t i = 1; i < comps.size(); ++i) {
        Component* c = copy->AddComponent(comps[i]->Clone());
        map.Add(comps[i].get(), c);
    }
    for (Transform* child : src->transform()->children()) CloneTree(child->gameObject, copy->transform(), scene, map, pairs);
    return copy;
}

}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the original object is null");
        return nullptr;
    }
    Scene* scene = parent && parent->gameObject ? parent->gameObject->scene : original->scene;
    if (!scene) scene = SceneManager::ActiveScene();
    // Keeps the outer state: a copy made while the scene is being built leaves the flag set and
    // its hooks to the later activation.
    const bool wasBuilding = scene->building;
    scene->building = true;  // no hooks until the whole copy exists
    ReferenceMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    GameObject* copy = CloneTree(original, nullptr, scene, map, pairs);
    // Needs a second pass, because a field may refer to an object that is cloned later in the
    // walk.
    for (auto& [src, dst] : pairs) {
        for (auto& c : dst->components) c->RemapReferences(map);
    }
    if (parent) {
        if (worldPositionStays) {
            copy->transform()->SetParent(parent, false);
            copy->transform()->SetPosition(original->transform()->position());
            copy->transform()->SetRotation(original->transform()->rotation());
        } else {
            copy->transform()->SetParent(parent, false);
        }
    }
    scene->building = wasBuilding;
    // Runs last, so Awake sees the copy complete, remapped and in its final place.
    if (!wasBuilding && copy->activeInHierarchy()) copy->ActivateSubtree();
    return copy;
}

}  // namespace engine
