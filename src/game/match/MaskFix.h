#pragma once
// Rebuilds a mask (off, then on again) so that it matches a freshly made render target.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

namespace runtime::ui {
class Mask;
}

namespace Assets::Scripts {

class MaskFix : public runtime::Component {
public:
    runtime::Ref<runtime::ui::Mask> Mask;

    void FixMask();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::EventHandle _readyHandle = 0;
};

}  // namespace Assets::Scripts
