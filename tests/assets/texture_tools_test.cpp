// The painters' generic tools: the image maths' own trigonometry (the same
// bytes on every machine), the stroke font's glyphs, colour strings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/distance_field.h"
#include "engine/assets/recipe_reader.h"
#include "engine/assets/stroke_font.h"
#include "engine/assets/texture_math.h"

namespace engine {
namespace {

TEST(TextureMath, OwnTrigonometryMatchesTheLibrary) {
    for (float x = -20.0f; x <= 20.0f; x += 0.0137f) {
        ASSERT_NEAR(tex::Sin(x), std::sin(x), 2e-5) << x;
        ASSERT_NEAR(tex::Cos(x), std::cos(x), 2e-5) << x;
    }
    for (float a = -3.1f; a <= 3.1f; a += 0.01f)
        for (float r : {0.001f, 1.0f, 250.0f}) ASSERT_NEAR(tex::Atan2(r * std::sin(a), r * std::cos(a)), a, 2e-5) << a;
    EXPECT_EQ(tex::Atan2(0, 0), 0.0f);
}

TEST(StrokeFont, EveryLetterAndDigitHasItsOwnShape) {
    // Labels, the logo and the medals draw from this table; a missing or
    // copy-pasted glyph would show as '#' or as the wrong character.
    const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.:!";
    std::vector<std::vector<float>> shapes;
    for (char c : chars) {
        DistanceField field(40, 48, 4);
        ASSERT_TRUE(StrokeFont::AddGlyph(field, c, {8, 8}, 30)) << c;
        std::vector<float> d;
        int inked = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 40; ++x) {
                d.push_back(field.At(x, y));
                inked += field.At(x, y) < 1.0f;
            }
        EXPECT_GT(inked, 2) << c;
        for (size_t i = 0; i < shapes.size(); ++i) EXPECT_NE(shapes[i], d) << c << " looks like " << chars[i];
        shapes.push_back(std::move(d));
    }
    DistanceField field(8, 8, 2);
    EXPECT_FALSE(StrokeFont::AddGlyph(field, '@', {0, 0}, 6));
    EXPECT_TRUE(StrokeFont::AddGlyph(field, 'a', {0, 0}, 6));  // lower case draws as upper case
}

TEST(TextureMath, ColourStringsParseOrExplain) {
    const tex::Col c = RecipeReader::ParseColor("#FF8000");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_NEAR(RecipeReader::ParseColor("#00000080").a, 128 / 255.0f, 1e-6);
    for (const char* bad : {"", "FF8000", "#ff80", "#ff8000f", "#gg0000"}) EXPECT_THROW(RecipeReader::ParseColor(bad), RecipeError) << bad;
}

}  // namespace
}  // namespace engine
