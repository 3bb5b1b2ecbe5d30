/*
 * Plays whole sessions between a host and its clients in one process over loopback: joining,
 * commands, RPCs, leaving, timeouts and hostile input. NetworkManagers act as well-behaved
 * devices, while RawPeer writes frames by hand to send what a manager would not. PollUntil drives
 * them all from the test's own thread, so a peer it does not poll stands still. A refusal gives
 * nothing to wait for, so several tests send a valid command behind the refused ones on the same
 * ordered channel and, once it has arrived, check that the earlier ones left no trace.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/net/LogCapture.h"
#include "runtime/net/NetworkBehaviour.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/net/Transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

using namespace runtime;
using namespace runtime::net;

namespace {

// Records the calls that reach this copy of the player, so a test can tell on which device a
// command or RPC was carried out.
class TestPlayer : public NetworkBehaviour {
public:
    std::vector<std::int32_t> Values;
    std::vector<std::string> Notes;
    void CmdSetValue(std::int32_t value) { Values.push_back(value); }
    // Keeps an absent array apart from an empty one: two floats with "hit" give "hit:2", an empty
    // vector would give "hit:0", and no vector gives "hit:absent".
    void RpcNote(std::string note, std::optional<std::vector<float>> numbers) {
        Notes.push_back(note + ":" + (numbers ? std::to_string(numbers->size()) : "absent"));
    }

protected:
    // Player objects may outlive their manager at shutdown; sending then must be harmless
    // (the sanitizer build would catch a dangling manager here).
    void OnDestroy() override { CallCommand("TestPlayer", "CmdSetValue", std::int32_t{-1}); }
};

// Registered during static initialization, before any test runs, and shared by all managers in the
// process. The returned ids let the raw frames below name the same calls.
const CallId CmdSetValueId = CallRegistry::RegisterCommand("TestPlayer", "CmdSetValue", &TestPlayer::CmdSetValue);
const CallId RpcNoteId = CallRegistry::RegisterRpc("TestPlayer", "RpcNote", &TestPlayer::RpcNote);

using Bytes = std::vector<std::uint8_t>;

/// A peer that speaks raw frames to the host, as a modified or broken client would.
class RawPeer final : public TransportListener {
public:
    RawPeer(std::uint16_t port)
        : _transport(Transport::Connect("127.0.0.1", port, {.TimeoutMs = 5000, .MaxPeers = 1})) {}
    bool Connected = false;
    bool Disconnected = false;
    // Only grows: despawns are not taken out, so its size is the number of spawn frames received
    // so far.
    std::vector<MessageHeader> Spawns;

    void Poll() { _transport->Service(*this); _transport->Flush(); }
    /// The net id of the (first) player object spawned to this peer as its own, or not.
    NetId Spawned(bool owned) const {
        for (const auto& spawn : Spawns)
            if (spawn.Owned == owned) return spawn.Object;
        // Nothing matching has arrived yet; the tests first wait for the expected number of
        // spawns, so they get a real id.
        return 0;
    }
    // Usable only once OnPeerConnected has stored the server's peer id, which waiting for a spawn
    // guarantees.
    void Send(const Bytes& bytes) { _transport->Send(_server, bytes); }

private:
    void OnPeerConnected(PeerId peer) override { _server = peer; Connected = true; }
    void OnPeerDisconnected(PeerId, DisconnectReason) override { Disconnected = true; }
    void OnPeerMessage(PeerId, std::span<const std::uint8_t> bytes) override {
        PayloadReader reader(bytes);
        const MessageHeader header = ReadHeader(reader);
        if (header.Kind == MessageKind::Spawn) Spawns.push_back(header);
    }
    std::unique_ptr<Transport> _transport;
    PeerId _server = 0;
};

// Builds the frame CmdSetValue expects: a call header followed by one packed integer. Given an
// RPC's id it yields a command frame that names a call of the wrong kind.
Bytes CommandFrame(NetId object, CallId call, std::int32_t value) {
    PayloadWriter frame;
    WriteCallHeader(frame, MessageKind::Command, object, call);
    frame.WritePackedInt(value);
    return {frame.Bytes().begin(), frame.Bytes().end()};
}

class NetworkSession : public ::testing::Test {
protected:
    NetworkManager& MakeManager(const char* name) {
        auto& manager = Object::Create(name).AddComponent<NetworkManager>();
        manager.Settings.BindAddress = "127.0.0.1";
        manager.Settings.Port = 0;
        // Both sides run this for player objects, which is why Player and Copy can count on
        // finding a TestPlayer on either device.
        manager.PlayerTemplate = [](Object& o) { o.AddComponent<TestPlayer>(); };
        return manager;
    }

    /// Polls everything until `done` holds; false when it never does (about 5 s at most).
    bool PollUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2500; ++i) {
            host.Poll();
            client.Poll();
            // Additional peers join the same loop, so they advance in step with host and client. A
            // test that adds a peer here has to keep it alive for as long as it polls.
            for (auto& poll : extraPolls) poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    void Connect() {
        host.StartHost();
        client.StartClient("127.0.0.1", host.ServerPort());
        // Each side must know both players, the host's and the client's, before a test may look
        // them up with Player or Copy.
        ASSERT_TRUE(PollUntil([&] { return host.Objects().size() == 2 && client.Objects().size() == 2; }));
    }

    // Looks at ownership as the given device sees it and returns the first match. With two players
    // per device there is one of each sort; with more, asking for one that is not owned gives just
    // one of several.
    static TestPlayer& Player(NetworkManager& manager, bool owned) {
        for (NetworkIdentity* identity : manager.Objects())
            if (identity->IsOwner() == owned) return *identity->GetComponent<TestPlayer>();
        throw std::logic_error("no such player");
    }
    // Finds the same player on another device by its network id. That device must already have
    // spawned it, as the lookup result is used without a check.
    static TestPlayer& Copy(NetworkManager& manager, const TestPlayer& player) {
        return *manager.FindObject(player.NetworkId())->GetComponent<TestPlayer>();
    }

    // Comes before the managers because their initializers create objects, which need the
    // application.
    fixtures::HeadlessApp app;
    NetworkManager& host = MakeManager("host");
    NetworkManager& client = MakeManager("client");
    std::vector<std::function<void()>> extraPolls;
};

TEST_F(NetworkSession, EveryConnectionGetsAPlayerOwnedByItsDevice) {
    int hostConnects = 0, clientConnects = 0;
    host.OnServerConnect.Add([&](ConnectionId) { ++hostConnects; });
    client.OnClientConnect.Add([&] { ++clientConnects; });
    Connect();
    EXPECT_EQ(hostConnects, 2);  // the host's own client, then the remote one
    EXPECT_EQ(clientConnects, 1);
    EXPECT_TRUE(host.IsServerActive() && host.IsClientActive());
    EXPECT_TRUE(!client.IsServerActive() && client.IsClientActive());

    // IsOwner and IsServer depend on the device holding the copy: the same player is owned on one
    // device and foreign on the other, and IsServer holds for copies on the host even if a client
    // owns them.
    const TestPlayer& hostsOwn = Player(host, true);
    const TestPlayer& clientsOwn = Player(client, true);
    EXPECT_NE(hostsOwn.NetworkId(), clientsOwn.NetworkId());
    EXPECT_FALSE(Copy(host, clientsOwn).IsOwner());
    EXPECT_FALSE(Copy(client, hostsOwn).IsOwner());
    EXPECT_TRUE(hostsOwn.IsServer());
    EXPECT_FALSE(clientsOwn.IsServer());
}

TEST_F(NetworkSession, OwnersCommandsReachTheHostAndRpcsReachEveryClient) {
    Connect();
    TestPlayer& clientsOwn = Player(client, true);
    // Sent first on the same ordered channel, so it would arrive first if it were sent at all.
    Player(client, false).CallCommand("TestPlayer", "CmdSetValue", std::int32_t{99});
    // A negative value too large for 16 bits, so sign and width both have to survive the packed
    // encoding.
    clientsOwn.CallCommand("TestPlayer", "CmdSetValue", std::int32_t{-70000});
    Player(host, true).CallCommand("TestPlayer", "CmdSetValue", std::int32_t{7});
    // Waits for -70000 as well as 7 because the 99 was aimed at the host's player and sent ahead
    // of -70000. Had it gone out, it would be in that player's Values by now and the comparison
    // with {7} would fail.
    ASSERT_TRUE(
        PollUntil([&] { return !Copy(host, clientsOwn).Values.empty() && !Player(host, true).Values.empty(); }));
    EXPECT_EQ(Copy(host, clientsOwn).Values, std::vector<std::int32_t>{-70000});
    EXPECT_EQ(Player(host, true).Values, std::vector<std::int32_t>{7});

    Copy(host, clientsOwn).CallRpc("TestPlayer", "RpcNote", std::string("hit"), std::vector<float>{1, 2});
    Player(host, true).CallRpc("TestPlayer", "RpcNote", std::string("none"), std::optional<std::vector<float>>{});
    ASSERT_TRUE(PollUntil([&] { return clientsOwn.Notes.size() == 1 && Player(client, false).Notes.size() == 1; }));
    EXPECT_EQ(clientsOwn.Notes, std::vector<std::string>{"hit:2"});
    EXPECT_EQ(Player(client, false).Notes, std::vector<std::string>{"none:absent"});
    // The host's own client hears its RPCs too.
    EXPECT_EQ(Copy(host, clientsOwn).Notes, std::vector<std::string>{"hit:2"});
    // RPCs from a client: the layer does not send them, and the host refuses forged ones. The
    // commands behind them on the same channels show they were not acted on.
    fixtures::LogCapture log;
    RawPeer rogue(host.ServerPort());
    extraPolls.push_back([&] { rogue.Poll(); });
    // Three spawns: the host's player, the client's and the rogue's own.
    ASSERT_TRUE(PollUntil([&] { return rogue.Spawns.size() == 3; }));
    const NetId roguesOwn = rogue.Spawned(true);
    clientsOwn.CallRpc("TestPlayer", "RpcNote", std::string("not sent"), std::vector<float>{});
    clientsOwn.CallCommand("TestPlayer", "CmdSetValue", std::int32_t{8});
    // The arguments match RpcNote, with a string and an absent array, so the frame is well formed
    // and is refused for coming from a client, not for its contents.
    PayloadWriter forged;
    WriteCallHeader(forged, MessageKind::Rpc, clientsOwn.NetworkId(), RpcNoteId);
    forged.WriteString("forged");
    forged.WriteAbsentArray();
    for (int i = 0; i < 2; ++i) rogue.Send({forged.Bytes().begin(), forged.Bytes().end()});
    rogue.Send(CommandFrame(roguesOwn, CmdSetValueId, 8));
    TestPlayer& rogues = *host.FindObject(roguesOwn)->GetComponent<TestPlayer>();
    // The client's second value, after -70000, and the rogue's first are the two markers; what
    // each peer sent before them has been handled by then.
    ASSERT_TRUE(PollUntil([&] { return Copy(host, clientsOwn).Values.size() == 2 && !rogues.Values.empty(); }));
    EXPECT_EQ(Copy(host, clientsOwn).Notes.size(), 1u);
    EXPECT_EQ(clientsOwn.Notes.size(), 1u);
    // One line for two forged frames: the refusal is not logged again for each repeat.
    EXPECT_EQ(log.Count("RPC RpcNote called on server."), 1);
}

TEST_F(NetworkSession, ASecondClientSeesEveryPlayerAndHearsWhenOneLeaves) {
    Connect();
    NetworkManager& second = MakeManager("second");
    extraPolls.push_back([&] { second.Poll(); });
    second.StartClient("127.0.0.1", host.ServerPort());
    ASSERT_TRUE(PollUntil([&] { return second.Objects().size() == 3 && client.Objects().size() == 3; }));
    for (NetworkManager* device : {&host, &client, &second}) {
        int owned = 0;
        // Adds up booleans, so exactly one owned player per device gives 1.
        for (NetworkIdentity* identity : device->Objects()) owned += identity->IsOwner();
        EXPECT_EQ(owned, 1) << device->GetObject().Name();
    }
    // Read before Stop, which empties the client's object list.
    const NetId leaving = Player(client, true).NetworkId();
    client.Stop();
    ASSERT_TRUE(PollUntil([&] { return second.Objects().size() == 2 && host.Objects().size() == 2; }));
    EXPECT_EQ(second.FindObject(leaving), nullptr);
}

TEST_F(NetworkSession, HostingOnATakenPortFailsCleanly) {
    host.StartHost();
    client.Settings.Port = host.ServerPort();
    EXPECT_THROW(client.StartHost(), std::runtime_error);
    // The failed start must leave neither role switched on, though hosting would have started
    // both.
    EXPECT_FALSE(client.IsServerActive());
    EXPECT_FALSE(client.IsClientActive());
}

TEST_F(NetworkSession, CommandForAnotherPlayersObjectIsRefusedAndLoggedOnce) {
    fixtures::LogCapture log;
    host.StartHost();
    RawPeer rogue(host.ServerPort());
    extraPolls.push_back([&] { rogue.Poll(); });
    // Two spawns here, the host's player and the rogue's own, as no regular client has joined.
    ASSERT_TRUE(PollUntil([&] { return rogue.Spawns.size() == 2; }));
    const NetId own = rogue.Spawned(true);
    const NetId other = rogue.Spawned(false);

    for (int i = 0; i < 3; ++i) rogue.Send(CommandFrame(other, CmdSetValueId, 13));
    // The marker: 5 arriving alone shows that the three commands sent ahead of it were handled and
    // refused.
    rogue.Send(CommandFrame(own, CmdSetValueId, 5));
    TestPlayer& rogues = *host.FindObject(own)->GetComponent<TestPlayer>();
    ASSERT_TRUE(PollUntil([&] { return !rogues.Values.empty(); }));
    EXPECT_EQ(rogues.Values, std::vector<std::int32_t>{5});
    EXPECT_TRUE(host.FindObject(other)->GetComponent<TestPlayer>()->Values.empty());
    EXPECT_EQ(log.Count("TestPlayer.CmdSetValue for object"), 1);
    // Well-formed commands for someone else's object are dropped without ending the connection,
    // unlike the malformed ones in the next test.
    EXPECT_FALSE(rogue.Disconnected);
}

TEST_F(NetworkSession, PeerSendingMalformedMessagesIsDisconnected) {
    host.StartHost();
    RawPeer rogue(host.ServerPort());
    extraPolls.push_back([&] { rogue.Poll(); });
    ConnectionId dropped = 0;
    host.OnServerDisconnect.Add([&](ConnectionId c) { dropped = c; });
    ASSERT_TRUE(PollUntil([&] { return rogue.Spawns.size() == 2; }));
    const NetId own = rogue.Spawned(true);
    // A Ref turns false once its object is destroyed, so the test can watch the destruction that a
    // plain pointer would not show.
    const Ref<TestPlayer> rogues = host.FindObject(own)->GetComponent<TestPlayer>();

    // In order: empty, magic alone, a header without its call id, another version, an unregistered
    // call id, a command naming an RPC, a spawn sent to the host, and a valid command that the
    // line below spoils.
    std::vector<Bytes> garbage = {
        {},
        {0xB5},
        {0xB5, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xB5, 9, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        CommandFrame(own, 0x12345678, 1),
        CommandFrame(own, RpcNoteId, 1),
        {0xB5, 1, 3, 1, 0, 0, 0, 1},
        CommandFrame(own, CmdSetValueId, 1000000000),
    };
    garbage.back().push_back(0);  // a trailing byte
    // Cycles through the eight frames until exactly MalformedLimit have been sent, so the host has
    // to count every kind as malformed to reach the limit.
    for (int i = 0; i < host.Settings.MalformedLimit; ++i) rogue.Send(garbage[i % garbage.size()]);
    ASSERT_TRUE(PollUntil([&] { return rogue.Disconnected && dropped != 0; }));
    ASSERT_TRUE(rogues);  // destruction waits for the end of the frame
    EXPECT_TRUE(rogues->Values.empty());
    EXPECT_EQ(host.Objects().size(), 1u);
    // The manager forgets the player at once, while the component itself lives until the frame run
    // below ends.
    EXPECT_TRUE(host.FindObject(own) == nullptr);
    app.Frames(1);
    EXPECT_FALSE(rogues);
}

TEST_F(NetworkSession, RandomFramesThroughTheHostChangeNothing) {
    // Far above the 3000 frames sent, so the peer stays connected and the loop tests how frames
    // are handled, not the limit.
    host.Settings.MalformedLimit = 1 << 30;
    host.StartHost();
    RawPeer rogue(host.ServerPort());
    extraPolls.push_back([&] { rogue.Poll(); });
    ASSERT_TRUE(PollUntil([&] { return rogue.Spawns.size() == 2; }));
    const NetId own = rogue.Spawned(true);
    const NetId other = rogue.Spawned(false);

    // Silences the refusals and puts the old level back on leaving the test, even when an ASSERT
    // returns early.
    struct QuietLog {
        spdlog::level::level_enum level = spdlog::get_level();
        QuietLog() { spdlog::set_level(spdlog::level::off); }
        ~QuietLog() { spdlog::set_level(level); }
    } quiet;
    // A fixed seed gives the same frames on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const std::vector<Bytes> seeds = {CommandFrame(own, CmdSetValueId, 3), CommandFrame(other, CmdSetValueId, 3),
                                      CommandFrame(own, RpcNoteId, 3), {0xB5, 1, 3, 1, 0, 0, 0, 1}};
    // The index starts at 1 and so spares the magic, and XOR with 1 to 255 always changes the
    // byte. The other branch picks a length below the present one, possibly 0.
    for (int i = 0; i < 3000; ++i) {
        Bytes frame = seeds[rng() % seeds.size()];
        // Damage one byte past the magic, or cut the frame short: never a valid own command.
        if (rng() % 2) frame[1 + rng() % (frame.size() - 1)] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        else frame.resize(rng() % frame.size());
        // Damage to the argument alone can leave a command the host would accept, such as the 3
        // turned into another number. Cutting a command for the own object to 7 bytes removes its
        // call id and makes it invalid. The test compares the id's lowest byte only, which suits
        // small ids.
        if (frame.size() > 7 && frame[2] == 1 && frame[3] == own) frame.resize(7);
        rogue.Send(frame);
        // Servicing and flushing now and then sends the frames in portions instead of queuing all
        // 3000.
        if (i % 256 == 0) rogue.Poll();
    }
    rogue.Send(CommandFrame(own, CmdSetValueId, 42));
    TestPlayer& rogues = *host.FindObject(own)->GetComponent<TestPlayer>();
    ASSERT_TRUE(PollUntil([&] { return !rogues.Values.empty(); }));
    // Exactly one value means that none of the damaged frames ahead of it was carried out on the
    // rogue's player.
    EXPECT_EQ(rogues.Values, std::vector<std::int32_t>{42});
    EXPECT_TRUE(host.FindObject(other)->GetComponent<TestPlayer>()->Values.empty());
    EXPECT_FALSE(rogue.Disconnected);
}

TEST_F(NetworkSession, LeavingDespawnsThePlayerOnTheOtherSide) {
    Connect();
    bool hostSawLeave = false;
    host.OnServerDisconnect.Add([&](ConnectionId) { hostSawLeave = true; });
    client.Stop();
    ASSERT_TRUE(PollUntil([&] { return hostSawLeave; }));
    // The host keeps its own player; the departed client's is gone.
    EXPECT_EQ(host.Objects().size(), 1u);
    EXPECT_TRUE(client.Objects().empty());

    std::optional<DisconnectReason> why;
    client.OnClientDisconnect.Add([&](DisconnectReason reason) { why = reason; });
    // The same manager joins again after Stop, so stopping must leave it ready for another
    // session. This time the host is the one to leave.
    client.StartClient("127.0.0.1", host.ServerPort());
    ASSERT_TRUE(PollUntil([&] { return client.Objects().size() == 2; }));
    host.Stop();
    ASSERT_TRUE(PollUntil([&] { return why.has_value(); }));
    // Left rather than TimedOut: a host that stops tells its clients instead of just going silent.
    EXPECT_EQ(*why, DisconnectReason::Left);
    EXPECT_TRUE(client.Objects().empty());
    EXPECT_FALSE(client.IsClientActive());
}

TEST_F(NetworkSession, ClientThatFallsSilentIsDroppedByTheHost) {
    // Set before StartHost, and short enough for the timeout to pass well within PollUntil's 5 s.
    host.Settings.TimeoutMs = 300;
    host.StartHost();
    RawPeer silent(host.ServerPort());
    extraPolls.push_back([&] { silent.Poll(); });
    ASSERT_TRUE(PollUntil([&] { return silent.Spawns.size() == 2; }));
    // The peer object stays in scope, so the host sees plain silence and not a connection being
    // closed.
    extraPolls.clear();  // it stops acknowledging anything
    bool dropped = false;
    host.OnServerDisconnect.Add([&](ConnectionId) { dropped = true; });
    ASSERT_TRUE(PollUntil([&] { return dropped; }));
    EXPECT_EQ(host.Objects().size(), 1u);
}

TEST_F(NetworkSession, HostThatNeverAnswersTimesOut) {
    // A bound port whose transport is never serviced: nothing answers the connection attempt.
    auto silent = Transport::Listen("127.0.0.1", 0, {});
    // As above, far below PollUntil's limit, so the timeout is what ends the wait.
    client.Settings.TimeoutMs = 300;
    std::optional<DisconnectReason> why;
    client.OnClientDisconnect.Add([&](DisconnectReason reason) { why = reason; });
    client.StartClient("127.0.0.1", silent->LocalPort());
    ASSERT_TRUE(PollUntil([&] { return why.has_value(); }));
    EXPECT_EQ(*why, DisconnectReason::TimedOut);
    EXPECT_FALSE(client.IsClientActive());
}

TEST_F(NetworkSession, TrafficCountsTheWireBytesBothWays) {
    Connect();
    // Taken after joining, so the differences below leave out the handshake and the spawns.
    const TransportTraffic hostBefore = host.Traffic(), clientBefore = client.Traffic();
    // Sent from the host to the client, so the host's sent bytes and the client's received bytes
    // should both grow by the 2000 characters and some overhead.
    Copy(host, Player(client, true)).CallRpc("TestPlayer", "RpcNote", std::string(2000, 'x'), std::vector<float>{});
    ASSERT_TRUE(PollUntil([&] { return !Player(client, true).Notes.empty(); }));
    EXPECT_GE(host.Traffic().SentBytes - hostBefore.SentBytes, 2000u);
    EXPECT_GE(client.Traffic().ReceivedBytes - clientBefore.ReceivedBytes, 2000u);
    // Leaves 400 bytes for headers and other traffic; counting the message twice would give at
    // least 4000 and fail.
    EXPECT_LT(client.Traffic().ReceivedBytes - clientBefore.ReceivedBytes, 2400u) << "one message and its headers";
}

}  // namespace
