// SetTextFromVariable: published-field lookup by type and field name, and
// the text form of a field value.
#include "src/ui/components/set_text_from_variable.h"

#include <sstream>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/type_info.h"
#include "engine/ui/text.h"

namespace game {

// Turns a textual field path into the text of a label at the moment that label is enabled. The
// registry lookup yields the whole field as a JSON value, and each further step of the path
// replaces that value with one of its children, so "stats.runs[2]" reads stats, narrows to runs
// and then to its third entry. A piece that cannot be found throws ContentError; otherwise the
// last value is flattened to text and put behind the prefix.
engine::Json SetTextFromVariable::ReadSourceValue(const engine::GameObject* object, const std::string& script,
                                                  const std::string& variable) {
    if (!object) throw engine::ContentError("source object for field \"" + variable + "\" not set");
    const engine::Component* source = object->GetComponentByTypeName(script);
    if (!source) throw engine::ContentError(script + " on " + object->transform()->GetPath() + " not found");
    // The first step names the field; further ".name" / "[i]" steps go inside it.
    const size_t cut = variable.find_first_of(".[");
    // For a plain field name cut is npos: substr then takes the entire string, the loop below is
    // skipped and the field comes back whole.
    const std::string fieldName = variable.substr(0, cut);
    const engine::FieldInfo* field = source->GetTypeInfo()->FindField(fieldName);
    if (!field) throw engine::ContentError("field " + script + "." + fieldName + " not found");
    engine::Json value = field->get(source);
    size_t i = cut;
    while (i != std::string::npos && i < variable.size()) {
        if (variable[i] == '.') {
            const size_t next = variable.find_first_of(".[", i + 1);
            const std::string key =
                variable.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
            if (!value.is_object() || !value.contains(key)) {
                throw engine::ContentError("field " + script + "." + variable + " not found");
            }
            // The child lives inside value, so a separate copy is built before the assignment
            // replaces its container.
            value = engine::Json(value[key]);
            i = next;
        } else {
            const size_t close = variable.find(']', i);
            if (close == std::string::npos) throw engine::ContentError("bad field path " + variable);
            size_t index = 0;
            try {
                // For "runs[12]" i is 4 and close is 7, so two characters, "12", are parsed. stoul
                // throws on empty, non-numeric or too large text, and the catch turns that into a
                // ContentError.
                index = std::stoul(variable.substr(i + 1, close - i - 1));
            } catch (const std::exception&) {
                throw engine::ContentError("bad index in field path " + variable);
            }
            if (!value.is_array() || index >= value.size()) {
                throw engine::ContentError("field " + script + "." + variable + " out of range");
            }
            value = engine::Json(value[index]);
            i = close + 1;
        }
    }
    return value;
}

std::string SetTextFromVariable::ValueToText(const engine::Json& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Tested before the general number case, which would squeeze integers through a float and lose
    // digits.
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number()) {
        // Fields are floats: print at float precision ("0.1", not "0.10000000149").
        std::ostringstream s;
        // The stream's default of six significant digits applies: 0.25 prints as "0.25", 1234567
        // as "1.23457e+06".
        s << value.get<float>();
        return s.str();
    }
    if (value.is_array()) {
        std::string out;
        // Elements recurse, so nested arrays merge into one flat list: [[1,2],null,3] gives
        // "1,2,,3".
        for (size_t i = 0; i < value.size(); ++i) out += (i ? "," : "") + ValueToText(value[i]);
        return out;
    }
    return value.dump();
}

void SetTextFromVariable::OnEnable() {
    engine::Text* label = engine::Require(gameObject->GetComponent<engine::Text>(),
                                          "Text of SetTextFromVariable on " + transform()->GetPath());
    // The read can throw, so it is finished before the label is touched.
    const engine::Json value = ReadSourceValue(targetSceneObject, targetScript, targetVariable);
    label->SetText(prefix + ValueToText(value));
}

void SetTextFromVariable::Reflect() {
    engine::RegisterType<SetTextFromVariable>()
        .Field("targetSceneObject", &SetTextFromVariable::targetSceneObject)
        .Field("targetScript", &SetTextFromVariable::targetScript)
        .Field("targetVariable", &SetTextFromVariable::targetVariable)
        .Field("prefix", &SetTextFromVariable::prefix);
}

}  // namespace game
