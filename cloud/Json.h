#pragma once
#include <nlohmann/json.hpp>

namespace cloud {
using Json = nlohmann::json;
}
