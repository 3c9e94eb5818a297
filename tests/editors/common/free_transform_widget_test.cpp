#include "editors/common/free_transform_widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/matrix.h"
#include "engine/gui/image_widget.h"

namespace tarn {
namespace {

using brio::gui::CBaseWidget;
using brio::misc::Vector;
using F = CFreeTransformWidget;

/// Records the frame's events.
class Parent : public brio::gui::CWidget {
public:
    void OnChildAction(const std::wstring& event, brio::gui::CWidget*) override { events.push_back(event); }
    std::vector<std::wstring> events;
};

/// A frame on (100, 100) 200 x 100 with handles of 8, rotation corners of 16 and a pivot of 12.
class FreeTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = F::LeftMiddle; k <= F::BottomRight; ++k) frame->GetTransformHandle(k)->SetSize(8, 8);
        for (int k = F::TopLeft; k <= F::BottomRight; ++k) frame->GetRotationHandle(k)->SetSize(16, 16);
        frame->GetPivot()->SetSize(12, 12);
        parent->AddWidget(frame);
        frame->SetLocation({100, 100}, {200, 100}, 0);
        parent->events.clear();
    }
    bool Press(Vector<int> p, CBaseWidget::MouseButtons button = CBaseWidget::LeftButton) {
        return frame->OnMouseDown(p, button, 0, false);
    }
    void Drag(Vector<int> from, Vector<int> to, int keys = 0) {
        ASSERT_TRUE(Press(from));
        frame->OnMouseMove(to, keys, false);
        frame->OnMouseUp(to, CBaseWidget::LeftButton, keys, false);
    }
    std::vector<float> Rect() const {
        const auto r = frame->GetRect();
        return {std::round(r.x * 100) / 100, std::round(r.y * 100) / 100, std::round(r.width * 100) / 100,
                std::round(r.height * 100) / 100};
    }

    boost::intrusive_ptr<Parent> parent{new Parent()};
    boost::intrusive_ptr<F> frame{new F(L"t", L"r", L"p")};
};

TEST_F(FreeTransformTest, HandleDrags) {
    struct Case {
        const char* what;
        std::function<void(F&)> prepare;
        Vector<int> from, to;
        std::vector<float> rect;
    };
    const Case cases[] = {
        {"edge 0 widens to the left only and ignores y", nullptr, {100, 150}, {80, 190}, {80, 100, 220, 100}},
        {"edge 3 lowers the bottom", nullptr, {200, 200}, {230, 240}, {100, 100, 200, 140}},
        {"a corner with hidden edges keeps the aspect ratio", [](F& f) { f.HideHandles(true); }, {300, 200},
         {340, 200}, {100, 100, 232, 116}},
        {"a hidden edge handle is not hit", [](F& f) { f.HideHandles(true); }, {100, 150}, {60, 150},
         {100, 100, 200, 100}},
        {"across the opposite side the step is undone", nullptr, {100, 150}, {350, 150}, {100, 100, 200, 100}},
        {"closer than two handles the step is undone", nullptr, {300, 150}, {110, 150}, {100, 100, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->SetLocation({100, 100}, {200, 100}, 0);
        frame->HideHandles(false);
        if (c.prepare) c.prepare(*frame);
        if (frame->OnMouseDown(c.from, CBaseWidget::LeftButton, 0, false)) {
            frame->OnMouseMove(c.to, 0, false);
            frame->OnMouseUp(c.to, CBaseWidget::LeftButton, 0, false);
        }
        EXPECT_EQ(Rect(), c.rect);
    }
    // Every resize step is told, the undone ones too.
    EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), L"resized"), 5);
}

TEST_F(FreeTransformTest, WhatAPressTakes) {
    EXPECT_FALSE(Press({300, 150}, CBaseWidget::RightButton));
    EXPECT_FALSE(Press({300, 150}, CBaseWidget::MiddleButton));
    // Inside the outline over a rotation corner but on no transform handle: left to the owner.
    EXPECT_FALSE(Press({106, 106}));
    EXPECT_FALSE(frame->IsRotating());
    // The same corner outside the outline rotates.
    EXPECT_TRUE(Press({94, 94}));
    EXPECT_TRUE(frame->IsRotating());
    frame->OnMouseUp({94, 94}, CBaseWidget::LeftButton, 0, false);

    // The pivot wins over a transform handle under it.
    frame->GetPivot()->SetOffset(194, 44);  // centred on the right handle (frame coordinates)
    EXPECT_TRUE(Press({300, 150}));
    EXPECT_TRUE(frame->IsPivotDragging());
    frame->OnMouseUp({300, 150}, CBaseWidget::LeftButton, 0, false);

    // Not resizable: the handles cannot be grabbed, the pivot and the rotation corners can.
    frame->SetLocation({100, 100}, {200, 100}, 0);
    frame->SetResizable(false);
    EXPECT_FALSE(Press({300, 150}));
    EXPECT_TRUE(Press({200, 150}));
    EXPECT_TRUE(frame->IsPivotDragging());
    frame->OnMouseUp({200, 150}, CBaseWidget::LeftButton, 0, false);
    EXPECT_TRUE(Press({306, 206}));
    EXPECT_TRUE(frame->IsRotating());
}

