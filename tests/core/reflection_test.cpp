// Published fields read and written by name, scene-file errors that name the
// file and the object, and prefabs with overrides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/field_codec.h"
#include "tests/core/core_fixture.h"
#include "tests/support/scratch_dir.h"

using namespace coretest;
using engine::GameObject;
using engine::Json;

namespace {

// A test component publishes one member of each supported kind under a name, and scene JSON then
// sets those members by name. The tests check the values that arrive, the JSON read back through
// TypeInfo, and the errors collected when a name, a value or a path does not fit. ReflectionTest
// registers the component on top of CoreTest's setup, and Load leaves the built scene in the
// fixture, even when parts of the file were rejected. Prefab overrides and types registered only
// for one scene are tested the same way.
enum class Mode { Fast, Slow, Stopped };

// A record nested inside a field. It is not registered as a type of its own; ReflectFields lists
// its members, so a JSON object can be matched to them key by key.
struct Inner {
    int count = 0;
    std::vector<std::string> names;
    static void ReflectFields(engine::RecordFields<Inner>& f) { f.Field("count", &Inner::count).Field("names", &Inner::names); }
};

// The initial values matter: the out-of-range test expects to find them again after a rejected
// value.
class Fields : public engine::Behaviour {
    ENGINE_COMPONENT(Fields, engine::Behaviour)
public:
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Mode mode = Mode::Fast;
    engine::Vector3 v{0};
    engine::Color c;
    std::vector<int> arr;
    Inner record;
    // Both pointers refer to things the scene owns. In JSON each one is written as an object path.
    GameObject* target = nullptr;
    Spy* spy = nullptr;
    // Shared by all instances and alive for the whole program, so the 9 that a scene file writes
    // below outlasts that test.
    static inline int shared = 5;
};

}  // namespace

// The names stand in the order of the enumerators, so the index of a name is the value of its
// enumerator: "Stopped" at index 2 is Mode::Stopped. A new enumerator needs its name at the same
// position.
template <>
struct engine::EnumNames<Mode> {
    static constexpr std::array<const char*, 3> names{"Fast", "Slow", "Stopped"};
};

class ReflectionTest : public CoreTest {
protected:
    void SetUp() override {
        // This override replaces CoreTest's SetUp, so the base version has to be called
        // explicitly, before the type is registered.
        CoreTest::SetUp();
        // These strings are the keys scene files use. A key that is not registered is a load
        // error, like "nope" below.
        engine::RegisterType<Fields>()
            .Field("i", &Fields::i)
            .Field("f", &Fields::f)
            .Field("b", &Fields::b)
            .Field("s", &Fields::s)
            .Field("mode", &Fields::mode)
            .Field("v", &Fields::v)
            .Field("c", &Fields::c)
            .Field("arr", &Fields::arr)
            .Field("record", &Fields::record)
            .Field("target", &Fields::target)
            .Field("spy", &Fields::spy)
            .Static("shared", &Fields::shared);
    }
};

