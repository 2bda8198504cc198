// Lookups of the scene objects the game is wired to, by full path. A missing
// object or component is a content fault: a ContentError naming the path.
// Depends on: engine/core (GameObject, Require), engine/ui (RectTransform).
#pragma once

#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game {

inline engine::GameObject* ObjectAt(const std::string& path) {
    return engine::Require(engine::GameObject::Find(path), path);
}

template <class T>
T* ComponentAt(const std::string& path) {
    return engine::Require(ObjectAt(path)->GetComponent<T>(), std::string(T::kTypeName) + " on " + path);
}

inline engine::RectTransform* RectAt(const std::string& path) {
    return engine::Require(dynamic_cast<engine::RectTransform*>(ObjectAt(path)->transform()),
                           "RectTransform on " + path);
}

}  // namespace game
