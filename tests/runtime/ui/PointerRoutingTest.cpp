/*
 * Moves pointers over a scene of boxes and checks which object receives the hover, click, drag or
 * scroll. Samples come from the scene's mouse helpers or from hand-made PointerSample lists, and
 * one test goes the long way from injected touches through the EventSystem. The router finds what
 * lies under the pointer, passes an event up to the nearest object that handles it, and remembers
 * a press between samples so that the release can be matched to it. Results are read from click
 * counters, logs filled by callbacks, and button states.
 */
#include "fixtures/UiScene.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/EventTrigger.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Mask.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;

namespace {

struct Clickable {
    Button* button;
    int clicks = 0;
};

class PointerRouting : public ::testing::Test {
protected:
    // A button with an image, centred at `center` (px = canvas units: no scaler).
    Clickable& MakeButton(const std::string& name, Object* parent, Vector2 center, Vector2 size = {200, 100}) {
        Object& o = ui.Box(name, parent, center, size);
        auto& image = o.AddComponent<Image>();
        auto& button = o.AddComponent<Button>();
        button.TargetGraphic = &image;
        // A Clickable has its own heap allocation, so the references held by the callback and by
        // the test stay valid when the vector grows.
        auto& c = _buttons.emplace_back(std::make_unique<Clickable>(Clickable{&button}));
        button.OnClick.Add([&c = *c] { ++c.clicks; });
        return *c;
    }
    fixtures::UiScene ui;

private:
    std::vector<std::unique_ptr<Clickable>> _buttons;
};

TEST_F(PointerRouting, TheTopMostElementTakesTheClick) {
    // Widths of 200 put below at x 400 to 600 and above at 450 to 650, so 560 is in both and 420
    // is in the first alone.
    Clickable& below = MakeButton("below", nullptr, {500, 500});
    Clickable& above = MakeButton("above", nullptr, {550, 500});  // later sibling: drawn on top
    ui.Click({560, 500});  // inside both
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(below.clicks, 0);
    ui.Click({420, 500});  // only the lower one
    EXPECT_EQ(below.clicks, 1);
}

TEST_F(PointerRouting, AChildDrawnOverItsParentTakesTheClick) {
    Clickable& parent = MakeButton("parent", nullptr, {500, 500}, {400, 400});
    // A child's centre is measured from its parent's lower-left corner, here (300, 300), so this
    // one sits at (500, 500) and covers 475 to 525. The click at (400, 400) misses it.
    Clickable& child = MakeButton("child", &parent.button->GetObject(), {200, 200}, {50, 50});
    ui.Click({500, 500});
    ui.Click({400, 400});
    EXPECT_EQ(child.clicks, 1);
    EXPECT_EQ(parent.clicks, 1);
}

TEST_F(PointerRouting, AGraphicWithoutHandlerPassesClicksToTheNearestParentThatHandlesThem) {
    Clickable& button = MakeButton("button", nullptr, {500, 500});
    // The label's centre is the button's own centre, so the click hits the label first. It has an
    // Image but no click handler, so the click moves up to the button.
    Object& label = ui.Box("label", &button.button->GetObject(), {100, 50}, {100, 40});
    label.AddComponent<Image>();
    ui.Click({500, 500});
    EXPECT_EQ(button.clicks, 1);
}

TEST_F(PointerRouting, AnOverlayThatTakesRaycastsBlocksWhatIsBehindIt) {
    Clickable& button = MakeButton("button", nullptr, {500, 500});
    // Built after the button, so it lies on top. It is a sibling and not a child of the button, so
    // a click it does not handle has no way up to the button and is lost.
    Object& overlay = ui.Element("overlay", nullptr, {0, 0}, {1, 1});
    auto& shade = overlay.AddComponent<Image>();
    ui.Click({500, 500});
    EXPECT_EQ(button.clicks, 0);
    shade.RaycastTarget = false;
    ui.Click({500, 500});
    EXPECT_EQ(button.clicks, 1);
}

TEST_F(PointerRouting, CanvasGroupsBlockRaycastsAndInteractionForEverythingBelow) {
    Object& panel = ui.Element("panel", nullptr, {0, 0}, {1, 1});
    auto& group = panel.AddComponent<CanvasGroup>();
    Clickable& button = MakeButton("button", &panel, {500, 500});
    Object& inner = ui.Element("inner", &button.button->GetObject(), {0, 0}, {1, 1});
    inner.AddComponent<CanvasGroup>();

    // With raycasts off the button is not hit at all, so even the hover is empty. With
    // Interactable off further down, raycasts are on again but the button reads as Disabled and
    // ignores the click.
    group.BlocksRaycasts = false;
    ui.Click({500, 500});
    EXPECT_EQ(button.clicks, 0);
    EXPECT_EQ(ui.Router().Hovered(0), nullptr);

    group.BlocksRaycasts = true;
    group.Interactable = false;
    ui.Click({500, 500});
    EXPECT_EQ(button.clicks, 0);
    EXPECT_EQ(button.button->CurrentState(), SelectionState::Disabled);

    group.Interactable = true;
    ui.Click({500, 500});
    EXPECT_EQ(button.clicks, 1);
}

TEST_F(PointerRouting, AMaskHidesAndUnhitsWhatLiesOutsideIt) {
    Object& viewport = ui.Box("viewport", nullptr, {500, 500}, {200, 200});
    viewport.AddComponent<Mask>();
    // The centre is at (600, 500), so the button spans x 500 to 700 while the viewport ends at
    // 600: 650 is outside the mask and 550 inside.
    Clickable& button = MakeButton("button", &viewport, {200, 100}, {200, 100});  // right half outside
    ui.Click({650, 500});
    EXPECT_EQ(button.clicks, 0);
    ui.Click({550, 500});
    EXPECT_EQ(button.clicks, 1);
}

TEST_F(PointerRouting, AClickNeedsTheReleaseOverTheSameControl) {
    Clickable& a = MakeButton("a", nullptr, {300, 300});
    Clickable& b = MakeButton("b", nullptr, {800, 300});
    // The release has to find the control that was pressed, so a press on a that ends over b
    // clicks neither.
    ui.Mouse({300, 300}, true);
    ui.Mouse({800, 300}, false);
    EXPECT_EQ(a.clicks + b.clicks, 0);
    ui.Mouse({800, 300}, true);
    ui.Mouse({300, 300}, true);
    ui.Mouse({800, 300}, false);  // left and came back while held
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(PointerRouting, ButtonStatesFollowHoverPressAndTheInteractableSwitch) {
    Clickable& c = MakeButton("b", nullptr, {500, 500});
    Button& button = *c.button;
    button.Colors.Highlighted = {0.5f, 0.5f, 1, 1};
    const Graphic& image = *button.TargetGraphic;
    EXPECT_EQ(button.CurrentState(), SelectionState::Normal);

    ui.Mouse({500, 500}, false);
    EXPECT_EQ(button.CurrentState(), SelectionState::Highlighted);
    EXPECT_EQ(image.GetTint().b, 1);
    EXPECT_EQ(image.GetTint().r, 0.5f);
    ui.Mouse({500, 500}, true);
    EXPECT_EQ(button.CurrentState(), SelectionState::Pressed);
    ui.Mouse({1500, 500}, true);  // dragged off while held
    EXPECT_EQ(button.CurrentState(), SelectionState::Normal);
    // Ends the press away from the button, so the disabled part below starts with nothing held.
    ui.Mouse({1500, 500}, false);

    button.Interactable = false;
    ui.Mouse({500, 500}, true);
    ui.Mouse({500, 500}, false);
    EXPECT_EQ(button.CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(PointerRouting, TouchesAreRoutedIndependently) {
    // Two players pressing their own buttons at once, lifting in the other order.
    Object& left = ui.Box("left", nullptr, {300, 300}, {200, 200});
    Object& right = ui.Box("right", nullptr, {1600, 300}, {200, 200});
    std::vector<std::string> log;
    for (Object* o : {&left, &right}) {
        o->AddComponent<Image>();
        auto& trigger = o->AddComponent<EventTrigger>();
        trigger.AddTrigger(EventTriggerType::PointerDown).Callback.Add([&log, o](const PointerEventData& d) {
            log.push_back(o->Name() + " down " + std::to_string(d.PointerId));
        });
        trigger.AddTrigger(EventTriggerType::PointerUp).Callback.Add([&log, o](const PointerEventData& d) {
            log.push_back(o->Name() + " up " + std::to_string(d.PointerId));
        });
    }
    // A sample is a pointer id, a position and whether it is down. A finger missing from the next
    // list counts as lifted, so the empty list at the end releases the one still held.
    const PointerSample both[] = {{1, {300, 300}, true}, {2, {1600, 300}, true}};
    ui.Router().Process(both);
    const PointerSample onlySecond[] = {{2, {1600, 300}, true}};  // finger 1 lifted (gone)
    ui.Router().Process(onlySecond);
    ui.Router().Process({});
    EXPECT_EQ(log, (std::vector<std::string>{"left down 1", "right down 2", "left up 1", "right up 2"}));
}

TEST_F(PointerRouting, FingersFromTheInputLayerHoldTheirControlsUntilLifted) {
    // The EventSystem turns injected touches into router input as frames run, so this test steps
    // the app instead of calling the router.
    Object::Create("events").AddComponent<EventSystem>();
    Object& pad = ui.Box("pad", nullptr, {300, 300}, {200, 200});
    pad.AddComponent<Image>();
    std::vector<std::string> log;
    auto& trigger = pad.AddComponent<EventTrigger>();
    for (EventTriggerType type : {EventTriggerType::PointerDown, EventTriggerType::PointerUp})
        trigger.AddTrigger(type).Callback.Add([&log, type](const PointerEventData& d) {
            log.push_back((type == EventTriggerType::PointerDown ? "down " : "up ") + std::to_string(d.PointerId));
        });
    using input::Input;
    using input::TouchPhase;
    Input::InjectTouch(3, TouchPhase::Began, {300, 300});
    ui.App().Frames(1);
    Input::InjectTouch(3, TouchPhase::Moved, {320, 310});
    ui.App().Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"down 3"});
    Input::InjectTouch(3, TouchPhase::Ended, {320, 310});
    // The second frame shows that the up is sent once and not again after the touch is gone.
    ui.App().Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"down 3", "up 3"}));
}

