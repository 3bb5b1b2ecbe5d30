#include "game/match/GameUI.h"
#include "game/match/MenuCamera.h"
#include "game/menu/MenuTestKit.h"
#include "game/multiplayer/ButtonWrapper.h"
#include "game/multiplayer/MenuNetworkDiscovery.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/wrestler/Bot.h"
#include "runtime/core/SceneManager.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/net/UdpSocket.h"
#include "runtime/input/Input.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollView.h"
#include "runtime/ui/Text.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

using Assets::Scripts::ButtonWrapper;
using Assets::Scripts::GameUI;
using Assets::Scripts::MenuCamera;
using Assets::Scripts::MenuNetworkDiscovery;
using runtime::Object;
using runtime::input::KeyCode;
using runtime::net::NetworkDiscovery;
using runtime::net::NetworkManager;
using runtime::net::ServerResponse;

namespace {

constexpr int NetworkScreen = 3;
constexpr float FrameTime = 0.05f;  // s of real time per headless frame

ServerResponse Answer(std::int64_t id, const std::string& address, const std::string& name = "ring-host") {
    return {.ServerId = id, .EndPoint = {address, 47777}, .ConnectAddress = {address, 7777}, .HostName = name};
}

// The menu with its local-network screen, over a network manager of the test's: searches go to a
// loopback port where nobody answers, so no host on the machine's real network shows up, and
// hosting listens on a free loopback port.
class LanMenu : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::KeyValueStore::Instance().SetInt("privacyAccepted", 1);
        Object& holder = Object::Create("NetworkManager");
        Object::DontDestroyOnLoad(holder);
        network = &holder.AddComponent<NetworkManager>();
        network->Settings.BindAddress = "127.0.0.1";
        network->Settings.Port = 0;
        discovery = &holder.AddComponent<NetworkDiscovery>();
        discovery->BroadcastAddress = "127.255.255.255";
        discovery->Port = nobody.LocalPort();
        discovery->SearchInterval = 0.05f;
        OpenMenu();
    }
    void TearDown() override {
        Assets::Scripts::Bot::Enabled = false;
        GameUI::MultiPlayerGame = false;
    }

    void OpenMenu() {
        runtime::SceneManager::LoadScene("Menu");
        menu = nullptr;
        for (int i = 0; i < 200 && !(menu && menu->Network); ++i) {
            launch.App().Frames(1, FrameTime);
            menu = Object::FindObjectOfType<MenuNetworkDiscovery>();
        }
        ASSERT_TRUE(menu && menu->Network);
        camera = Object::FindObjectOfType<MenuCamera>();
    }
    void Seconds(float seconds, const std::function<void()>& eachFrame = [] {}) {
        for (int i = 0; i < int(seconds / FrameTime + 0.5f); ++i) {
            launch.App().Frames(1, FrameTime);
            eachFrame();
        }
    }
    // The entries on screen, top to bottom.
    std::vector<ButtonWrapper*> Entries() const {
        std::vector<ButtonWrapper*> entries;
        for (runtime::Transform* child : menu->ServerList->GetTransform().Children())
            if (child->GetObject().ActiveSelf() && !child->GetObject().IsDestroying())
                entries.push_back(child->GetObject().GetComponent<ButtonWrapper>());
        return entries;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (ButtonWrapper* entry : Entries()) labels.push_back(entry->Label->GetText());
        return labels;
    }
    bool Listed(std::int64_t id) const {
        for (const ServerResponse& server : menu->Servers())
            if (server.ServerId == id) return true;
        return false;
    }
    void ShowNetworkScreen() {
        camera->SelectMenu(NetworkScreen);
        Seconds(4);
    }
    // Hosts `from` to MaxServers - 1 answer, each from an address of its own.
    void Answers(int from = 0) {
        for (int i = from; i < int(MenuNetworkDiscovery::MaxServers); ++i)
            menu->ServerFound(Answer(i, fmt::format("10.0.0.{}", i + 1), fmt::format("host-{}", i + 1)));
    }
    runtime::ui::ScrollView& List() const { return *menu->ServerList->GetComponentInParent<runtime::ui::ScrollView>(); }
    static runtime::ui::UIRect Area(const runtime::Component& c) {
        return c.GetComponent<runtime::ui::RectTransform>()->CanvasRect();
    }
    static bool Inside(const runtime::ui::UIRect& inner, const runtime::ui::UIRect& outer) {
        return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
    }
    // The entries wholly in the list's box, by label, with where they stand.
    std::vector<std::pair<std::string, runtime::ui::UIRect>> InView() const {
        std::vector<std::pair<std::string, runtime::ui::UIRect>> shown;
        for (ButtonWrapper* entry : Entries())
            if (Inside(Area(*entry), Area(List()))) shown.emplace_back(entry->Label->GetText(), Area(*entry));
        return shown;
    }
    // The same entries in view, each where it stood (to a hundredth of a unit: the view follows
    // rows that come and go by sums of fractions).
    static void ExpectSameView(const std::vector<std::pair<std::string, runtime::ui::UIRect>>& now,
                               const std::vector<std::pair<std::string, runtime::ui::UIRect>>& before) {
        ASSERT_EQ(now.size(), before.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].first, before[i].first);
            EXPECT_NEAR(now[i].second.Y, before[i].second.Y, 0.01f) << now[i].first;
            EXPECT_NEAR(now[i].second.X, before[i].second.X, 0.01f) << now[i].first;
        }
    }
    runtime::ui::Selectable* Focused() const { return runtime::ui::EventSystem::Current()->Focus().Selected(); }

    menutest::Launch launch;
    runtime::net::UdpSocket nobody{0};
    NetworkManager* network = nullptr;
    NetworkDiscovery* discovery = nullptr;
    MenuNetworkDiscovery* menu = nullptr;
    MenuCamera* camera = nullptr;
};

