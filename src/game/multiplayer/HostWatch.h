#pragma once
// On a client, the host's going ends the match: the connection warning shows at once, a toast
// says why, and the menu comes back. A join the host turns away ends the same way, once the
// match scene it was entering is up. Lives on the network manager's object, across scenes.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/net/Transport.h"

#include <optional>
#include <string>

namespace Assets::Scripts {

class HostWatch : public runtime::Component {
public:
    /// What the player is told when the connection to the host ends for `reason`.
    static std::string Message(runtime::net::DisconnectReason reason);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::optional<runtime::net::DisconnectReason> _lost;  // the host has gone; the match still to leave
    runtime::EventHandle _onLost = 0, _onJoined = 0;
};

}  // namespace Assets::Scripts