TEST_F(FreeTransformTest, RotationTurnsFreelyOrInStepsWithControl) {
    // The grab point is the corner handle's offset; turning it by 20 degrees about the pivot.
    const Vector<float> pivot(200, 150), grab(92, 92);
    const float turn = 20.0f * 3.14159265f / 180.0f;
    const Vector<float> to = pivot + (grab - pivot).Transform(brio::misc::MatrixRotation(turn));
    const Vector<int> target(static_cast<int>(std::lround(to.x)), static_cast<int>(std::lround(to.y)));
    Drag({94, 94}, target + Vector<int>(2, 2));
    EXPECT_NEAR(frame->GetAngle(), turn, 0.01);
    EXPECT_EQ(parent->events, std::vector<std::wstring>{L"rotated"});
    const auto r = frame->GetRect();  // turned about its centre, the rectangle stays
    EXPECT_NEAR(r.x, 100, 0.01);
    EXPECT_NEAR(r.width, 200, 0.01);

    frame->SetLocation({100, 100}, {200, 100}, 0);
    Drag({94, 94}, target + Vector<int>(2, 2), brio::gui::ControlPressed);
    EXPECT_FLOAT_EQ(frame->GetAngle(), F::DefaultRotationStep);

    // A drag that starts from a turned frame snaps the change, not the angle.
    frame->SetLocation({100, 100}, {200, 100}, 0.1f);
    const auto& handle = frame->GetRotationHandle(F::TopLeft);
    const Vector<float> centre = frame->GetOffset() + F::CentreOf(*handle);
    // Beside the centre, where the corner's transform handle does not reach.
    const Vector<int> press(static_cast<int>(std::lround(centre.x - 5)), static_cast<int>(std::lround(centre.y - 5)));
    const Vector<float> grabbed = frame->GetOffset() + handle->GetOffset();
    const Vector<float> moved = pivot + (grabbed - pivot).Transform(brio::misc::MatrixRotation(turn));
    Drag(press, press + Vector<int>(static_cast<int>(std::lround(moved.x - grabbed.x)),
                                    static_cast<int>(std::lround(moved.y - grabbed.y))),
         brio::gui::ControlPressed);
    EXPECT_NEAR(frame->GetAngle(), 0.1f + F::DefaultRotationStep, 1e-5);
}

TEST_F(FreeTransformTest, MovesAndPivotDrags) {
    frame->BeginMove(150, 150);
    frame->OnMouseMove({160, 170}, 0, false);
    EXPECT_EQ(frame->GetOffset(), Vector<float>(110, 120));
    frame->OnMouseMove({170, 170}, 0, false);
    frame->OnMouseUp({175, 180}, CBaseWidget::LeftButton, 0, false);
    EXPECT_EQ(frame->GetOffset(), Vector<float>(125, 130));  // set again on release
    EXPECT_EQ(parent->events, (std::vector<std::wstring>{L"moved", L"moved"}));
    frame->SubtractOffset({1, -1});
    EXPECT_EQ(frame->GetOffset(), Vector<float>(124, 131));

    frame->SetLocation({100, 100}, {200, 100}, 0);
    Drag({200, 150}, {230, 160});
    EXPECT_EQ(F::CentreOf(*frame->GetPivot()), Vector<float>(130, 60));
    EXPECT_TRUE(parent->events.size() == 2u);  // a pivot drag sends nothing

    // Without a parent the frame still works and tells nobody.
    boost::intrusive_ptr<F> alone(new F(L"t", L"r", L"p"));
    for (int k = F::LeftMiddle; k <= F::BottomRight; ++k) alone->GetTransformHandle(k)->SetSize(8, 8);
    alone->SetLocation({0, 0}, {100, 100}, 0);
    ASSERT_TRUE(alone->OnMouseDown({100, 50}, CBaseWidget::LeftButton, 0, false));
    alone->OnMouseMove({120, 50}, 0, false);
    EXPECT_NEAR(alone->GetRect().width, 120, 0.01);
}

TEST_F(FreeTransformTest, DegenerateFramesStayFinite) {
    frame->SetLocation({10, 10}, {0, 0}, 0.5f);
    const auto r = frame->GetRect();
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height));
    frame->BeginMove(10, 10);
    frame->OnMouseMove({20, 20}, 0, false);
    EXPECT_TRUE(std::isfinite(F::CentreOf(*frame->GetPivot()).x));
}

TEST(FreeTransformGeometryTest, FeetAndSegments) {
    struct Case {
        Vector<float> a, b, p, foot;
    };
    const Case cases[] = {
        {{5, 0}, {5.0005f, 10}, {8, 3}, {5, 3}},    // within 0.001 of vertical
        {{0, 2}, {10, 2.0005f}, {4, 9}, {4, 2}},    // within 0.001 of horizontal
        {{0, 0}, {10, 10}, {10, 0}, {5, 5}},
    };
    for (const Case& c : cases) {
        const Vector<float> foot = PerpendicularFoot(c.a, c.b, c.p);
        EXPECT_NEAR(foot.x, c.foot.x, 1e-4);
        EXPECT_NEAR(foot.y, c.foot.y, 1e-4);
    }
    EXPECT_FALSE(IsInsideSegment({0, 0}, {10, 0}, {0, 0}));
    EXPECT_FALSE(IsInsideSegment({0, 0}, {10, 0}, {10, 0}));
    EXPECT_TRUE(IsInsideSegment({0, 0}, {10, 0}, {5, 0}));
}

}  // namespace
}  // namespace tarn
