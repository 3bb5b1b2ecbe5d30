/*
 * Draws the advert from rounded shapes and labels on a canvas of its own: the pitch on the left,
 * two fighters in a ring on the right, a countdown pill and a close button in the top corner.
 * BuildHouseAdvert makes the panel and its CustomAd, then Countdown hands that component the timer
 * image, the timer text and the close button. Elements are placed in canvas units from anchors,
 * and later ones lie over earlier ones, so the order of calls is also the drawing order.
 */
#include "scenes/HouseAdvert.h"

#include "game/platform/CustomAd.h"
#include "runtime/core/Object.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "scenes/MenuKit.h"

namespace Scenes {

using namespace MenuKit;
using runtime::Color;
using runtime::Object;
using runtime::Vector2;
using runtime::ui::TextAnchor;

namespace {

const Color Red{0.86f, 0.16f, 0.13f, 1};
const Color Blue{0.16f, 0.38f, 0.92f, 1};
const Color Gold{1.0f, 0.85f, 0.35f, 1};
const Color Skin{0.86f, 0.68f, 0.52f, 1};

constexpr int AdvertSortingOrder = 20;  // above the match interface

/// A rounded block centred at `centre`, `size` canvas units, in `parent`'s middle.
Object& Block(runtime::Scene& scene, Object& parent, Vector2 centre, Vector2 size, Color color, float radius) {
    // With both anchors at the middle, the offsets are the centre minus and plus half the size:
    // {0, 215} with {110, 170} spans x -55 to 55 and y 130 to 300.
    Object& o = Element(scene, "Block", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, centre - size / 2.0f, centre + size / 2.0f);
    Shape(o, color, radius);
    return o;
}

/// A fighter on guard, facing `facing` (+1 right, -1 left), its feet at `feet`.
void Fighter(runtime::Scene& scene, Object& parent, Vector2 feet, float facing, Color team) {
    const Color dark{team.r * 0.55f, team.g * 0.55f, team.b * 0.55f, 1};
    // Only x is mirrored: with facing -1 the glove at 140 lands 140 to the left of the feet. One
    // list of blocks therefore serves both fighters.
    const auto at = [&](float x, float y) { return feet + Vector2(x * facing, y); };
    // Heights count up from the feet: legs 0 to 140, torso 130 to 300, head 291 to 369. Neighbours
    // overlap a little, so no gap shows between them.
    Block(scene, parent, at(-26, 70), {36, 140}, dark, 16);               // legs
    Block(scene, parent, at(26, 70), {36, 140}, dark, 16);
    Block(scene, parent, at(0, 215), {110, 170}, team, 34);              // torso
    Block(scene, parent, at(0, 330), {78, 78}, Skin, 39);                // head
    Block(scene, parent, at(85, 250), {100, 34}, Skin, 17);              // the punching arm
    Block(scene, parent, at(140, 250), {50, 50}, team, 25);              // its glove
    Block(scene, parent, at(48, 205), {34, 90}, Skin, 17);               // the guard
    Block(scene, parent, at(56, 262), {44, 44}, team, 22);
}

/// Two fighters in a ring, with the ropes behind them.
void Illustration(runtime::Scene& scene, Object& advert) {
    Object& ring = Element(scene, "Ring", advert, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, -370}, {880, 350});
    Shape(ring, PanelFace, 48);
    const Color ropes[] = {Red, Ink, Blue};
    // The ropes land at heights -70, 20 and 110. They run from -300 to 300, and the posts drawn
    // next cover their ends, since a post's inner edge is 298 from the middle.
    for (int i = 0; i < 3; ++i) Block(scene, ring, {0, -70.0f + 90 * float(i)}, {600, 10}, ropes[i], 5);
    Block(scene, ring, {-310, -30}, {24, 320}, Quiet, 8);  // corner posts
    Block(scene, ring, {310, -30}, {24, 320}, Quiet, 8);
    Block(scene, ring, {0, -200}, {680, 34}, {0.78f, 0.8f, 0.86f, 1}, 14);  // the mat
    Object& apron = Block(scene, ring, {0, -262}, {640, 90}, {0.45f, 0.06f, 0.06f, 1}, 10);
    Label(scene, apron, "RINGSIDE", 52, {1, 1, 1, 0.85f}, TextAnchor::MiddleCenter).SetBold(true);
    // The feet stand on the mat's top edge: its centre is at -200 and half its height is 17, which
    // gives -183. With the fighters 190 from the middle and gloves reaching 165, the two gloves
    // stay 50 apart.
    Fighter(scene, ring, {-190, -183}, 1, Red);
    Fighter(scene, ring, {190, -183}, -1, Blue);
    Label(scene, ring, "VS", 110, Gold, TextAnchor::MiddleCenter, {0.5f, 1}, {0.5f, 1}, {-120, -170}, {120, -40}).SetBold(true);
}

/// The pitch on the left half.
void Pitch(runtime::Scene& scene, Object& advert) {
    // Top and bottom are heights from the panel's middle, upwards positive. The column runs from x
    // -820 to 120, which leaves 40 units before the ring begins at 160.
    const auto line = [&](const char* text, float size, Color color, float top, float bottom) -> runtime::ui::Text& {
        auto& label = Label(scene, advert, text, size, color, TextAnchor::UpperLeft, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {-820, bottom}, {120, top});
        label.SetWrap(true);
        return label;
    };
    line("RINGSIDE  ·  NOW WITH NETWORK PLAY", 34, Accent, 300, 250).SetBold(true);
    line("Invite a friend", 124, Ink, 250, 100).SetBold(true);
    line("to play over your network", 66, Ink, 110, 20).SetBold(true);
    line("One of you hosts a match, the other's copy on the same network finds it by itself. "
         "No accounts, no servers: just two fighters and one ring.",
         38, Muted, -10, -170);
    Label(scene, advert, "Find it in the menu", 30, Muted, TextAnchor::LowerLeft, {0.5f, 0.5f}, {0.5f, 0.5f},
          {-820, -200}, {-260, -160});
    Object& chip = Element(scene, "Where", advert, {0.5f, 0.5f}, {0.5f, 0.5f}, {-820, -310}, {-260, -220});
    // A filled pill with a smaller face on top leaves an accent outline 3 units wide. The inner
    // radius is 45 - 3 = 42, so the outline keeps its width round the ends.
    Shape(chip, Accent, 45);
    Shape(Element(scene, "Face", chip, {0, 0}, {1, 1}, {3, 3}, {-3, -3}), PanelFace, 42);
    Label(scene, chip, "Play  >  Local network", 38, Ink, TextAnchor::MiddleCenter).SetBold(true);
}

/// The countdown pill, then the close button in its place.
void Countdown(runtime::Scene& scene, Object& advert, Assets::Scripts::CustomAd& ad) {
    const Vector2 min{-400, -150}, max{-80, -60};  // from the top-right corner
    Shape(Element(scene, "Track", advert, {1, 1}, {1, 1}, min, max), {1, 1, 1, 0.12f}, 45);
    Object& timer = Element(scene, "Timer", advert, {1, 1}, {1, 1}, min, max);
    auto& fill = Shape(timer, {Accent.r, Accent.g, Accent.b, 0.85f}, 45);
    // Filled lets the image be drawn in part, so the track behind it stays visible where the fill
    // is missing.
    fill.Type = runtime::ui::ImageType::Filled;
    ad.AdTimerImage = &fill;
    Label(scene, timer, "Close in", 36, Ink, TextAnchor::MiddleLeft, {0, 0}, {1, 1}, {44, 0}, {0, 0});
    ad.AdTimerText = &Label(scene, timer, "5", 44, Ink, TextAnchor::MiddleRight, {0, 0}, {1, 1}, {0, 0}, {-48, 0});
    ad.AdTimerText->SetBold(true);
    // MakeButton takes a centre and a size: (-240, -105) and 320 by 90 put the button exactly over
    // the pill, and as the later element it lies on top.
    auto& close = MakeButton(scene, advert, "Close  ×", (min + max) / 2.0f, max - min, false, {1, 1});
    close.OnClick.Add([panel = runtime::Ref<Object>(&advert)] {
        if (panel) panel->SetActive(false);
    });
    ad.CloseButton = &close.GetObject();
    // Up, it holds every key; once the countdown ends the back key closes it.
    auto& scope = advert.AddComponent<runtime::ui::FocusScope>();
    scope.Priority = AdvertSortingOrder;
    scope.Modal = true;
    scope.CancelButton = &close;
}

}  // namespace

Object& BuildHouseAdvert(runtime::Scene& scene) {
    Object& canvas = ScreenCanvas(scene, "HouseAdvert");
    canvas.GetComponent<runtime::ui::Canvas>()->SortingOrder = AdvertSortingOrder;
    Object& advert = Element(scene, "NetworkPlayAdvert", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    advert.SetActive(false);  // shown by the advertising at an end screen
    Shape(advert, Backdrop, 0).RaycastTarget = true;  // the match below takes no clicks
    Object& tag = Element(scene, "Tag", advert, {0, 1}, {0, 1}, {80, -140}, {290, -76});
    Shape(tag, {1, 1, 1, 0.12f}, 32);
    Label(scene, tag, "Advert", 30, Muted, TextAnchor::MiddleCenter).SetBold(true);
    Label(scene, advert, "Ringside is free to play: an advert between some rounds keeps it that way.", 28, Muted,
          TextAnchor::LowerCenter, {0, 0}, {1, 0}, {80, 50}, {-80, 100});
    Pitch(scene, advert);
    Illustration(scene, advert);
    auto& ad = advert.AddComponent<Assets::Scripts::CustomAd>();
    Countdown(scene, advert, ad);
    return advert;
}

}  // namespace Scenes
