#pragma once
// Keeps its object alive across scene loads for the rest of the run.
#include "runtime/core/Component.h"

namespace Assets::Scripts {

class KeepAcrossScenes : public runtime::Component {
protected:
    void Start() override;
};

}  // namespace Assets::Scripts
