#pragma once
// The interface's one look: the palette and the type sizes that the menu kit, the match
// interface and the settings panel (and every screen built with them) draw with.
#include "runtime/core/Math.h"

namespace Scenes::Theme {

// Surfaces.
inline const runtime::Color Backdrop{0.035f, 0.04f, 0.06f, 1};   ///< behind the menus
inline const runtime::Color PanelFace{0.085f, 0.095f, 0.13f, 1}; ///< a panel or menu
inline const runtime::Color PanelEdge{0.85f, 0.16f, 0.14f, 0.9f};
inline const runtime::Color Frame{0.07f, 0.08f, 0.11f, 0.85f};   ///< a backing over the match, which shows through
inline const runtime::Color Dim{0, 0, 0, 0.55f};                 ///< over a paused match
inline const runtime::Color Clear{0, 0, 0, 0};                   ///< takes the pointer, shows nothing
// Controls.
inline const runtime::Color Accent{0.9f, 0.2f, 0.16f, 1};  ///< the primary button, a slider's fill, the chosen tab
inline const runtime::Color Quiet{0.2f, 0.23f, 0.3f, 1};   ///< every other button
inline const runtime::Color Track{0.2f, 0.22f, 0.28f, 1};  ///< a slider's or a progress bar's groove
inline const runtime::Color Highlight{1.0f, 0.85f, 0.35f, 1};  ///< the round's result, the replay's position
inline const runtime::Color Recording{0.93f, 0.16f, 0.16f, 1}; ///< the record button and the replay tag
// Text.
inline const runtime::Color Ink{0.95f, 0.95f, 0.97f, 1};
inline const runtime::Color Muted{0.63f, 0.66f, 0.74f, 1};
inline const runtime::Color TeamInk[] = {{1, 0.42f, 0.36f, 1}, {0.45f, 0.62f, 1, 1}};  ///< each side's: Red, Blue

/// Type sizes in canvas units (the screens are laid out at 1920 × 1080).
namespace TextSize {
inline constexpr float Display = 150;  ///< the match's central message
inline constexpr float Title = 72;     ///< a panel's title
inline constexpr float Key = 48;       ///< the on-screen fighter keys
inline constexpr float Heading = 44;   ///< a tag or a short heading
inline constexpr float Button = 40;    ///< button captions
inline constexpr float Name = 38;      ///< fighter names and warnings over the match
inline constexpr float Lead = 36;      ///< explanations, and a side's name over its keys
inline constexpr float Body = 34;      ///< rows, hints and messages
inline constexpr float Caption = 30;   ///< secondary lines
inline constexpr float Small = 28;     ///< footnotes and counters
}  // namespace TextSize

}  // namespace Scenes::Theme
