#include "engine/graphics/primitive_batch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/surface.h"
#include "tests/engine/graphics/fake_device.h"

namespace brio::graphics {
namespace {

using namespace brio::test;
using platform::PrimitiveType;

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        batch.SetDevice(&device);
        batch.Reset();
        fake.world.log.clear();
        fake.world.draws.clear();
    }
    std::vector<Vertex> Vertices(std::size_t n) {
        std::vector<Vertex> v(n);
        for (std::size_t i = 0; i < n; ++i) v[i].x = static_cast<float>(i);
        return v;
    }

    FakeWorldScope fake;
    FakeDevice device;
    CPrimitiveBatch batch;
    FakeSurface textureA{platform::SurfaceDesc{platform::CapsTexture, 0, 4, 4, 0, 0, {}}, "A"};
    FakeSurface textureB{platform::SurfaceDesc{platform::CapsTexture, 0, 4, 4, 0, 0, {}}, "B"};
};

TEST_F(BatchTest, EqualStatesMergeAndABlendChangeSplits) {
    auto v = Vertices(6);
    batch.SetTexture(0, &textureA);
    batch.Add(PrimitiveType::TriangleList, v.data(), 6);
    batch.SetTexture(0, &textureA);
    batch.SetAdditive(false);
    batch.Add(PrimitiveType::TriangleList, v.data(), 6);
    batch.Flush();
    ASSERT_EQ(fake.world.draws.size(), 1u);
    EXPECT_EQ(fake.world.draws[0].count, 12u);

    fake.world.draws.clear();
    batch.Add(PrimitiveType::TriangleList, v.data(), 6);
    batch.SetAdditive(true);
    batch.Add(PrimitiveType::TriangleList, v.data(), 6);
    batch.Flush();
    ASSERT_EQ(fake.world.draws.size(), 2u);
    EXPECT_EQ(fake.world.draws[0].destBlend, platform::blend::InvSrcAlpha);
    EXPECT_EQ(fake.world.draws[1].destBlend, platform::blend::One);
}

TEST_F(BatchTest, TextureOrPrimitiveTypeChangeSplits) {
    auto v = Vertices(6);
    batch.SetTexture(0, &textureA);
    batch.Add(PrimitiveType::TriangleList, v.data(), 6);
    batch.SetTexture(0, &textureB);
    batch.Add(PrimitiveType::TriangleList, v.data(), 6);
    batch.Add(PrimitiveType::LineList, v.data(), 2);
    batch.FlushAll();
    ASSERT_EQ(fake.world.draws.size(), 3u);
    EXPECT_EQ(fake.world.draws[0].texture0, &textureA);
    EXPECT_EQ(fake.world.draws[1].texture0, &textureB);
    EXPECT_EQ(fake.world.draws[2].type, PrimitiveType::LineList);
    EXPECT_EQ(fake.world.log.back(), "SetTexture 0 none");  // end of frame unbinds
}

TEST_F(BatchTest, TriangleListThatDoesNotFitSplitsAtWholeTriangles) {
    auto big = Vertices(65530);  // 5 places left
    auto more = Vertices(9);
    batch.Add(PrimitiveType::TriangleList, big.data(), 65530);
    batch.Add(PrimitiveType::TriangleList, more.data(), 9);
    batch.Flush();
    ASSERT_EQ(fake.world.draws.size(), 2u);
    EXPECT_EQ(fake.world.draws[0].count, 65533u);
    EXPECT_EQ(fake.world.draws[1].count, 6u);
    // The second call starts with the fourth vertex of the nine.
    const auto* first = reinterpret_cast<const Vertex*>(fake.world.draws[1].data.data());
    EXPECT_EQ(first->x, 3.0f);
    EXPECT_EQ(GetFrameTriangleCount(), (65533u + 6u) / 3);
    EXPECT_EQ(GetFrameDrawCallCount(), 2u);
}

TEST_F(BatchTest, LineListAtOnePlaceLeftStartsANewCall) {
    auto big = Vertices(65534);
    batch.Add(PrimitiveType::LineList, big.data(), 65534);
    auto line = Vertices(2);
    batch.Add(PrimitiveType::LineList, line.data(), 2);
    batch.Flush();
    ASSERT_EQ(fake.world.draws.size(), 2u);
    EXPECT_EQ(fake.world.draws[0].count, 65534u);
    EXPECT_EQ(fake.world.draws[1].count, 2u);
    EXPECT_EQ(GetFrameDrawCallCount(), 0u);  // only triangle lists are counted
}

