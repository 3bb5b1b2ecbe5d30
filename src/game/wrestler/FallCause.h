#pragma once
// Why a fighter failed, told by whoever fails it, so reports never have to guess afterwards.

namespace Assets::Scripts {

enum class FallCause {
    None,        ///< still standing
    Health,      ///< a blow took its health below 0
    Head,        ///< its head was severed
    Boundary,    ///< one of its parts touched the ring boundary
    Outside,     ///< it sank low over the area outside the ring
    OnOpponent,  ///< it went down on top of its opponent
    Remote,      ///< a network client was told by the host
};

/// "health", "head", "boundary", "outside", "on-opponent" or "remote"; empty for None.
const char* FallCauseName(FallCause cause);

}  // namespace Assets::Scripts
