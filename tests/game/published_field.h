// Published<V>(part, name): a subsystem's member (const for a const part) as its EachField table
// publishes it, for tests that set up or look into a subsystem whose members
// are private. A name the table does not list, or one of another type, is a
// fault of the test and throws.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace gametest {

template <class V, class Part>
auto& Published(Part& part, std::string_view name) {
    using Value = std::conditional_t<std::is_const_v<Part>, const V, V>;
    Value* found = nullptr;
    std::remove_const_t<Part>::EachField([&](const char* listed, auto field) {
        if constexpr (std::is_member_object_pointer_v<decltype(field)>) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(part.*field)>, V>) {
                if (listed == name) found = &(part.*field);
            }
        }
    });
    if (!found) throw std::logic_error("no published field " + std::string(name) + " of that type");
    return *found;
}

}  // namespace gametest
