#include "scenes/NetworkScreen.h"

#include "game/match/MenuCamera.h"
#include "game/multiplayer/ButtonWrapper.h"
#include "game/multiplayer/MenuNetworkDiscovery.h"
#include "game/multiplayer/NetworkSetup.h"
#include "runtime/core/Object.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Mask.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollView.h"
#include "runtime/ui/Text.h"
#include "scenes/MenuKit.h"

#include <fmt/format.h>

namespace Scenes {

using namespace MenuKit;
using Assets::Scripts::ButtonWrapper;
using runtime::Object;
using runtime::Vector2;
using runtime::ui::TextAnchor;

namespace {

// The list box, in the panel's canvas units, and one entry row in it; four rows fit, more scroll.
constexpr Vector2 ListMin{-20, -215};
constexpr Vector2 ListMax{680, 230};
constexpr Vector2 EntrySize{646, 92};  // clear of the scroll bar
constexpr int RowsInView = 4;
// The rows stand as far from the box's edges as from each other, so the next row begins just
// outside the box and no sliver of it shows.
constexpr float RowGap = (ListMax.y - ListMin.y - RowsInView * EntrySize.y) / (RowsInView + 1);

// The list scrolls its rows; a thin bar at its right edge shows when there are more.
runtime::ui::ScrollView& ScrollingList(runtime::Scene& scene, Object& box) {
    auto& scroll = box.AddComponent<runtime::ui::ScrollView>();
    scroll.Padding = RowGap;
    scroll.Spacing = RowGap;
    scroll.WheelStep = EntrySize.y + RowGap;  // a row a notch
    scroll.Content = Element(scene, "ServerList", box, {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetComponent<runtime::ui::RectTransform>();
    Object& track = Element(scene, "ScrollTrack", box, {1, 0}, {1, 1}, {-16, 20}, {-8, -20});
    Object& bar = Element(scene, "ScrollBar", track, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Shape(bar, Muted, 4);
    scroll.Indicator = bar.GetComponent<runtime::ui::RectTransform>();
    return scroll;
}

ButtonWrapper& ServerEntry(runtime::Scene& scene, Object& list) {
    runtime::ui::Button& button = MakeButton(scene, list, "", {-7, 0}, EntrySize, false, {0.5f, 1});
    auto& entry = button.GetObject().AddComponent<ButtonWrapper>();
    entry.Button = &button;
    // The address on top, the host's name under it: each keeps to its half of the row.
    entry.Label = button.GetObject().GetComponentInChildren<runtime::ui::Text>();
    entry.Label->SetAlignment(TextAnchor::MiddleLeft);
    auto& address = *entry.Label->GetObject().GetComponent<runtime::ui::RectTransform>();
    address.Place({0, 0.45f}, {1, 1}, {44, 0}, {-44, -2});
    entry.Detail = &Label(scene, button.GetObject(), "", 28, Muted, TextAnchor::MiddleLeft, {0, 0}, {1, 0.45f}, {44, 6}, {-44, 0});
    return entry;
}

std::string PortHint(const runtime::net::NetworkManager& network) {
    const auto* discovery = network.GetComponent<runtime::net::NetworkDiscovery>();
    return fmt::format("Both devices on one network. Games use UDP port {}; the search uses UDP port {}.",
                       network.Settings.Port, discovery ? discovery->Port : runtime::net::DefaultDiscoveryPort);
}

}  // namespace

void BuildNetworkScreen(runtime::Scene& scene, Object& panel, Assets::Scripts::MenuCamera& camera) {
    const runtime::net::NetworkManager& network = Assets::Scripts::EnsureNetworkManager(scene);
    auto& menu = panel.AddComponent<Assets::Scripts::MenuNetworkDiscovery>();
    menu.Camera = &camera;

    // Left: hosting.
    menu.HostButton = &MakeButton(scene, panel, "Host a game", {-390, 180}, {560, 100}, true);
    Label(scene, panel, "This device hosts the match and waits for the other player to pick it from their list.", 32,
          Muted, TextAnchor::UpperLeft, {0.5f, 0.5f}, {0.5f, 0.5f}, {-670, -10}, {-110, 110});
    Label(scene, panel, "To join, pick a host on the right. The game starts when both players are in the ring.", 32,
          Muted, TextAnchor::UpperLeft, {0.5f, 0.5f}, {0.5f, 0.5f}, {-670, -215}, {-110, -40});

    // Right: the hosts found.
    Label(scene, panel, "Games on your network", 38, Ink, TextAnchor::MiddleLeft, {0.5f, 0.5f}, {0.5f, 0.5f},
          {ListMin.x + 10, ListMax.y + 12}, {ListMax.x, ListMax.y + 72})
        .SetBold(true);
    Object& box = Element(scene, "ServerBox", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, ListMin, ListMax);
    Shape(box, {0.05f, 0.06f, 0.085f, 1}, 28).RaycastTarget = true;  // the wheel and a drag reach it between rows
    box.AddComponent<runtime::ui::Mask>();
    menu.ServerList = &ScrollingList(scene, box).Content->GetObject();
    menu.ServerPrefab = [&scene](Object& into) -> ButtonWrapper& { return ServerEntry(scene, into); };
    menu.SearchingHint = &Label(scene, box, "Looking for games on your network\u2026", 34, Muted, TextAnchor::MiddleCenter).GetObject();

    Label(scene, panel, PortHint(network), 28, Muted, TextAnchor::MiddleCenter, {0, 0}, {1, 0}, {60, 170}, {-60, 215});
}

}  // namespace Scenes
