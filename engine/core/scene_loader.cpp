// SceneLoader: JSON scene and prefab files to objects and components.
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/engine_context.h"
#include "engine/core/asset_name.h"
#include "engine/core/content_error.h"
#include "engine/core/field_codec.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct AssetsRootSlot {
    // The default is a relative path, so it resolves against the process's working directory until
    // SetAssetsRoot replaces it.
    std::string root = "assets";
};

// Looked up in the current engine context on each call, so prefab and scene paths follow whichever
// context is current at that moment.
std::string& Root() { return EngineContext::Current().Service<AssetsRootSlot>().root; }

// Turns object definitions into GameObjects inside one scene. Helpers throw on bad content; Build
// and SetFields catch that, pass it to Error and carry on, so a bad entry costs only itself. Work
// that must wait for the whole scene collects in fixups, which State::Finish runs.
struct Builder {
    Scene& scene;
    std::string file;
    std::vector<std::string>* errors;
    std::vector<std::function<void()>> fixups;
    // Must be a node-based map: Expand holds a reference to one cached definition while resolving
    // a nested prefab inserts another, and std::map inserts leave existing references valid.
    std::map<std::string, Json> prefabCache;

    void Error(const std::string& message) {
        Log::Error(message);
        if (errors) errors->push_back(message);
    }

    const Json& Prefab(const std::string& name) {
        auto it = prefabCache.find(name);
        if (it != prefabCache.end()) return it->second;
        std::string why;
        // Tested before the name becomes part of a path. A rejected or unparsable prefab never
        // reaches the cache, so a later instance of it tries again and reports again.
        if (!IsConfinedName(name, &why)) throw ContentError(file + ": prefab " + why + " (prefabs are named inside the prefabs folder)");
        const std::string path = Root() + "/prefabs/" + name + ".json";
        Json def = SceneLoader::ParseFile(path);
        if (!def.is_object()) throw ContentError(path + ": a prefab file holds one object");
        return prefabCache.emplace(name, std::move(def)).first->second;
    }

    // The prefab's definition with the instance's keys laid over it.
    Json Expand(const Json& def, int depth = 0) {
        if (!def.contains("prefab")) return def;
        // Stops a prefab chain that leads back to itself. Depths 0 to 16 may each name a prefab; a
        // definition at depth 17 that still names one throws, and Build reports it and drops the
        // entry.
        if (depth > 16) throw ContentError(file + ": prefabs nest too deeply");
        if (!def["prefab"].is_string()) throw ContentError(file + ": \"prefab\" must be a name");
        // The base is resolved fully before the overlay, so the outermost definition wins: if A is
        // based on B and both set "tag", A's tag stays.
        Json base = Expand(Prefab(def["prefab"].get<std::string>()), depth + 1);
        Overlay(base, def);
        base.erase("prefab");
        return base;
    }

    // Merges by key. A prefab transform with position and scale, overlaid by one holding only a
    // position, keeps its scale. Components match by type and children by name, and the unmatched
    // ones are appended. A key without a merge rule is replaced whole.
    static void Overlay(Json& base, const Json& over) {
        for (auto it = over.begin(); it != over.end(); ++it) {
            const std::string& key = it.key();
            if (key == "prefab") continue;
            if (key == "components" && base.contains("components") && it->is_array()) {
                for (const Json& c : *it) {
                    bool merged = false;
                    for (Json& bc : base["components"]) {
                        // The two defaults differ on purpose: a component without a type on either
                        // side compares "" with "?" and so never matches another untyped one.
                        // Children do the same with their names.
                        if (bc.value("type", "") == c.value("type", "?")) {
                            // Merging is one level deep: a field whose value is an object or array
                            // is replaced entirely by the instance's value.
                            for (auto f = c.begin(); f != c.end(); ++f) bc[f.key()] = f.value();
                            merged = true;
                            break;
                        }
                    }
                    if (!merged) base["components"].push_back(c);
                }
            } else if (key == "children" && base.contains("children") && it->is_array()) {
                for (const Json& c : *it) {
                    bool merged = false;
                    for (Json& bc : base["children"]) {
                        if (bc.value("name", "") == c.value("name", "?")) {
                            // A base child may itself name a prefab. That key survives here, since
                            // Overlay skips "prefab", and is expanded later when Build reaches the
                            // child, with the merged keys laid over it.
                            Overlay(bc, c);
                            merged = true;
                            break;
                        }
                    }
                    if (!merged) base["children"].push_back(c);
                }
            } else if ((key == "transform" || key == "rect") && base.contains(key) && it->is_object()) {
                for (auto f = it->begin(); f != it->end(); ++f) base[key][f.key()] = f.value();
            } else {
                base[key] = it.value();
            }
        }
    }

