#pragma once
// JSON for plain records. Numbers are 32-bit floats written in their shortest round-trip form,
// and objects keep their members in insertion order.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace runtime {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;
using JsonError = nlohmann::json::exception;

}  // namespace runtime
