// Records and request maps keep their key order and tell 12 from 12.0, which QJsonObject does not.
#pragma once

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
