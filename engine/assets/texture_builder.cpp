// Texture builder: recipe files → images, and the contact sheet.
//
// Recipe files are JSON objects {"textures": [recipe, ...]}; a recipe holds
// "name", "generator", "width", "height" and the generator's own fields
// (see the files under assets/recipes/textures). A "note" field is free text
// for people and is ignored.
#include "engine/assets/texture_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/distance_field.h"
#include "engine/assets/recipe_reader.h"
#include "engine/assets/stroke_font.h"
#include "engine/assets/texture_canvas.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Builds images from JSON recipes through a registry of named generators, and lays finished images
// out for viewing. Generators must be registered before building, since the lookup happens for
// each recipe. BuildAllTextures lists the recipes of a folder, builds them one by one and keeps
// the non-empty results; BuildTexture throws on a fault, while BuildTextureOrLog turns that into a
// log line and an empty image. The registry is a function-local static, created on first use, so
// registration also works during static initialisation; it has no lock of its own.
std::map<std::string, TextureGenerator>& Generators() {
    static std::map<std::string, TextureGenerator> generators;
    return generators;
}

}  // namespace

void RegisterTextureGenerator(const std::string& generator, TextureGenerator paint) {
    Generators()[generator] = std::move(paint);
}

Image BuildTexture(const nlohmann::json& recipe) {
    RecipeReader r(recipe);
    r.String("name");
    r.String("note", "");
    const std::string generator = r.String("generator");
    const int w = r.RequiredInt("width", 1, 4096);
    const int h = r.RequiredInt("height", 1, 4096);
    const auto it = Generators().find(generator);
    if (it == Generators().end()) throw RecipeError("unknown generator \"" + generator + "\"");
    // The generator reads its own fields from the same reader, so the check for unused keys has to
    // come after it.
    Image image = it->second(generator, r, w, h);
    r.CheckAllUsed();
    return image;
}

std::vector<TextureRecipe> ReadTextureRecipes(const std::string& recipesDir) {
    namespace fs = std::filesystem;
    std::vector<TextureRecipe> out;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(recipesDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Covers a folder that cannot be opened and an error part way through the listing; either way
    // the result is empty, not a partial list.
    if (ec) {
        Log::Error("textures: cannot read the recipe folder " + recipesDir + ": " + ec.message());
        return out;
    }
    // Directory order is unspecified. Sorting fixes the output order and also decides which of two
    // equally named textures comes first and is kept.
    std::sort(files.begin(), files.end());
    std::set<std::string> names;
    for (const fs::path& file : files) {
        const std::string fileName = file.string();
        nlohmann::json doc;
        try {
            std::ifstream in(file);
            if (!in) throw std::runtime_error("cannot open the file");
            // The third argument makes a syntax error throw, so it reaches the catch below and
            // costs only this file.
            doc = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
        } catch (const std::exception& e) {
            Log::Error("textures: " + fileName + " is not valid JSON: " + e.what());
            continue;
        }
        // The order matters: contains() guards doc["textures"], which on a non-const object would
        // insert a missing key.
        if (!doc.is_object() || !doc.contains("textures") || !doc["textures"].is_array()) {
            Log::Error("textures: " + fileName + " has no \"textures\" list");
            continue;
        }
        int index = 0;
        for (const nlohmann::json& recipe : doc["textures"]) {
            std::string name = "#" + std::to_string(index++);
            if (recipe.is_object() && recipe.contains("name") && recipe["name"].is_string())
                name = recipe["name"].get<std::string>();
            // The name is claimed before anything is built, so a recipe that later fails still
            // blocks later ones of the same name.
            if (!names.insert(name).second) {
                Log::Error("textures: " + fileName + ", texture " + name + ": the name is already used; skipped");
                continue;
            }
            out.push_back({name, fileName, recipe});
        }
    }
    return out;
}

// Catches every std::exception, not just RecipeError, so one failing generator does not stop the
// batch. Callers detect failure through Empty().
Image BuildTextureOrLog(const TextureRecipe& recipe) {
    try {
        return BuildTexture(recipe.recipe);
    } catch (const std::exception& e) {
        Log::Error("textures: " + recipe.file + ", texture " + recipe.name + ": " + e.what() + "; skipped");
        return {};
    }
}

std::vector<GeneratedImage> BuildAllTextures(const std::string& recipesDir) {
    std::vector<GeneratedImage> out;
    for (const TextureRecipe& recipe : ReadTextureRecipes(recipesDir)) {
        Image image = BuildTextureOrLog(recipe);
        if (!image.Empty()) out.push_back({recipe.name, std::move(image)});
    }
    return out;
}

namespace {

/// Area-averaged, alpha-weighted sample of the source footprint of one
/// destination pixel (sx0..sx1, sy0..sy1 in source pixels).
tex::Col Footprint(const Image& src, float sx0, float sy0, float sx1, float sy1) {
    const int x0 = std::clamp(static_cast<int>(sx0), 0, src.width - 1);
    const int y0 = std::clamp(static_cast<int>(sy0), 0, src.height - 1);
    // The end is exclusive, hence ceil minus one: a span of 4..8 reads pixels 4 to 7. When
    // magnifying, 1.5..2 reads pixel 1 alone. The lower clamp bound x0 guarantees at least one
    // pixel, so n is never zero. Pixels touched in part count in full.
    const int x1 = std::clamp(static_cast<int>(std::ceil(sx1)) - 1, x0, src.width - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(sy1)) - 1, y0, src.height - 1);
    float r = 0, g = 0, b = 0, a = 0;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Rgba8 p = src.At(x, y);
            const float pa = p.a / 255.0f;
            r += p.r * pa, g += p.g * pa, b += p.b * pa, a += pa;
            ++n;
        }
    // A fully transparent footprint has no colour weight to divide by.
    if (a <= 0) return {0, 0, 0, 0};
    // Colour is divided by the alpha sum, alpha by the pixel count. One opaque red and one clear
    // green pixel give pure red at alpha 0.5, so hidden colours do not bleed into edges.
    return {r / a / 255.0f, g / a / 255.0f, b / a / 255.0f, a / static_cast<float>(n)};
}

}  // namespace

