#pragma once
// A ragdoll character as data: its body parts in id order (shapes, masses, joints, target-pose
// rest rotations) and its IK chains. Positions are in the rig frame of the hips: +x to the
// character's right, −y to its front, +z up the body; metres throughout.
#include "runtime/core/Math.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Ragdolls::Engine::Physics {

struct CharacterDefinition {
    enum class ShapeKind { Box, Sphere, Capsule };

    struct Shape {
        ShapeKind Kind = ShapeKind::Box;
        runtime::Vector3 Center{0, 0, 0};  ///< in the part's frame, m
        runtime::Vector3 Size{1, 1, 1};    ///< box edges, m
        float Radius = 0.5f;               ///< sphere and capsule, m
        float Height = 1;                  ///< capsule, caps included, m
        int Direction = 2;                 ///< capsule axis: 0 = x, 1 = y, 2 = z
    };

    struct Joint {
        runtime::Vector3 Axis{1, 0, 0};           ///< primary axis, part frame
        runtime::Vector3 SecondaryAxis{0, 1, 0};  ///< part frame
        float LowTwist = 0, HighTwist = 0;        ///< about the primary axis, degrees
        float SwingY = 0, SwingZ = 0;             ///< symmetric, degrees
        float Spring = 0;                         ///< N·m/rad
        float Damper = 0;                         ///< N·m·s/rad
        float MaximumForce = 0;                   ///< N·m
    };

    /// How a part moves and takes blows in a match; the match scene's fighters apply it.
    struct Physique {
        float DamageSensitivity = 1;  ///< scales the damage the part takes and deals; above 0
        float Drag = 0;               ///< linear, 1/s
        float AngularDrag = 0.05f;    ///< 1/s
        float MaxSpin = 7;            ///< fastest turn, rad/s
        float Friction = 0.6f;        ///< of its collider, combined with the other's by product
        float Bounciness = 0;         ///< restitution of its collider, 0..1, combined by product
    };

    struct Part {
        std::string Name;
        std::string Parent;                    ///< empty for the root (first) part
        runtime::Vector3 Position{0, 0, 0};    ///< joint point, rig frame, m
        runtime::Vector3 RestRotation{0, 0, 0};///< target-pose bone rest rotation, Euler degrees
        float Mass = 1;                        ///< kg
        Shape Collider;
        std::optional<Joint> ToParent;         ///< every part but the root
        Physique Tuning;
    };

    struct Chain {
        std::string Name;     ///< "LeftHand", "RightHand", "LeftFoot", "RightFoot"
        std::string EndBone;  ///< part name of the chain's end
        int ChainLength = 2;
        runtime::Vector3 Pole{0, 0, 0};  ///< rig frame, m
        int Iterations = 10;
        float Delta = 0.001f;  ///< m
        float SnapBackStrength = 1;
        bool RotateEndBone = false;
    };

    std::string Name;
    std::vector<Part> Parts;  ///< id order
    std::vector<Chain> Chains;
    /// Where the frame of the hands' guard positions sits in the chest's frame, m.
    runtime::Vector3 Guard{0, 0, 0};

    /// Reads a character file; throws std::runtime_error naming the file and what is wrong.
    static CharacterDefinition Load(const std::filesystem::path& file);
    /// Reads the text of a character file; `source` names it in errors.
    static CharacterDefinition Parse(const std::string& text, const std::string& source);
    /// The shipped character file characters/<name>.json in the asset folder (throws
    /// runtime::AssetsNotFound when there is none).
    static std::filesystem::path Bundled(const std::string& name);
    /// How far the lowest point of the rest pose lies below the hips, m.
    float SoleDepth() const;
    /// The index of the part with this name, or −1.
    int IndexOf(const std::string& name) const;
};

}  // namespace Ragdolls::Engine::Physics
