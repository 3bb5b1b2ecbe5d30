#include "game/match/MaskFix.h"

#include "runtime/ui/Mask.h"

namespace Assets::Scripts {

void MaskFix::FixMask() {
    if (!Mask) return;
    Mask->SetEnabled(false);
    Mask->SetEnabled(true);
}

}  // namespace Assets::Scripts
