#pragma once
// Opening web addresses with the system's handler (the browser).
#include <string_view>

namespace runtime::ui {

/// True for an "http://" or "https://" address (scheme in any case) with something after it.
bool IsWebAddress(std::string_view url);
/// Opens a web address; anything else is logged and ignored. True when it was handed over.
bool OpenURL(std::string_view url);

}  // namespace runtime::ui
