#pragma once
// Reads the members of a JSON data file (a character, an arena) and says where a bad value is:
// every complaint names the file and the path of the value, such as
// "wrestler.json: parts[4].shape.radius: expected a positive number".
#include "runtime/core/Math.h"
#include "runtime/storage/Json.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace runtime {

class JsonReader {
public:
    /// The whole text of `file`; throws std::runtime_error "<file>: cannot open the <kind> file".
    static std::string ReadText(const std::filesystem::path& file, const std::string& kind);

    /// `source` names the file in every complaint.
    explicit JsonReader(std::string source) : _source(std::move(source)) {}

    /// Parses `text` and checks its "format" and "version" members; `kind` ("a character") names
    /// what the file should be in the complaint. Throws std::runtime_error.
    Json Document(const std::string& text, const std::string& kind, const std::string& format, int version) const;

    /// Throws std::runtime_error "<source>: <where>: <what>".
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

    const Json& Member(const Json& object, const std::string& key, const std::string& where) const;
    float Number(const Json& object, const std::string& key, const std::string& where) const;
    /// `fallback` when the member is absent.
    float Number(const Json& object, const std::string& key, const std::string& where, float fallback) const;
    float Positive(const Json& object, const std::string& key, const std::string& where) const;
    /// `fallback` when the member is absent; a value that is there must be above 0.
    float Positive(const Json& object, const std::string& key, const std::string& where, float fallback) const;
    /// `fallback` when the member is absent; a value that is there must be at least 0.
    float NonNegative(const Json& object, const std::string& key, const std::string& where, float fallback) const;
    /// A non-empty string.
    std::string Text(const Json& object, const std::string& key, const std::string& where) const;
    bool Flag(const Json& object, const std::string& key, const std::string& where, bool fallback) const;
    std::vector<float> Numbers(const Json& object, const std::string& key, const std::string& where,
                               std::size_t count) const;
    Vector3 Vector(const Json& object, const std::string& key, const std::string& where) const;
    Vector3 Vector(const Json& object, const std::string& key, const std::string& where, Vector3 fallback) const;
    const Json& List(const Json& object, const std::string& key, const std::string& where) const;

private:
    std::string _source;
};

}  // namespace runtime