Image MakeContactSheet(const std::vector<GeneratedImage>& images, int tileSize) {
    tileSize = std::max(tileSize, 16);
    const int count = static_cast<int>(images.size());
    // At most ten columns, and at least one even for an empty list, which yields a single blank
    // cell and keeps the division below valid.
    const int cols = std::max(1, std::min(count, 10));
    // Rounds up: 23 images in 10 columns need (23 + 9) / 10 = 3 rows.
    const int rows = std::max(1, (count + cols - 1) / cols);
    const int pad = 8, label = std::max(14, tileSize / 8);
    const int cellW = tileSize + pad, cellH = tileSize + label + pad;
    // Each cell includes one pad; the extra pad closes the far edge, so the margin is equal on
    // both sides.
    TextureCanvas sheet(cols * cellW + pad, rows * cellH + pad);
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) sheet.Put(x, y, {0.12f, 0.13f, 0.15f, 1});
    for (int i = 0; i < count; ++i) {
        const Image& src = images[i].image;
        const int ox = pad + (i % cols) * cellW, oy = pad + (i / cols) * cellH;
        // Checkerboard behind the tile so alpha is visible.
        for (int y = 0; y < tileSize; ++y)
            for (int x = 0; x < tileSize; ++x) {
                const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
                sheet.Put(ox + x, oy + y, dark ? tex::Col{0.30f, 0.31f, 0.34f, 1} : tex::Col{0.40f, 0.41f, 0.44f, 1});
            }
        if (!src.Empty()) {
            // The smaller ratio makes the whole image fit with its proportions kept; images
            // smaller than the tile are enlarged.
            const float scale = std::min(static_cast<float>(tileSize) / static_cast<float>(src.width),
                                         static_cast<float>(tileSize) / static_cast<float>(src.height));
            // Very thin images would round to nothing: 1000 × 2 in a 128 tile has a height of
            // 0.256, which becomes 1.
            const int dw = std::max(1, static_cast<int>(static_cast<float>(src.width) * scale));
            const int dh = std::max(1, static_cast<int>(static_cast<float>(src.height) * scale));
            const int dx = ox + (tileSize - dw) / 2, dy = oy + (tileSize - dh) / 2;
            const float inv = 1.0f / scale;
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x)
                    sheet.Blend(dx + x, dy + y,
                                Footprint(src, static_cast<float>(x) * inv, static_cast<float>(y) * inv,
                                          static_cast<float>(x + 1) * inv, static_cast<float>(y + 1) * inv));
        }
        // The name, centred under the tile.
        // Long names get a smaller font first, and are cut only when even that is too wide.
        float cap = static_cast<float>(label) * 0.55f;
        std::string name = images[i].name;
        // The shrinking loop stops once cap is at or below 0.4 of the label height. For a 16-pixel
        // label it starts at 8.8 and ends at about 6.1 after seven steps if the name never fits.
        // Cutting then leaves at least one character.
        const float room = static_cast<float>(tileSize + pad - 2);
        while (cap > static_cast<float>(label) * 0.4f && StrokeFont::TextWidth(name, cap) > room) cap *= 0.95f;
        while (name.size() > 1 && StrokeFont::TextWidth(name, cap) > room) name.pop_back();
        const int lw = tileSize + pad, lh = label;
        DistanceField field(lw, lh, 2.5f);
        const float tw = StrokeFont::TextWidth(name, cap);
        StrokeFont::AddText(field, name, {(static_cast<float>(lw) - tw) * 0.5f, (static_cast<float>(lh) - cap) * 0.5f + 1},
                            cap);
        const float stroke = std::max(0.55f, cap * 0.09f);
        for (int y = 0; y < lh; ++y)
            for (int x = 0; x < lw; ++x) {
                // Subtracting stroke, the half-width of the line, turns the distance from the
                // centre line into a signed distance from the line's edge.
                const float cov = tex::Coverage(field.At(x, y) - stroke);
                // The label is one pad wider than the tile, so it starts half a pad to the left to
                // stay centred.
                const int sx = ox - pad / 2 + x, sy = oy + tileSize + y;
                // Blend does no bounds check of its own. The top needs no test, because sy is
                // always below the tile.
                if (cov > 0 && sx >= 0 && sx < sheet.Width() && sy < sheet.Height())
                    sheet.Blend(sx, sy, {0.92f, 0.93f, 0.95f, cov});
            }
    }
    return sheet.Take();
}

}  // namespace engine
