#pragma once
// One entry of a menu list: the parts a list needs to reach on a freshly built entry.
#include "runtime/core/Component.h"

namespace runtime::ui {
class Button;
class Text;
}  // namespace runtime::ui

namespace Assets::Scripts {

class ButtonWrapper : public runtime::Component {
public:
    runtime::Ref<runtime::ui::Button> Button;
    runtime::Ref<runtime::ui::Text> Label;
    /// A second, smaller line (the host's name); may be empty.
    runtime::Ref<runtime::ui::Text> Detail;
};

}  // namespace Assets::Scripts
