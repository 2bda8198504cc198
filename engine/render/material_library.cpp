// MaterialLibrary: JSON → Material and RenderTexture assets.
#include "engine/render/material_library.h"

#include <fstream>
#include <sstream>

#include "engine/core/asset.h"
#include "engine/core/content_error.h"
#include "engine/core/field_codec.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

namespace {

// Builds materials and render textures from a JSON document and registers them as assets. The path
// overload parses the file and hands the document to the other one, which registers render
// textures first and then walks the materials, choosing each property's kind from its key and
// value. Problems go through Report to the log and, when the caller passed a list, to that list as
// well. A bad property is skipped while its material is still registered.
void Report(std::vector<std::string>* errors, const std::string& message) {
    Log::Error(message);
    if (errors) errors->push_back(message);
}

// Accepts an array of three or four numbers, or a string starting with '#'. [1, 0, 0] passes, [1,
// 0] does not. The digits after '#' are not checked here; that is left to the colour decoder.
bool LooksLikeColor(const Json& v) {
    if (v.is_array()) {
        if (v.size() != 3 && v.size() != 4) return false;
        for (const auto& e : v) {
            if (!e.is_number()) return false;
        }
        return true;
    }
    return v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] == '#';
}

}  // namespace

int LoadMaterialLibrary(const std::string& path, std::vector<std::string>* errors) {
    Json doc;
    try {
        doc = SceneLoader::ParseFile(path);
    } catch (const std::exception& e) {
        // A parse failure becomes a reported message and a count of 0, so the exception does not
        // reach the caller.
        Report(errors, std::string("render: material library: ") + e.what());
        return 0;
    }
    return LoadMaterialLibrary(doc, path, errors);
}

int LoadMaterialLibrary(const Json& doc, const std::string& file, std::vector<std::string>* errors) {
    if (!doc.is_object()) {
        Report(errors, file + ": a material library is a JSON object");
        return 0;
    }
    // Render textures come before materials because texture properties are looked up by name while
    // a material is being built, so "_ReflectionTex" can name one from this same document.
    if (doc.contains("renderTextures")) {
        const Json& rts = doc["renderTextures"];
        for (auto it = rts.begin(); rts.is_object() && it != rts.end(); ++it) {
            const Json& d = it.value();
            // Omitted fields take these defaults: an entry with only "width": 512 becomes 512x256
            // with depth 16.
            const int w = d.value("width", 256), h = d.value("height", 256), depth = d.value("depth", 16);
            if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || (depth != 0 && depth != 16 && depth != 24)) {
                Report(errors, file + ": render texture \"" + it.key() + "\": size " + std::to_string(w) + "x" +
                                   std::to_string(h) + " depth " + std::to_string(depth) +
                                   " is not usable (1..8192, depth 0, 16 or 24)");
                continue;
            }
            AssetRegistry::Add(std::make_shared<RenderTexture>(w, h, depth, it.key()));
        }
    }
    int made = 0;
    // A library without materials is not an error; its render textures are registered already but
    // do not enter the returned count.
    if (!doc.contains("materials")) return 0;
    const Json& mats = doc["materials"];
    if (!mats.is_object()) {
        Report(errors, file + ": \"materials\" must be an object of named materials");
        return 0;
    }
    for (auto it = mats.begin(); it != mats.end(); ++it) {
        const std::string matName = it.key();
        const Json& d = it.value();
        const std::string where = file + ": material \"" + matName + "\": ";
        if (!d.is_object()) {
            Report(errors, where + "expected an object");
            continue;
        }
        const std::string shaderName = d.value("shader", std::string("Lit"));
        // Starts on Lit and switches only once the name is known to exist. Passing an unknown name
        // to the constructor would log the error there without adding it to the caller's list.
        auto m = std::make_shared<Material>("Lit", matName);
        if (!Shader::Find(shaderName)) {
            Report(errors, where + "unknown shader \"" + shaderName + "\"; using Lit");
        } else {
            m->SetShader(shaderName);
        }
        LoadContext ctx;
        ctx.file = file;
        ctx.objectPath = "material " + matName;
        for (auto p = d.begin(); p != d.end(); ++p) {
            const std::string& key = p.key();
            const Json& v = p.value();
            // The try wraps a single property, so a value its decoder rejects with ContentError
            // costs only that property and the loop goes on to the next.
            try {
                // Already applied above; without this skip it would be reported as an unknown key,
                // having no leading underscore.
                if (key == "shader") continue;
                if (key == "renderQueue") {
                    int q = 0;
                    FieldCodec<int>::Decode(v, q, ctx);
                    m->SetRenderQueue(q);
                } else if (key == "tiling" || key == "offset") {
                    Vector2 t(0);
                    FieldCodec<Vector2>::Decode(v, t, ctx);
                    // Each key writes its own half of the vector, so they may come in either order
                    // or alone: "tiling": [4, 4] by itself gives (4, 4, 0, 0).
                    if (key == "tiling") m->mainTextureScaleOffset.x = t.x, m->mainTextureScaleOffset.y = t.y;
                    else m->mainTextureScaleOffset.z = t.x, m->mainTextureScaleOffset.w = t.y;
                } else if (key.empty() || key[0] != '_') {
                    Report(errors, where + "unknown key \"" + key + "\" (properties start with _)");
                } else if (LooksLikeColor(v)) {
                    Color c;
                    FieldCodec<Color>::Decode(v, c, ctx);
                    m->SetColor(key, c);
                } else if (v.is_number()) {
                    m->SetFloat(key, v.get<float>());
                } else if (v.is_string()) {
                    // The texture has to be registered by now; a name not found is reported and
                    // the property stays unset, so GetTexture returns null for it.
                    auto tex = AssetRegistry::Find<Texture>(v.get<std::string>());
                    if (!tex) {
                        Report(errors, where + key + ": no texture named \"" + v.get<std::string>() + "\"");
                    } else {
                        m->SetTexture(key, tex);
                    }
                } else {
                    Report(errors, where + key + ": expected a colour, a number or a texture name, got " + v.dump());
                }
            } catch (const ContentError& e) {
                Report(errors, where + key + ": " + e.what());
            }
        }
        // Reached even when some properties were reported, so the material exists under its name
        // with defaults in their place, and it counts towards the result.
        AssetRegistry::Add(m);
        ++made;
    }
    return made;
}

}  // namespace engine
