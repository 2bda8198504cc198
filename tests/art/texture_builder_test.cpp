// Texture builder: every shipped recipe builds, deterministically, to the
// size it asks for; the sixteen balls really differ; bad recipes are
// reported with their file and name and skipped; key properties the game
// relies on (white icons, opaque balls, tiling surfaces) hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/texture_builder.h"
#include "engine/core/log.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

// Runs the texture builder against two kinds of input. ShippedTextures builds the real recipe
// folder once and shares the images and captured log lines with its tests through static pointers,
// so those tests read them and must not change them. RecipeFolder gives each test a scratch
// directory, into which the test writes recipes before it calls the builder. The last test skips
// folders altogether and hands single recipes to BuildTexture, comparing the pixels that come
// back.
const std::string kRecipes = std::string(SWISHLINE_SOURCE_DIR) + "/assets/recipes/textures";

/// The shipped textures, built once for the whole suite.
class ShippedTextures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The capture must exist before the build starts, and its lines are copied out because it
        // ends with this function while the tests read them later.
        LogCapture capture;
        built = new std::vector<GeneratedImage>(BuildAllTextures(kRecipes));
        errors = new std::vector<std::string>(capture.Lines());
    }
    // Resetting the pointers to null leaves nothing dangling if the suite is set up again, as
    // happens when googletest repeats a run.
    static void TearDownTestSuite() {
        delete built;
        delete errors;
        built = nullptr;
        errors = nullptr;
    }
    // Searches in build order and returns null for an unknown name, so callers assert before they
    // dereference. The pointer refers into `built` and is good until the suite is torn down.
    static const Image* Find(const std::string& name) {
        for (const GeneratedImage& g : *built)
            if (g.name == name) return &g.image;
        return nullptr;
    }
    static std::vector<GeneratedImage>* built;
    static std::vector<std::string>* errors;
};
std::vector<GeneratedImage>* ShippedTextures::built = nullptr;
std::vector<std::string>* ShippedTextures::errors = nullptr;

