// AssetGeneration: the generated art and sound made in the background while
// the first scene already shows. Worker threads paint the textures and
// synthesise the sounds from their recipes (textures first, in recipe
// order); the main thread uploads and registers what is finished, a few
// textures a frame, and loads the material library once everything is in.
// A lookup of an asset that is not in yet finishes it on demand: a texture
// no worker has begun is made at once on the main thread, and a material
// waits for everything (materials name the generated textures).
// Depends on: engine/assets (builders), engine/core (AssetRegistry, Log),
// engine/render (Texture, material library), engine/audio (AudioClip).
#pragma once

#include <string>
#include <vector>

namespace engine {

class AssetGeneration {
public:
    /// Lists the recipes under `assetsFolder` (recipes/, materials.json) and
    /// starts `workers` threads making them (none: Update makes them on the
    /// main thread, a slice of each frame). The assets named in
    /// `firstNames` (what the first scene shows) come first, and the rest
    /// waits for ReleaseRest, so that they do not compete with opening the
    /// display and drawing the first frame. With a `soundRate`, every sound is
    /// converted to that rate (the mixer's) and packed to 16-bit samples, and kept only so.
    /// Call once, on the main thread, before any scene is loaded.
    static void Start(const std::string& assetsFolder, int workers, const std::vector<std::string>& firstNames = {},
                      int soundRate = 0);
    /// Lets the workers go on to the rest.
    static void ReleaseRest();
    /// Main thread, once per frame: registers what the workers finished.
    /// True once every asset is registered and the material library loaded.
    static bool Update();
    /// Main thread: waits for every asset and registers it; the material
    /// library is loaded when this returns.
    static void Finish();
    /// True once Finish has nothing left to do.
    static bool Done();
    /// Stops the workers after the asset each is making (at exit).
    static void Stop();
    /// The workers to use on this machine: the cores but one, at most 4
    /// (none where there are no threads).
    static int DefaultWorkers();
};

}  // namespace engine
