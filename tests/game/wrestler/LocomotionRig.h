#pragma once
// Two match fighters, wired as the game scene wires them, standing still on a mat in a scene of
// their own: every body is kinematic, so each stays where the test puts it, and the test runs the
// physics steps and the red fighter's per-frame update itself. Slabs on any layer can be laid
// under red to give its ground probe what the test needs.
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace Assets::Scripts {
class Wrestler;
class WrestlerLocomotion;
}  // namespace Assets::Scripts

namespace wrestler_tests {

class LocomotionRig {
public:
    /// `customise` runs on both fighters before they wake.
    explicit LocomotionRig(const std::function<void(Assets::Scripts::Wrestler& red, Assets::Scripts::Wrestler& blue)>&
                               customise = {});
    ~LocomotionRig();

    fixtures::HeadlessApp App;
    Assets::Scripts::Wrestler* Red = nullptr;  ///< at x = −2, facing +x
    Assets::Scripts::Wrestler* Blue = nullptr;
    std::vector<std::string> Sounds;  ///< names, in the order played

    Assets::Scripts::WrestlerLocomotion& Locomotion() const;
    /// A static slab on `layer`, its top `top` m high, under red's hips.
    void SlabUnderRed(int layer, float top);
    /// One physics step of 0.01 s with the clock's events.
    void Step();
    /// The per-frame work of red's locomotion, after the input of a frame.
    void Frame();

private:
    runtime::EventHandle _onSound = 0;
};

}  // namespace wrestler_tests
