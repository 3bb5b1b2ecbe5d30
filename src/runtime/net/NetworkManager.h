#pragma once
// The network layer's manager: starts this device as host (server and its own client at once)
// or as a client, spawns one player object per connection on every device, and routes
// commands (to the host) and RPCs (to every client) between the player objects' components.
// Everything happens in Poll(), on the main thread, once per frame in the input step; Poll also
// polls a NetworkDiscovery on the same object.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/net/CallRegistry.h"
#include "runtime/net/NetworkClient.h"
#include "runtime/net/NetworkEndPoint.h"
#include "runtime/net/NetworkIdentity.h"
#include "runtime/net/NetworkServer.h"
#include "runtime/net/WriterPool.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace runtime::net {

class NetworkManager final : public Component {
public:
    /// The live manager (the first one created), or nullptr.
    static NetworkManager* Instance();

    NetworkSettings Settings;
    /// Adds the game's components to each new player object, after its NetworkIdentity.
    std::function<void(Object&)> PlayerTemplate;

    /// Server and own client on Settings.Port; throws std::runtime_error when it cannot listen.
    /// Neither start may be called from a handler that the poll runs (std::logic_error).
    void StartHost();
    /// Connects to a host; the outcome arrives as OnClientConnect or OnClientDisconnect.
    void StartClient(const std::string& address, std::uint16_t port);
    void StartClient(const std::string& address) { StartClient(address, Settings.Port); }
    /// Connects to a discovered host's connect address.
    void StartClient(const NetworkEndPoint& host) { StartClient(host.Address, host.Port); }
    /// Leaves the game: connections closed, player objects destroyed (after the poll, when
    /// called from one of its handlers).
    void Stop();
    /// Receives and dispatches everything that arrived, flushes what was sent.
    void Poll();

    bool IsServerActive() const { return _server != nullptr; }
    bool IsClientActive() const { return _client != nullptr; }
    bool IsClientConnected() const { return _client && _client->IsConnected(); }
    /// The port the host listens on (useful with Settings.Port 0); 0 when not hosting.
    std::uint16_t ServerPort() const { return _server ? _server->Port() : 0; }

    /// Bytes this device has put on and taken off the wire since it started hosting or joining.
    TransportTraffic Traffic() const;

    /// The spawned player object with this net id, or nullptr.
    NetworkIdentity* FindObject(NetId id) const;
    std::vector<NetworkIdentity*> Objects() const;
    WriterPool& Writers() { return _writers; }

    Event<ConnectionId> OnServerConnect;
    Event<ConnectionId> OnServerDisconnect;
    Event<> OnClientConnect;
    /// The connection to a remote host ended, or could not be made, and why.
    Event<DisconnectReason> OnClientDisconnect;

    /// Frames and sends a call of `identity` (NetworkBehaviour's send path).
    void SendCall(const NetworkIdentity& identity, CallKind kind, CallId call, const PayloadWriter& payload);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnConnectionOpened(ConnectionId connection);
    void OnConnectionClosed(ConnectionId connection);
    void OnServerMessage(ConnectionId connection, PayloadReader& reader);
    void OnClientMessage(PayloadReader& reader);
    void OnHostLost(DisconnectReason reason);
    NetworkIdentity& Spawn(NetId id, bool isOwner, ConnectionId owner);
    void Despawn(NetId id);
    void DespawnAll();
    /// The object a call names, or MessageDropped.
    NetworkIdentity& CallTarget(NetId id) const;
    void SendSpawn(ConnectionId to, const NetworkIdentity& identity);
    void SendDespawn(ConnectionId to, NetId id);
    ClientHandlers MakeClientHandlers();
    void StopNow();

    std::unique_ptr<LocalLink> _local;
    std::unique_ptr<NetworkServer> _server;
    std::unique_ptr<NetworkClient> _client;
    std::map<NetId, Ref<NetworkIdentity>> _objects;
    WriterPool _writers;
    NetId _nextId = 1;
    bool _polling = false;
    bool _stopAfterPoll = false;
    bool _clientEndedInPoll = false;
    static NetworkManager* s_instance;
};

}  // namespace runtime::net