TEST_F(ReflectionTest, SceneFilesSetEveryKindOfField) {
    std::vector<std::string> errors;
    // Holder refers to objects that come after it in the file, so references can be resolved only
    // once all the objects exist.
    Load(R"({"objects": [
        {"name": "Holder", "components": [{"type": "Fields", "i": 7, "f": 0.5, "b": true, "s": "hi",
            "mode": "Stopped", "v": [1, 2, 3], "c": "#FF800080", "arr": [4, 5],
            "record": {"count": 2, "names": ["a", "b"]}, "target": "Later/Deep", "spy": "Later", "shared": 9}]},
        {"name": "Later", "components": [{"type": "Spy"}], "children": [{"name": "Deep"}]}]})", &errors);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* f = scene->FindByPath("Holder")->GetComponent<Fields>();
    EXPECT_EQ(f->i, 7);
    EXPECT_FLOAT_EQ(f->f, 0.5f);
    EXPECT_TRUE(f->b);
    EXPECT_EQ(f->s, "hi");
    EXPECT_EQ(f->mode, Mode::Stopped);
    EXPECT_EQ(f->v, engine::Vector3(1, 2, 3));
    // The colour text is read as red, green, blue, alpha: in FF800080 green and alpha are both hex
    // 80, which is 128 of 255.
    EXPECT_NEAR(f->c.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(f->c.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(f->arr, (std::vector<int>{4, 5}));
    EXPECT_EQ(f->record.names[1], "b");
    EXPECT_EQ(f->target, scene->FindByPath("Later/Deep"));
    // The path names an object, and the field receives the component of its own type found there.
    EXPECT_EQ(f->spy, scene->FindByPath("Later")->GetComponent<Spy>());
    EXPECT_EQ(Fields::shared, 9);

    const engine::TypeInfo* t = engine::TypeRegistry::Find("Fields");
    // Reading gives JSON in the form a scene file uses: an enum as its name, a pointer as its
    // object's path.
    EXPECT_EQ(t->FindField("mode")->get(f), "Stopped");
    EXPECT_EQ(t->FindField("record")->get(f).dump(), R"({"count":2,"names":["a","b"]})");
    EXPECT_EQ(t->FindField("target")->get(f), "Later/Deep");
    EXPECT_EQ(t->FindField("mode")->enumNames.size(), 3u);
}

TEST_F(ReflectionTest, LoadErrorsNameTheFileAndTheObjectPath) {
    std::vector<std::string> errors;
    engine::LogCapture log;
    Load(R"({"objects": [{"name": "Root", "children": [
        {"name": "Kid", "components": [{"type": "NoSuchType"}, {"type": "Fields", "nope": 1, "i": "seven", "target": "Missing/Path"}]}]}]})",
         &errors);
    // One error for each fault, in file order: the unknown type, the unknown key, the text given
    // for a number, and the path that leads nowhere. One fault does not hide the next.
    ASSERT_EQ(errors.size(), 4u);
    for (const auto& e : errors) EXPECT_NE(e.find("fixture.json: object Root/Kid"), std::string::npos) << e;
    EXPECT_NE(errors[0].find("unknown component type \"NoSuchType\""), std::string::npos);
    EXPECT_NE(errors[1].find("no field \"nope\""), std::string::npos);
    EXPECT_NE(errors[2].find("expected a number"), std::string::npos);
    EXPECT_NE(errors[3].find("no object at path \"Missing/Path\""), std::string::npos);
    EXPECT_TRUE(log.Contains("NoSuchType"));
    // The good parts of the file are still built.
    EXPECT_NE(scene->FindByPath("Root/Kid")->GetComponent<Fields>(), nullptr);
}

TEST_F(ReflectionTest, PrefabsInstantiateWithOverrides) {
    const testsupport::ScratchDir scratch("swishline-prefab");
    const std::filesystem::path root = scratch.Path();
    std::filesystem::create_directories(root / "prefabs");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Load reads it. Its first line is a comment, which the reader has to accept.
    std::ofstream(root / "prefabs" / "ball.json") << R"(// a ball
        {"name": "ball", "layer": 3, "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
         "components": [{"type": "Fields", "i": 1, "s": "prefab"}],
         "children": [{"name": "mesh", "components": [{"type": "Spy", "label": "m"}]}]})";
    engine::SceneLoader::SetAssetsRoot(root.string());
    std::vector<std::string> errors;
    // An override is merged into the prefab: components are matched by type and children by name,
    // and a child with no match is added.
    Load(R"({"objects": [{"prefab": "ball", "name": "0", "transform": {"position": [5, 0, 0]},
        "components": [{"type": "Fields", "i": 2}], "children": [{"name": "mesh", "active": false}, {"name": "extra"}]}]})",
         &errors);
    EXPECT_TRUE(errors.empty());
    GameObject* ball = scene->FindByPath("0");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->layer, 3);
    EXPECT_EQ(ball->transform()->localPosition, engine::Vector3(5, 0, 0));
    // Only the position was overridden, so the scale still comes from the prefab.
    EXPECT_EQ(ball->transform()->localScale, engine::Vector3(2, 2, 2));
    EXPECT_EQ(ball->GetComponent<Fields>()->i, 2);
    // The override of i went into the prefab's own component, which is why s has kept its value.
    EXPECT_EQ(ball->GetComponent<Fields>()->s, "prefab");
    EXPECT_FALSE(scene->FindByPath("0/mesh")->activeSelf());
    EXPECT_EQ(scene->FindByPath("0/mesh")->GetComponent<Spy>()->label, "m");
    EXPECT_NE(scene->FindByPath("0/extra"), nullptr);
}

namespace {

/// A behaviour only the "arcade" scene uses.
class ArcadeOnly : public engine::Behaviour {
    ENGINE_COMPONENT(ArcadeOnly, engine::Behaviour)
public:
    int coins = 0;
};

}  // namespace

