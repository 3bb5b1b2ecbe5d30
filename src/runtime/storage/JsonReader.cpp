/*
 * Loads JSON text and hands out its members as checked C++ values. Document comes first and vets
 * the format and version; the getters then look members up in the objects the caller passes,
 * mostly through Member, which reports a missing key. Complaints go through Fail, which throws, so
 * code after a failed check does not run. The reader keeps only the source name, and the caller
 * supplies the path of the object it is in.
 */
#include "runtime/storage/JsonReader.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace runtime {

std::string JsonReader::ReadText(const std::filesystem::path& file, const std::string& kind) {
    std::ifstream stream(file);
    if (!stream) throw std::runtime_error(fmt::format("{}: cannot open the {} file", file.string(), kind));
    std::ostringstream text;
    // An empty file gives an empty string, which Document then rejects as not JSON.
    text << stream.rdbuf();
    return text.str();
}

Json JsonReader::Document(const std::string& text, const std::string& kind, const std::string& format, int version) const {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const JsonError& e) {
        Fail("not JSON", e.what());
    }
    // The object test has to come first, because value() throws the library's own exception on
    // anything else.
    if (!json.is_object() || json.value("format", std::string()) != format)
        Fail("format", fmt::format("not {} file (expected \"format\": \"{}\")", kind, format));
    // Compared as floats, so 2 and 2.0 both match version 2 while 2.5 does not. A missing version
    // is reported by Member.
    if (Number(json, "version", "file") != static_cast<float>(version))
        Fail("version", fmt::format("unsupported version (this build reads version {})", version));
    return json;
}

void JsonReader::Fail(const std::string& where, const std::string& what) const {
    throw std::runtime_error(fmt::format("{}: {}: {}", _source, where, what));
}

// The result refers into `object` and is valid only as long as that lives unchanged.
const Json& JsonReader::Member(const Json& object, const std::string& key, const std::string& where) const {
    if (!object.is_object()) Fail(where, "expected an object");
    auto it = object.find(key);
    if (it == object.end()) Fail(where, fmt::format("missing \"{}\"", key));
    return *it;
}

float JsonReader::Number(const Json& object, const std::string& key, const std::string& where) const {
    const Json& value = Member(object, key, where);
    // The key is appended to the caller's path: where "file" and key "version" give
    // "file.version".
    if (!value.is_number()) Fail(where + "." + key, "expected a number");
    return value.get<float>();
}

float JsonReader::Number(const Json& object, const std::string& key, const std::string& where, float fallback) const {
    // Only an absent key gives the fallback. A member that is there but null goes on to the type
    // check and fails.
    return object.contains(key) ? Number(object, key, where) : fallback;
}

float JsonReader::Positive(const Json& object, const std::string& key, const std::string& where) const {
    const float value = Number(object, key, where);
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(value > 0)) Fail(where + "." + key, "expected a positive number");
    return value;
}

float JsonReader::Positive(const Json& object, const std::string& key, const std::string& where, float fallback) const {
    return object.contains(key) ? Positive(object, key, where) : fallback;
}

float JsonReader::NonNegative(const Json& object, const std::string& key, const std::string& where, float fallback) const {
    // The fallback passes through the same check, so a negative one is reported as if it stood in
    // the file.
    const float value = Number(object, key, where, fallback);
    if (!(value >= 0)) Fail(where + "." + key, "expected a number of at least 0");
    return value;
}

std::string JsonReader::Text(const Json& object, const std::string& key, const std::string& where) const {
    const Json& value = Member(object, key, where);
    // The type is tested before get, which would otherwise throw an exception without the file and
    // path.
    if (!value.is_string() || value.get<std::string>().empty()) Fail(where + "." + key, "expected a name");
    return value.get<std::string>();
}

bool JsonReader::Flag(const Json& object, const std::string& key, const std::string& where, bool fallback) const {
    if (!object.contains(key)) return fallback;
    const Json& value = object.at(key);
    if (!value.is_boolean()) Fail(where + "." + key, "expected true or false");
    return value.get<bool>();
}

// The list must have exactly `count` entries, neither more nor fewer. A wrong entry is reported
// under the list's path, without its index.
std::vector<float> JsonReader::Numbers(const Json& object, const std::string& key, const std::string& where,
                                       std::size_t count) const {
    const Json& value = Member(object, key, where);
    if (!value.is_array() || value.size() != count) Fail(where + "." + key, fmt::format("expected {} numbers", count));
    std::vector<float> numbers;
    for (const Json& n : value) {
        if (!n.is_number()) Fail(where + "." + key, fmt::format("expected {} numbers", count));
        numbers.push_back(n.get<float>());
    }
    return numbers;
}

Vector3 JsonReader::Vector(const Json& object, const std::string& key, const std::string& where) const {
    // Numbers has made sure of three entries, so the indexing below needs no check.
    const auto v = Numbers(object, key, where, 3);
    return {v[0], v[1], v[2]};
}

Vector3 JsonReader::Vector(const Json& object, const std::string& key, const std::string& where, Vector3 fallback) const {
    return object.contains(key) ? Vector(object, key, where) : fallback;
}

// An empty list is an error, so callers can rely on a first element. Like Member, this returns a
// reference into `object`.
const Json& JsonReader::List(const Json& object, const std::string& key, const std::string& where) const {
    const Json& value = Member(object, key, where);
    if (!value.is_array() || value.empty()) Fail(where + "." + key, "expected a non-empty list");
    return value;
}

}  // namespace runtime
