/*
 * Runs a network session: builds the server and client, turns what they receive into player
 * objects and calls, and tears it all down. Work flows from Poll into the handlers bound in
 * StartHost and MakeClientHandlers, where the header's kind decides between spawning, despawning
 * and invoking a registered call. A host's two sides share one _objects map, so spawn messages go
 * to remote clients alone. Handlers run while the server or client is still on the call stack, so
 * ending a session there just sets a flag that Poll acts on afterwards.
 */
#include "runtime/net/NetworkManager.h"

#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/net/MessageDropped.h"
#include "runtime/net/NetworkDiscovery.h"

#include <fmt/format.h>

#include <stdexcept>

namespace runtime::net {

// A host has one player per connection; a client told to hold more is being flooded.
constexpr std::size_t MaxSpawnedObjects = 64;
// How long leaving waits for the other side to acknowledge the goodbye, ms.
constexpr std::uint32_t GoodbyeWaitMs = 250;

NetworkManager* NetworkManager::s_instance = nullptr;

NetworkManager* NetworkManager::Instance() { return s_instance; }

void NetworkManager::Awake() {
    // The first manager to wake keeps the slot; a later one works but is not what Instance()
    // returns.
    if (!s_instance) s_instance = this;
}

void NetworkManager::OnDestroy() {
    StopNow();
    if (s_instance == this) s_instance = nullptr;
}

static void RefuseDuringPoll(bool polling) {
    // Starting replaces the connections that the poll is walking.
    if (polling) throw std::logic_error("the network manager cannot start from inside its own poll");
}

void NetworkManager::StartHost() {
    // Checked before Stop(), so a refused start leaves the running session untouched.
    RefuseDuringPoll(_polling);
    Stop();
    // The server first: when the port cannot be bound, nothing is left half started.
    _server = std::make_unique<NetworkServer>(
        Settings, ServerHandlers{.Connected = [this](ConnectionId c) { OnConnectionOpened(c); },
                                 .Disconnected = [this](ConnectionId c, DisconnectReason) { OnConnectionClosed(c); },
                                 .Message = [this](ConnectionId c, PayloadReader& r) { OnServerMessage(c, r); }});
    _local = std::make_unique<LocalLink>();
    // The server opens connection 0 at its next Poll(), so no player object exists yet when
    // StartHost returns.
    _server->AttachLocal(*_local);
    _client = std::make_unique<NetworkClient>(*_local, Settings, MakeClientHandlers());
}

void NetworkManager::StartClient(const std::string& address, std::uint16_t port) {
    RefuseDuringPoll(_polling);
    Stop();
    _client = std::make_unique<NetworkClient>(address, port, Settings, MakeClientHandlers());
}

ClientHandlers NetworkManager::MakeClientHandlers() {
    return {.Connected = [this] { OnClientConnect.RaiseGuarded("net"); },
            .Disconnected = [this](DisconnectReason reason) { OnHostLost(reason); },
            .Message = [this](PayloadReader& r) { OnClientMessage(r); }};
}

void NetworkManager::Stop() {
    // Stopping at once would destroy the server or client inside its own running Poll(), so the
    // rest of the poll still runs first.
    if (_polling) _stopAfterPoll = true;
    else StopNow();
}

void NetworkManager::StopNow() {
    _stopAfterPoll = _clientEndedInPoll = false;
    // The other side hears of it now, not after its timeout: a quick goodbye before the sockets go.
    if (_server) _server->DisconnectAll(GoodbyeWaitMs);
    else if (_client) _client->Leave(GoodbyeWaitMs);
    DespawnAll();
    // The client and the server both refer to the link, so it goes last.
    _client.reset();
    _server.reset();
    _local.reset();
}

void NetworkManager::Poll() {
    // Message handlers catch their own failures; these guards catch the rest (a player
    // template or connection handler that throws), so nothing escapes into the frame.
    _polling = true;
    if (_server) Log::Guarded("net", [&] { _server->Poll(); });
    if (_client) Log::Guarded("net", [&] { _client->Poll(); });
    if (auto* discovery = GetComponent<NetworkDiscovery>()) Log::Guarded("net", [&] { discovery->Poll(); });
    // Must be reached even after a failure: left true, it would refuse later starts and put off
    // Stop() again.
    _polling = false;
    if (_stopAfterPoll) StopNow();
    if (_clientEndedInPoll) {
        _clientEndedInPoll = false;
        _client.reset();
    }
}

TransportTraffic NetworkManager::Traffic() const {
    if (_server) return _server->Traffic();
    return _client ? _client->Traffic() : TransportTraffic{};
}

// Returns nullptr both for an unknown id and for an object destroyed elsewhere, whose entry stays
// behind with an empty Ref.
NetworkIdentity* NetworkManager::FindObject(NetId id) const {
    const auto found = _objects.find(id);
    return found == _objects.end() ? nullptr : found->second.Get();
}

// A snapshot in id order, so callers may despawn while walking it, as OnConnectionClosed does.
std::vector<NetworkIdentity*> NetworkManager::Objects() const {
    std::vector<NetworkIdentity*> objects;
    for (const auto& [id, identity] : _objects)
        if (identity) objects.push_back(identity.Get());
    return objects;
}

NetworkIdentity& NetworkManager::Spawn(NetId id, bool isOwner, ConnectionId owner) {
    Object& object = Object::Create("Player " + std::to_string(id));
    Object::DontDestroyOnLoad(object);
    auto& identity = object.AddComponent<NetworkIdentity>();
    identity._id = id;
    identity._isOwner = isOwner;
    identity._owner = owner;
    identity._manager = this;
    // Filled in and registered before the template runs, so the components it adds can already
    // read Id(), IsOwner() and Manager(), and FindObject finds the player.
    _objects[id] = &identity;
    if (PlayerTemplate) PlayerTemplate(object);
    return identity;
}

void NetworkManager::Despawn(NetId id) {
    const auto found = _objects.find(id);
    if (found == _objects.end()) return;
    if (auto* identity = found->second.Get()) Object::Destroy(&identity->GetObject());
    _objects.erase(found);
}

void NetworkManager::DespawnAll() {
    while (!_objects.empty()) Despawn(_objects.begin()->first);
}

void NetworkManager::SendSpawn(ConnectionId to, const NetworkIdentity& identity) {
    auto frame = _writers.Get();
    // Ownership is worked out per receiver: the spawn of connection 2's player says owned to
    // connection 2 and not owned to connection 3.
    WriteSpawn(*frame, identity.Id(), identity.Owner() == to);
    _server->Send(to, frame->Bytes());
}

void NetworkManager::SendDespawn(ConnectionId to, NetId id) {
    auto frame = _writers.Get();
    WriteDespawn(*frame, id);
    _server->Send(to, frame->Bytes());
}

void NetworkManager::OnConnectionOpened(ConnectionId connection) {
    // Every remote client hears of every player object; the host's own client shares the
    // server's objects, so it is never sent spawns.
    NetworkIdentity& player = Spawn(_nextId++, connection == LocalConnection, connection);
    // The newcomer is sent all players, its own included, since Spawn has already registered it;
    // remote clients already present are sent just the new one. With the host as object 1 and a
    // client as object 2, a client joining as object 3 is sent 1, 2 and 3, and the earlier client
    // is sent 3.
    for (const NetworkIdentity* other : Objects()) {
        if (connection != LocalConnection) SendSpawn(connection, *other);
        if (other != &player && other->Owner() != LocalConnection) SendSpawn(other->Owner(), player);
    }
    OnServerConnect.RaiseGuarded("net", connection);
}

void NetworkManager::OnConnectionClosed(ConnectionId connection) {
    for (const NetworkIdentity* identity : Objects()) {
        if (identity->Owner() != connection) continue;
        const NetId id = identity->Id();
        Despawn(id);
        // A fresh list without the player just despawned, so nothing is addressed to the
        // connection that closed.
        for (const NetworkIdentity* other : Objects())
            if (other->Owner() != LocalConnection) SendDespawn(other->Owner(), id);
    }
    OnServerDisconnect.RaiseGuarded("net", connection);
}

void NetworkManager::OnHostLost(DisconnectReason reason) {
    if (_server) return;  // the host's own client only goes away with the server
    DespawnAll();
    // The client is still inside its own Poll() here, so the manager's Poll releases it later. In
    // OnClientDisconnect handlers IsClientActive() is therefore still true, though the players are
    // gone.
    _clientEndedInPoll = true;
    OnClientDisconnect.RaiseGuarded("net", reason);
}

// A call can cross with a despawn on its way, so an unknown object raises MessageDropped and not
// PayloadError, which counts against the sender.
NetworkIdentity& NetworkManager::CallTarget(NetId id) const {
    NetworkIdentity* identity = FindObject(id);
    if (!identity) throw MessageDropped(DropReason::UnknownObject, fmt::format("call for unknown object {}", id));
    return *identity;
}

// The kind check keeps a frame marked Rpc from invoking a command's code on a client.
static const CallInfo& RegisteredCall(CallId id, CallKind kind) {
    const CallInfo* call = CallRegistry::Find(id);
    if (!call) throw PayloadError(fmt::format("unknown call id {:#010x}", id));
    if (call->Kind != kind)
        throw PayloadError(fmt::format("{}.{} framed as the wrong kind of call", call->Type, call->Name));
    return *call;
}

void NetworkManager::OnServerMessage(ConnectionId connection, PayloadReader& reader) {
    const MessageHeader header = ReadHeader(reader);
    switch (header.Kind) {
    case MessageKind::Command: {
        const CallInfo& call = RegisteredCall(header.Call, CallKind::Command);
        NetworkIdentity& target = CallTarget(header.Object);
        // With RequiresOwnership set, a command from connection 2 for the host's player, whose
        // owner is 0, is dropped; without it, a connection may call objects it does not own.
        if (call.RequiresOwnership && target.Owner() != connection)
            throw MessageDropped(DropReason::NotOwner, fmt::format("command {}.{} for object {}, which it does not own",
                                                                   call.Type, call.Name, header.Object));
        call.Invoke(target.GetObject(), reader);
        return;
    }
    case MessageKind::Rpc:
        // RegisteredCall runs while the text is built, so an unregistered id ends as PayloadError,
        // not as WrongSide.
        throw MessageDropped(DropReason::WrongSide,
                             fmt::format("RPC {} called on server.", RegisteredCall(header.Call, CallKind::Rpc).Name));
    case MessageKind::Spawn:
    case MessageKind::Despawn:
        throw PayloadError("spawn and despawn come only from the host");
    }
}

void NetworkManager::OnClientMessage(PayloadReader& reader) {
    const MessageHeader header = ReadHeader(reader);
    switch (header.Kind) {
    case MessageKind::Rpc: {
        const CallInfo& call = RegisteredCall(header.Call, CallKind::Rpc);
        call.Invoke(CallTarget(header.Object).GetObject(), reader);
        return;
    }
    case MessageKind::Command:
        throw MessageDropped(DropReason::WrongSide, fmt::format("Command {} called on client.",
                                                                RegisteredCall(header.Call, CallKind::Command).Name));
    case MessageKind::Spawn:
        // Spawn would overwrite the map entry and lose track of the first object.
        if (_objects.contains(header.Object)) throw PayloadError(fmt::format("object {} spawned twice", header.Object));
        if (_objects.size() >= MaxSpawnedObjects) throw PayloadError("too many spawned objects");
        Spawn(header.Object, header.Owned, LocalConnection);
        return;
    case MessageKind::Despawn:
        Despawn(header.Object);
        return;
    }
}

void NetworkManager::SendCall(const NetworkIdentity& identity, CallKind kind, CallId call,
                              const PayloadWriter& payload) {
    auto frame = _writers.Get();
    const CallInfo* info = CallRegistry::Find(call);
    // An id missing from the registry is still sent, reliably; the receiver's RegisteredCall
    // decides whether it knows the call.
    const Delivery delivery = info ? info->DeliveredAs : Delivery::Reliable;
    if (kind == CallKind::Command) {
        // Such a command is dropped silently; the caller gets no error.
        if (!IsClientConnected() || !identity.IsOwner()) return;
        WriteCallHeader(*frame, MessageKind::Command, identity.Id(), call);
        frame->WriteBytes(payload.Bytes());
        _client->Send(frame->Bytes(), delivery);
    } else {
        if (!_server) return;
        WriteCallHeader(*frame, MessageKind::Rpc, identity.Id(), call);
        frame->WriteBytes(payload.Bytes());
        _server->SendToAll(frame->Bytes(), delivery);
    }
}

}  // namespace runtime::net
