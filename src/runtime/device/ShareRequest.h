#pragma once
// What to share, as the phone's send intent takes it.
#include <string>

namespace runtime::device {

struct ShareRequest {
    std::string Body{};
    std::string Subject{};
    std::string Url{};       ///< shared when there is no file
    std::string FilePath{};  ///< absolute; takes the place of Url
    std::string MimeType{};
    bool Chooser = false;    ///< let the player pick the target app
    std::string ChooserText{};
};

}  // namespace runtime::device