    // Sets fields by name through the type's reflection data. Unknown names and failing values are
    // reported one by one, and the remaining fields are still set.
    void SetFields(Component* c, const TypeInfo* type, const Json& values, LoadContext& ctx, const char* skip) {
        for (auto f = values.begin(); f != values.end(); ++f) {
            if (f.key() == skip || f.key() == "enabled") continue;
            const FieldInfo* field = type->FindField(f.key());
            if (!field) {
                Error(ctx.Where() + type->name + " has no field \"" + f.key() + "\"");
                continue;
            }
            try {
                // Each field works on its own copy of the context, so the longer path does not
                // leak into the next field. An error on fieldOfView of a Camera component on
                // object "Camera" is located at "Camera Camera.fieldOfView".
                LoadContext fieldCtx = ctx;
                fieldCtx.objectPath = ctx.objectPath + " " + type->name + "." + f.key();
                field->set(c, f.value(), fieldCtx);
            } catch (const std::exception& e) {
                Error(e.what());
            }
        }
        // Applied after the loop, so SetEnabled runs on a component whose other fields already
        // hold their loaded values.
        if (values.contains("enabled") && values["enabled"].is_boolean()) c->SetEnabled(values["enabled"].get<bool>());
    }

    // The kind of transform has to be settled before the object exists, because GameObject::Create
    // takes ownership of it. A "rect" key selects RectTransform, found through the registry.
    std::unique_ptr<Transform> MakeTransform(const Json& def, LoadContext& ctx) {
        if (def.contains("rect")) {
            const TypeInfo* rt = TypeRegistry::Find("RectTransform");
            if (!rt || !rt->create) throw ContentError(ctx.Where() + "\"rect\" needs the RectTransform type");
            auto t = std::unique_ptr<Transform>(static_cast<Transform*>(rt->create().release()));
            return t;
        }
        return std::make_unique<Transform>();
    }

