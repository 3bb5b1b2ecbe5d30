/*
 * Runs one game instance against a scripted network peer, advancing the two by turns. NetMatch
 * prepares the game's globals and the network manager; the derived fixtures then start it as host
 * or client, load the Game scene and step until the state they need is there. Step runs a game
 * frame and polls the peer, whose callbacks append received frames to Messages, the record that
 * Calls searches. A test therefore sends or acts, steps until a condition holds, and then inspects
 * either the game or that record.
 */
#include "NetKit.h"

#include "game/match/GameUI.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Transform.h"
#include "runtime/net/CallRegistry.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/render/Screen.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ranges>
#include <thread>

using namespace runtime::net;
using namespace Assets::Scripts;

namespace net_tests {

// Headers carry a numeric id instead of a name, so the name is turned into its id under
// NetworkPlayer's type. A call of the same name registered for another type is not what this looks
// up.
bool Message::Is(std::string_view call) const {
    return Header.Call == CallRegistry::IdOf(NetworkPlayer::TypeName, call);
}

std::unique_ptr<FramePeer> FramePeer::Client(std::uint16_t port) {
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<FramePeer>(new FramePeer(Transport::Connect("127.0.0.1", port, {.TimeoutMs = 5000, .MaxPeers = 1})));
}

std::unique_ptr<FramePeer> FramePeer::Host() {
    // Port 0 lets the system pick a free port, which Port() then reports for the game to connect
    // to.
    return std::unique_ptr<FramePeer>(new FramePeer(Transport::Listen("127.0.0.1", 0, {.TimeoutMs = 5000, .MaxPeers = 1})));
}

void FramePeer::Poll() {
    _transport->Service(*this);
    _transport->Flush();
}

void FramePeer::OnPeerConnected(PeerId peer) {
    // SendRaw and Disconnect address this id, so neither is meaningful before Connected is true.
    _peer = peer;
    Connected = true;
}

void FramePeer::OnPeerMessage(PeerId, std::span<const std::uint8_t> bytes) {
    PayloadReader reader(bytes);
    const MessageHeader header = ReadHeader(reader);
    const auto rest = reader.ReadRest();
    // Reading the header first leaves only the arguments in the payload. They are copied because
    // the span merely borrows the transport's bytes, while Messages outlives this callback.
    Messages.push_back({header, Bytes(rest.begin(), rest.end())});
}

void FramePeer::SendCall(MessageKind kind, NetId object, std::string_view call,
                         const std::function<void(PayloadWriter&)>& write) {
    PayloadWriter frame;
    WriteCallHeader(frame, kind, object, CallRegistry::IdOf(NetworkPlayer::TypeName, call));
    if (write) write(frame);
    SendRaw(Bytes(frame.Bytes().begin(), frame.Bytes().end()));
}

void FramePeer::SendRaw(const Bytes& bytes) {
    _transport->Send(_peer, bytes);
    _transport->Flush();
}

void FramePeer::Disconnect() { _transport->Disconnect(_peer); }

// The result points into Messages, so a later Poll that appends a frame can leave the pointers
// dangling; call this again after stepping. Object 0 matches calls on any object.
std::vector<const Message*> FramePeer::Calls(std::string_view call, NetId object) const {
    std::vector<const Message*> found;
    for (const Message& m : Messages)
        if (m.Is(call) && (object == 0 || m.Header.Object == object)) found.push_back(&m);
    return found;
}

NetMatch::NetMatch() {
    runtime::render::Screen::SetSize(1920, 1080);
    Bot::Enabled = false;
    GameUI::MultiPlayerGame = true;
    Scenes::RegisterAll({.Seed = 0});
    Network = &EnsureNetworkManager(runtime::SceneManager::ActiveScene());
    Network->Settings.BindAddress = "127.0.0.1";
    Network->Settings.Port = 0;
    auto* discovery = Network->GetComponent<NetworkDiscovery>();
    discovery->Port = 0;  // a free port: tests never take the real discovery port
    discovery->BroadcastAddress = "127.255.255.255";
}

// These settings are static and outlive the fixture, so they are put back for the next test in the
// same process.
NetMatch::~NetMatch() {
    GameUI::MultiPlayerGame = false;
    GameUI::Wins.clear();
    SettingsManager::Current = {};
}

void NetMatch::Step() {
    App.Frames(1, 0.01f);
    // The first poll handles what has already arrived from this frame; the one after the sleep
    // picks up datagrams that were still on their way.
    if (Peer) Peer->Poll();
    // Lets loopback datagrams land before the next frame polls for them.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    if (Peer) Peer->Poll();
}

// The condition is tested before each step and once more after the last, so one that already holds
// costs no frame, and one met by the final step still counts. The default 600 steps cover 6 s of
// game time at 0.01 s each.
bool NetMatch::StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

GameUI& NetMatch::Game() const { return *GameUI::Instance; }

NetworkPlayer* NetMatch::Player(bool owned) const {
    for (NetworkIdentity* identity : Network->Objects())
        if (identity->IsOwner() == owned) return identity->GetComponent<NetworkPlayer>();
    return nullptr;
}

HostedMatch::HostedMatch() {
    Network->StartHost();
    Network->GetComponent<NetworkDiscovery>()->AdvertiseServer();
    runtime::SceneManager::LoadScene("Game");
    StepUntil([] { return GameUI::Instance.Get() != nullptr; });
}

void HostedMatch::Join() {
    Peer = FramePeer::Client(Network->ServerPort());
    // Each check recounts all recorded messages from zero, so repeating it is harmless. Owned is
    // seen from the receiving peer: an owned spawn is the client's object, the other the host's.
    // Spawn frames alone are not enough, as the game's own copy of the client's player must also
    // have its Wrestler.
    const auto spawned = [&] {
        int count = 0;
        for (const Message& m : Peer->Messages)
            if (m.Header.Kind == MessageKind::Spawn) {
                ++count;
                (m.Header.Owned ? ClientObject : HostObject) = m.Header.Object;
            }
        return count == 2 && Player(false) && Player(false)->Wrestler;
    };
    ASSERT_TRUE(StepUntil(spawned));
}

JoinedMatch::JoinedMatch() {
    Peer = FramePeer::Host();
    Network->StartClient("127.0.0.1", Peer->Port());
    runtime::SceneManager::LoadScene("Game");
    // Waiting for Connected matters because the spawns below go to the peer id stored on
    // connection. EXPECT is used since gtest's ASSERT macros return from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(StepUntil([&] { return Peer->Connected && GameUI::Instance; }));
    for (auto [object, owned] : {std::pair{HostObject, false}, std::pair{ClientObject, true}}) {
        PayloadWriter spawn;
        WriteSpawn(spawn, object, owned);
        Peer->SendRaw(Bytes(spawn.Bytes().begin(), spawn.Bytes().end()));
    }
    // Fighter dereferences the object, its NetworkPlayer and the Wrestler without checks, so both
    // must be bound before a test calls it.
    EXPECT_TRUE(StepUntil([&] { return Player(true) && Player(true)->Wrestler && Player(false) && Player(false)->Wrestler; }));
}

Wrestler& JoinedMatch::Fighter(NetId object) const { return *Network->FindObject(object)->GetComponent<NetworkPlayer>()->Wrestler; }

void JoinedMatch::SendState(NetId object, float health, const std::vector<runtime::Vector3>& positions,
                            const std::vector<bool>& cut) {
    const auto& parts = Fighter(object).BodyParts->BodyParts;
    const auto each = [&](auto field) { return parts | std::views::transform(field); };
    // SendCall runs the writer before it returns, which keeps the captured references valid. The
    // write order is the wire order: health, positions, rotations, pain, cut. Generated arrays
    // have one entry per body part; arrays from the caller are sent at whatever length they have.
    Peer->SendCall(MessageKind::Rpc, object, "RpcUpdate", [&](PayloadWriter& w) {
        w.WriteFloat(health);
        if (positions.empty()) w.WriteArray(each([](const auto& p) { return p->GetTransform().LocalPosition(); }));
        else w.WriteArray(positions);
        w.WriteArray(each([](const auto& p) { return p->GetTransform().LocalRotation(); }));
        w.WriteArray(each([](const auto&) { return 0.5f; }));
        w.WriteArray(cut.empty() ? std::vector<bool>(parts.size(), false) : cut);
    });
}

}  // namespace net_tests
