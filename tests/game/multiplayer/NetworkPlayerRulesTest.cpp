// Rules of the network player that need no connection.
#include "fixtures/HeadlessApp.h"
#include "fixtures/LogCapture.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/match/model/WinState.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

using namespace Assets::Scripts;

namespace {

// The result depends on whether the winner is the very object passed as the host's wrestler: the
// same pointer gives HostWon, another gives ClientWon, and null gives Draw.
TEST(WinStateFor, MapsTheWinnerAsTheHostSeesIt) {
    fixtures::HeadlessApp app;
    auto& hosts = runtime::Object::Create("Red").AddComponent<Wrestler>();
    auto& clients = runtime::Object::Create("Blue").AddComponent<Wrestler>();
    struct Case {
        const Wrestler* Winner;
        WinState Expected;
        int Wire;
    };
    for (const Case& c : {Case{&hosts, WinState::HostWon, 0}, Case{&clients, WinState::ClientWon, 1},
                          Case{nullptr, WinState::Draw, 2}}) {
        EXPECT_EQ(WinStateFor(c.Winner, &hosts), c.Expected);
        // Checks the enum's own numbers, not the function's result. Reordering WinState would
        // still pass the comparison above, yet change what 0, 1 and 2 mean on the wire.
        EXPECT_EQ(static_cast<int>(c.Expected), c.Wire);
    }
}

// The receive handlers are called directly, so no transport is involved. With neither side active,
// one object can exercise both guards: commands complain of running on a client, RPCs of running
// on a server.
TEST(NetworkPlayerSides, CallsArrivingOnTheWrongSideAreLoggedAndIgnored) {
    fixtures::HeadlessApp app;
    // Not spawned: neither server nor client is active for it.
    auto& player = runtime::Object::Create("Player").AddComponent<NetworkPlayer>();
    fixtures::LogCapture log;
    player.CmdUpdateReceived();
    player.CmdUpdateDirectionReceived(1);
    player.CmdUpdateAttackingReceived(true);
    player.RpcUpdateReceived(0, {}, {}, {}, {});
    player.RpcNewRoundReceived();
    player.RpcReplayReceived(true);
    player.RpcBloodOneShotReceived(1, {}, {});
    player.RpcPlaySoundReceived("Punch", false, false, 1, 1);
    player.RpcOnWinnerReceived(WinState::Draw);
    const std::vector<std::string> expected = {
        "Command CmdUpdate called on client.", "Command CmdUpdateDirection called on client.",
        "Command CmdUpdateAttacking called on client.", "RPC RpcUpdate called on server.",
        "RPC RpcNewRound called on server.", "RPC RpcReplay called on server.", "RPC RpcBloodOneShot called on server.",
        "RPC RpcPlaySound called on server.", "RPC RpcOnWinner called on server."};
    for (const std::string& text : expected) EXPECT_EQ(log.Count(text), 1) << text;
    // Together with the count of one per text, this total of nine proves that no handler logged a
    // further error, as it might if it carried on past its guard.
    EXPECT_EQ(log.Errors().size(), expected.size());
}

}  // namespace
