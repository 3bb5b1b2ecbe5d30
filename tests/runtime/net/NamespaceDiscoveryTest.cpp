// Discovery and joining between two network namespaces joined by a veth pair: a real link with
// its own addresses, where loopback tests cannot show that broadcasts leave the machine's
// interface and that answers come back from the host's own address.
#include "fixtures/HeadlessApp.h"
#include "fixtures/NetNamespacePair.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace runtime;
using namespace runtime::net;
using fixtures::NetNamespacePair;

namespace {

class AcrossNamespaces : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!link.Available()) GTEST_SKIP() << "network namespace test skipped: " << link.WhyNot();
        // The host in 'a' on the default ports, as a real game would be; the searcher in 'b'.
        Object& hostObject = Object::Create("host");
        host = &hostObject.AddComponent<NetworkManager>();
        advertiser = &hostObject.AddComponent<NetworkDiscovery>();
        advertiser->HostName = "host-in-a";
        link.RunInside('a', [&] {
            host->StartHost();
            advertiser->AdvertiseServer();
        });
        Object& clientObject = Object::Create("client");
        client = &clientObject.AddComponent<NetworkManager>();
        searcher = &clientObject.AddComponent<NetworkDiscovery>();
        searcher->BroadcastAddress = GetParam();
        searcher->SearchInterval = 0.05f;
        searcher->OnServerFound.Add([&](const ServerResponse& r) { found = r; });
        link.RunInside('b', [&] { searcher->StartDiscovery(); });
    }

    /// Polls both sides until `done` holds, for at most 3 s of wall time.
    bool PollUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            host->Poll();  // polls the advertiser on its object too
            client->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    NetNamespacePair link;  // made before the application, removed after it
    fixtures::HeadlessApp app;
    NetworkManager* host = nullptr;
    NetworkDiscovery* advertiser = nullptr;
    NetworkManager* client = nullptr;
    NetworkDiscovery* searcher = nullptr;
    std::optional<ServerResponse> found;
};

TEST_P(AcrossNamespaces, SearchFindsTheHostAndTheClientJoinsIt) {
    ASSERT_TRUE(PollUntil([&] { return found.has_value(); })) << "no answer across the link";
    EXPECT_EQ(found->ServerId, advertiser->ServerId());
    EXPECT_EQ(found->EndPoint, (NetworkEndPoint{NetNamespacePair::AddressA, DefaultDiscoveryPort}));
    EXPECT_EQ(found->ConnectAddress, (NetworkEndPoint{NetNamespacePair::AddressA, DefaultGamePort}));
    EXPECT_EQ(found->HostName, "host-in-a");

    link.RunInside('b', [&] { client->StartClient(found->ConnectAddress); });
    ASSERT_TRUE(PollUntil([&] { return client->IsClientConnected() && client->Objects().size() == 2; }));
    EXPECT_EQ(host->Objects().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Broadcast, AcrossNamespaces,
                         ::testing::Values("255.255.255.255", NetNamespacePair::SubnetBroadcast),
                         [](const auto& info) { return info.index == 0 ? "Limited" : "Subnet"; });

}  // namespace
