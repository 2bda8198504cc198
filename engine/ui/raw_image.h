// RawImage: any texture (render textures included) stretched over the
// rectangle, showing the part of it given by uvRect.
// Depends on: graphic.h, engine/render (Texture).
#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage, Graphic)
public:
    RawImage() = default;
    RawImage(const RawImage& other) = default;

    /// The texture shown (null: plain colour).
    std::shared_ptr<Texture> texture;
    /// The part shown, in UV: x, y, width, height ((0, 0) bottom-left).
    Vector4 uvRect{0, 0, 1, 1};

    void PopulateMesh(UiMesh& mesh, const GraphicContext& ctx) override;
    std::shared_ptr<Texture> mainTexture() const override { return texture; }
};

}  // namespace engine
