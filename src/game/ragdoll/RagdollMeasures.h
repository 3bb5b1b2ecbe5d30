#pragma once
// Health checks of a simulated ragdoll, read by the sandbox report and the stability tests.
namespace Ragdolls::Engine::Physics {

class PuppetBodyParts;

/// Largest distance between the two anchor points of any unbroken joint, m.
float MaxJointSeparation(PuppetBodyParts& ragdoll);
/// Largest angular speed of any part, rad/s.
float MaxAngularSpeed(PuppetBodyParts& ragdoll);
/// True when every part's position, rotation and velocities are finite.
bool AllFinite(PuppetBodyParts& ragdoll);

}  // namespace Ragdolls::Engine::Physics
