// The game's painters and compositions, registered by the names the recipes use.
#include "src/art/art_types.h"

#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "src/art/arena_painter.h"
#include "src/art/ball_painter.h"
#include "src/art/effect_painter.h"
#include "src/art/icon_painter.h"
#include "src/art/sound_effects.h"
#include "src/art/sound_music.h"
#include "src/art/ui_painter.h"

namespace game {

using namespace engine;

// Fills the engine's texture and sound tables, so that a recipe naming a generator or sound type
// reaches the function that paints or composes it. The ball, icon and particle painters each serve
// one name, so their lambdas drop it. The arena and UI painters serve several names and are
// registered directly, because their Paint takes the name to tell which one is wanted. Music drops
// its third argument.
void RegisterArt() {
    RegisterTextureGenerator("ball", [](const std::string&, RecipeReader& r, int w, int h) {
        return BallPainter::Paint(r, w, h);
    });
    RegisterTextureGenerator("icon", [](const std::string&, RecipeReader& r, int w, int h) {
        return IconPainter::Paint(r, w, h);
    });
    RegisterTextureGenerator("particle", [](const std::string&, RecipeReader& r, int w, int h) {
        return EffectPainter::Paint(r, w, h);
    });
    for (const std::string& g : ArenaPainter::Generators()) RegisterTextureGenerator(g, ArenaPainter::Paint);
    for (const std::string& g : UiPainter::Generators()) RegisterTextureGenerator(g, UiPainter::Paint);

    for (const std::string& type : EffectTypes()) RegisterSoundType(type, BuildEffect);
    RegisterSoundType("music", [](SoundRecipe& r, const std::string& name, const std::string&) {
        return BuildMusic(r, name);
    });
}

}  // namespace game
