// UiImage (registered as "Image"): a textured rectangle. Simple stretches
// the texture over the rectangle; Sliced keeps the corners of a 9-slice
// texture (border in texture pixels) unscaled and stretches the middle;
// Filled shows a part of the texture, horizontally, vertically or as a
// radial sweep, by fillAmount (0..1). Tiled draws as Simple. The C++ name
// avoids the RGBA image buffer engine::Image of the core.
// Depends on: graphic.h, engine/render (Texture).
#pragma once

#include <array>
#include <memory>

#include "engine/core/field_codec.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<const char*, 4> names{"Simple", "Sliced", "Tiled", "Filled"};
};
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 5> names{"Horizontal", "Vertical", "Radial90", "Radial180",
                                                      "Radial360"};
};

class UiImage : public Graphic {
    ENGINE_COMPONENT(UiImage, Graphic)
public:
    UiImage() = default;
    UiImage(const UiImage& other) = default;

    /// The texture (null: plain colour).
    std::shared_ptr<Texture> sprite;
    ImageType type = ImageType::Simple;
    /// 9-slice borders in texture pixels: left, bottom, right, top.
    Vector4 border{0};
    /// Canvas units per border pixel are 1 / this.
    float pixelsPerUnitMultiplier = 1;
    /// Sliced: draw the middle part too.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the
    /// corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    /// Radial180: the edge 0 bottom, 1 left, 2 top, 3 right. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Simple and Filled: keep the texture's aspect, fitted inside the rectangle.
    bool preserveAspect = false;

    /// Shown part, 0..1 (kept in range on set).
    float fillAmount() const { return fill; }
    void SetFillAmount(float v);

    void PopulateMesh(UiMesh& mesh, const GraphicContext& ctx) override;
    std::shared_ptr<Texture> mainTexture() const override { return sprite; }

private:
    float fill = 1;
    Rect DrawRect() const;
    void Sliced(UiMesh& mesh, const Rect& r) const;
    void Filled(UiMesh& mesh, const Rect& r) const;
    void Radial(UiMesh& mesh, const Rect& r) const;
};

}  // namespace engine
