// The material library file: properties by kind (colour, float, texture,
// tiling, queue), render textures, and every fault reported with the file
// and the material's name while the rest still loads.
#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_types.h"

namespace engine::test {
namespace {

// Loads small material documents and looks the results up in the asset registry, so reading,
// registration and name lookup are tested as one path. Faulty entries must be reported both in the
// error list and in the log without stopping the others. The last two tests leave the library and
// follow a material through renderers: it is shared until a renderer asks for its own, and that
// own copy is duplicated when the renderer is cloned.
TEST(MaterialLibraryTest, ReadsPropertiesByKindAndRegistersRenderTextures) {
    RegisterRenderTypes();  // the "white" and "particleSoft" textures
    const Json doc = Json::parse(R"({
        "renderTextures": { "libMirror": { "width": 128, "height": 64, "depth": 24 } },
        "materials": {
            "libFloor": { "shader": "ReflectiveFloor", "_Color": [0.5, 0.25, 1], "_Glossiness": 0.8,
                          "_MainTex": "particleSoft", "_ReflectionTex": "libMirror", "_EmissionColor": "#FF000080",
                          "tiling": [4, 2], "offset": [0.5, 0], "renderQueue": 2100 } } })");
    std::vector<std::string> errors;
    // The result counts materials only; the render texture in the same document is not included.
    EXPECT_EQ(LoadMaterialLibrary(doc, "lib.json", &errors), 1);
    // The message is evaluated only when the check fails, and then the list has a first entry to
    // print.
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto rt = AssetRegistry::Find<RenderTexture>("libMirror");
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->width(), 128);
    EXPECT_EQ(rt->depth(), 24);
    auto m = AssetRegistry::Find<Material>("libFloor");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader()->name, "ReflectiveFloor");
    // Three components are enough for a colour; the missing alpha becomes 1.
    EXPECT_EQ(m->color(), Color(0.5f, 0.25f, 1, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.8f);
    EXPECT_EQ(m->mainTexture(), AssetRegistry::Find<Texture>("particleSoft"));
    // The material names a render texture declared in the same document, so that texture has to be
    // registered before the name is resolved.
    EXPECT_EQ(m->GetTexture("_ReflectionTex"), rt);
    // The last two hex digits are the alpha: 0x80 is 128, about 0.502 of 255.
    EXPECT_NEAR(m->GetColor("_EmissionColor").a, 128.0f / 255, 1e-3f);
    // Tiling goes into x and y, the offset into z and w.
    EXPECT_EQ(m->mainTextureScaleOffset, Vector4(4, 2, 0.5f, 0));
    EXPECT_EQ(m->renderQueue(), 2100);
}

TEST(MaterialLibraryTest, FaultsNameTheFileAndMaterialAndTheRestLoads) {
    const Json doc = Json::parse(R"({
        "renderTextures": { "libHuge": { "width": 0, "height": 64 } },
        "materials": {
            "libBadShader": { "shader": "Chrome", "_Color": [1, 0, 0] },
            "libNoTexture": { "shader": "Unlit", "_MainTex": "nowhere" },
            "libOddValue":  { "_Glossiness": [1, 2], "glossiness": 0.5 },
            "libFine":      { "shader": "Additive" } } })");
    std::vector<std::string> errors;
    LogCapture log;
    // All four materials count, including the three with faults: a bad value costs that value, not
    // the material.
    EXPECT_EQ(LoadMaterialLibrary(doc, "broken.json", &errors), 4);
    // One fault each for the render texture, the shader and the texture name, and two for
    // "libOddValue", whose misspelt key is reported as well as its two-number value.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_TRUE(log.Contains("broken.json: render texture \"libHuge\""));
    EXPECT_TRUE(log.Contains("broken.json: material \"libBadShader\": unknown shader \"Chrome\""));
    EXPECT_TRUE(log.Contains("material \"libNoTexture\": _MainTex: no texture named \"nowhere\""));
    EXPECT_TRUE(log.Contains("material \"libOddValue\": _Glossiness: expected a colour, a number or a texture name"));
    EXPECT_TRUE(log.Contains("unknown key \"glossiness\""));
    // An unknown shader falls back to "Lit".
    EXPECT_EQ(AssetRegistry::Find<Material>("libBadShader")->shader()->name, "Lit");
    EXPECT_EQ(AssetRegistry::Find<Material>("libBadShader")->color(), Color(1, 0, 0, 1)) << "its other values still load";
    EXPECT_EQ(AssetRegistry::Find<Material>("libFine")->shader()->name, "Additive");
}

TEST(MaterialLibraryTest, UnreadableFileRegistersNothing) {
    std::vector<std::string> errors;
    LogCapture log;
    // A path that cannot be read is no exception to the caller, just a count of 0 and one error
    // holding the path.
    EXPECT_EQ(LoadMaterialLibrary("/nonexistent/materials.json", &errors), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/materials.json"), std::string::npos) << errors[0];
}

TEST(MaterialTest, OwnCopyOnFirstAccessLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Lit", "shared");
    shared->SetColor(Color(0, 1, 0));
    MeshRenderer a, b;
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // The first call to material() copies the shared material and puts the copy in its place for
    // this renderer alone. Calling it merely to read would already part the renderer from the
    // shared one.
    Material* own = a.material();
    own->SetColor(Color(1, 0, 0));
    EXPECT_EQ(a.material(), own) << "made once";
    EXPECT_EQ(shared->color(), Color(0, 1, 0));
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.GetColor(), Color(1, 0, 0));
}

TEST(MaterialTest, ACopiedRendererGetsItsOwnCopyOfTheOwnMaterialAndSharesTheShared) {
    auto shared = std::make_shared<Material>("Lit", "shared");
    MeshRenderer owning, sharing;
    owning.SetSharedMaterial(shared);
    sharing.SetSharedMaterial(shared);
    // Only this renderer now holds a material of its own; the other still points at the shared
    // one, so the two clones take different paths.
    owning.material()->SetColor(Color(1, 0, 0));
    const auto owningCopy = owning.Clone();
    const auto sharingCopy = sharing.Clone();
    auto* copy = static_cast<MeshRenderer*>(owningCopy.get());
    EXPECT_NE(copy->sharedMaterial(), owning.sharedMaterial()) << "not the original's own material";
    EXPECT_EQ(copy->GetColor(), Color(1, 0, 0)) << "but a copy of it";
    // The clone already has its own material, so this write must not reach back into the
    // original's.
    copy->material()->SetColor(Color(0, 0, 1));
    EXPECT_EQ(owning.GetColor(), Color(1, 0, 0)) << "the copy changes alone";
    EXPECT_EQ(static_cast<MeshRenderer*>(sharingCopy.get())->sharedMaterial(), shared);
}

}  // namespace
}  // namespace engine::test
