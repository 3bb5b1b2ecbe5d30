/*
 * Runs host discovery over loopback with real sockets, from the first search to a client joining
 * the host it found. An advertiser takes a free port, the searcher is pointed at that port, and
 * both advance only as the tests poll them or run application frames. Answers arrive through
 * OnServerFound, and the tests wait on what that callback has stored. Because the port is chosen
 * by the system, advertising has to start before the searcher's port can be set.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace runtime;
using namespace runtime::net;

namespace {

class Discovery : public ::testing::Test {
protected:
    // AdvertiseServer has to run before AdvertisedPort is read, since port 0 is only resolved on
    // binding. The loopback broadcast address keeps the searches on this machine.
    void SetUp() override {
        host.Port = 0;  // a free port, so parallel test runs never meet
        host.HostName = "ring-host";
        host.GamePort = 7777;
        host.AdvertiseServer();
        searcher.Port = host.AdvertisedPort();
        searcher.BroadcastAddress = "127.255.255.255";
        searcher.SearchInterval = 0.02f;
        searcher.OnServerFound.Add([this](const ServerResponse& r) { answers.push_back(r); });
    }

    /// Polls both sides for `rounds` rounds of about 2 ms, stopping early once `done` holds.
    bool PollFor(int rounds, const std::function<bool()>& done) {
        // The condition is checked after both sides have polled, so 2500 rounds allow at least 5
        // s, while a condition that is never true turns the call into a plain wait.
        for (int i = 0; i < rounds; ++i) {
            host.Poll();
            searcher.Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Declared first so that the application exists before the initializers below create their
    // objects.
    fixtures::HeadlessApp app;
    NetworkDiscovery& host = Object::Create("host").AddComponent<NetworkDiscovery>();
    NetworkDiscovery& searcher = Object::Create("searcher").AddComponent<NetworkDiscovery>();
    std::vector<ServerResponse> answers;
};

TEST_F(Discovery, SearchFindsTheAdvertisedHostOnLoopback) {
    searcher.StartDiscovery();
    // Two answers from a single host show that repeated answers are reported too, not just the
    // first from each server.
    ASSERT_TRUE(PollFor(2500, [&] { return answers.size() >= 2; }));
    for (const ServerResponse& answer : answers) {
        EXPECT_EQ(answer.ServerId, host.ServerId());
        // EndPoint is where the answer came from, the discovery port; ConnectAddress joins the
        // same address with the advertised game port.
        EXPECT_EQ(answer.EndPoint, (NetworkEndPoint{"127.0.0.1", host.AdvertisedPort()}));
        EXPECT_EQ(answer.ConnectAddress, (NetworkEndPoint{"127.0.0.1", 7777}));
        EXPECT_EQ(answer.HostName, "ring-host");
    }
}

TEST_F(Discovery, AnswersStopOnceTheHostStopsAdvertising) {
    searcher.StartDiscovery();
    ASSERT_TRUE(PollFor(2500, [&] { return !answers.empty(); }));
    host.StopDiscovery();
    EXPECT_FALSE(host.IsAdvertising());
    PollFor(10, [] { return false; });  // answers already on their way
    answers.clear();
    // Searches keep going out (one every 20 ms) but nobody is left to answer them.
    PollFor(100, [] { return false; });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(searcher.IsSearching());

    host.AdvertiseServer();
    // Advertising again may land on another free port, so the searcher, which is still running,
    // has to be given the new one.
    searcher.Port = host.AdvertisedPort();
    ASSERT_TRUE(PollFor(2500, [&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front().ServerId, host.ServerId());
}

TEST_F(Discovery, StoppedSearchRaisesNothing) {
    searcher.StartDiscovery();
    searcher.StopDiscovery();
    // About 100 ms, or five search intervals of 20 ms: long enough for a search that had not
    // stopped to bring in an answer.
    PollFor(50, [] { return false; });
    EXPECT_TRUE(answers.empty());
}

TEST(DiscoveryAndJoin, ClientJoinsTheHostItDiscovered) {
    fixtures::HeadlessApp app;
    Object& hostObject = Object::Create("host");
    auto& host = hostObject.AddComponent<NetworkManager>();
    auto& advertiser = hostObject.AddComponent<NetworkDiscovery>();
    host.Settings.BindAddress = "127.0.0.1";
    host.Settings.Port = 0;
    // Hosting starts before advertising because, with port 0, the game port that answers must
    // carry is known only once the server listens.
    host.StartHost();
    advertiser.Port = 0;
    advertiser.AdvertiseServer();  // game port: the manager's, as none is set

    Object& clientObject = Object::Create("client");
    auto& client = clientObject.AddComponent<NetworkManager>();
    auto& searcher = clientObject.AddComponent<NetworkDiscovery>();
    searcher.Port = advertiser.AdvertisedPort();
    searcher.BroadcastAddress = "127.255.255.255";
    searcher.SearchInterval = 0.02f;
    std::optional<ServerResponse> found;
    searcher.OnServerFound.Add([&](const ServerResponse& r) { found = r; });
    searcher.StartDiscovery();

    auto pollUntil = [&](const std::function<bool()>& done) {
        // Checks before each round and once more after the loop, so a condition met in the last
        // round still counts.
        for (int i = 0; i < 2500 && !done(); ++i) {
            host.Poll();  // polls the advertiser on its object too
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(pollUntil([&] { return found.has_value(); }));
    EXPECT_EQ(found->ConnectAddress, (NetworkEndPoint{"127.0.0.1", host.ServerPort()}));
    client.StartClient(found->ConnectAddress);
    // Two objects: the host's own player and the one made for this client.
    ASSERT_TRUE(pollUntil([&] { return client.Objects().size() == 2; }));
    EXPECT_EQ(host.Objects().size(), 2u);
}

}  // namespace

namespace {

// Calls no Poll itself: the answer can only arrive if running application frames polls the manager
// and, through it, the discovery component on the same object.
TEST(DiscoveryAndJoin, EveryFramePollsTheLiveManager) {
    fixtures::HeadlessApp app;
    Object& holder = Object::Create("network");
    holder.AddComponent<NetworkManager>();
    auto& discovery = holder.AddComponent<NetworkDiscovery>();
    discovery.Port = 0;
    discovery.AdvertiseServer();  // answers its own searches
    // Port is both the port to bind and the port to search, so it is changed only after
    // advertising has bound the free one.
    discovery.Port = discovery.AdvertisedPort();
    discovery.BroadcastAddress = "127.255.255.255";
    int answers = 0;
    discovery.OnServerFound.Add([&](const ServerResponse&) { ++answers; });
    discovery.StartDiscovery();
    for (int i = 0; i < 2500 && answers == 0; ++i) {
        app.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(answers, 0);
}

}  // namespace