TEST_F(LanMenu, SearchStartsWithTheMenuAndTheListIsEmpty) {
    EXPECT_TRUE(discovery->IsSearching());
    EXPECT_FALSE(discovery->IsAdvertising());
    EXPECT_TRUE(Labels().empty());
    EXPECT_TRUE(menu->SearchingHint->ActiveInHierarchy());
}

TEST_F(LanMenu, RepeatedAnswersOfOneHostGiveOneEntryAndKeepItAlive) {
    menu->ServerFound(Answer(42, "192.168.1.20"));
    Seconds(3);
    menu->ServerFound(Answer(42, "192.168.1.21", "renamed"));  // a newer answer replaces the older one
    Seconds(3);  // 6 s after the first answer, 3 s after the second
    EXPECT_EQ(Labels(), std::vector<std::string>{"192.168.1.21"});
    EXPECT_EQ(Entries().front()->Detail->GetText(), "renamed");
    EXPECT_FALSE(menu->SearchingHint->ActiveInHierarchy());
}

// Anyone can answer a search with any server id: one sender address is one entry, whose row
// shows its latest answer, and new addresses keep to the order of discovery.
TEST_F(LanMenu, AnswersFromOneAddressShareOneEntryInOrderOfDiscovery) {
    menu->ServerFound(Answer(9, "10.0.0.5"));
    menu->ServerFound(Answer(4, "10.0.0.6"));
    menu->ServerFound(Answer(3, "10.0.0.5", "restarted"));
    launch.App().Frames(1, FrameTime);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));
    ASSERT_EQ(menu->Servers().size(), 2u);
    EXPECT_EQ(menu->Servers()[0].ServerId, 3);
    EXPECT_EQ(Entries()[0]->Detail->GetText(), "restarted");
}

