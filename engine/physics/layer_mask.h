// LayerMask: a set of physics layers as a 32-bit mask, one bit per layer
// (scene files write them as plain ints). Names come from the active
// scene's settings.
// Depends on: core (scene).
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

/// Bitmask of layers; bit i stands for layer i.
struct LayerMask {
    int value = 0;

    /// The mask of the named layers; an unknown name is logged and left out.
    static int GetMask(std::initializer_list<std::string> layerNames);
    /// Layer index of a name in the active scene, or -1.
    static int NameToLayer(const std::string& layerName);
    /// Name of a layer in the active scene ("" for an unnamed one).
    static std::string LayerToName(int layer);
};

}  // namespace engine
