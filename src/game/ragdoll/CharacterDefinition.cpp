/*
 * Turns the JSON text of a character into a CharacterDefinition and answers simple questions about
 * the result. Load reads the text and hands it to Parse, which reads the parts in file order and
 * then the IK chains, because a chain refers to parts by name. The Read helpers fill one nested
 * struct each and receive the JSON path as `where`, so that an error points at the offending
 * field. Parents come before their children in Parts, and Depth relies on that.
 */
#include "game/ragdoll/CharacterDefinition.h"

#include "runtime/storage/AssetDirectory.h"
#include "runtime/storage/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Ragdolls::Engine::Physics {

using runtime::Json;
using Reader = runtime::JsonReader;
using runtime::Vector3;

namespace {

constexpr const char* Format = "ringside-character";
constexpr int Version = 1;

// Reads only the fields its shape kind needs; the others keep the defaults of the struct, so check
// Kind before using Size, Radius, Height or Direction.
CharacterDefinition::Shape ReadShape(const Reader& in, const Json& json, const std::string& where) {
    CharacterDefinition::Shape shape;
    const std::string type = in.Text(json, "type", where);
    shape.Center = in.Vector(json, "center", where, Vector3(0));
    if (type == "box") {
        shape.Kind = CharacterDefinition::ShapeKind::Box;
        shape.Size = in.Vector(json, "size", where);
        // Written as a negated "all positive" test so that a NaN is refused too.
        if (!(shape.Size.x > 0 && shape.Size.y > 0 && shape.Size.z > 0)) in.Fail(where + ".size", "expected positive sizes");
    } else if (type == "sphere") {
        shape.Kind = CharacterDefinition::ShapeKind::Sphere;
        shape.Radius = in.Positive(json, "radius", where);
    } else if (type == "capsule") {
        shape.Kind = CharacterDefinition::ShapeKind::Capsule;
        shape.Radius = in.Positive(json, "radius", where);
        shape.Height = in.Positive(json, "height", where);
        const float axis = in.Number(json, "direction", where);
        // The axis is compared as a float before the cast, so 1.5 is refused rather than cut down
        // to 1.
        if (axis != 0 && axis != 1 && axis != 2) in.Fail(where + ".direction", "expected 0 (x), 1 (y) or 2 (z)");
        shape.Direction = static_cast<int>(axis);
    } else {
        in.Fail(where + ".type", fmt::format("unknown shape \"{}\" (box, sphere or capsule)", type));
    }
    return shape;
}

CharacterDefinition::Joint ReadJoint(const Reader& in, const Json& json, const std::string& where) {
    CharacterDefinition::Joint joint;
    joint.Axis = in.Vector(json, "axis", where);
    joint.SecondaryAxis = in.Vector(json, "secondaryAxis", where);
    const auto twist = in.Numbers(json, "twist", where, 2);
    // Equal limits pass, which leaves no twist range: [-20, 70] and [0, 0] are accepted, [70, -20]
    // is not.
    if (twist[0] > twist[1]) in.Fail(where + ".twist", "expected [low, high] with low <= high");
    joint.LowTwist = twist[0];
    joint.HighTwist = twist[1];
    const auto swing = in.Numbers(json, "swing", where, 2);
    joint.SwingY = swing[0];
    joint.SwingZ = swing[1];
    joint.Spring = in.Number(json, "spring", where);
    joint.Damper = in.Number(json, "damper", where);
    joint.MaximumForce = in.Number(json, "maxForce", where);
    return joint;
}

// Passes each field's initial value as the fallback, so the defaults are kept in one place, the
// Physique struct.
CharacterDefinition::Physique ReadPhysique(const Reader& in, const Json& json, const std::string& where) {
    CharacterDefinition::Physique tuning;
    tuning.DamageSensitivity = in.Positive(json, "sensitivity", where, tuning.DamageSensitivity);
    tuning.MaxSpin = in.Positive(json, "maxSpin", where, tuning.MaxSpin);
    tuning.Drag = in.NonNegative(json, "drag", where, tuning.Drag);
    tuning.AngularDrag = in.NonNegative(json, "angularDrag", where, tuning.AngularDrag);
    tuning.Friction = in.NonNegative(json, "friction", where, tuning.Friction);
    tuning.Bounciness = in.NonNegative(json, "bounciness", where, tuning.Bounciness);
    // NonNegative covers only the lower end of the range, so the upper end is checked here.
    if (tuning.Bounciness > 1) in.Fail(where + ".bounciness", "expected a number from 0 to 1");
    return tuning;
}

// Counts the steps from a part up to the root: 0 for the root, 2 for a child of a child of the
// root. `index` must be valid. The climb ends because Parse accepts only earlier parts as parents,
// so the index falls with each step.
int Depth(const CharacterDefinition& character, int index) {
    int depth = 0;
    for (int i = index; !character.Parts[i].Parent.empty(); i = character.IndexOf(character.Parts[i].Parent)) ++depth;
    return depth;
}

}  // namespace

// Only puts the path together; the character file itself is first opened by Load.
std::filesystem::path CharacterDefinition::Bundled(const std::string& name) {
    return runtime::AssetDirectory() / "characters" / (name + ".json");
}