// The flood: a thousand forged answers, each with a new id, from two hundred addresses. The list
// holds the first sixteen senders, in the same sixteen rows it made for them, and nothing more.
TEST_F(LanMenu, AFloodOfForgedAnswersFillsSixteenRowsAndNoMore) {
    const auto rows = [&] { return menu->ServerList->GetTransform().Children().size(); };
    for (int i = 0; i < 1000; ++i)
        menu->ServerFound(Answer(1000 + i, fmt::format("10.1.{}.{}", i % 200 / 100, i % 200), std::string(64, 'n')));
    launch.App().Frames(1, FrameTime);
    const std::size_t made = rows();
    EXPECT_EQ(made, MenuNetworkDiscovery::MaxServers);
    std::set<std::string> addresses;
    for (const ServerResponse& server : menu->Servers()) addresses.insert(server.EndPoint.Address);
    EXPECT_EQ(addresses.size(), MenuNetworkDiscovery::MaxServers);
    EXPECT_EQ(menu->Servers().front().EndPoint.Address, "10.1.0.0");
    for (int i = 0; i < 1000; ++i) menu->ServerFound(Answer(5000 + i, fmt::format("10.2.0.{}", i % 200)));
    launch.App().Frames(1, FrameTime);
    EXPECT_EQ(rows(), made) << "rows are updated in place, never rebuilt";
    EXPECT_EQ(menu->Servers().front().EndPoint.Address, "10.1.0.0") << "a full list takes no newcomer";
}

TEST_F(LanMenu, AnswersCountOnlyWhileTheMenuSearches) {
    discovery->StopDiscovery();
    menu->ServerFound(Answer(1, "192.168.1.60"));
    EXPECT_TRUE(menu->Servers().empty());
    discovery->StartDiscovery();
    menu->ServerFound(Answer(1, "192.168.1.60"));
    EXPECT_EQ(menu->Servers().size(), 1u);
}

// A name from the network never leaves its row: a long one ends in an ellipsis inside it.
TEST_F(LanMenu, ALongHostNameIsCutInsideItsRow) {
    menu->ServerFound(Answer(5, "192.168.1.41", std::string(64, 'W')));
    launch.App().Frames(1, FrameTime);
    ASSERT_EQ(Entries().size(), 1u);
    const runtime::ui::Text& name = *Entries().front()->Detail;
    const runtime::ui::UIRect row = Entries().front()->GetComponent<runtime::ui::RectTransform>()->CanvasRect();
    const auto glyphs = name.Layout(name.GetComponent<runtime::ui::RectTransform>()->CanvasRect());
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.back().Code, U'\u2026');
    for (const auto& glyph : glyphs) {
        EXPECT_GE(glyph.Cell.X, row.X);
        EXPECT_LE(glyph.Cell.X + glyph.Cell.Width, row.X + row.Width);
    }
}

TEST_F(LanMenu, SilentHostLeavesWithinFiveSecondsWhileAChattyOneStays) {
    // The chatty host answers every 3.5 s, slower than the search but inside the timeout.
    const auto chatty = [this] { menu->ServerFound(Answer(2, "192.168.1.31", "chatty")); };
    float sinceAnswer = 0;
    bool chattyAlwaysListed = true;
    const auto frame = [&] {
        if ((sinceAnswer += FrameTime) >= 3.5f) {
            chatty();
            sinceAnswer = 0;
        }
        chattyAlwaysListed = chattyAlwaysListed && Listed(2);
    };
    menu->ServerFound(Answer(1, "192.168.1.30", "silent"));
    chatty();
    Seconds(3.9f, frame);
    EXPECT_TRUE(Listed(1)) << "dropped before four seconds of silence";
    Seconds(1.1f, frame);
    EXPECT_FALSE(Listed(1)) << "still listed five seconds after its last answer";
    EXPECT_EQ(Labels(), std::vector<std::string>{"192.168.1.31"});
    Seconds(15, frame);
    EXPECT_TRUE(chattyAlwaysListed);
    EXPECT_EQ(Labels(), std::vector<std::string>{"192.168.1.31"});
    EXPECT_FALSE(menu->SearchingHint->ActiveInHierarchy());

    Seconds(5);
    EXPECT_TRUE(Labels().empty());
    EXPECT_TRUE(menu->SearchingHint->ActiveInHierarchy());
}

TEST_F(LanMenu, HostButtonWorksWithAnEmptyList) {
    Assets::Scripts::Bot::Enabled = true;
    ShowNetworkScreen();
    ASSERT_TRUE(Labels().empty());
    launch.Click(menutest::Launch::Button("Host a game", camera->MenuScreens[NetworkScreen].Screen.Get()));
    EXPECT_TRUE(network->IsServerActive());
    EXPECT_TRUE(discovery->IsAdvertising());
    EXPECT_FALSE(Assets::Scripts::Bot::Enabled);
    EXPECT_TRUE(GameUI::MultiPlayerGame);
    EXPECT_FALSE(camera->MoveToTarget);
    Seconds(3);
    EXPECT_EQ(menutest::Launch::Scene(), "Game");
    EXPECT_TRUE(network->IsServerActive()) << "the host outlives the menu";
}

