#pragma once
// Base of the game's networked components on a spawned player object. It answers the
// ownership and side tests and sends the component's commands and RPCs:
//
//   auto writer = GetWriter();            // pooled; returned when it goes out of scope
//   writer->WriteBool(attacking);
//   SendCommand("NetworkPlayer", "CmdUpdateAttacking", *writer);
//
// or in one line: CallCommand("NetworkPlayer", "CmdUpdateAttacking", attacking).
// Commands are sent only by the owner (others are discarded here) and RPCs only by the host;
// on the host both reach its own side through the local link at the next poll.
#include "runtime/core/Component.h"
#include "runtime/net/MessageFrame.h"
#include "runtime/net/WriterPool.h"

#include <string_view>

namespace runtime::net {

class NetworkIdentity;
class NetworkManager;

class NetworkBehaviour : public Component {
public:
    /// 0 until the object is spawned by a manager.
    NetId NetworkId() const;
    /// This device owns the player object (the layer's authority test).
    bool IsOwner() const;
    /// The server is active on this device (it is the host).
    bool IsServer() const;
    /// The client is active on this device (the host's own client counts).
    bool IsClient() const;

    /// A cleared writer from the layer's pool; std::logic_error when not spawned.
    PooledWriter GetWriter() const;
    void SendCommand(std::string_view type, std::string_view name, const PayloadWriter& payload) const;
    void SendRpc(std::string_view type, std::string_view name, const PayloadWriter& payload) const;
    /// Writes `args` in order and sends; does nothing when not spawned or the manager is gone.
    template <class... A> void CallCommand(std::string_view type, std::string_view name, const A&... args) const;
    template <class... A> void CallRpc(std::string_view type, std::string_view name, const A&... args) const;

private:
    NetworkIdentity* Identity() const;
    NetworkManager* Manager() const;
    mutable NetworkIdentity* _identity = nullptr;
};

template <class... A>
void NetworkBehaviour::CallCommand(std::string_view type, std::string_view name, const A&... args) const {
    if (!Manager()) return;
    auto writer = GetWriter();
    (writer->Write(args), ...);
    SendCommand(type, name, *writer);
}

template <class... A>
void NetworkBehaviour::CallRpc(std::string_view type, std::string_view name, const A&... args) const {
    if (!Manager()) return;
    auto writer = GetWriter();
    (writer->Write(args), ...);
    SendRpc(type, name, *writer);
}

}  // namespace runtime::net