// Takes the lowest z over all colliders, with each shape lying unrotated in the rig frame. A box
// 0.1 high, centred 0.05 below a part at z = -0.8, reaches down to -0.8 - 0.05 - 0.05 = -0.9,
// which gives 0.9. The search starts at the hips' own height, so the result does not drop below 0.
float CharacterDefinition::SoleDepth() const {
    float lowest = 0;
    for (const Part& part : Parts) {
        const Shape& s = part.Collider;
        // A capsule along z reaches half its height, caps included; one lying along x or y reaches
        // only its radius.
        const float reach = s.Kind == ShapeKind::Box       ? s.Size.z / 2
                            : s.Kind == ShapeKind::Sphere  ? s.Radius
                            : s.Direction == 2             ? s.Height / 2
                                                           : s.Radius;
        lowest = std::min(lowest, part.Position.z + s.Center.z - reach);
    }
    return -lowest;
}

// Also used by Parse while the list is still growing; it then sees only the parts added so far.
int CharacterDefinition::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i].Name == name) return static_cast<int>(i);
    return -1;
}

CharacterDefinition CharacterDefinition::Load(const std::filesystem::path& file) {
    return Parse(Reader::ReadText(file, "character"), file.string());
}

CharacterDefinition CharacterDefinition::Parse(const std::string& text, const std::string& source) {
    const Reader in(source);
    const Json json = in.Document(text, "a character", Format, Version);

    CharacterDefinition character;
    character.Name = in.Text(json, "name", "file");
    character.Guard = in.Vector(json, "guard", "file", Vector3(0));
    std::set<std::string> names;
    const Json& parts = in.List(json, "parts", "file");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Json& entry = parts[i];
        const std::string where = fmt::format("parts[{}]", i);
        Part part;
        part.Name = in.Text(entry, "name", where);
        // insert reports false for a name already in the set. Parents and chain ends are looked up
        // by name, so a duplicate would make them ambiguous.
        if (!names.insert(part.Name).second) in.Fail(where + ".name", fmt::format("\"{}\" is used twice", part.Name));
        part.Position = in.Vector(entry, "position", where);
        part.RestRotation = in.Vector(entry, "rest", where, Vector3(0));
        part.Mass = in.Positive(entry, "mass", where);
        part.Collider = ReadShape(in, in.Member(entry, "shape", where), where + ".shape");
        part.Tuning = ReadPhysique(in, entry, where);
        // The first entry is the root. Its Parent stays empty, which is what stops the climb in
        // Depth, and its ToParent stays unset.
        if (i == 0) {
            if (entry.contains("parent") || entry.contains("joint")) in.Fail(where, "the root part has no parent and no joint");
        } else {
            part.Parent = in.Text(entry, "parent", where);
            // The current part is not in the list yet, so naming itself or a later part fails
            // here. This rules out cycles and puts parents before children.
            if (character.IndexOf(part.Parent) < 0)
                in.Fail(where + ".parent", fmt::format("\"{}\" is not an earlier part", part.Parent));
            part.ToParent = ReadJoint(in, in.Member(entry, "joint", where), where + ".joint");
        }
        // Tested before the push, so the 257th part is the one refused.
        // PuppetBodyParts::SetupBodyParts stores the index as an 8-bit id, which holds 0 to 255.
        if (character.Parts.size() >= 256) in.Fail(where, "a character has at most 256 parts");
        character.Parts.push_back(std::move(part));
    }

    // The list is optional: without "ik" this is an empty array and the character simply has no
    // chains.
    const Json chains = json.value("ik", Json::array());
    if (!chains.is_array()) in.Fail("ik", "expected a list");
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const Json& entry = chains[i];
        const std::string where = fmt::format("ik[{}]", i);
        Chain chain;
        chain.Name = in.Text(entry, "name", where);
        chain.EndBone = in.Text(entry, "end", where);
        const int end = character.IndexOf(chain.EndBone);
        if (end < 0) in.Fail(where + ".end", fmt::format("no part is named \"{}\"", chain.EndBone));
        chain.ChainLength = static_cast<int>(in.Number(entry, "length", where));
        // The topmost bone of a chain can be the root part but nothing above it. An end bone at
        // depth 3 allows lengths 1 to 3; the root part as end bone has depth 0, so no length is
        // accepted. FabrikSolver::Init throws in its turn when a chain outgrows its ancestors.
        if (chain.ChainLength < 1 || chain.ChainLength > Depth(character, end))
            in.Fail(where + ".length", fmt::format("expected 1 to {} bones above \"{}\"", Depth(character, end), chain.EndBone));
        chain.Pole = in.Vector(entry, "pole", where);
        // The fallbacks from here on repeat the initial values in Chain; change both together.
        chain.Iterations = static_cast<int>(in.Number(entry, "iterations", where, 10));
        chain.Delta = in.Number(entry, "delta", where, 0.001f);
        chain.SnapBackStrength = in.Number(entry, "snapBack", where, 1);
        chain.RotateEndBone = in.Flag(entry, "rotateEnd", where, false);
        character.Chains.push_back(std::move(chain));
    }
    return character;
}

}  // namespace Ragdolls::Engine::Physics