TEST_F(ShippedTextures, EveryRecipeBuildsWithItsNameAndSize) {
    // Any line captured during the build fails this check, and the first one is shown as the
    // reason.
    EXPECT_TRUE(errors->empty()) << (errors->empty() ? "" : errors->front());
    // Expected names and sizes come straight from the recipe files.
    std::map<std::string, std::pair<int, int>> expected;
    // Directory order is unspecified; keying by name makes it irrelevant. A name used twice would
    // collapse into one entry here, with the last one read winning.
    for (const auto& entry : std::filesystem::directory_iterator(kRecipes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The last two arguments make a syntax error throw and let recipe files contain comments.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
        for (const auto& r : doc["textures"]) expected[r["name"]] = {r["width"], r["height"]};
    }
    ASSERT_EQ(built->size(), expected.size());
    for (const GeneratedImage& g : *built) {
        // Checked before the lookups below, because operator[] on the map would quietly insert a 0
        // by 0 entry for an unknown name.
        ASSERT_TRUE(expected.count(g.name)) << g.name;
        EXPECT_EQ(g.image.width, expected[g.name].first) << g.name;
        EXPECT_EQ(g.image.height, expected[g.name].second) << g.name;
        EXPECT_EQ(g.image.pixels.size(), static_cast<size_t>(g.image.width) * g.image.height * 4) << g.name;
    }
    // The game asks for these by name.
    std::vector<std::string> required = {
        "ball_shadow", "medal_1", "medal_2", "medal_3", "logo", "icon_pause", "icon_back", "icon_settings",
        "icon_sound", "icon_sound_off", "icon_music", "icon_ball", "icon_more_games", "icon_arrow_left", "icon_arrow_right",
        "icon_social_1", "icon_social_2", "icon_social_3", "icon_rate", "icon_info", "icon_stats", "icon_trophy",
        "icon_close", "icon_check", "icon_backspace", "panel_rounded", "panel_button", "circle", "ring_progress",
        "gradient_vertical", "help_hand", "particle_soft", "particle_spark", "particle_star", "particle_flame",
        "particle_confetti", "floor_court", "wall_panel", "backboard", "net", "court_lights"};
    // Pads to two digits: 9 gives "ball_09" and 10 gives "ball_10".
    for (int i = 0; i < 16; ++i) required.push_back((i < 10 ? "ball_0" : "ball_") + std::to_string(i));
    // EXPECT rather than ASSERT, so one run lists every missing name.
    for (const std::string& name : required) EXPECT_NE(Find(name), nullptr) << name;
}

TEST_F(ShippedTextures, BuildingAgainGivesIdenticalBytes) {
    const std::vector<GeneratedImage> again = BuildAllTextures(kRecipes);
    ASSERT_EQ(again.size(), built->size());
    for (size_t i = 0; i < again.size(); ++i) {
        // Names are compared by position, so the order of the results has to be repeatable as well
        // as the pixels.
        EXPECT_EQ(again[i].name, (*built)[i].name);
        // Comparing inside EXPECT_TRUE keeps a failure down to the texture's name instead of a
        // dump of two pixel arrays.
        EXPECT_TRUE(again[i].image.pixels == (*built)[i].image.pixels) << again[i].name;
    }
}

TEST_F(ShippedTextures, SixteenBallsArePairwiseDistinctOpaqueEquirectMaps) {
    std::vector<const Image*> balls;
    for (int i = 0; i < 16; ++i) {
        const Image* b = Find((i < 10 ? "ball_0" : "ball_") + std::to_string(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, 2 * b->height);
        // Alpha is the fourth byte of each pixel, hence the start at 3 and the stride of 4.
        for (size_t k = 3; k < b->pixels.size(); k += 4) ASSERT_EQ(b->pixels[k], 255) << "ball " << i;
        balls.push_back(b);
    }
    // Starting j at i + 1 visits each pair once: 16 * 15 / 2 = 120 comparisons.
    for (size_t i = 0; i < balls.size(); ++i)
        for (size_t j = i + 1; j < balls.size(); ++j) {
            ASSERT_EQ(balls[i]->pixels.size(), balls[j]->pixels.size());
            double sum = 0;
            for (size_t k = 0; k < balls[i]->pixels.size(); ++k)
                sum += std::abs(static_cast<int>(balls[i]->pixels[k]) - static_cast<int>(balls[j]->pixels[k]));
            // Alpha is 255 in both maps and adds nothing to the sum, so the divisor counts three
            // channels per pixel. For two 64 by 32 maps that differ by 30 in every colour channel,
            // the sum is 2048 * 3 * 30 = 184320, and dividing by 6144 gives back 30.
            const double mean = sum / static_cast<double>(balls[i]->pixels.size() / 4 * 3);
            EXPECT_GT(mean, 20.0) << "ball_" << i << " and ball_" << j << " look alike";
        }
}

TEST_F(ShippedTextures, IconsAreWhiteAntiAliasedGlyphs) {
    for (const GeneratedImage& g : *built) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (g.name.rfind("icon_", 0) != 0) continue;
        int opaque = 0, clear = 0, partial = 0;
        for (size_t k = 0; k < g.image.pixels.size(); k += 4) {
            const uint8_t* p = &g.image.pixels[k];
            // The colour of a fully transparent pixel is not checked; every pixel that shows at
            // all, however faintly, must be pure white.
            if (p[3] > 0) {
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << g.name;
            }
            (p[3] == 255 ? opaque : p[3] == 0 ? clear : partial)++;
        }
        // These limits are pixel counts, not shares of the image. Together they need at least 1001
        // + 1001 + 41 = 2043 pixels, so a 32 by 32 icon (1024 pixels) could not pass.
        EXPECT_GT(opaque, 1000) << g.name;
        EXPECT_GT(clear, 1000) << g.name;
        EXPECT_GT(partial, 40) << g.name << " has hard edges";  // straight edges on pixel lines are crisp by right
    }
}

/// Largest channel step between the last and first column (a seam when tiled)
/// compared with the largest step between neighbouring columns inside.
double WrapSeamRatio(const Image& im) {
    // Adds up the absolute differences of all four channels down two whole columns, giving one
    // number for how much the picture changes between them.
    auto step = [&](int xa, int xb) {
        double s = 0;
        for (int y = 0; y < im.height; ++y)
            for (int c = 0; c < 4; ++c)
                s += std::abs(im.pixels[(static_cast<size_t>(y) * im.width + xa) * 4 + c] -
                              im.pixels[(static_cast<size_t>(y) * im.width + xb) * 4 + c]);
        return s;
    };
    double inside = 0;
    for (int x = 1; x < im.width; ++x) inside += step(x - 1, x);
    // The average over the width - 1 neighbouring pairs, so the image must be at least two columns
    // wide.
    inside /= im.width - 1;
    // The floor of 1 avoids dividing by zero on a picture with no change from column to column.
    // With an average inside step of 200, an edge step of 500 gives 2.5 and passes the limit of 3
    // used below, while 700 gives 3.5 and fails.
    return step(im.width - 1, 0) / std::max(inside, 1.0);
}

TEST_F(ShippedTextures, TilingSurfacesAndBallMapsWrapAroundWithoutASeam) {
    // The ratio compares the left and right edges; the top and bottom edges are not tested here.
    for (const char* name : {"floor_court", "wall_panel", "net", "ball_00", "ball_08", "ball_11", "ball_15"}) {
        const Image* im = Find(name);
        ASSERT_NE(im, nullptr) << name;
        EXPECT_LT(WrapSeamRatio(*im), 3.0) << name << " shows a seam where it wraps";
    }
}

TEST_F(ShippedTextures, SoftShapesFadeToNothingAtTheRim) {
    for (const char* name : {"ball_shadow", "particle_soft"}) {
        const Image* im = Find(name);
        ASSERT_NE(im, nullptr);
        // Used as both the x and the y of the centre, which relies on these images being square.
        // The falloff loop below walks the centre row from here to the right edge.
        const int c = im->width / 2;
        EXPECT_GT(im->At(c, c).a, 150) << name;
        EXPECT_EQ(im->At(c, 0).a, 0) << name;
        EXPECT_EQ(im->At(0, c).a, 0) << name;
        // Alpha falls monotonically from the centre out.
        for (int x = c + 1; x < im->width; ++x) EXPECT_LE(im->At(x, c).a, im->At(x - 1, c).a) << name << " x=" << x;
    }
    // Find cannot return null here, since the ASSERT in the loop would already have ended the
    // test.
    EXPECT_EQ(Find("ball_shadow")->At(64, 64).r, 0);
}

TEST_F(ShippedTextures, NineSlicePanelsAreFlatInsideTheirBorder) {
    for (const char* name : {"panel_rounded", "panel_button"}) {
        const Image* im = Find(name);
        ASSERT_NE(im, nullptr);
        const int border = 32;
        // The middle stretches: every column there must repeat the centre column.
        for (int y = 0; y < im->height; ++y)
            for (int x = border; x < im->width - border; ++x)
                ASSERT_EQ(im->At(x, y), im->At(im->width / 2, y)) << name << " at " << x << "," << y;
        // The same rule turned round: every row between the borders must repeat the centre row. In
        // a panel 128 high, rows 32 to 95 are compared with row 64.
        for (int x = 0; x < im->width; ++x)
            for (int y = border; y < im->height - border; ++y)
                ASSERT_EQ(im->At(x, y), im->At(x, im->height / 2)) << name << " at " << x << "," << y;
        EXPECT_EQ(im->At(0, 0).a, 0) << name << " corner must be transparent";
    }
}

// ---- bad recipes --------------------------------------------------------------

class RecipeFolder : public ::testing::Test {
protected:
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the builder reads the folder.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
    // Must stay declared above `dir`, because members are initialised in declaration order and
    // `dir` takes its path from here.
    testsupport::ScratchDir scratch{"swishline-textures"};
    std::filesystem::path dir = scratch.Path();
};

nlohmann::json Disc(const std::string& name) {
    return {{"name", name}, {"generator", "disc"}, {"width", 32}, {"height", 32}};
}

TEST_F(RecipeFolder, BadRecipesAreLoggedWithFileAndNameAndSkipped) {
    struct Case {
        const char* name;
        // A null value removes the key instead of setting it, which is how a missing key is
        // expressed.
        nlohmann::json patch;  // merged into a good disc recipe
        const char* says;      // part of the expected message
    };
    // Each patch aims to leave one fault. "bad_style", for instance, also sets 64 by 32 so that
    // the ball's 2 to 1 rule is met and the style is what gets reported; "bad_hex" has the right
    // number of digits, but one is a g.
    const Case cases[] = {
        {"bad_generator", {{"generator", "teapot"}}, "unknown generator \"teapot\""},
        {"bad_width", {{"width", 0}}, "\"width\" is 0"},
        {"missing_height", {{"height", nullptr}}, "missing \"height\""},
        {"typo_key", {{"thicknes", 3}}, "unknown key \"thicknes\""},
        {"bad_colour", {{"generator", "bulb"}, {"color", "#12345"}}, "\"color\""},
        {"bad_hex", {{"generator", "bulb"}, {"color", "#12345g"}}, "non-hex"},
        {"ball_not_2_to_1", {{"generator", "ball"}, {"style", "classic"}, {"width", 64}, {"height", 64}}, "twice as wide"},
        {"bad_style", {{"generator", "ball"}, {"style", "plaid"}, {"width", 64}, {"height", 32}}, "plaid"},
        {"bad_glyph", {{"generator", "icon"}, {"glyph", "teapot"}}, "glyph \"teapot\""},
        {"bad_shape", {{"generator", "particle"}, {"shape", "cube"}}, "\"cube\""},
        {"bad_number", {{"generator", "ring"}, {"thickness", "wide"}}, "must be a number"},
    };
    nlohmann::json doc = {{"textures", nlohmann::json::array()}};
    doc["textures"].push_back(Disc("good_first"));
    for (const Case& c : cases) {
        nlohmann::json r = Disc(c.name);
        for (auto it = c.patch.begin(); it != c.patch.end(); ++it) {
            if (it.value().is_null()) r.erase(it.key());
            else r[it.key()] = it.value();
        }
        doc["textures"].push_back(r);
    }
    doc["textures"].push_back(Disc("good_first"));  // duplicate name
    // Placed after all the failures to prove that a bad recipe does not stop the ones behind it.
    doc["textures"].push_back(Disc("good_last"));
    Write("a.json", doc.dump());
    // One file that does not parse, then one that parses but holds an object where the list
    // belongs; each has its own message.
    Write("b.json", "{ \"textures\": [ {\"name\": oops } ");
    Write("c.json", R"({"textures": {"name": "x"}})");
    Write("readme.txt", "not a recipe");

    LogCapture capture;
    const std::vector<GeneratedImage> out = BuildAllTextures(dir.string());
    // Of 14 recipes (11 bad, three discs) two survive, because the second "good_first" loses to
    // the first.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name, "good_first");
    EXPECT_EQ(out[1].name, "good_last");
    const std::string file = (dir / "a.json").string();
    for (const Case& c : cases) {
        // File, name and reason must all appear in the same log line; pieces scattered over
        // several lines do not count.
        bool found = false;
        for (const std::string& line : capture.Lines())
            found |= line.find(file) != std::string::npos && line.find(std::string("texture ") + c.name + ":") != std::string::npos &&
                     line.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": no log line with the file, the name and '" << c.says << "'";
    }
    EXPECT_TRUE(capture.Contains("texture good_first: the name is already used"));
    EXPECT_TRUE(capture.Contains((dir / "b.json").string() + " is not valid JSON"));
    EXPECT_TRUE(capture.Contains((dir / "c.json").string() + " has no \"textures\" list"));
    // Files without the .json extension are passed over silently, not reported as broken.
    EXPECT_FALSE(capture.Contains("readme.txt"));
}

TEST_F(RecipeFolder, AMissingFolderIsLoggedAndGivesNothing) {
    LogCapture capture;
    EXPECT_TRUE(BuildAllTextures((dir / "nope").string()).empty());
    EXPECT_TRUE(capture.Contains((dir / "nope").string()));
}

TEST(TextureRecipe, SeedAndColoursChangeTheImageAndNothingElseDoes) {
    // No seed is given, so the comparison with seed 2 below relies on the default producing a
    // different picture.
    const nlohmann::json base = {{"name", "b"}, {"generator", "ball"}, {"style", "camo"}, {"width", 64}, {"height", 32}};
    nlohmann::json reseeded = base, recoloured = base, renamed = base;
    reseeded["seed"] = 2;
    recoloured["base"] = "#ff0000";
    // Despite the variable's name, the recipe keeps its name and gains a "note" key, which must be
    // accepted and leave the pixels alone.
    renamed["note"] = "same picture";
    const Image a = BuildTexture(base);
    EXPECT_NE(a.pixels, BuildTexture(reseeded).pixels);
    EXPECT_NE(a.pixels, BuildTexture(recoloured).pixels);
    EXPECT_EQ(a.pixels, BuildTexture(renamed).pixels);
}

}  // namespace
}  // namespace engine
