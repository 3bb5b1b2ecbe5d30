/*
 * Finds hosts on the local network and answers others' searches, with a separate UDP socket for
 * each role. A socket exists only while its role is active, and nothing happens between calls to
 * Poll, which does the sending and receiving. Valid answers are raised through OnServerFound.
 */
#include "runtime/net/NetworkDiscovery.h"

#include "runtime/core/Log.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/net/NetworkSettings.h"
#include "runtime/net/PayloadError.h"

#include <unistd.h>

#include <array>
#include <random>

namespace runtime::net {

void NetworkDiscovery::Awake() {
    std::random_device entropy;
    // Joins two 32-bit draws into one 64-bit id, kept for the life of the component so that
    // searchers can recognise repeated answers.
    _serverId = static_cast<std::int64_t>((std::uint64_t{entropy()} << 32) | entropy());
}

void NetworkDiscovery::StartDiscovery() {
    // Port 0 lets the system choose, as answers go back to whichever port the request came from.
    // Calling again keeps the socket but makes a new request due at once.
    if (!_search) _search = std::make_unique<UdpSocket>(0);
    _nextSearch = std::chrono::steady_clock::now();
}

void NetworkDiscovery::AdvertiseServer() {
    // Bound to the fixed Port because that is where searchers send their requests.
    if (!_advertise) _advertise = std::make_unique<UdpSocket>(Port);
    Log::Info("net", "advertising on UDP port {}", _advertise->LocalPort());
}

void NetworkDiscovery::StopDiscovery() {
    _search.reset();
    _advertise.reset();
}

void NetworkDiscovery::Poll() {
    if (_advertise) AnswerRequests();
    if (!_search) return;
    CollectAnswers();
    const auto now = std::chrono::steady_clock::now();
    if (now < _nextSearch) return;
    // Counted from now rather than from the missed due time, so a long pause between polls leads
    // to one request, not a burst.
    _nextSearch = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<float>(SearchInterval));
    auto request = _writers.Get();
    WriteDiscoveryRequest(*request);
    if (!_search->SendTo({BroadcastAddress, Port}, request->Bytes()))
        Log::Warn("net", "discovery request to {}:{} could not be sent", BroadcastAddress, Port);
}

// An explicit GamePort wins, then the running server's port, then the default. With GamePort 0 and
// a server on 9000 it gives 9000; with no server it gives DefaultGamePort.
std::uint16_t NetworkDiscovery::AdvertisedGamePort() const {
    if (GamePort != 0) return GamePort;
    const auto* manager = GetComponent<NetworkManager>();
    return manager && manager->ServerPort() != 0 ? manager->ServerPort() : DefaultGamePort;
}

void NetworkDiscovery::AnswerRequests() {
    std::array<std::uint8_t, MaxDiscoveryDatagram> buffer;
    while (_advertise) {
        const auto datagram = _advertise->Receive(buffer);
        if (!datagram) return;
        if (!IsDiscoveryRequest(datagram->first)) continue;
        std::string name = HostName;
        if (name.empty()) {
            // The array is zeroed and one byte longer than the length passed, so the name stays
            // terminated even if it is cut at 64 bytes.
            std::array<char, MaxHostNameBytes + 1> host{};
            ::gethostname(host.data(), MaxHostNameBytes);
            name = host.data();
        }
        auto answer = _writers.Get();
        WriteDiscoveryAnswer(*answer, {.ServerId = _serverId, .GamePort = AdvertisedGamePort(), .HostName = name});
        _advertise->SendTo(datagram->second, answer->Bytes());
    }
}

void NetworkDiscovery::CollectAnswers() {
    std::array<std::uint8_t, MaxDiscoveryDatagram> buffer;
    // A handler may stop discovery, so the socket is looked at afresh for every datagram.
    while (_search) {
        const auto datagram = _search->Receive(buffer);
        if (!datagram) return;
        ServerResponse response;
        try {
            const DiscoveryAnswer answer = ReadDiscoveryAnswer(datagram->first);
            // The answer carries only a port; the address to connect to is the one the datagram
            // came from.
            response = {.ServerId = answer.ServerId,
                        .EndPoint = datagram->second,
                        .ConnectAddress = {datagram->second.Address, answer.GamePort},
                        .HostName = answer.HostName};
        } catch (const PayloadError& e) {
            if (!_loggedBadAnswer)
                Log::Warn("net", "discovery answer from {} ignored (further ones silently): {}",
                          datagram->second.Address, e.what());
            _loggedBadAnswer = true;
            continue;
        }
        // Repeats are not filtered: a host that answers every search is raised each time, and
        // listeners can tell by ServerId.
        OnServerFound.RaiseGuarded("net", response);
    }
}

}  // namespace runtime::net
