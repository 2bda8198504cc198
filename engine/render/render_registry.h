// RenderRegistry: the enabled renderers, lights and cameras, kept by their
// OnEnable / OnDisable so a camera never walks the whole scene. Private to
// the render module.
// Depends on: nothing.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class Renderer;
class Light;
class Camera;

class RenderRegistry {
public:
    template <class T>
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    template <class T>
    static void Add(T* item) {
        auto& l = List<T>();
        if (std::find(l.begin(), l.end(), item) == l.end()) l.push_back(item);
    }
    template <class T>
    static void Remove(T* item) {
        auto& l = List<T>();
        l.erase(std::remove(l.begin(), l.end(), item), l.end());
    }
};

}  // namespace engine
