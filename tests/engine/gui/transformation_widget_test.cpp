// The free-transform widget: its handles by the transform flags, moves, fitting the location around
// the transforming locations and carrying them through a rotation, and drags of a corner, a rotation
// handle and the pivot under synthetic input (handles without pictures take 8 x 8 pixels).
#include "engine/gui/transformation_widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gui/widget_factory.h"

namespace brio::gui {
namespace {

using misc::Location;
using misc::Vector;
using B = CBaseWidget;
using TW = CTransformationWidget;

constexpr float HalfTurn = 3.14159265f;

class Parent : public CWidget {
public:
    void OnChildAction(const std::wstring& event, CWidget*) override { actions.push_back(event); }
    std::vector<std::wstring> Take() { return std::exchange(actions, {}); }
    std::vector<std::wstring> actions;
};

/// A location at pos with the contour of a w x h rectangle centred on it.
Location Box(Vector<float> pos, float w, float h, float angle = 0.0f) {
    Location l;
    l.Pos = pos;
    l.Contour.Point(0) = {-w / 2, -h / 2};
    l.Contour.Point(1) = {w / 2, -h / 2};
    l.Contour.Point(2) = {w / 2, h / 2};
    l.Contour.Point(3) = {-w / 2, h / 2};
    l.Angle = angle;
    return l;
}

void ExpectNear(const Vector<float>& got, const Vector<float>& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

void ExpectSame(const Location& got, const Location& want, const std::string& what) {
    ExpectNear(got.Pos, want.Pos, what + " position");
    EXPECT_NEAR(got.Angle, want.Angle, 1e-4) << what;
    for (unsigned int i = 0; i < 4; ++i)
        ExpectNear(got.Contour.Point(i), want.Contour.Point(i), what + " corner " + std::to_string(i));
}

TEST(TransformationWidget, FlagsShowTheHandles) {
    RegisterWidgetTypes();
    const std::unique_ptr<CWidget> made(GetWidgetFactory().CreateObject(L"transformation_widget"));
    auto* tw = dynamic_cast<TW*>(made.get());
    ASSERT_NE(tw, nullptr);
    EXPECT_EQ(tw->GetTransformFlags(), TW::FlagCanResize | TW::FlagCanRotate | TW::FlagCanDistort);
    EXPECT_EQ(tw->GetDragType(), TW::NoDrag);
    struct Case {
        int flags;
        const char* resize;  // per handle: 1 shown, 0 hidden
        bool rotate;
    };
    const Case cases[] = {
        {TW::FlagCanResize | TW::FlagCanRotate, "11111111", true},
        {TW::FlagCanResize | TW::FlagMaintainRatio, "10101010", false},  // only the corners keep the ratio
        {TW::FlagCanRotate | TW::FlagMaintainRatio, "00000000", true},
        {TW::FlagCanDistort, "00000000", false},
    };
    for (const Case& c : cases) {
        tw->SetTransformFlags(c.flags);
        EXPECT_EQ(tw->GetTransformFlags(), c.flags);
        std::string resize;
        for (int i = 0; i < TW::ResizeHandleCount; ++i) {
            const int flags = tw->GetResizeHandle(i)->GetFlags();
            EXPECT_TRUE(flags == 0 || flags == (FlagHidden | FlagDisabled)) << flags;
            resize += flags == 0 ? '1' : '0';
        }
        EXPECT_EQ(resize, c.resize) << c.flags;
        for (int i = 0; i < TW::RotateHandleCount; ++i)
            EXPECT_EQ(tw->GetRotateHandle(i)->GetFlags(), c.rotate ? 0 : FlagHidden | FlagDisabled) << c.flags;
        EXPECT_EQ(tw->GetPivotImage()->GetFlags(), c.rotate ? 0 : FlagHidden | FlagDisabled) << c.flags;
    }
}

TEST(TransformationWidget, MoveFitAndTransformingLocations) {
    Parent parent;
    boost::intrusive_ptr<TW> tw(new TW(L"frame"));
    parent.AddWidget(tw);
    tw->SetLocation(Box({10, 10}, 10, 10));
    tw->PivotToCenter();
    EXPECT_EQ(parent.Take().size(), 0u);  // setting raises nothing
    tw->Move({3, 4});
    ExpectNear(tw->GetLocation().Pos, {13, 14}, "moved");
    ExpectNear(tw->GetPivot(), {13, 14}, "pivot moved");
    EXPECT_EQ(parent.Take(), std::vector<std::wstring>{L"changed"});

    Location out = Box({1, 2}, 3, 4);
    EXPECT_FALSE(tw->GetNextTransformingLocation(out));  // no first yet
    EXPECT_FALSE(tw->GetFirstTransformingLocation(out));  // no entries
    ExpectSame(out, Box({1, 2}, 3, 4), "untouched");

    // One entry, not fitted to bounds: the location becomes it.
    const Location turned = Box({40, 30}, 20, 10, HalfTurn / 6);
    tw->AddTransformingLocation(turned);
    EXPECT_FALSE(tw->GetNextTransformingLocation(out));  // still no first
    tw->FitLocation(false);
    ExpectSame(tw->GetLocation(), turned, "one entry");
    ExpectNear(tw->GetPivot(), {40, 30}, "pivot in the middle");
    ASSERT_TRUE(tw->GetFirstTransformingLocation(out));
    ExpectSame(out, turned, "the entry itself");
    EXPECT_FALSE(tw->GetNextTransformingLocation(out));

    // Two entries: the axis-aligned rectangle around them.
    tw->ResetTransformingLocations();
    tw->AddTransformingLocation(Box({10, 10}, 4, 4));
    tw->AddTransformingLocation(Box({30, 20}, 10, 6));
    tw->FitLocation(false);
    ExpectSame(tw->GetLocation(), Box({21.5f, 15.5f}, 27, 15), "bounding rectangle");
    ExpectNear(tw->GetPivot(), {21.5f, 15.5f}, "pivot");

    // A quarter turn of the location about its centre carries the entries along.
    Location quarter = tw->GetLocation();
    quarter.Angle += HalfTurn / 2;
    tw->SetLocation(quarter);
    ASSERT_TRUE(tw->GetFirstTransformingLocation(out));
    ExpectSame(out, Box({21.5f + 5.5f, 15.5f - 11.5f}, 4, 4, HalfTurn / 2), "first entry turned");
    ASSERT_TRUE(tw->GetNextTransformingLocation(out));
    ExpectSame(out, Box({21.5f - 4.5f, 15.5f + 8.5f}, 10, 6, HalfTurn / 2), "second entry turned");
    EXPECT_FALSE(tw->GetNextTransformingLocation(out));

    // Expressed again, the entries stay where they are and follow from there.
    tw->AdaptTransformingLocations();
    ASSERT_TRUE(tw->GetFirstTransformingLocation(out));
    ExpectSame(out, Box({27, 4}, 4, 4, HalfTurn / 2), "adapted");
    parent.RemoveAllWidgets();
}

TEST(TransformationWidget, DragsOfACornerARotationHandleAndThePivot) {
    Parent parent;
    boost::intrusive_ptr<TW> tw(new TW());
    tw->SetSize(200, 200);
    parent.AddWidget(tw);
    auto press = [&](const Vector<int>& p) {
        for (bool broadcast : {false, true}) parent.OnMouseDown(p, B::LeftButton, 0, broadcast);
    };
    auto release = [&](const Vector<int>& p) {
        for (bool broadcast : {false, true}) parent.OnMouseUp(p, B::LeftButton, 0, broadcast);
    };
    struct Case {
        const char* what;
        int flags;
        Vector<int> from, to;
        TW::DragTypes type;
        Location location;
        Vector<float> pivot;
        std::vector<std::wstring> moving, released;
    };
    const std::vector<std::wstring> changed{L"changed"}, ended{L"transform_ended"}, pivot{L"pivot_moved"};
    const Case cases[] = {
        {"corner from the opposite corner", TW::FlagCanResize, {60, 60}, {70, 70}, TW::DragResizePoint,
         Box({55, 55}, 30, 30), {55, 55}, changed, ended},
        {"edge", TW::FlagCanResize, {60, 50}, {66, 53}, TW::DragResizePoint, Box({53, 50}, 26, 20), {53, 50},
         changed, ended},
        {"corner keeping the ratio", TW::FlagCanResize | TW::FlagMaintainRatio, {40, 40}, {30, 36},
         TW::DragResizePoint, Box({45, 45}, 30, 30), {45, 45}, changed, ended},
        {"rotation handle a quarter turn", TW::FlagCanRotate, {68, 68}, {32, 68}, TW::DragRotatePoint,
         Box({50, 50}, 20, 20, HalfTurn / 2), {50, 50}, changed, ended},
        {"pivot", TW::FlagCanRotate, {50, 50}, {55, 52}, TW::DragPivotPoint, Box({50, 50}, 20, 20), {55, 52},
         pivot, {}},
    };
    for (const Case& c : cases) {
        tw->SetTransformFlags(c.flags);
        tw->SetLocation(Box({50, 50}, 20, 20));
        tw->PivotToCenter();
        press(c.from);
        EXPECT_EQ(tw->GetDragType(), c.type) << c.what;
        parent.OnMouseMove(c.to, 0, false);
        EXPECT_EQ(parent.Take(), c.moving) << c.what;
        ExpectSame(tw->GetLocation(), c.location, c.what);
        ExpectNear(tw->GetPivot(), c.pivot, c.what);
        release(c.to);
        EXPECT_EQ(parent.Take(), c.released) << c.what;
        EXPECT_EQ(tw->GetDragType(), TW::NoDrag) << c.what;
    }

    // A hidden handle takes no press; a press elsewhere starts nothing.
    tw->SetTransformFlags(TW::FlagCanResize | TW::FlagMaintainRatio);
    tw->SetLocation(Box({50, 50}, 20, 20));
    press({60, 50});
    EXPECT_EQ(tw->GetDragType(), TW::NoDrag);
    release({60, 50});

    // A move of the whole location begun by the caller.
    tw->BeginMoving({10.7f, 3.2f});
    EXPECT_EQ(tw->GetDragType(), TW::DragAll);
    parent.OnMouseMove({15, 8}, 0, false);
    ExpectNear(tw->GetLocation().Pos, {55, 55}, "moved from the truncated start");
    EXPECT_EQ(parent.Take(), changed);
    tw->EndMoving();
    EXPECT_EQ(tw->GetDragType(), TW::NoDrag);
    EXPECT_EQ(parent.Take().size(), 0u);
    parent.RemoveAllWidgets();
}

}  // namespace
}  // namespace brio::gui
