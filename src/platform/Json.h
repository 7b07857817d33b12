#pragma once

#include <nlohmann/json.hpp>

namespace wr::platform {

// JSON values keep their keys in insertion order, as the game writes them.
using Json = nlohmann::ordered_json;

}  // namespace wr::platform
