// Renderer: materials, registry membership, the winding switch.
#include "engine/render/renderer.h"

#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace engine {

namespace {
// Tracks enabled renderers for the cameras and gives a renderer a private first material once
// something changes it. Add and Remove are called with a Renderer pointer, so meshes, particles
// and trails share one registry list whatever their subclass. Reads of colour and texture leave
// the shared material alone, while the override setters go through material(), which copies it
// first. This flag is shared by the whole process, so whoever sets it must switch it back.
bool invertCulling = false;
}

// Removing an absent item does nothing, so this is harmless after OnDisable and keeps a dead
// pointer out of the list.
Renderer::~Renderer() { RenderRegistry::Remove(this); }

void Renderer::OnEnable() { RenderRegistry::Add(this); }
void Renderer::OnDisable() { RenderRegistry::Remove(this); }
void Renderer::OnDestroy() { RenderRegistry::Remove(this); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    // The new material belongs to others too, so the next material() call must copy it before a
    // change.
    sharedMaterials.ownsFirst = false;
}

Material* Renderer::material() {
    if (!sharedMaterials.ownsFirst) {
        if (sharedMaterials.empty()) sharedMaterials.resize(1);
        auto copy = sharedMaterials[0] ? std::make_shared<Material>(*sharedMaterials[0]) : std::make_shared<Material>("Lit");
        copy->name = (sharedMaterials[0] ? sharedMaterials[0]->name : std::string("Default")) + " (Instance)";
        sharedMaterials[0] = std::move(copy);
        sharedMaterials.ownsFirst = true;
    }
    return sharedMaterials[0].get();
}

Color Renderer::GetColor() const {
    return sharedMaterials.empty() || !sharedMaterials[0] ? Color::White() : sharedMaterials[0]->color();
}

void Renderer::SetColorOverride(Color value) {
    hasColorOverride = true;
    colorOverride = value;
    material()->SetColor(value);
}

std::shared_ptr<Texture> Renderer::GetMainTexture() const {
    return sharedMaterials.empty() || !sharedMaterials[0] ? nullptr : sharedMaterials[0]->mainTexture();
}

void Renderer::SetMainTextureOverride(std::shared_ptr<Texture> value) {
    material()->SetMainTexture(std::move(value));
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> value) {
    sharedMaterials = std::move(value);
    // The new list would lose the colour set earlier; this writes it to a fresh or already owned
    // copy.
    if (hasColorOverride) material()->SetColor(colorOverride);
}

void Renderer::SetInvertCulling(bool invert) { invertCulling = invert; }
bool Renderer::GetInvertCulling() { return invertCulling; }

Vector3 Renderer::SortPoint() const { return transform() ? transform()->position() : Vector3(0); }

bool Renderer::WorldBounds(Vector3&, Vector3&) const { return false; }

bool Renderer::WorldFlatNormal(Vector3&) const { return false; }

int Renderer::WorldFaces(Vector4*, int) const { return 0; }

void Renderer::DrawGeometry(DrawContext&, size_t) {}

}  // namespace engine
