// A list of ten rows in a view that shows three and a half, worked like a player would: the
// wheel, a drag, the keys. Rows are 80 units tall, 20 apart, 10 from the ends, so the list is
// 100 units a row and row k's top lies 10 + 100 k below the list's top.
#include "fixtures/UiScene.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Mask.h"
#include "runtime/ui/ScrollView.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;
using input::Input;
using input::KeyCode;

namespace {

constexpr Vector2 ViewCentre{500, 500};
constexpr Vector2 ViewSize{400, 350};  // canvas units are screen px here: no scaler
constexpr float ViewTop = ViewCentre.y + ViewSize.y / 2;
constexpr float ViewBottom = ViewCentre.y - ViewSize.y / 2;
constexpr float RowHeight = 80;

class ScrollList : public ::testing::Test {
protected:
    ScrollList() {
        view = &ui.Box("view", nullptr, ViewCentre, ViewSize);
        view->AddComponent<Image>();  // the wheel and a drag reach the list between rows
        view->AddComponent<Mask>();
        view->AddComponent<FocusScope>();
        scroll = &view->AddComponent<ScrollView>();
        scroll->Padding = 10;
        scroll->Spacing = 20;
        scroll->WheelStep = 100;
        content = &ui.Element("content", view, {0, 0}, {1, 1});
        scroll->Content = content->GetComponent<RectTransform>();
        Object& track = ui.Element("track", view, {1, 0}, {1, 1}, {-10, 0}, {0, 0});
        bar = ui.Element("bar", &track, {0, 0}, {1, 1}).GetComponent<RectTransform>();
        scroll->Indicator = bar;
        events = &Object::Create("events").AddComponent<EventSystem>();
        for (int i = 0; i < 10; ++i) AddRow();
        Frame();
    }

    Button& AddRow() {
        Object& o = ui.Element("row " + std::to_string(rows.size()), content, {0.5f, 1}, {0.5f, 1}, {-180, -RowHeight}, {180, 0});
        auto& button = o.AddComponent<Button>();
        button.TargetGraphic = &o.AddComponent<Image>();
        button.OnClick.Add([this, &button] { clicked.push_back(&button); });
        rows.push_back(&button);
        return button;
    }
    void Frame() { ui.App().Frames(1); }
    void Mouse(Vector2 px, bool down) {
        Input::InjectPointer(px);
        Input::InjectPointerButton(0, down);
        Frame();
    }
    static UIRect Area(const Button& row) { return row.GetComponent<RectTransform>()->CanvasRect(); }
    // Where row `k`'s middle shows with the list moved up by `offset`.
    static float RowMiddle(int k, float offset) { return ViewTop - (10 + 100 * float(k)) + offset - RowHeight / 2; }
    Selectable* Focused() const { return events->Focus().Selected(); }

