// Peer<T>: a subsystem's link to another part of the same controller. A
// copy of the controller is wired anew, so a copied link starts empty
// instead of pointing into the original.
// Depends on: nothing.
#pragma once

namespace game {

template <class T>
class Peer {
public:
    Peer() = default;
    Peer(const Peer&) {}
    /// Assigning a whole subsystem keeps the link it already has.
    Peer& operator=(const Peer&) { return *this; }
    Peer& operator=(T* target) {
        p = target;
        return *this;
    }
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }

private:
    T* p = nullptr;
};

}  // namespace game
