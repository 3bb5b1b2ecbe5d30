/*
 * Answers side and ownership questions and sends calls by going through the object's
 * NetworkIdentity to its manager. Without an identity or a manager, the queries give 0, false or
 * null and sends are dropped.
 */
#include "runtime/net/NetworkBehaviour.h"

#include "runtime/net/NetworkManager.h"

#include <stdexcept>

namespace runtime::net {

NetworkIdentity* NetworkBehaviour::Identity() const {
    // Only a found identity is cached, so a component asked too early looks again next time.
    if (!_identity) _identity = GetComponent<NetworkIdentity>();
    return _identity;
}

NetId NetworkBehaviour::NetworkId() const { return Identity() ? Identity()->Id() : 0; }

bool NetworkBehaviour::IsOwner() const { return Identity() && Identity()->IsOwner(); }

NetworkManager* NetworkBehaviour::Manager() const { return Identity() ? Identity()->Manager() : nullptr; }

bool NetworkBehaviour::IsServer() const { return Manager() && Manager()->IsServerActive(); }

bool NetworkBehaviour::IsClient() const { return Manager() && Manager()->IsClientActive(); }

PooledWriter NetworkBehaviour::GetWriter() const {
    // Unlike the sends, this cannot quietly do nothing, because the caller needs a writer to fill.
    if (!Manager()) throw std::logic_error("a network behaviour sends only from a spawned player object");
    return Manager()->Writers().Get();
}

void NetworkBehaviour::SendCommand(std::string_view type, std::string_view name, const PayloadWriter& payload) const {
    // A non-null manager implies a non-null identity, so the dereference holds.
    if (Manager()) Manager()->SendCall(*Identity(), CallKind::Command, CallRegistry::IdOf(type, name), payload);
}

void NetworkBehaviour::SendRpc(std::string_view type, std::string_view name, const PayloadWriter& payload) const {
    if (Manager()) Manager()->SendCall(*Identity(), CallKind::Rpc, CallRegistry::IdOf(type, name), payload);
}

}  // namespace runtime::net