TEST_F(LanMenu, HostNamesAndAddressesAreShownAsWritten) {
    menu->ServerFound(Answer(5, "192.168.1.40", "<color=#ff0000>ring</color>"));
    launch.App().Frames(1, FrameTime);
    ASSERT_EQ(Entries().size(), 1u);
    const runtime::ui::Text& name = *Entries().front()->Detail;
    EXPECT_EQ(name.GetText(), "<color=#ff0000>ring</color>");
    EXPECT_FALSE(name.RichTextEnabled());
    EXPECT_FALSE(Entries().front()->Label->RichTextEnabled());
}

TEST_F(LanMenu, AMenuEnteredAgainHearsAnswersOnlyInItsOwnList) {
    EXPECT_EQ(discovery->OnServerFound.Count(), 1u);
    runtime::SceneManager::LoadScene("Empty");
    launch.App().Frames(2, FrameTime);
    EXPECT_EQ(discovery->OnServerFound.Count(), 0u);
    discovery->OnServerFound.Raise(Answer(7, "192.168.1.50"));  // reaches no dead list

    OpenMenu();
    EXPECT_EQ(discovery->OnServerFound.Count(), 1u);
    EXPECT_TRUE(Labels().empty()) << "the new list starts empty";
    discovery->OnServerFound.Raise(Answer(8, "192.168.1.51"));
    launch.App().Frames(1, FrameTime);
    EXPECT_EQ(Labels(), std::vector<std::string>{"192.168.1.51"});
}

// A full list in a box that shows four rows: the wheel over it scrolls it a row a notch, and
// neither answers that keep coming nor a host leaving above the view move what is in view.
TEST_F(LanMenu, ALongListScrollsAndStaysPutWhileHostsAnswerAndLeave) {
    ShowNetworkScreen();
    Answers();
    Seconds(0.1f);
    ASSERT_EQ(Entries().size(), MenuNetworkDiscovery::MaxServers);
    EXPECT_EQ(InView().size(), 4u);
    EXPECT_TRUE(List().Indicator->GetObject().ActiveInHierarchy());

    runtime::input::Input::InjectPointer(menutest::Launch::OnScreen(List().GetObject()));
    Seconds(0.1f);
    runtime::input::Input::InjectScroll(-3);
    Seconds(0.1f);
    const auto shown = InView();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.front().first, "10.0.0.4");

    Seconds(6, [&] { Answers(1); });  // all but the first host keep answering
    EXPECT_FALSE(Listed(0));
    EXPECT_EQ(Entries().size(), MenuNetworkDiscovery::MaxServers - 1);
    ExpectSameView(InView(), shown);
}

// Keys only: from the host button into the list and down to its last host, each shown whole as
// the focus reaches it; answers arriving meanwhile keep the focus and the view.
TEST_F(LanMenu, TheKeysReachEveryHostAndShowIt) {
    ShowNetworkScreen();
    Answers();
    Seconds(0.1f);
    runtime::ui::EventSystem::Current()->Focus().Select(menu->HostButton.Get());
    launch.PressKey(KeyCode::RightArrow);
    ASSERT_EQ(Focused(), Entries().front()->Button.Get());
    for (std::size_t k = 1; k < MenuNetworkDiscovery::MaxServers; ++k) {
        launch.PressKey(KeyCode::DownArrow);
        ASSERT_EQ(Focused(), Entries()[k]->Button.Get()) << "row " << k;
        EXPECT_TRUE(Inside(Area(*Entries()[k]), Area(List()))) << "row " << k;
    }
    EXPECT_FLOAT_EQ(List().Offset(), List().MaxOffset());
    const auto shown = InView();
    Seconds(1, [&] { Answers(); });
    EXPECT_EQ(Focused(), Entries().back()->Button.Get());
    ExpectSameView(InView(), shown);
}