TEST_F(BatchTest, LargerVerticesUseTheirOwnSize) {
    std::vector<std::uint8_t> data(40 * 3, 0);
    const std::uint32_t format = VertexFormat - platform::VertexTex1 + platform::VertexTex2;
    batch.Add(PrimitiveType::TriangleList, data.data(), 3, format, 40);
    auto v = Vertices(3);
    batch.Add(PrimitiveType::TriangleList, v.data(), 3);  // format change flushes
    batch.Flush();
    ASSERT_EQ(fake.world.draws.size(), 2u);
    EXPECT_EQ(fake.world.draws[0].format, 708u);
    EXPECT_EQ(fake.world.draws[1].format, 452u);
}

TEST_F(BatchTest, StatesAreSentOnlyWhenTheyDiffer) {
    auto v = Vertices(3);
    batch.SetStageState(0, platform::StageColorOp, platform::top::Modulate);  // already the default
    batch.Add(PrimitiveType::TriangleList, v.data(), 3);
    EXPECT_EQ(fake.world.Count("SetTextureStageState"), 0);
    batch.SetStageState(1, platform::StageColorOp, platform::top::DotProduct3);
    batch.Add(PrimitiveType::TriangleList, v.data(), 3);
    EXPECT_EQ(fake.world.Count("SetTextureStageState"), 1);
    EXPECT_EQ(fake.world.Count("SetTextureStageState 1 1 24"), 1);
    EXPECT_EQ(fake.world.draws.size(), 1u);  // the state change flushed the first list

    fake.world.log.clear();
    batch.Reset();  // frame start sends all twelve states of both stages, both textures and the blend
    EXPECT_EQ(fake.world.Count("SetTextureStageState"), 24);
    EXPECT_EQ(fake.world.Count("SetTexture "), 2);
    EXPECT_EQ(fake.world.Count("SetRenderState 5 "), 1);
}

TEST_F(BatchTest, SetDeviceSetsTheFixedStatesAndDefaults) {
    FakeDevice other;
    fake.world.log.clear();
    batch.SetDevice(&other);
    EXPECT_EQ(fake.world.Count("SetRenderState 8 1"), 1);  // alpha blending on
    EXPECT_EQ(fake.world.Count("SetRenderState 4 5"), 1);  // source alpha
    EXPECT_EQ(batch.GetStageState(0, platform::StageColorOp), platform::top::Modulate);
    EXPECT_EQ(batch.GetStageState(1, platform::StageColorOp), platform::top::Disable);
    EXPECT_EQ(batch.GetStageState(0, platform::StageAddressU), platform::AddressClamp);
    EXPECT_EQ(batch.GetStageState(0, platform::StageMagFilter), platform::FilterMagLinear);
}

TEST_F(BatchTest, MipFilterFollowsChainCapsAndSwitch) {
    platform::SurfaceDesc mipDesc{platform::CapsTexture | platform::CapsMipMap, 0, 32, 32, 0, 4, {}};
    FakeSurface mipped(mipDesc, "mipped");

    batch.SetTexture(0, &mipped);
    EXPECT_EQ(batch.GetStageState(0, platform::StageMipFilter), platform::FilterMipLinear);
    batch.SetTexture(0, &textureA);
    EXPECT_EQ(batch.GetStageState(0, platform::StageMipFilter), platform::FilterMipNone);

    SetMipMapsDisabled(true);
    batch.SetTexture(0, &mipped);
    EXPECT_EQ(batch.GetStageState(0, platform::StageMipFilter), platform::FilterMipNone);
    SetMipMapsDisabled(false);

    // A device without linear-mip-linear filtering keeps the filter off.
    fake.world.caps.triangleTextureFilterCaps = platform::FilterCapsLinear;
    FakeDevice plain;
    batch.SetDevice(&plain);
    batch.SetTexture(0, &mipped);
    EXPECT_EQ(batch.GetStageState(0, platform::StageMipFilter), platform::FilterMipNone);
}

TEST_F(BatchTest, FailedDrawDropsItsVerticesAndWithoutDeviceNothingIsSent) {
    fake.world.failures["DrawPrimitive"] = platform::result::InvalidParams;
    auto v = Vertices(3);
    batch.Add(PrimitiveType::TriangleList, v.data(), 3);
    batch.Flush();
    EXPECT_EQ(batch.GetCount(), 0u);
    batch.DetachDevice();
    batch.Add(PrimitiveType::TriangleList, v.data(), 3);
    batch.Flush();
    EXPECT_EQ(fake.world.draws.size(), 1u);
}

}  // namespace
}  // namespace brio::graphics
