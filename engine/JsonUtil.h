#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Math.h"

namespace engine {

using json = nlohmann::json;

// Lenient readers for template fields: a missing or mistyped key gives the default.
float jfloat(const json& j, const char* key, float def);
int jint(const json& j, const char* key, int def);
bool jbool(const json& j, const char* key, bool def);
std::string jstr(const json& j, const char* key, const std::string& def = "");
Vec2 jvec2(const json& j, const char* key, Vec2 def);
Vec3 jvec3(const json& j, const char* key, Vec3 def);
// "#rrggbb[aa]" or [r, g, b(, a)] in 0..1.
Color jcolor(const json& j, const char* key, Color def);
json colorJson(Color c);

}  // namespace engine