    // Builds one entry and, by recursion, its children. A null parent makes a root object. An
    // entry that fails to expand or has no name is dropped together with its children; later
    // problems are reported and the object is kept.
    void Build(const Json& rawDef, Transform* parent) {
        Json def;
        LoadContext ctx;
        ctx.file = file;
        ctx.scene = &scene;
        ctx.fixups = &fixups;
        // Computed before the object's own name is known, so that even a nameless entry can be
        // located: under "Canvas/Menu" the prefix is "Canvas/Menu/", at the root it is empty.
        const std::string parentPath = parent ? parent->GetPath() + "/" : "";
        try {
            // Expansion comes before the name check, so a prefab may supply the name and the
            // instance can leave it out.
            def = Expand(rawDef);
        } catch (const std::exception& e) {
            Error(std::string(e.what()) + " (under \"" + parentPath + "\")");
            return;
        }
        if (!def.is_object() || !def.contains("name") || !def["name"].is_string()) {
            Error(file + ": an object under \"" + parentPath + "\" needs a \"name\"");
            return;
        }
        const std::string objName = def["name"].get<std::string>();
        ctx.objectPath = parentPath + objName;
        for (auto it = def.begin(); it != def.end(); ++it) {
            // "prefab" is absent because Expand has already removed it. The check sees the merged
            // definition, so a misspelt key inside a prefab is reported for each instance.
            static const char* known[] = {"name", "active", "tag", "layer", "transform", "rect", "components", "children"};
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known)) {
                Error(ctx.Where() + "unknown key \"" + it.key() + "\"");
            }
        }
        std::unique_ptr<Transform> t;
        try {
            t = MakeTransform(def, ctx);
        } catch (const std::exception& e) {
            Error(e.what());
            // Falls back to a plain transform so that the object and its children still get built.
            t = std::make_unique<Transform>();
        }
        // Taken before the move, as t is empty once Create has it; the placement code below works
        // through this pointer.
        Transform* tp = t.get();
        GameObject* go = GameObject::Create(objName, parent, &scene, std::move(t));
        ctx.self = go;
        if (def.contains("tag") && def["tag"].is_string()) go->tag = def["tag"].get<std::string>();
        if (def.contains("layer")) {
            const Json& l = def["layer"];
            // Stays -1 unless the number converts, so one range test covers both failures. A layer
            // of 8 is accepted and 32 is reported. A string is looked up in the scene settings,
            // which therefore have to be read before any object is built.
            int index = -1;
            if (l.is_number() && CheckedFromJson(l, index) && index >= 0 && index < 32) {
                go->layer = index;
            } else if (l.is_string() && scene.settings.LayerIndex(l.get<std::string>()) >= 0) {
                go->layer = scene.settings.LayerIndex(l.get<std::string>());
            } else {
                Error(ctx.Where() + "unknown layer " + l.dump());
            }
        }
        if (def.contains("active")) {
            if (def["active"].is_boolean()) {
                go->SetActive(def["active"].get<bool>());
            } else {
                Error(ctx.Where() + "\"active\" must be true or false");
            }
        }
        if (def.contains("transform")) {
            const Json& tr = def["transform"];
            for (auto it = tr.begin(); it != tr.end(); ++it) {
                // The try sits inside the loop, so an undecodable position still lets rotation and
                // scale apply. Rotation is given as Euler angles, not as a quaternion.
                try {
                    Vector3 v(0);
                    FieldCodec<Vector3>::Decode(it.value(), v, ctx);
                    if (it.key() == "position") {
                        tp->localPosition = v;
                    } else if (it.key() == "rotation") {
                        tp->SetLocalEulerAngles(v);
                    } else if (it.key() == "scale") {
                        tp->localScale = v;
                    } else {
                        Error(ctx.Where() + "transform has no \"" + it.key() + "\"");
                    }
                } catch (const std::exception& e) {
                    Error(e.what());
                }
            }
        }
        if (def.contains("rect") && tp->GetTypeInfo()) SetFields(tp, tp->GetTypeInfo(), def["rect"], ctx, "");
        if (def.contains("components")) {
            for (const Json& cdef : def["components"]) {
                if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string()) {
                    Error(ctx.Where() + "a component needs a \"type\"");
                    continue;
                }
                const std::string typeName = cdef["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::Find(typeName);
                // A type that is registered but has no create function ends in the same error as
                // an unknown name.
                std::unique_ptr<Component> comp = type && type->create ? type->create() : nullptr;
                if (!comp) {
                    Error(ctx.Where() + "unknown component type \"" + typeName + "\"");
                    continue;
                }
                // The component joins its object before its fields are set, so field setters work
                // on an attached component. The raw pointer is needed because ownership passes to
                // the object.
                Component* c = go->AddComponent(std::move(comp));
                SetFields(c, type, cdef, ctx, "type");
            }
        }
        if (def.contains("children")) {
            if (!def["children"].is_array()) {
                Error(ctx.Where() + "\"children\" must be an array");
            } else {
                // Children are passed on unexpanded; each recursive call resolves its own prefab.
                for (const Json& child : def["children"]) Build(child, go->transform());
            }
        }
    }
};

