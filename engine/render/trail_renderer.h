// TrailRenderer: a ribbon behind a moving object. Every LateUpdate the
// object's position is recorded when it moved at least minVertexDistance;
// points older than `time` seconds drop off. Drawn as a camera-facing strip
// whose width runs from startWidth (newest) to endWidth (oldest) and whose
// colour follows `colorGradient` (evenly spaced keys, newest first).
// Depends on: renderer.h, mesh.h.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
    ENGINE_COMPONENT(TrailRenderer, Renderer)
public:
    TrailRenderer() = default;

    /// Seconds a point stays.
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0;
    float minVertexDistance = 0.05f;
    /// Colours from the newest point to the oldest (empty: white fading out).
    std::vector<Color> colorGradient;
    /// While false no new points are added (the old ones still fade).
    bool emitting = true;

    /// Removes every point.
    void Clear();
    int positionCount() const { return static_cast<int>(points.size()); }
    bool ChangesOnItsOwn() const override { return !points.empty(); }

    void OnEnable() override;
    void LateUpdate() override;

    Vector3 SortPoint() const override;
    void PrepareForCamera(const CameraView& ctx) override;
    void DrawGeometry(DrawContext& ctx, size_t index) override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    Fresh<std::vector<Point>> points;  ///< oldest first
    Fresh<std::shared_ptr<Mesh>> strip;
    Fresh<std::shared_ptr<Material>> defaultMaterial;
};

}  // namespace engine
