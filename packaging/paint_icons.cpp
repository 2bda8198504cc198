// paint_icons: the desktop's icons of the game, painted at build time from the
// same recipe as the window's icon (app_icon), one PNG per size:
//   paint_icons RECIPES_DIR OUT_DIR SIZE...   writes OUT_DIR/SIZE.png
// The painter draws from distances, so each size is painted, not scaled.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/png_encode.h"
#include "engine/assets/recipe_reader.h"
#include "engine/assets/texture_builder.h"
#include "src/art/art_types.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: paint_icons RECIPES_DIR OUT_DIR SIZE...\n");
        return 2;
    }
    game::RegisterArt();
    for (const engine::TextureRecipe& r : engine::ReadTextureRecipes(argv[1])) {
        if (r.name != "app_icon") continue;
        for (int i = 3; i < argc; ++i) {
            const int size = std::atoi(argv[i]);
            if (size < 16 || size > 4096) {
                std::fprintf(stderr, "paint_icons: size \"%s\" is not 16 to 4096\n", argv[i]);
                return 2;
            }
            nlohmann::json recipe = r.recipe;
            recipe["width"] = recipe["height"] = size;
            const std::string out = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
            try {
                if (!engine::WritePng(out, engine::BuildTexture(recipe))) {
                    std::fprintf(stderr, "paint_icons: cannot write %s\n", out.c_str());
                    return 1;
                }
            } catch (const engine::RecipeError& e) {
                std::fprintf(stderr, "paint_icons: %s: app_icon: %s\n", r.file.c_str(), e.what());
                return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "paint_icons: no app_icon recipe in %s\n", argv[1]);
    return 1;
}
