#include "fixtures/HeadlessApp.h"
#include "runtime/net/NetworkDiscovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace runtime;
using namespace runtime::net;

namespace {

class Discovery : public ::testing::Test {
protected:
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
        for (int i = 0; i < rounds; ++i) {
            host.Poll();
            searcher.Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    fixtures::HeadlessApp app;
    NetworkDiscovery& host = Object::Create("host").AddComponent<NetworkDiscovery>();
    NetworkDiscovery& searcher = Object::Create("searcher").AddComponent<NetworkDiscovery>();
    std::vector<ServerResponse> answers;
};

TEST_F(Discovery, SearchFindsTheAdvertisedHostOnLoopback) {
    searcher.StartDiscovery();
    ASSERT_TRUE(PollFor(2500, [&] { return answers.size() >= 2; }));
    for (const ServerResponse& answer : answers) {
        EXPECT_EQ(answer.ServerId, host.ServerId());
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
    searcher.Port = host.AdvertisedPort();
    ASSERT_TRUE(PollFor(2500, [&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front().ServerId, host.ServerId());
}

TEST_F(Discovery, StoppedSearchRaisesNothing) {
    searcher.StartDiscovery();
    searcher.StopDiscovery();
    PollFor(50, [] { return false; });
    EXPECT_TRUE(answers.empty());
}

}  // namespace
