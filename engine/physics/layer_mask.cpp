// LayerMask: layer names of the active scene.
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// Translates between layer names and bits using the active scene's settings, so results hold for
// that scene only. Names on layers 3 and 8 give 8 + 256 = 264; an empty list gives 0.
int LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
    const SceneSettings& settings = SceneManager::ActiveScene()->settings;
    unsigned mask = 0;
    for (const std::string& n : layerNames) {
        const int layer = settings.LayerIndex(n);
        if (layer < 0) {
            Log::Warning("LayerMask.GetMask: no layer named \"" + n + "\" in scene " +
                         SceneManager::ActiveScene()->name + "; it is left out of the mask");
            continue;
        }
        // The unsigned shift keeps layer 31 well defined; its mask comes out negative as an int.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

int LayerMask::NameToLayer(const std::string& layerName) {
    return SceneManager::ActiveScene()->settings.LayerIndex(layerName);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return SceneManager::ActiveScene()->settings.layerNames[layer];
}

}  // namespace engine
