// ContentError: a fault of the content (a missing object at a path, an
// unknown component type, a bad scene file). The engine catches it at the
// boundary of the running hook, logs it and goes on with the next hook.
// Depends on: nothing.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown for content faults; the message names the path or file.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Returns `p`, or throws a ContentError saying `what` was not found.
template <class T>
T* Require(T* p, const std::string& what) {
    if (!p) throw ContentError(what + " not found");
    return p;
}

}  // namespace engine