TEST_F(PointerRouting, EnterAndExitReachEveryObjectOnThePath) {
    Object& panel = ui.Box("panel", nullptr, {500, 500}, {400, 400});
    panel.AddComponent<Image>();
    Object& item = ui.Box("item", &panel, {100, 100}, {100, 100});
    item.AddComponent<Image>();
    std::vector<std::string> log;
    for (Object* o : {&panel, &item}) {
        auto& trigger = o->AddComponent<EventTrigger>();
        trigger.AddTrigger(EventTriggerType::PointerEnter).Callback.Add([&log, o](const PointerEventData&) { log.push_back("enter " + o->Name()); });
        trigger.AddTrigger(EventTriggerType::PointerExit).Callback.Add([&log, o](const PointerEventData&) { log.push_back("exit " + o->Name()); });
    }
    ui.Mouse({400, 400}, false);  // over item (inside panel)
    // The panel was entered together with the item inside it, so moving from the item to bare
    // panel sends no second enter.
    ui.Mouse({600, 600}, false);  // panel only
    ui.Mouse({1500, 900}, false); // nothing
    EXPECT_EQ(log, (std::vector<std::string>{"enter item", "enter panel", "exit item", "exit panel"}));
}

// Records the wheel turns that reach its object.
class WheelLog : public Component, public IScrollHandler {
public:
    std::vector<float> Turns;
    void OnScroll(const PointerEventData& data) override { Turns.push_back(data.ScrollDelta); }
};

