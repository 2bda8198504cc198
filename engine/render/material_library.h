// MaterialLibrary: named materials and render textures from a JSON file
// (assets/materials.json), registered as assets so scene files can name them
// in a renderer's "materials" or a camera's "targetTexture".
//
//   { "renderTextures": { "MirrorRT": { "width": 512, "height": 512, "depth": 16 } },
//     "materials": {
//       "Floor": { "shader": "ReflectiveFloor", "_Color": [0.8, 0.6, 0.4],
//                  "_Glossiness": 0.8, "_MainTex": "floorWood", "_ReflectionTex": "MirrorRT",
//                  "tiling": [4, 4], "renderQueue": 2000 } } }
//
// A property whose value is a colour ([r, g, b], [r, g, b, a] or "#RRGGBB")
// is a colour, a number a float, any other string a texture asset name.
// Comments are allowed. Every problem is logged with the file and the
// material's name; the rest of the file still loads.
// Depends on: material.h, render_texture.h, engine/core (AssetRegistry, Json).
#pragma once

#include <string>
#include <vector>

#include "engine/core/type_info.h"

namespace engine {

/// Loads the library file; returns how many materials were registered. A
/// file that cannot be read or parsed registers none (logged).
int LoadMaterialLibrary(const std::string& path, std::vector<std::string>* errors = nullptr);
/// The same from an already parsed document (`fileName` for messages).
int LoadMaterialLibrary(const Json& document, const std::string& fileName, std::vector<std::string>* errors = nullptr);

}  // namespace engine