void ReadSettings(const Json& s, SceneSettings& settings, const std::string& file, Builder& b) {
    LoadContext ctx;
    ctx.file = file;
    // One try spans the whole block: if gravity fails to decode, fixedTimestep and layers are not
    // read and keep the values the settings already had.
    try {
        if (s.contains("gravity")) FieldCodec<Vector3>::Decode(s["gravity"], settings.gravity, ctx);
        if (s.contains("fixedTimestep")) FieldCodec<float>::Decode(s["fixedTimestep"], settings.fixedTimestep, ctx);
        if (s.contains("layers")) {
            for (auto it = s["layers"].begin(); it != s["layers"].end(); ++it) {
                int index = -1;
                try {
                    // A key that is not a number throws and leaves index at -1, so it gets the
                    // same report as an out-of-range key such as "40".
                    index = std::stoi(it.key());
                } catch (const std::exception&) {
                }
                if (index < 0 || index > 31 || !it->is_string()) {
                    b.Error(file + ": layer \"" + it.key() + "\" must be 0..31 with a name");
                    continue;
                }
                settings.layerNames[index] = it->get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        b.Error(std::string(e.what()) + " (settings)");
    }
}

struct SceneTypes {
    std::string sceneName;
    std::function<void()> registerTypes;
};

std::vector<SceneTypes>& PendingSceneTypes() {
    // Created on first call, so scene types can be registered even during static initialization of
    // other source files.
    static std::vector<SceneTypes> pending;
    return pending;
}

// Registers the types of the scene in `fileName` if that scene has some still pending.
void RegisterTypesOfScene(const std::string& fileName) {
    namespace fs = std::filesystem;
    auto& pending = PendingSceneTypes();
    const fs::path file = fs::path(fileName).lexically_normal();
    for (size_t i = 0; i < pending.size(); ++i) {
        // The scene path is worked out at match time, so the assets root may change after
        // registration. Normalizing makes "assets/scenes/./main.json" equal
        // "assets/scenes/main.json" without touching the disk.
        if (fs::path(SceneLoader::ScenePath(pending[i].sceneName)).lexically_normal() != file) continue;
        // Moved out and erased before the call, because the callback may register more scene
        // types, which can reallocate the vector, or start a build that would otherwise find this
        // entry again.
        const std::function<void()> registerTypes = std::move(pending[i].registerTypes);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        registerTypes();
        return;
    }
}

}  // namespace

void SceneLoader::RegisterSceneTypes(const std::string& sceneName, std::function<void()> registerTypes) {
    PendingSceneTypes().push_back({sceneName, std::move(registerTypes)});
}

void SceneLoader::SetAssetsRoot(const std::string& folder) { Root() = folder; }
const std::string& SceneLoader::AssetsRoot() { return Root(); }

std::string SceneLoader::ScenePath(const std::string& nameOrFile) {
    // With the default root, "main" becomes "assets/scenes/main.json". "levels/one.json" is used
    // as it stands if it exists, otherwise it becomes "assets/scenes/levels/one.json".
    if (nameOrFile.find('/') != std::string::npos || nameOrFile.ends_with(".json")) {
        if (std::filesystem::exists(nameOrFile)) return nameOrFile;
        return Root() + "/scenes/" + nameOrFile;
    }
    return Root() + "/scenes/" + nameOrFile + ".json";
}

Json SceneLoader::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        // An empty file reaches the parser as an empty string, which is a syntax error and so
        // becomes a ContentError too.
        return Json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double ("1e999")
        throw ContentError(path + ": " + e.what());
    }
}

std::unique_ptr<Scene> SceneLoader::Load(const std::string& nameOrFile, std::vector<std::string>* errors) {
    const std::string path = ScenePath(nameOrFile);
    Json doc;
    try {
        doc = ParseFile(path);
    } catch (const std::exception& e) {
        // No Builder exists yet, so the failure is logged and recorded by hand. Problems found
        // after parsing do not lead here: they still yield a scene.
        Log::Error(e.what());
        if (errors) errors->push_back(e.what());
        return nullptr;
    }
    return Build(doc, path, errors);
}

// The state of one build: the document (owned for SceneBuild, borrowed for
// Build), the scene under construction, and where the object loop stands.
struct SceneLoader::SceneBuild::State {
    Json owned;
    const Json* doc = nullptr;
    std::string fileName;
    std::vector<std::string> ownErrors;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Builder> builder;
    // These point into the document's "objects", so the document must neither move nor change
    // until Finish has run.
    Json::const_iterator next, end;
    bool hasObjects = false;
    size_t totalWeight = 0, doneWeight = 0;

    // Objects in an entry, children included (a prefab entry counts as its
    // listed children plus one): the unit of build progress.
    static size_t Weight(const Json& def) {
        // An entry with two children, one of which has a child of its own, weighs 1 + 1 + 2 = 4.
        size_t n = 1;
        if (def.is_object() && def.contains("children") && def["children"].is_array()) {
            for (const Json& c : def["children"]) n += Weight(c);
        }
        return n;
    }

