// The transport's two channels on a real link that loses and reorders datagrams (two network
// namespaces, 10 % loss, 10 ± 8 ms each way): reliable messages all arrive in the order sent;
// sequenced ones arrive in the order sent too, some lost, and one that comes after a newer one
// is dropped rather than delivered late.
#include "fixtures/NetNamespacePair.h"
#include "runtime/net/Transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace runtime::net;
using fixtures::NetNamespacePair;

namespace {

class Recorder final : public TransportListener {
public:
    PeerId Peer = 0;
    bool Dropped = false;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> Received;  // kind, number
    void OnPeerConnected(PeerId peer) override { Peer = peer; }
    void OnPeerDisconnected(PeerId, DisconnectReason) override { Dropped = true; }
    void OnPeerMessage(PeerId, std::span<const std::uint8_t> bytes) override {
        std::uint32_t number = 0;
        std::memcpy(&number, bytes.data() + 1, sizeof number);
        Received.emplace_back(bytes[0], number);
    }
    std::vector<std::uint32_t> Numbers(std::uint8_t kind) const {
        std::vector<std::uint32_t> numbers;
        for (const auto& [k, n] : Received)
            if (k == kind) numbers.push_back(n);
        return numbers;
    }
};

std::vector<std::uint8_t> Message(Delivery delivery, std::uint32_t number) {
    std::vector<std::uint8_t> bytes(1 + sizeof number);
    bytes[0] = static_cast<std::uint8_t>(delivery);
    std::memcpy(bytes.data() + 1, &number, sizeof number);
    return bytes;
}

TEST(ChannelsUnderLoss, ReliableArriveWholeAndSequencedNeverOutOfOrder) {
    NetNamespacePair link({.LossPercent = 10, .DelayMs = 10, .JitterMs = 8});
    if (!link.Available()) GTEST_SKIP() << "network conditions test skipped: " << link.WhyNot();
    // The link helpers run in user space; on a loaded machine they can stall for seconds, longer
    // than the game's 5 s timeout, which would end the connection rather than test the channels.
    const TransportOptions patient{.TimeoutMs = 30000};
    std::unique_ptr<Transport> host, client;
    link.RunInside('a', [&] { host = Transport::Listen(NetNamespacePair::AddressA, 0, patient); });
    link.RunInside('b', [&] { client = Transport::Connect(NetNamespacePair::AddressA, host->LocalPort(), patient); });
    Recorder atHost, atClient;
    const auto poll = [&] {
        host->Service(atHost);
        client->Service(atClient);
        host->Flush();
        client->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // The handshake crosses the lossy link too; on a loaded machine it can take several retries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(atHost.Peer && atClient.Peer) && std::chrono::steady_clock::now() < deadline) poll();
    ASSERT_TRUE(atHost.Peer && atClient.Peer) << "no connection across the link";

    constexpr std::uint32_t Sequenced = 300, Reliable = 60;
    for (std::uint32_t i = 0; i < Sequenced; ++i) {
        client->Send(atClient.Peer, Message(Delivery::Sequenced, i), Delivery::Sequenced);
        if (i % 5 == 0) client->Send(atClient.Peer, Message(Delivery::Reliable, i / 5), Delivery::Reliable);
        for (int k = 0; k < 3; ++k) poll();  // one sequenced message every few milliseconds
    }
    // A reliable message lost several times in a row waits out a doubling resend timeout.
    const auto resent = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    while (atHost.Numbers(std::uint8_t(Delivery::Reliable)).size() < Reliable && !atHost.Dropped &&
           std::chrono::steady_clock::now() < resent)
        poll();

    ASSERT_FALSE(atHost.Dropped || atClient.Dropped) << "the connection ended";
    const auto reliable = atHost.Numbers(std::uint8_t(Delivery::Reliable));
    ASSERT_EQ(reliable.size(), Reliable) << "a reliable message was lost";
    for (std::uint32_t i = 0; i < Reliable; ++i) EXPECT_EQ(reliable[i], i);
    const auto sequenced = atHost.Numbers(std::uint8_t(Delivery::Sequenced));
    EXPECT_LT(sequenced.size(), Sequenced * 98 / 100) << "about a tenth should be lost";
    EXPECT_GT(sequenced.size(), Sequenced / 2);
    for (std::size_t i = 1; i < sequenced.size(); ++i) ASSERT_LT(sequenced[i - 1], sequenced[i]) << "delivered out of order";
}

}  // namespace
