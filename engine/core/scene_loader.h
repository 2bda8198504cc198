// SceneLoader: builds scenes from JSON files with comments.
//
//   { "settings": { "gravity": [0, -9.81, 0], "fixedTimestep": 0.02,
//                   "layers": { "8": "Balls" } },
//     "objects": [ { "name": "Camera", "active": true, "tag": "MainCamera", "layer": "Default",
//                    "transform": { "position": [0, 3, -9], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//                    "components": [ { "type": "Camera", "fieldOfView": 45 } ],
//                    "children": [ ... ] },
//                  { "prefab": "ball", "name": "0", "transform": { "position": [1, 0, -16] } } ] }
//
// A UI object has "rect" (RectTransform fields) instead of "transform". A
// "prefab" entry instantiates assets/prefabs/NAME.json and overlays the
// entry's keys: components are matched by type, children by name.
// Errors name the file and the object's path; loading goes on past them.
// SceneBuild runs the same builder in steps, for loading between frames.
// Depends on: scene.h, type_info.h, field_codec.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/type_info.h"

namespace engine {

class SceneLoader {
public:
    /// The assets folder (holding scenes/ and prefabs/).
    static void SetAssetsRoot(const std::string& folder);
    static const std::string& AssetsRoot();

    /// Runs `registerTypes` once, just before the scene `sceneName` (a name
    /// under scenes/) is first built: the types only that scene uses are
    /// registered only when it runs.
    static void RegisterSceneTypes(const std::string& sceneName, std::function<void()> registerTypes);

    /// Loads `nameOrFile` (a scene name under scenes/, or a file path) into a
    /// new scene whose objects have not been activated yet (Scene::ActivateLoaded).
    /// Null when the file cannot be read or parsed. Every problem is logged and
    /// appended to `errors`.
    static std::unique_ptr<Scene> Load(const std::string& nameOrFile, std::vector<std::string>* errors = nullptr);
    /// Builds a scene from an already parsed document.
    static std::unique_ptr<Scene> Build(const Json& document, const std::string& fileName,
                                        std::vector<std::string>* errors = nullptr);
    /// The path a scene name resolves to.
    static std::string ScenePath(const std::string& nameOrFile);
    /// Parses JSON with comments; throws ContentError naming the file.
    static Json ParseFile(const std::string& path);

    /// A scene built a few top-level objects at a time (asynchronous loading):
    /// the same builder as Build(), cut into steps so frames run in between.
    /// The scene stays in building mode; Finish() resolves references last.
    class SceneBuild {
    public:
        /// Checks the document and reads its settings; builds no object yet.
        static std::unique_ptr<SceneBuild> Begin(Json document, const std::string& fileName);
        ~SceneBuild();
        SceneBuild(const SceneBuild&) = delete;
        SceneBuild& operator=(const SceneBuild&) = delete;
        /// Builds up to `maxObjects` more top-level objects (with their children);
        /// true once every object is built.
        bool Step(int maxObjects);
        /// Share of the objects built so far, counting children, in 0..1.
        float Fraction() const;
        /// Builds what is left, resolves object references and hands the scene over.
        /// Null when already finished.
        std::unique_ptr<Scene> Finish();
        /// Every problem met so far (each was logged too).
        const std::vector<std::string>& Errors() const;

    private:
        friend class SceneLoader;
        struct State;
        explicit SceneBuild(std::unique_ptr<State> buildState);
        std::unique_ptr<State> state;
    };
};

}  // namespace engine