    // The document checks and settings of Build(), before any object.
    void Start(const Json& document, const std::string& file, std::vector<std::string>* errors) {
        doc = &document;
        fileName = file;
        scene = std::make_unique<Scene>(std::filesystem::path(file).stem().string());
        // Set before the first object is created. State never clears it, so the scene is handed
        // over still in building mode.
        scene->building = true;
        // The builder keeps a reference to the scene, so it must go first. Without a caller's
        // list, errors go to ownErrors, which SceneBuild::Errors exposes.
        builder = std::make_unique<Builder>(Builder{*scene, file, errors ? errors : &ownErrors, {}, {}});
        if (!document.is_object()) {
            builder->Error(file + ": a scene file holds one object with \"objects\"");
            // hasObjects is still false here, so Done is true at once and Finish returns a scene
            // without objects.
            return;
        }
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "settings" && it.key() != "objects") builder->Error(file + ": unknown key \"" + it.key() + "\"");
        }
        if (document.contains("settings")) ReadSettings(document["settings"], scene->settings, file, *builder);
        if (document.contains("objects")) {
            const Json& objects = document["objects"];
            hasObjects = true;
            next = objects.begin();
            end = objects.end();
            for (const Json& def : objects) totalWeight += Weight(def);
        }
    }

    // hasObjects is tested first because next and end are only set when the document has
    // "objects".
    bool Done() const { return !hasObjects || next == end; }

    void Step(int maxObjects) {
        for (int i = 0; i < maxObjects && !Done(); ++i, ++next) {
            builder->Build(*next, nullptr);
            // Added even when the entry was dropped, and measured on the raw entry just as in
            // Start, so doneWeight ends equal to totalWeight.
            doneWeight += Weight(*next);
        }
    }

    std::unique_ptr<Scene> Finish() {
        if (!scene) return nullptr;
        while (!Done()) Step(1 << 20);
        // Runs once all objects exist, so a reference may point to one listed later in the file. A
        // fixup that throws is reported and the rest still run.
        for (auto& fix : builder->fixups) {
            try {
                fix();
            } catch (const std::exception& e) {
                builder->Error(e.what());
            }
        }
        builder.reset();
        // Moving the scene out leaves the member null, which is how a second Finish or a late Step
        // knows the work is over.
        return std::move(scene);
    }
};

std::unique_ptr<Scene> SceneLoader::Build(const Json& doc, const std::string& fileName, std::vector<std::string>* errors) {
    // Must come before Start and Finish, since components are looked up in the registry while
    // objects are built.
    RegisterTypesOfScene(fileName);
    SceneBuild::State state;
    state.Start(doc, fileName, errors);
    return state.Finish();
}

SceneLoader::SceneBuild::SceneBuild(std::unique_ptr<State> buildState) : state(std::move(buildState)) {}
// Defined here, where State is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
SceneLoader::SceneBuild::~SceneBuild() = default;

std::unique_ptr<SceneLoader::SceneBuild> SceneLoader::SceneBuild::Begin(Json document, const std::string& fileName) {
    RegisterTypesOfScene(fileName);
    auto st = std::make_unique<State>();
    // The document must reach its final place before Start, which keeps a pointer and iterators
    // into it. State lives on the heap, so moving the unique_ptr afterwards leaves them valid.
    st->owned = std::move(document);
    st->Start(st->owned, fileName, nullptr);
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<SceneBuild>(new SceneBuild(std::move(st)));
}

bool SceneLoader::SceneBuild::Step(int maxObjects) {
    // At least one object per call, so a caller looping until true still finishes with a count of
    // 0 or less. After Finish there is no builder left, hence the scene test.
    if (state->scene) state->Step(std::max(1, maxObjects));
    return state->Done();
}

float SceneLoader::SceneBuild::Fraction() const {
    // With entries weighing 1 and 4, the first step gives 1/5 = 0.2. The early return also keeps
    // the division away from zero.
    if (!state->scene || state->Done() || state->totalWeight == 0) return 1.0f;
    return static_cast<float>(state->doneWeight) / static_cast<float>(state->totalWeight);
}

std::unique_ptr<Scene> SceneLoader::SceneBuild::Finish() { return state->Finish(); }

// The list lives in State rather than in the builder, so it stays readable after Finish and
// includes errors from the fixups.
const std::vector<std::string>& SceneLoader::SceneBuild::Errors() const { return state->ownErrors; }

}  // namespace engine
