/*
 * Reads typed values out of JSON, with a fallback for absent keys and unsuitable types. Each
 * reader looks the key up once and tests the type before converting, since a conversion from the
 * wrong type can throw.
 */
#include "engine/JsonUtil.h"

namespace engine {

float jfloat(const json& j, const char* key, float def) {
    // find() gives end() when j is not an object, so that case yields def too.
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : def;
}
int jint(const json& j, const char* key, int def) {
    // A number with a fraction also passes and is truncated: 2.7 reads as 2.
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<int>() : def;
}
bool jbool(const json& j, const char* key, bool def) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}
std::string jstr(const json& j, const char* key, const std::string& def) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
Vec2 jvec2(const json& j, const char* key, Vec2 def) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 2) return def;
    if (!(*it)[0].is_number() || !(*it)[1].is_number()) return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}
Vec3 jvec3(const json& j, const char* key, Vec3 def) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 2) return def;
    for (auto& v : *it)
        if (!v.is_number()) return def;
    // A two-element array keeps the default's z: [1, 2] with def.z = 5 gives (1, 2, 5).
    return {(*it)[0].get<float>(), (*it)[1].get<float>(),
            it->size() > 2 ? (*it)[2].get<float>() : def.z};
}
Color jcolor(const json& j, const char* key, Color def) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    // A malformed string gives fromHex's own fallback, white, and not def.
    if (it->is_string()) return Color::fromHex(it->get<std::string>().c_str());
    if (it->is_array() && it->size() >= 3) {
        for (auto& v : *it)
            if (!v.is_number()) return def;
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                it->size() > 3 ? (*it)[3].get<float>() : 1.f};
    }
    return def;
}
json colorJson(Color c) {
    return json::array({c.r, c.g, c.b, c.a});
}

}  // namespace engine
