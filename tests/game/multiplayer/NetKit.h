#pragma once
// Network-play fixtures: one real game instance ("Game" scene, headless) on one side of a real
// ENet connection over 127.0.0.1, and a scripted peer on the other that speaks the layer's raw
// frames. `HostedMatch`: this process hosts and the peer is the client. `JoinedMatch`: this
// process joins and the peer is the host. Frames are 0.01 s of real time each, so the update
// and lag timings run frame for frame.
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Math.h"
#include "runtime/net/MessageFrame.h"
#include "runtime/net/Transport.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Assets::Scripts {
class GameUI;
class NetworkPlayer;
class Wrestler;
}  // namespace Assets::Scripts
namespace runtime::net {
class NetworkManager;
}

namespace net_tests {

using Bytes = std::vector<std::uint8_t>;

struct Message {
    runtime::net::MessageHeader Header;
    Bytes Payload;
    bool Is(std::string_view call) const;
    runtime::net::PayloadReader Reader() const { return runtime::net::PayloadReader(Payload); }
};

/// The scripted side: a raw transport that records every frame it receives.
class FramePeer final : public runtime::net::TransportListener {
public:
    static std::unique_ptr<FramePeer> Client(std::uint16_t port);
    static std::unique_ptr<FramePeer> Host();

    void Poll();
    /// A call frame: header, then what `write` puts in the payload.
    void SendCall(runtime::net::MessageKind kind, runtime::net::NetId object, std::string_view call,
                  const std::function<void(runtime::net::PayloadWriter&)>& write = {});
    void SendRaw(const Bytes& bytes);
    void Disconnect();
    std::uint16_t Port() const { return _transport->LocalPort(); }
    /// Received calls with this name, oldest first.
    std::vector<const Message*> Calls(std::string_view call, runtime::net::NetId object = 0) const;

    std::vector<Message> Messages;
    bool Connected = false;
    bool Disconnected = false;
    runtime::net::DisconnectReason Reason = runtime::net::DisconnectReason::TimedOut;

private:
    explicit FramePeer(std::unique_ptr<runtime::net::Transport> transport) : _transport(std::move(transport)) {}
    void OnPeerConnected(runtime::net::PeerId peer) override;
    void OnPeerDisconnected(runtime::net::PeerId, runtime::net::DisconnectReason reason) override {
        Disconnected = true;
        Reason = reason;
    }
    void OnPeerMessage(runtime::net::PeerId, std::span<const std::uint8_t> bytes) override;

    std::unique_ptr<runtime::net::Transport> _transport;
    runtime::net::PeerId _peer = 0;
};

/// The game instance of either fixture and the steps both use.
class NetMatch {
public:
    NetMatch();
    ~NetMatch();

    fixtures::HeadlessApp App;
    std::unique_ptr<FramePeer> Peer;
    runtime::net::NetworkManager* Network = nullptr;

    /// One frame of the game, then the peer's poll.
    void Step();
    /// Steps until `done` holds; false after `limit` steps.
    bool StepUntil(const std::function<bool()>& done, int limit = 600);
    Assets::Scripts::GameUI& Game() const;
    /// The player object that this process owns (true) or the other side's.
    Assets::Scripts::NetworkPlayer* Player(bool owned) const;
};

class HostedMatch : public NetMatch {
public:
    HostedMatch();
    /// Connects the peer; asserts that both player objects are spawned and bound.
    void Join();
    runtime::net::NetId ClientObject = 0;
    runtime::net::NetId HostObject = 0;
};

class JoinedMatch : public NetMatch {
public:
    static constexpr runtime::net::NetId HostObject = 1;
    static constexpr runtime::net::NetId ClientObject = 2;
    JoinedMatch();
    /// The peer's RpcUpdate for `object`: `positions` (local, m; empty: where the parts are now),
    /// the parts' current rotations, pain 0.5 and `cut` (empty: none cut).
    void SendState(runtime::net::NetId object, float health, const std::vector<runtime::Vector3>& positions = {},
                   const std::vector<bool>& cut = {});
    Assets::Scripts::Wrestler& Fighter(runtime::net::NetId object) const;
};

}  // namespace net_tests