// A real host on loopback, polled by the test; the menu's manager is polled by the frames.
class LanMenuWithHost : public LanMenu {
protected:
    void SetUp() override {
        LanMenu::SetUp();
        Object& holder = Object::Create("Host");
        Object::DontDestroyOnLoad(holder);
        host = &holder.AddComponent<NetworkManager>();
        host->Settings.BindAddress = "127.0.0.1";
        host->Settings.Port = 0;
        // A game's host: its player objects answer the joined client's state requests.
        host->PlayerTemplate = [](Object& player) { player.AddComponent<Assets::Scripts::NetworkPlayer>(); };
        host->StartHost();
        host->OnServerConnect.Add([this](runtime::net::ConnectionId) { ++connections; });
        advertiser = &holder.AddComponent<NetworkDiscovery>();
        advertiser->Port = 0;
        advertiser->HostName = "loopback-host";
        advertiser->AdvertiseServer();
        discovery->Port = advertiser->AdvertisedPort();
    }
    /// Frames with the host polled, until `done` holds or `limit` of wall time has passed.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            host->Poll();
            launch.App().Frames(1, 0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    NetworkManager* host = nullptr;
    NetworkDiscovery* advertiser = nullptr;
    int connections = 0;
};

TEST_F(LanMenuWithHost, AHostOnLoopbackIsListedAndJoined) {
    ShowNetworkScreen();
    ASSERT_TRUE(RunUntil([&] { return Labels().size() == 1; }));
    EXPECT_EQ(Labels().front(), "127.0.0.1");
    EXPECT_EQ(Entries().front()->Detail->GetText(), "loopback-host");
    EXPECT_EQ(menu->Servers().front().ConnectAddress, (runtime::net::NetworkEndPoint{"127.0.0.1", host->ServerPort()}));

    launch.Click(Entries().front()->GetObject());
    EXPECT_TRUE(network->IsClientActive());
    EXPECT_TRUE(GameUI::MultiPlayerGame);
    EXPECT_FALSE(Assets::Scripts::Bot::Enabled);
    ASSERT_TRUE(RunUntil([&] { return network->IsClientConnected() && menutest::Launch::Scene() == "Game"; }));
    EXPECT_EQ(host->Objects().size(), 2u);
}

TEST_F(LanMenuWithHost, ClickingAnEntryTwiceStartsOneClient) {
    menu->ServerFound(Answer(77, "127.0.0.1"));
    ServerResponse toHost = menu->Servers().front();
    toHost.ConnectAddress.Port = host->ServerPort();
    menu->ServerFound(toHost);
    launch.App().Frames(1, FrameTime);
    runtime::ui::Button& entry = *Entries().front()->Button;
    entry.OnClick.Raise();
    EXPECT_EQ(entry.OnClick.Count(), 0u);
    entry.OnClick.Raise();
    ASSERT_TRUE(RunUntil([&] { return network->IsClientConnected(); }));
    // A second client, had one started, would be in by now: the first took a few ms.
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(connections, 2) << "the host's own client and one remote client";
}

}  // namespace

// Opened straight away, with no start-up scene before it to make the network manager: the menu
// makes its own, which must wake with the menu and outlive it.
TEST(LanMenuOnItsOwn, MakesANetworkManagerThatOutlivesTheMenu) {
    menutest::Launch launch;
    runtime::KeyValueStore::Instance().SetInt("privacyAccepted", 1);
    ASSERT_EQ(NetworkManager::Instance(), nullptr);
    runtime::SceneManager::LoadScene("Menu");
    MenuNetworkDiscovery* menu = nullptr;
    for (int i = 0; i < 200 && !(menu && menu->Network); ++i) {
        launch.App().Frames(1, FrameTime);
        menu = Object::FindObjectOfType<MenuNetworkDiscovery>();
    }
    ASSERT_TRUE(menu && menu->Network);
    EXPECT_EQ(menu->Network, NetworkManager::Instance());
    EXPECT_NE(menu->Discovery, nullptr);
    runtime::SceneManager::LoadScene("Empty");
    launch.App().Frames(5, FrameTime);
    EXPECT_NE(NetworkManager::Instance(), nullptr);
}
