#pragma once
// The first scene's only job: send a player who has answered the consent question straight on
// to the loader, anyone else to the consent scene.
#include "runtime/core/Component.h"

namespace Assets::Scripts {

class loading : public runtime::Component {
public:
    /// "InitScene" when the stored "result_gdpr" is non-zero, "GDPR" otherwise.
    static const char* NextScene();

protected:
    void Start() override;
};

}  // namespace Assets::Scripts
