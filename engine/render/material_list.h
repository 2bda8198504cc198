// MaterialList: a renderer's materials. They are shared with other renderers,
// except that the first may be the renderer's own instance (made on first
// access to Renderer::material()). A copy of the list gets its own copy of
// that instance, so an instantiated renderer looks like its original and
// changes alone; shared materials stay shared. Used as the vector it is.
// Depends on: material.h.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/material.h"

namespace engine {

class MaterialList : public std::vector<std::shared_ptr<Material>> {
public:
    using Base = std::vector<std::shared_ptr<Material>>;
    MaterialList() = default;
    MaterialList(Base materials) : Base(std::move(materials)) {}
    MaterialList(const MaterialList& other) : Base(other), ownsFirst(other.ownsFirst) {
        if (ownsFirst && !empty() && front()) front() = std::make_shared<Material>(*front());
    }
    MaterialList(MaterialList&&) = default;
    /// Takes new shared materials: the first is no longer the renderer's own.
    MaterialList& operator=(Base materials) {
        Base::operator=(std::move(materials));
        ownsFirst = false;
        return *this;
    }
    MaterialList& operator=(const MaterialList&) = delete;
    MaterialList& operator=(MaterialList&&) = default;

    /// The first material is the renderer's own instance.
    bool ownsFirst = false;
};

}  // namespace engine
