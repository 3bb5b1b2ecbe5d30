#pragma once
// The window's input focus as the platform reports it: the phone's pause and resume.
#include "runtime/core/Event.h"

namespace runtime {

struct ApplicationFocus {
    /// Raised on the main thread, while polling the window, with true when the focus comes back
    /// and false when it goes.
    static inline Event<bool> OnChanged;
};

}  // namespace runtime
