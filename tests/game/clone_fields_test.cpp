// Cloning keeps every published field: for every registered component type
// (the engine's, the game's and the showcase's), each instance field is set
// to a value other than its default, the object is instantiated, and the
// copy's encoding of every field must equal the original's. A field that a
// copy leaves out shows here by name. Objects stay inactive, so no
// behaviour runs and nothing but the copy itself is tested.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_types.h"
#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "src/art/art_types.h"
#include "src/controller/game_types.h"
#include "src/showcase/showcase_types.h"
#include "tests/game/main_scene_assets.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(SWISHLINE_SOURCE_DIR) + "/assets";

/// Every instance field of `type`, its base classes' included.
std::vector<const FieldInfo*> InstanceFields(const TypeInfo* type) {
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t = type; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (!f.isStatic && f.get && f.set) out.push_back(&f);
    return out;
}

/// Values of the same shape as `value` and different from it, likeliest first.
/// `names` are asset names and object paths, for references and asset fields.
std::vector<Json> Candidates(const Json& value, const FieldInfo& field, const std::vector<std::string>& names) {
    std::vector<Json> out;
    if (value.is_boolean()) {
        out.push_back(!value.get<bool>());
    } else if (value.is_number_integer()) {
        const auto v = value.get<long long>();
        for (long long d : {1LL, -1LL, 2LL, 7LL}) out.push_back(v + d);
    } else if (value.is_number()) {
        const double v = value.get<double>();
        for (double c : {v + 0.25, v * 0.5, v - 0.25, 0.5, 2.0}) out.push_back(c);
    } else if (value.is_string() && !field.enumNames.empty()) {
        for (const std::string& n : field.enumNames)
            if (n != value.get<std::string>()) out.push_back(n);
    } else if (value.is_string() || value.is_null()) {
        if (value.is_string()) out.push_back(value.get<std::string>() + "x");
        for (const std::string& n : names) out.push_back(n);
    } else if (value.is_array() && !value.empty()) {
        for (const Json& first : Candidates(value[0], field, names)) {
            Json changed = value;
            changed[0] = first;
            out.push_back(changed);
        }
        Json longer = value;
        longer.push_back(value.back());
        out.push_back(longer);
        out.push_back(Json::array());
    } else if (value.is_array()) {
        for (const Json& element : {Json(1), Json(0.5), Json(true), Json("x"), Json::array({1, 2}),
                                    Json::array({1, 2, 3}), Json::array({1, 2, 3, 4}), Json::object()})
            out.push_back(Json::array({element}));
        for (const std::string& n : names) out.push_back(Json::array({n}));
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            for (const Json& member : Candidates(it.value(), field, names)) {
                Json changed = value;
                changed[it.key()] = member;
                out.push_back(changed);
            }
    }
    return out;
}

/// Sets `field` of `c` to the first candidate that takes (the encoding changes); false when none does.
bool SetOtherValue(Component* c, const FieldInfo& field, Scene* scene, const std::vector<std::string>& names) {
    const Json before = field.get(c);
    for (const Json& candidate : Candidates(before, field, names)) {
        std::vector<std::function<void()>> fixups;
        LoadContext ctx;
        ctx.file = "clone test";
        ctx.objectPath = c->transform()->GetPath();
        ctx.scene = scene;
        ctx.self = c->gameObject;
        ctx.fixups = &fixups;
        try {
            field.set(c, candidate, ctx);
            for (auto& fix : fixups) fix();
        } catch (const std::exception&) {
            continue;
        }
        if (field.get(c) != before) return true;
    }
    return false;
}

class CloneFields : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gametest::PrepareMainSceneAssets();
        game::RegisterShowcaseTypes();
    }
};

TEST_F(CloneFields, EveryPublishedFieldOfEveryTypeSurvivesInstantiate) {
    auto scene = std::make_unique<Scene>("clone");
    LogCapture quiet;  // values that do not take are logged; the test judges by the encodings

    // One inactive object per concrete type, for reference fields to point at.
    std::vector<const TypeInfo*> types;
    std::vector<std::string> names;
    GameObject* targets = GameObject::Create("Targets", nullptr, scene.get());
    targets->SetActive(false);
    for (const TypeInfo* type : TypeRegistry::All()) {
        if (!type->create) continue;
        types.push_back(type);
        auto component = type->create();
        if (dynamic_cast<Transform*>(component.get())) continue;
        GameObject* target = GameObject::Create("T_" + type->name, targets->transform(), scene.get(),
                                                std::make_unique<RectTransform>());
        target->AddComponent(std::move(component));
        names.push_back(target->transform()->GetPath());
    }
    for (const auto& asset : AssetRegistry::All<Asset>()) names.push_back(asset->name);
    names.push_back("fire");  // a particle look, for ParticleSystem.preset

    int checkedFields = 0;
    for (const TypeInfo* type : types) {
        SCOPED_TRACE(type->name);
        auto component = type->create();
        const bool isTransform = dynamic_cast<Transform*>(component.get()) != nullptr;
        std::unique_ptr<Transform> ownTransform;
        if (isTransform) ownTransform.reset(static_cast<Transform*>(component.release()));
        else ownTransform = std::make_unique<RectTransform>();
        GameObject* original = GameObject::Create("Original", nullptr, scene.get(), std::move(ownTransform));
        original->SetActive(false);
        Component* c = isTransform ? original->transform() : original->AddComponent(std::move(component));

        std::vector<const FieldInfo*> fields = InstanceFields(type);
        std::vector<std::string> unchangeable;
        for (const FieldInfo* f : fields)
            if (!SetOtherValue(c, *f, scene.get(), names)) unchangeable.push_back(f->name);
        EXPECT_TRUE(unchangeable.empty()) << "fields no value could change: " << testing::PrintToString(unchangeable);

        GameObject* copy = GameObject::Instantiate(original);
        Component* cc = isTransform ? copy->transform() : copy->GetComponentByTypeName(type->name);
        ASSERT_NE(cc, nullptr);
        for (const FieldInfo* f : fields) {
            EXPECT_EQ(f->get(cc), f->get(c)) << type->name << "." << f->name << " is not copied";
            ++checkedFields;
        }
    }
    EXPECT_GT(checkedFields, 300) << "the registry holds the engine's and the game's types";
}

}  // namespace
