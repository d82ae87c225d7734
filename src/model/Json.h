#pragma once

#include "model/JsonObjectMap.h"

#include <nlohmann/json_fwd.hpp>

// Documents keep their keys in the order they were written; looking a key up in a large object
// does not search it key by key (JsonObjectMap).
using Json = nlohmann::basic_json<JsonObjectMap>;