TEST_F(PointerRouting, TheWheelGoesToTheNearestScrollHandlerUnderTheMouse) {
    Object& page = ui.Box("page", nullptr, {800, 500}, {1000, 800});
    page.AddComponent<Image>();
    auto& pageWheel = page.AddComponent<WheelLog>();
    Object& list = ui.Box("list", &page, {300, 400}, {400, 400});  // on screen around (600, 500)
    list.AddComponent<Image>();
    auto& listWheel = list.AddComponent<WheelLog>();
    Clickable& row = MakeButton("row", &list, {200, 200});
    const auto wheel = [&](Vector2 px, float notches) {
        const PointerSample sample{0, px, false, notches};
        ui.Router().Process({&sample, 1});
    };
    wheel({600, 500}, -1);   // over a row of the list
    wheel({600, 500}, 2);    // held still
    wheel({600, 500}, 0);    // no turn
    wheel({1200, 500}, 1);   // over the page beside the list
    wheel({1800, 1000}, 1);  // over nothing
    // Disabling the component and not the object leaves the list's image in place but takes its
    // handler out, so the turn climbs on to the page.
    listWheel.SetEnabled(false);
    wheel({600, 500}, -3);  // a list switched off passes it on
    EXPECT_EQ(listWheel.Turns, (std::vector<float>{-1, 2}));
    EXPECT_EQ(pageWheel.Turns, (std::vector<float>{1, -3}));
    EXPECT_EQ(row.clicks, 0);
}

