/*
 * Turns an arena's JSON text into an ArenaDefinition: Load reads the file and passes its text to
 * Parse, which checks the fields and uses the path to name the source in errors.
 */
#include "scenes/ArenaDefinition.h"

#include "runtime/storage/AssetDirectory.h"
#include "runtime/storage/JsonReader.h"

namespace Scenes {

ArenaDefinition ArenaDefinition::Load(const std::filesystem::path& file) {
    return Parse(runtime::JsonReader::ReadText(file, "arena"), file.string());
}

ArenaDefinition ArenaDefinition::Parse(const std::string& text, const std::string& source) {
    const runtime::JsonReader in(source);
    const runtime::Json json = in.Document(text, "an arena", "ringside-arena", 1);
    ArenaDefinition arena;
    arena.Gravity = in.Vector(json, "gravity", "file", arena.Gravity);
    arena.RingHalfSize = in.Positive(json, "ringHalfSize", "file", arena.RingHalfSize);
    arena.MatFriction = in.NonNegative(json, "matFriction", "file", arena.MatFriction);
    arena.StartDistance = in.Positive(json, "startDistance", "file", arena.StartDistance);
    // The fighters stand facing each other on the mat, a leg's width from its edge at least.
    if (arena.StartDistance >= arena.RingHalfSize - 0.5f) in.Fail("startDistance", "expected the fighters to start on the mat");
    return arena;
}

std::filesystem::path ArenaDefinition::Bundled() {
    return runtime::AssetDirectory() / "arenas" / "ring.json";
}

}  // namespace Scenes
