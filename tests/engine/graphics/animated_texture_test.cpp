// Frame selection of animated textures: wrapping, once, frame start times and degenerate sequences.
#include "engine/graphics/animated_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brio::graphics {
namespace {

/// A texture of frames without surfaces, each showing for its time.
CAnimatedTexture Make(const std::vector<float>& times, std::vector<std::int32_t> map, bool once = false) {
    std::vector<CTexture> frames(times.size());
    for (std::size_t k = 0; k < times.size(); ++k) frames[k].SetTime(times[k]);
    CAnimatedTexture t;
    t.SetFrames(std::move(frames));
    t.SetFrameMap(std::move(map));
    t.SetOnce(once);
    t.UpdateTotalTime();
    return t;
}

TEST(AnimatedTexture, PingpongSequenceWraps) {
    const CAnimatedTexture t = Make({0.1f, 0.1f, 0.1f, 0.1f}, {0, 1, 2, 3, 2, 1});
    EXPECT_FLOAT_EQ(t.GetTotalTime(), 0.6f);
    EXPECT_TRUE(t.IsAnimated());
    const struct {
        float time;
        int frame;
    } cases[] = {{0.0f, 0},  {0.05f, 0}, {0.1f, 0},  {0.15f, 1}, {0.35f, 3},
                 {0.45f, 2}, {0.55f, 1}, {0.65f, 0}, {1.25f, 0}, {-0.05f, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(t.GetFrameIndex(c.time), c.frame) << c.time;
        EXPECT_EQ(t.GetTexture(c.time), &t.GetFrames()[c.frame]) << c.time;
    }
}

TEST(AnimatedTexture, OnceStaysOnTheLastEntry) {
    const CAnimatedTexture t = Make({10, 20, 30}, {2, 0, 1}, true);
    EXPECT_EQ(t.GetFrameIndex(5), 2);
    EXPECT_EQ(t.GetFrameIndex(35), 0);
    EXPECT_EQ(t.GetFrameIndex(59), 1);
    EXPECT_EQ(t.GetFrameIndex(60), 1);
    EXPECT_EQ(t.GetFrameIndex(1e6f), 1);
}

TEST(AnimatedTexture, FrameStartTimes) {
    const CAnimatedTexture t = Make({10, 20, 30}, {2, 0, 1, 0});
    const float expected[] = {0, 30, 40, 60, 0, 0};
    for (unsigned n = 0; n < 6; ++n) EXPECT_FLOAT_EQ(t.GetFrameTime(n), expected[n]) << n;
    for (unsigned n = 0; n < 4; ++n)
        EXPECT_EQ(t.GetFrameIndex(t.GetFrameTime(n) + 1), t.GetFrameMap()[n]) << n;
}

TEST(AnimatedTexture, DegenerateSequences) {
    EXPECT_EQ(CAnimatedTexture().GetFrameIndex(0), -1);
    EXPECT_EQ(CAnimatedTexture().GetTexture(0), nullptr);
    EXPECT_EQ(Make({5}, {}).GetFrameIndex(100), 0);  // one frame: always it
    EXPECT_EQ(Make({5, 5}, {}).GetFrameIndex(1), -1);
    EXPECT_EQ(Make({5, 5}, {1}).GetFrameIndex(1), 1);
    EXPECT_FALSE(Make({5, 5}, {1}).IsAnimated());
    EXPECT_FALSE(Make({5}, {0, 0}).IsAnimated());

    // Frames of no time: the first entry shows at any time instead of a division by zero.
    const CAnimatedTexture still = Make({0, 0, 0}, {1, 2, 0});
    EXPECT_EQ(still.GetTotalTime(), 0.0f);
    for (float time : {0.0f, 17.0f, -3.0f}) EXPECT_EQ(still.GetFrameIndex(time), 1) << time;
    const CAnimatedTexture t = Make({10, 10}, {0, 1});
    EXPECT_EQ(t.GetFrameIndex(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(t.GetFrameIndex(std::numeric_limits<float>::infinity()), 0);
}

}  // namespace
}  // namespace brio::graphics
