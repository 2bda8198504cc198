// SaveSystem: the save file's exact one-line JSON form, atomic saves, and the
// load policy — a missing or empty file gets a fresh record, an unreadable
// one is kept aside as save.dat.corrupt before a fresh record replaces it.
#include "src/game/save_system.h"


#include <nlohmann/json.hpp>

#include "engine/core/checked_number.h"
#include "engine/core/float_text.h"
#include "engine/core/random.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"
#include "src/game/debug_log.h"

namespace game {
namespace {

constexpr const char* kIdAlphabet = "123456789ABCDEFGHKLMNPQRSTUVWXYZ";

// The file form of each kind of member.
void Write(std::string& s, const std::string& v) {
    s += nlohmann::json(v).dump();
}
void Write(std::string& s, bool v) {
    s += v ? "true" : "false";
}
void Write(std::string& s, int v) {
    s += std::to_string(v);
}
// The shortest decimal that reads back as the same 32-bit float.
void Write(std::string& s, float v) {
    s += engine::ShortestText(v);
}
template <class T, size_t N>
void Write(std::string& s, const std::array<T, N>& a) {
    s += '[';
    for (size_t i = 0; i < N; ++i) {
        if (i) s += ',';
        Write(s, a[i]);
    }
    s += ']';
}

// Reading a member: false when the value has the wrong kind or range.
bool Read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
bool Read(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}
// Numbers must be held exactly by their type: a fraction for an int, an
// infinity or a value out of range is refused, never cast.
bool Read(const nlohmann::json& j, float& out) { return engine::CheckedFromJson(j, out); }
bool Read(const nlohmann::json& j, int& out) { return engine::CheckedFromJson(j, out); }
// Longer lists are cut to the array's size; shorter ones keep the fresh values after them.
template <class T, size_t N>
bool Read(const nlohmann::json& j, std::array<T, N>& out) {
    if (!j.is_array()) return false;
    for (size_t i = 0; i < j.size() && i < N; ++i) {
        if (!Read(j[i], out[i])) return false;
    }
    return true;
}

}  // namespace

std::string SaveSystem::FilePath() const {
    return engine::DataFolder::Path() + fileName;
}

std::string SaveSystem::ToJson(const SaveSystem& r) {
    std::string s = "{";
    EachMember([&](const char* name, auto member) {
        if (s.size() > 1) s += ',';
        s += '"';
        s += name;
        s += "\":";
        Write(s, r.*member);
    });
    return s + "}";
}

bool SaveSystem::FromJson(const std::string& text, SaveSystem& out) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception&) {
        return false;
    }
    if (!j.is_object()) return false;
    SaveSystem r;  // members the file lacks keep their fresh values
    r.fileName = out.fileName;
    bool ok = true;
    // Unknown members are ignored.
    EachMember([&](const char* name, auto member) {
        const auto it = j.find(name);
        if (ok && it != j.end()) {
            ok = Read(*it, r.*member);
            if (!ok) DebugLog(std::string("save file: \"") + name + "\" cannot hold " + it->dump(), "error");
        }
    });
    if (!ok) return false;
    out = r;
    return true;
}

void SaveSystem::Save(const SaveSystem& record) const {
    std::string error;
    if (!engine::FileStore::WriteAllTextAtomic(FilePath(), ToJson(record), &error)) {
        DebugLog("save file write error, " + error, "error");
    }
}

SaveSystem SaveSystem::Load() {
    const std::string path = FilePath();
    SaveSystem fresh;
    fresh.fileName = fileName;
    if (engine::FileStore::Exists(path) && engine::FileStore::Length(path) >= 1) {
        std::string error;
        auto text = engine::FileStore::ReadAllText(path, &error);
        SaveSystem parsed;
        parsed.fileName = fileName;
        if (text && FromJson(*text, parsed)) {
            if (parsed.ywPlayerID.empty()) parsed.ywPlayerID = GeneratePlayerID();
            return parsed;
        }
        DebugLog("corrupt save file, creating new", "error");
        // Keep the old progress recoverable instead of overwriting it.
        if (!engine::FileStore::Rename(path, path + ".corrupt", &error)) {
            DebugLog("cannot keep the corrupt save file: " + error, "error");
        }
    }
    Save(fresh);
    return fresh;
}

std::string SaveSystem::GeneratePlayerID() {
    std::string id;
    for (int i = 0; i < 10; ++i) id += kIdAlphabet[engine::Random::Range(0, 32)];
    return id;
}

}  // namespace game
