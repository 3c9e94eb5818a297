// The level image: where its matrix puts its rectangle, loading from a record, and its key frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/level_data/level_object.h"
#include "game/world/level_image.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

using brio::graphics::Color;
using brio::misc::Vector;

le::ControlStatePtr State(float time, Vector<float> pos, float angle, Vector<float> size, Color color) {
    le::ControlStatePtr state(new le::CControlState);
    state->SetTime(time);
    state->SetPosition(pos);
    state->SetAngle(angle);
    state->SetSize(size);
    state->SetColor(color);
    state->SetBeginAnim(true);
    return state;
}

/// The bounding box of the drawn rectangle after the image's matrix: left, right, top, bottom.
std::array<float, 4> Covered(const CLevelImage& image) {
    const auto& r = image.GetImage().GetRect();
    const auto& m = image.GetImage().GetTransformationMatrix();
    std::array<float, 4> box{1e9f, -1e9f, 1e9f, -1e9f};
    for (const Vector<float>& corner : {Vector<float>(r.x, r.y), Vector<float>(r.x + r.width, r.y),
                                        Vector<float>(r.x, r.y + r.height), Vector<float>(r.x + r.width, r.y + r.height)}) {
        const Vector<float> p = corner * m;
        box = {std::min(box[0], p.x), std::max(box[1], p.x), std::min(box[2], p.y), std::max(box[3], p.y)};
    }
    return box;
}

class LevelImageTest : public test::LevelFixture {};

TEST_F(LevelImageTest, MatrixCentresTheRectangleOnThePositionTurnedAboutIt) {
    CLevelImage image;
    image.SetPos(100, 50);
    image.SetSize(40, 20);
    struct Case {
        float angle;
        std::array<float, 4> box;
    } const cases[] = {{0, {80, 120, 40, 60}}, {float(M_PI / 2), {90, 110, 30, 70}}};
    for (const Case& c : cases) {
        image.SetAngle(c.angle);
        const auto box = Covered(image);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-3f) << c.angle << " " << i;
    }
    EXPECT_EQ(image.GetSize(), Vector<float>(40, 20));
}

TEST_F(LevelImageTest, LoadTakesTheRecordAndPlaysItsKeyFramesWithoutAMissingPath) {
    CLevel& level = MakeLevel();
    le::Image record;
    record.Pos = {10, 20};
    record.Size = {30, 40};
    record.Angle = 0.5f;
    record.Color = Color(1, 2, 3, 4);
    record.Animation.Path = L"nowhere";
    record.Animation.IsSnap = true;
    record.Animation.States = {State(0, {0, 0}, 0, {10, 10}, Color(0, 0, 0, 0)),
                               State(1, {100, 0}, 1, {30, 10}, Color(200, 100, 50, 255))};
    boost::intrusive_ptr<CLevelImage> image(new CLevelImage);
    image->SetLevel(&level);
    image->Load(record);
    EXPECT_EQ(image->GetPos(), Vector<float>(10, 20));
    EXPECT_EQ(image->GetSize(), Vector<float>(30, 40));
    EXPECT_FLOAT_EQ(image->GetAngle(), 0.5f);
    EXPECT_EQ(image->GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(image->GetPath(), nullptr);
    ASSERT_EQ(image->GetKeyStates().size(), 2u);

    EXPECT_TRUE(image->ApplyAnimationTime(0.5f));
    EXPECT_EQ(image->GetPos(), Vector<float>(50, 0));
    EXPECT_EQ(image->GetSize(), Vector<float>(20, 10));
    EXPECT_FLOAT_EQ(image->GetAngle(), 0.5f);
    EXPECT_EQ(image->GetColor(), Color(100, 50, 25, 127));
}

TEST_F(LevelImageTest, ColourChannelsTruncateAndClamp) {
    CLevelImage image;
    const auto from = State(0, {}, 0, {}, Color(0, 0, 0, 0));
    struct Case {
        int to;
        float k;
        int channel;
    } const cases[] = {{256, 255.9f / 256, 255}, {-1, 0.5f, 0}, {10, 0.99f, 9}};
    for (const Case& c : cases) {
        le::CControlState to(*from);
        to.SetColor(Color(c.to, c.to, c.to, c.to));
        image.ApplyState(from.get(), &to, c.k);
        EXPECT_EQ(image.GetColor(), Color(c.channel, c.channel, c.channel, c.channel)) << c.to;
    }
}

}  // namespace
}  // namespace tarn