    fixtures::UiScene ui;
    Object* view = nullptr;
    ScrollView* scroll = nullptr;
    Object* content = nullptr;
    RectTransform* bar = nullptr;
    EventSystem* events = nullptr;
    std::vector<Button*> rows;
    std::vector<Button*> clicked;
};

TEST_F(ScrollList, TheOffsetStaysWithinTheListAndTheBarShowsThePartInView) {
    ASSERT_FLOAT_EQ(scroll->MaxOffset(), 1000 - ViewSize.y);
    const struct {
        float asked, kept;
    } cases[] = {{-80, 0}, {0, 0}, {325, 325}, {650, 650}, {5000, 650}};
    for (const auto& c : cases) {
        scroll->SetOffset(c.asked);
        Frame();
        EXPECT_FLOAT_EQ(scroll->Offset(), c.kept) << "asked " << c.asked;
        EXPECT_FLOAT_EQ(Area(*rows[3]).Center().y, RowMiddle(3, c.kept)) << "asked " << c.asked;
        EXPECT_TRUE(bar->GetObject().ActiveSelf());
        EXPECT_NEAR(bar->AnchorMax.y, 1 - c.kept / 1000, 1e-5) << "asked " << c.asked;
        EXPECT_NEAR(bar->AnchorMin.y, 1 - (c.kept + ViewSize.y) / 1000, 1e-5) << "asked " << c.asked;
    }
    // Rows leaving until the rest fit: back at the top, and the bar goes.
    for (int i = 0; i < 7; ++i) Object::Destroy(&rows[std::size_t(i)]->GetObject());
    Frame();
    EXPECT_FLOAT_EQ(scroll->MaxOffset(), 0);
    EXPECT_FLOAT_EQ(scroll->Offset(), 0);
    EXPECT_FALSE(bar->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Area(*rows[7]).Center().y, RowMiddle(0, 0));
}

TEST_F(ScrollList, RowsOutsideTheViewAreCutAwayForTheEyeAndThePointer) {
    scroll->SetOffset(280);  // the last 10 units of row 2 in view at the top, 20 of row 6 at the bottom
    Frame();
    const UIRect area = view->GetComponent<RectTransform>()->CanvasRect();
    bool cutAtTop = false, cutAtBottom = false;
    for (const UIQuad& quad : ui.Root().BuildQuads()) {
        EXPECT_GE(quad.Area.Y, area.Y);
        EXPECT_LE(quad.Area.Max().y, area.Max().y);
        const bool rowPart = quad.Area.Width < area.Width;  // not the view's own face
        cutAtTop = cutAtTop || (rowPart && quad.Area.Max().y == area.Max().y && quad.Area.Height == 10);
        cutAtBottom = cutAtBottom || (rowPart && quad.Area.Y == area.Y && quad.Area.Height == 20);
    }
    EXPECT_TRUE(cutAtTop && cutAtBottom) << "the rows across the edges show just their part inside";

    const float row2Middle = RowMiddle(2, 280);
    ASSERT_GT(row2Middle, ViewTop);
    Mouse({500, row2Middle}, true);
    Mouse({500, row2Middle}, false);
    EXPECT_TRUE(clicked.empty()) << "the hidden part takes no click";
    Mouse({500, ViewTop - 5}, true);
    Mouse({500, ViewTop - 5}, false);
    EXPECT_EQ(clicked, std::vector<Button*>{rows[2]});
}

TEST_F(ScrollList, TheWheelMovesTheListARowANotchWithinItsEnds) {
    const Vector2 overRow{500, RowMiddle(1, 0)};
    Input::InjectPointer(overRow);
    Frame();
    Input::InjectScroll(-2);  // towards the player: further down the list
    Frame();
    EXPECT_FLOAT_EQ(scroll->Offset(), 200);
    Input::InjectScroll(-9);  // the mouse held still: the wheel still reaches the list
    Frame();
    EXPECT_FLOAT_EQ(scroll->Offset(), scroll->MaxOffset());
    Input::InjectScroll(0.5f);  // a smooth wheel's half notch
    Frame();
    EXPECT_FLOAT_EQ(scroll->Offset(), scroll->MaxOffset() - 50);
    Input::InjectPointer({1500, 500});  // off the list
    Input::InjectScroll(3);
    Frame();
    EXPECT_FLOAT_EQ(scroll->Offset(), scroll->MaxOffset() - 50);
}

TEST_F(ScrollList, ADragMovesTheListWithThePointerAndClicksNoRow) {
    const float y = RowMiddle(1, 0);
    Mouse({500, y}, true);
    Mouse({500, y + 4}, true);  // a wobble: the row still holds the press
    EXPECT_FLOAT_EQ(scroll->Offset(), 0);
    EXPECT_EQ(rows[1]->CurrentState(), SelectionState::Pressed);
    Mouse({500, y + 60}, true);
    Mouse({500, y + 150}, true);
    EXPECT_FLOAT_EQ(scroll->Offset(), 150) << "the list follows the pointer all the way from the press";
    EXPECT_NE(rows[1]->CurrentState(), SelectionState::Pressed);
    Mouse({500, y + 150}, false);
    EXPECT_TRUE(clicked.empty());

    const float row3 = RowMiddle(3, 150);
    Mouse({500, row3}, true);
    Mouse({503, row3 + 4}, true);
    Mouse({503, row3 + 4}, false);
    EXPECT_EQ(clicked, std::vector<Button*>{rows[3]}) << "a tap that wobbles is still a click";
    EXPECT_FLOAT_EQ(scroll->Offset(), 150);
}

// The view moves only as far as it must to show the focused row whole, 10 units clear of the
// edges: the rows already in view move nothing.
TEST_F(ScrollList, TheKeysScrollTheFocusedRowIntoView) {
    ASSERT_EQ(Focused(), rows[0]);
    const float offsetsDown[] = {0, 0, 50, 150, 250, 350, 450, 550, 650};
    for (std::size_t k = 1; k < rows.size(); ++k) {
        ui.Tap(KeyCode::DownArrow);
        ASSERT_EQ(Focused(), rows[k]);
        EXPECT_FLOAT_EQ(scroll->Offset(), offsetsDown[k - 1]) << "row " << k;
        EXPECT_GE(Area(*rows[k]).Y, ViewBottom + 10) << "row " << k;
    }
    ui.Tap(KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(scroll->Offset(), 650) << "row 8 was in view already";
    ui.Tap(KeyCode::Tab);
    ui.Tap(KeyCode::Tab);  // round to the first row
    ASSERT_EQ(Focused(), rows[0]);
    EXPECT_FLOAT_EQ(scroll->Offset(), 0);

    // A press on a row half in view focuses it where it is: the pointer is there already.
    Mouse({500, ViewBottom + 20}, true);
    Mouse({500, ViewBottom + 20}, false);
    EXPECT_EQ(Focused(), rows[3]);
    EXPECT_FLOAT_EQ(scroll->Offset(), 0);
    ui.Tap(KeyCode::DownArrow);
    EXPECT_FLOAT_EQ(scroll->Offset(), 150);
}

// Rows come, go and grow while the player reads: what is in view keeps its place and the focus.
TEST_F(ScrollList, RowsChangingAboveOrBelowMoveNothingInView) {
    scroll->SetOffset(250);
    events->Focus().Select(rows[4]);
    Frame();
    const UIRect watched = Area(*rows[4]);
    const auto unmoved = [&](const char* change) {
        EXPECT_EQ(Area(*rows[4]), watched) << change;
        EXPECT_EQ(Focused(), rows[4]) << change;
    };
    for (int i = 0; i < 3; ++i) AddRow();
    Frame();
    unmoved("rows added below");
    rows[0]->GetComponent<RectTransform>()->SizeDelta.y = 180;
    Frame();
    unmoved("a row above grew");
    EXPECT_FLOAT_EQ(scroll->Offset(), 350);
    Object::Destroy(&rows[0]->GetObject());
    Object::Destroy(&rows[1]->GetObject());
    Frame();
    unmoved("rows above left");
    EXPECT_FLOAT_EQ(scroll->Offset(), 50);
}

}  // namespace
