// MakeAtAddressOf: makes objects until one sits where a destroyed one sat.
// The allocator hands a freed block of the same size straight back, so a
// raw pointer kept to the old object would now reach the new one; a test of
// handles uses this to show that a reference to the old object does not.
// (Under a sanitizer freed blocks are quarantined and the addresses differ;
// the tests then still show that the destroyed object gets nothing.)
#pragma once

namespace coretest {

/// Calls `make` (at most `tries` times) until it returns the address `gone`
/// had; returns the last object made.
template <class Make>
auto MakeAtAddressOf(const void* gone, Make make, int tries = 64) {
    auto* made = make();
    for (int i = 1; i < tries && static_cast<const void*>(made) != gone; ++i) made = make();
    return made;
}

}  // namespace coretest
