#pragma once
// The network identity of a spawned player object: its net id, the manager that spawned it
// and whether this device owns it. The manager adds it before the player template's
// components, so they can ask during their own Awake.
#include "runtime/core/Component.h"
#include "runtime/core/Ref.h"
#include "runtime/net/MessageFrame.h"
#include "runtime/net/NetworkServer.h"

namespace runtime::net {

class NetworkManager;

class NetworkIdentity final : public Component {
public:
    NetId Id() const { return _id; }
    /// This device owns the object (the host owns the host's player, a client its own).
    bool IsOwner() const { return _isOwner; }
    /// Host side only: the connection whose player this is.
    ConnectionId Owner() const { return _owner; }
    /// The manager that spawned it; nullptr once that manager is gone (at shutdown).
    NetworkManager* Manager() const { return _manager.Get(); }

private:
    friend class NetworkManager;
    NetId _id = 0;
    bool _isOwner = false;
    ConnectionId _owner = LocalConnection;
    Ref<NetworkManager> _manager;
};

}  // namespace runtime::net
