// FieldCodec: the out-of-line decoders.
#include "engine/core/field_codec.h"

namespace engine {

// Turns JSON into colours and scene object references, throwing a ContentError on input that does
// not fit. Colours are decoded at once, from hex text or a number array. An object path becomes a
// lookup that waits in the context's fixups list when there is one, and otherwise runs
// immediately.
void FieldCodec<Color>::Decode(const Json& j, Color& c, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            auto hex = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
            try {
                // "#FF8000" gives 255/255 = 1, 128/255 ≈ 0.502, 0 and alpha 1; a pair that
                // std::stoi rejects ends in BadValue below.
                c = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
                return;
            } catch (const std::exception&) {
            }
        }
        BadValue(ctx, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) BadValue(ctx, "a colour [r, g, b(, a)]", j);
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        v[i] = Number<float>(j[i], ctx);
    }
    c = Color(v[0], v[1], v[2], v[3]);
}

void FieldCodec<GameObject*>::Decode(const Json& j, GameObject*& g, LoadContext& ctx) {
    if (j.is_null()) {
        g = nullptr;
        return;
    }
    if (!j.is_string()) BadValue(ctx, "an object path", j);
    // The lookup writes through this address later, so the field must not move before the fixups
    // run.
    GameObject** slot = &g;
    std::string path = j.get<std::string>();
    LoadContext where = ctx;
    auto resolve = [slot, path, where]() {
        *slot = where.scene ? where.scene->FindByPath(path) : nullptr;
        if (!*slot) throw ContentError(where.Where() + "no object at path \"" + path + "\"");
    };
    if (ctx.fixups) {
        ctx.fixups->push_back(resolve);
    } else {
        resolve();
    }
}

}  // namespace engine