// A drag handler above the pressed control waits for a real move: a wobble stays a click.
TEST_F(PointerRouting, ADragHandlerAboveTheControlTakesThePointerOnlyPastTheThreshold) {
    Object& list = ui.Box("list", nullptr, {500, 500}, {400, 400});
    list.AddComponent<Image>();
    std::vector<Vector2> drags;
    list.AddComponent<EventTrigger>().AddTrigger(EventTriggerType::Drag).Callback.Add([&](const PointerEventData& d) {
        drags.push_back(d.Delta);
    });
    Clickable& row = MakeButton("row", &list, {200, 200});
    // Just under the threshold, so the first press stays a click with no drag.
    const float wobble = PointerRouter::DragThreshold - 1;
    ui.Mouse({500, 500}, true);
    ui.Mouse({500, 500 + wobble}, true);
    ui.Mouse({500, 500 + wobble}, false);
    EXPECT_EQ(row.clicks, 1);
    EXPECT_TRUE(drags.empty());

    ui.Mouse({500, 500}, true);
    ui.Mouse({500, 500 + wobble}, true);
    // 30 from the press is past the threshold, so the list takes the pointer over. The pointer is
    // still on the row, which covers y 450 to 550, hence Highlighted instead of Pressed.
    ui.Mouse({500, 530}, true);
    EXPECT_EQ(row.button->CurrentState(), SelectionState::Highlighted) << "the row was let go";
    ui.Mouse({500, 540}, true);
    ui.Mouse({500, 540}, false);
    EXPECT_EQ(row.clicks, 1) << "no click after a drag";
    // 530 - 500 = 30 includes the wobble that was held back; then 540 - 530 = 10.
    EXPECT_EQ(drags, (std::vector<Vector2>{{0, 30}, {0, 10}})) << "the first drag covers the way from the press";
}

TEST_F(PointerRouting, ADragFollowsThePressedHandlerOffItsRect) {
    Object& pad = ui.Box("pad", nullptr, {500, 500}, {100, 100});
    pad.AddComponent<Image>();
    std::vector<Vector2> drags;
    pad.AddComponent<EventTrigger>().AddTrigger(EventTriggerType::Drag).Callback.Add([&](const PointerEventData& d) {
        EXPECT_TRUE(d.Dragging);
        EXPECT_EQ(d.PressPosition, Vector2(500, 500));
        drags.push_back(d.Delta);
    });
    ui.Mouse({500, 500}, true);
    ui.Mouse({500, 500}, true);   // held still: no drag
    // The pad ends at x 550, so this move is outside it, yet the drag still goes there: 900 - 500
    // = 400 and 520 - 500 = 20. The release at the same point adds no further drag.
    ui.Mouse({900, 520}, true);   // far outside the pad
    ui.Mouse({900, 520}, false);
    EXPECT_EQ(drags, (std::vector<Vector2>{{400, 20}}));
}

}  // namespace

namespace {

TEST_F(PointerRouting, APressAndReleaseInsideOneFrameIsAClick) {
    Clickable& button = MakeButton("button", nullptr, {500, 500});
    // Three samples of one pointer in a single call are handled in order, so the press is not lost
    // although the last sample is up and somewhere else.
    const PointerSample tap[] = {{0, {500, 500}, true}, {0, {500, 500}, false}, {0, {900, 900}, false}};
    ui.Router().Process(tap);
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(ui.Router().Hovered(0), nullptr) << "the move after the release left the button";
}

TEST_F(PointerRouting, APointerHeldStillIsNotCastAgain) {
    MakeButton("button", nullptr, {500, 500});
    ui.Mouse({500, 500}, false);
    const long cast = ui.Router().RaycastCount();
    ui.Mouse({500, 500}, false);
    ui.Mouse({500, 500}, false);
    EXPECT_EQ(ui.Router().RaycastCount(), cast);
    ui.Mouse({501, 500}, false);
    // The press is at the same place as the move before it and is still cast, so the two samples
    // add one cast each.
    ui.Mouse({501, 500}, true);
    EXPECT_EQ(ui.Router().RaycastCount(), cast + 2) << "a move and a press are cast";
}

}  // namespace