TEST_F(ReflectionTest, SceneTypesAreRegisteredOnlyWhenTheirSceneIsBuilt) {
    // No file is read in this test; the documents are in memory and the path only tells the loader
    // which scene it is building.
    engine::SceneLoader::SetAssetsRoot("/nowhere");
    int registrations = 0;
    engine::SceneLoader::RegisterSceneTypes("arcade", [&] {
        ++registrations;
        engine::RegisterType<ArcadeOnly>().Field("coins", &ArcadeOnly::coins);
    });
    const Json doc = Json::parse(R"({"objects": [{"name": "Cab", "components": [{"type": "ArcadeOnly", "coins": 3}]}]})");

    std::vector<std::string> errors;
    engine::LogCapture logged;  // load errors are logged as well as returned
    engine::SceneLoader::Build(doc, engine::SceneLoader::ScenePath("menu"), &errors);
    EXPECT_EQ(registrations, 0) << "another scene does not register them";
    EXPECT_EQ(engine::TypeRegistry::Find("ArcadeOnly"), nullptr);
    // The single error comes from ArcadeOnly, which is unknown while the menu scene is built.
    ASSERT_EQ(errors.size(), 1u);

    // The second round checks that the type is still known without the callback running again.
    for (int run = 0; run < 2; ++run) {
        errors.clear();
        auto build = engine::SceneLoader::SceneBuild::Begin(doc, engine::SceneLoader::ScenePath("arcade"));
        auto scene = build->Finish();
        EXPECT_TRUE(build->Errors().empty()) << build->Errors().front();
        ASSERT_TRUE(scene);
        ASSERT_TRUE(scene->FindByPath("Cab"));
        EXPECT_EQ(scene->FindByPath("Cab")->GetComponent<ArcadeOnly>()->coins, 3);
    }
    EXPECT_EQ(registrations, 1) << "registered once, on the first build";
}

// A number a field's type cannot hold is an error naming the field, and the
// field keeps its value; so is a prefab name that would leave the prefabs folder.
TEST_F(ReflectionTest, OutOfRangeNumbersAndEscapingPrefabNamesAreLoadErrors) {
    struct Case {
        const char* field;
        const char* value;
    };
    // Several values sit just outside a limit: 2147483648 is one more than an int holds, and 1e39
    // exceeds the largest float, about 3.4e38. 4294967297 is 2^32 + 1, which would turn into 1 if
    // it were cut to 32 bits. 0.5 is in range but not whole. One bad element in a list or record
    // is enough for an error.
    const Case cases[] = {
        {"i", "1e30"}, {"i", "2147483648"}, {"i", "-2147483649"}, {"i", "-1e300"}, {"i", "0.5"},
        {"f", "1e39"}, {"f", "-1e39"},      {"v", "[0, 1e39, 0]"}, {"c", "[1, 1e39, 0]"},
        {"mode", "99999999999"}, {"b", "4294967297"}, {"arr", "[1, 1e20]"}, {"record", R"({"count": 1e10})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        std::vector<std::string> errors;
        engine::LogCapture logged;
        // The pieces join into a component such as {"type": "Fields", "i": 1e30}, with one bad
        // field per scene.
        Load(std::string(R"({"objects": [{"name": "Holder", "components": [{"type": "Fields", ")") + c.field +
                 "\": " + c.value + "}]}]}",
             &errors);
        ASSERT_EQ(errors.size(), 1u);
        // For a record or list the error still begins with the name of the outer field, so the
        // same search fits every case.
        EXPECT_NE(errors[0].find("object Holder Fields." + std::string(c.field)), std::string::npos) << errors[0];
        const Fields* f = scene->FindByPath("Holder")->GetComponent<Fields>();
        EXPECT_EQ(f->i, 0);
        EXPECT_EQ(f->f, 0.0f);
        EXPECT_FALSE(f->b);
        EXPECT_EQ(f->mode, Mode::Fast);
    }
    // The names include climbing out with "..", an absolute path, a climb hidden behind a folder,
    // and an empty path segment. Each must give exactly one error.
    for (const char* name : {"../prefabs/x", "/etc/passwd", "ui/../../x", "ui//x", "a\\b"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> errors;
        engine::LogCapture logged;
        Load(std::string(R"({"objects": [{"prefab": ")") + name + R"("}]})", &errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("prefab \""), std::string::npos) << errors[0];
    }
}
