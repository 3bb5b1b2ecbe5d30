#pragma once
// A local-network match without a window: this process hosts, or joins a host, and a bot drives
// the device's own fighter. Frames run at real time, since the network and its lag watch do.
#include <cstdint>
#include <functional>
#include <string>

namespace Scenes {

struct HeadlessNetOptions {
    bool Host = true;
    std::string Address = "127.0.0.1";  ///< the host to join
    std::uint16_t Port = 7777;          ///< listened on (0: a free one) or connected to
    int Rounds = 1;
    double Seconds = 120;  ///< game time after which a round counts as undecided, s
    double WaitSeconds = 60;  ///< real time to wait for the other side, s
};

struct JoinAddress {
    std::string Host;
    std::uint16_t Port = 0;
};

/// "HOST:PORT" with a port 1..65535; throws runtime::CommandLineError otherwise.
JoinAddress ParseJoinAddress(const std::string& text);

/// Plays the rounds; hands `emit` one JSON line per round (the headless rounds' format plus
/// "role" and "result", the result as the host sees it) and a summary. Throws
/// std::runtime_error when the other side never comes or leaves early.
void RunHeadlessNetMatch(const HeadlessNetOptions& options, const std::function<void(const std::string&)>& emit);

}  // namespace Scenes
