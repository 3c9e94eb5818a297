#include "engine/graphics/texture_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics/fake_device.h"

namespace brio::graphics {
namespace {

using namespace brio::test;

std::unique_ptr<FakeSurface> MakeSurface(int format, std::uint32_t w, std::uint32_t h,
                                         std::uint32_t mips = 0) {
    platform::SurfaceDesc d;
    d.caps = platform::CapsTexture | (mips ? platform::CapsMipMap : 0);
    d.width = w;
    d.height = h;
    d.mipMapCount = mips;
    d.format = GetSurfacePixelFormat(format);
    std::unique_ptr<platform::ISurface> out;
    FakeDirectDraw dd;
    dd.CreateSurface(d, out);
    return std::unique_ptr<FakeSurface>(static_cast<FakeSurface*>(out.release()));
}

std::uint16_t Read16(const FakeSurface& s, int x, int y) {
    std::uint16_t v;
    std::memcpy(&v, s.bits.data() + static_cast<std::size_t>(y) * s.pitch + x * 2, 2);
    return v;
}

TEST(TextureBuffer, FormatMasks) {
    struct Case {
        int format;
        std::uint32_t bits, a, r, g, b;
        bool alpha;
    } cases[] = {
        {CSurface::PF_R5G6B5, 16, 0, 0xF800, 0x07E0, 0x001F, false},
        {CSurface::PF_A1R5G5B5, 16, 0x8000, 0x7C00, 0x03E0, 0x001F, true},
        {CSurface::PF_A4R4G4B4, 16, 0xF000, 0x0F00, 0x00F0, 0x000F, true},
        {CSurface::PF_A8R8G8B8, 32, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF, true},
        {CSurface::PF_X8R8G8B8, 32, 0, 0xFF0000, 0xFF00, 0xFF, false},
    };
    for (const auto& c : cases) {
        const auto f = GetSurfacePixelFormat(c.format);
        EXPECT_EQ(f.bitCount, c.bits) << c.format;
        EXPECT_EQ(f.alphaMask, c.a) << c.format;
        EXPECT_EQ(f.redMask, c.r);
        EXPECT_EQ(f.greenMask, c.g);
        EXPECT_EQ(f.blueMask, c.b);
        EXPECT_EQ((f.flags & platform::PixelFormatAlphaPixels) != 0, c.alpha);
        EXPECT_TRUE(f.flags & platform::PixelFormatRgb);
    }
}

TEST(TextureBuffer, ConversionsBothWays) {
    struct Case {
        int format;
        std::uint32_t in, stored, loaded;
    } cases[] = {
        {CSurface::PF_R5G6B5, 0xFFFFFFFFu, 0xFFFF, 0xFFF8FCF8u},
        {CSurface::PF_A1R5G5B5, 0xFFFFFFFFu, 0xFFFF, 0xFFF8F8F8u},
        {CSurface::PF_A4R4G4B4, 0xFFFFFFFFu, 0xFFFF, 0xF0F0F0F0u},
        {CSurface::PF_A1R5G5B5, 0x01000000u, 0x8000, 0xFF000000u},  // any alpha but 0 is opaque
        {CSurface::PF_A1R5G5B5, 0x00FF0000u, 0x7C00, 0x00F80000u},
        {CSurface::PF_R5G6B5, 0x00123456u, 0x11AA, 0xFF103450u},
        {CSurface::PF_A4R4G4B4, 0x80123456u, 0x8135, 0x80103050u},
        {CSurface::PF_A8R8G8B8, 0x80123456u, 0x80123456u, 0x80123456u},
        {CSurface::PF_X8R8G8B8, 0x80123456u, 0x80123456u, 0x80123456u},  // the top byte is kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertToFormat(c.format, c.in), c.stored) << c.format << " " << std::hex << c.in;
        EXPECT_EQ(ConvertFromFormat(c.format, c.stored), c.loaded) << c.format << " " << std::hex << c.in;
    }
}

TEST(TextureBuffer, WriteAndReadHonourThePitch) {
    FakeWorldScope fake;
    for (int format : {CSurface::PF_R5G6B5, CSurface::PF_A8R8G8B8}) {
        auto s = MakeSurface(format, 3, 2);
        const std::uint32_t pixels[6] = {0xFFFFFFFFu, 0xFF000000u, 0xFFFF0000u,
                                         0xFF00FF00u, 0xFF0000FFu, 0xFF808080u};
        ASSERT_TRUE(WritePixels(s.get(), format, pixels, 3, 2, 12));
        std::uint32_t back[6] = {};
        ASSERT_TRUE(ReadPixels(s.get(), format, back, 3, 2));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(back[i], ConvertFromFormat(format, ConvertToFormat(format, pixels[i])));
        if (format == CSurface::PF_R5G6B5) {
            EXPECT_EQ(Read16(*s, 0, 0), 0xFFFF);
            EXPECT_EQ(Read16(*s, 0, 1), 0x07E0);
        }
    }
}

TEST(TextureBuffer, MipLevelsAverageTwoByTwoBlocks) {
    const std::uint32_t pixels[16] = {
        0x04000000u, 0x00000000u, 0xFFFFFFFFu, 0xFFFFFFFFu,  //
        0x00000000u, 0x00000003u, 0xFFFFFFFFu, 0xFFFFFFFFu,  //
        0x10101010u, 0x10101010u, 0x00000000u, 0x00000000u,  //
        0x10101010u, 0x10101010u, 0x00000000u, 0x00FF0000u,
    };
    CMipLevels levels;
    levels.Build(pixels, 4, 4, 2);
    EXPECT_EQ(levels.GetPitch(), 2048);
    const std::uint32_t* l1 = levels.GetLevel(1);
    EXPECT_EQ(l1[0], 0x01000000u);  // (4 + 0 + 0 + 0) >> 2 alpha, (3 >> 2) = 0 blue
    EXPECT_EQ(l1[1], 0xFFFFFFFFu);
    EXPECT_EQ(l1[512], 0x10101010u);  // next row
    EXPECT_EQ(l1[513], 0x003F0000u);
    const std::uint32_t* l2 = levels.GetLevel(2);
    EXPECT_EQ(l2, l1 + 2 * 512);  // level 2 follows level 1's two rows
    EXPECT_EQ(levels.GetRowsUsed(), 3);

    CMipLevels big;
    big.Build(nullptr, 1024, 1024, 4);
    EXPECT_EQ(big.GetRowsUsed(), 960);  // 512 + 256 + 128 + 64
}

TEST(TextureBuffer, CommitFillsEveryLevelOfTheChain) {
    FakeWorldScope fake;
    CSurface surface(32, 32, CSurface::PF_A8R8G8B8, CSurface::FlagMipMaps);
    surface.SetDeviceSurface(MakeSurface(CSurface::PF_A8R8G8B8, 32, 32, 4));
    surface.SetMipCount(4);
    surface.CreateBuffer();
    for (int i = 0; i < 32 * 32; ++i) surface.GetPixels()[i] = (i % 2) ? 0xFF0000FFu : 0xFF000001u;
    surface.CommitBits();
    auto* top = static_cast<FakeSurface*>(surface.PeekDeviceSurface());
    const FakeSurface* level = top->attached.get();
    for (int k = 1; k <= 3; ++k) {
        ASSERT_NE(level, nullptr);
        platform::SurfaceDesc d;
        level->GetSurfaceDesc(d);
        EXPECT_EQ(d.width, 32u >> k);
        std::uint32_t first;
        std::memcpy(&first, level->bits.data(), 4);
        EXPECT_EQ(first, 0xFF000080u) << k;  // (1 + 255 + 1 + 255) / 4
        level = level->attached.get();
    }
    EXPECT_EQ(fake.world.Count("Lock level3 write"), 1);
}

TEST(TextureBuffer, LoadAndCommitNeedBothBufferAndDeviceSurface) {
    FakeWorldScope fake;
    CSurface surface(2, 2, CSurface::PF_R5G6B5, 0);
    surface.CommitBits();
    surface.LoadBuffer();
    surface.SetDeviceSurface(MakeSurface(CSurface::PF_R5G6B5, 2, 2));
    surface.CommitBits();  // no buffer yet
    EXPECT_EQ(fake.world.Count("Lock"), 0);
    surface.CreateBuffer();
    EXPECT_EQ(surface.GetPixels()[3], 0u);
    auto* device = static_cast<FakeSurface*>(surface.PeekDeviceSurface());
    const std::uint16_t white = 0xFFFF;
    std::memcpy(device->bits.data() + device->pitch, &white, 2);
    surface.LoadBuffer();
    EXPECT_EQ(surface.GetPixels()[2], 0xFFF8FCF8u);  // alpha 255, red 248, green 252, blue 248
}

struct CountingOwner : ISurfaceOwner {
    bool RestoreSurface(CSurface& s) override {
        ++restores;
        s.SetDeviceSurface(MakeSurface(s.GetFormat(), s.GetWidth(), s.GetHeight()));
        return true;
    }
    void InvalidateSurfaces() override { ++invalidates; }
    void RestoreLostSurfaces() override { ++restoreAll; }
    int restores = 0, invalidates = 0, restoreAll = 0;
};

TEST(Surface, LoadOnDemandRestoresThroughTheOwnerOnce) {
    FakeWorldScope fake;
    CountingOwner owner;
    SetSurfaceOwner(&owner);
    CSurface surface(8, 8, CSurface::PF_A8R8G8B8, 0);
    surface.Invalidate();
    EXPECT_EQ(surface.GetFlags(), CSurface::FlagLoadOnDemand | CSurface::FlagNotLoaded);
    EXPECT_FALSE(surface.IsValid());
    EXPECT_NE(surface.GetDeviceSurface(), nullptr);
    EXPECT_NE(surface.GetDeviceSurface(), nullptr);
    EXPECT_EQ(owner.restores, 1);
    EXPECT_EQ(surface.GetFlags(), CSurface::FlagLoadOnDemand);

    CSurface plain(8, 8, CSurface::PF_A8R8G8B8, 0);
    EXPECT_EQ(plain.GetDeviceSurface(), nullptr);  // not load-on-demand: never restored here
    EXPECT_EQ(owner.restores, 1);

    SetMipMapsDisabled(true);  // a change rebuilds every surface
    SetMipMapsDisabled(true);
    EXPECT_EQ(owner.invalidates, 1);
    EXPECT_EQ(owner.restoreAll, 1);
    SetMipMapsDisabled(false);
    SetSurfaceOwner(nullptr);
}

TEST(Texture, PartsHoldUsesAndLookUpPixels) {
    CSurface a(4, 4, CSurface::PF_A8R8G8B8, 0), b(4, 4, CSurface::PF_A8R8G8B8, 0);
    {
        CTexture single(&a);
        EXPECT_EQ(a.GetUseCount(), 1);
        single.CreateBuffer();
        for (int i = 0; i < 16; ++i) a.GetPixels()[i] = 100 + i;
        EXPECT_EQ(single.Pixel(1, 2), 100u + 2 * 4 + 1);
        EXPECT_EQ(single.Pixel(4, 0), 0u);
        EXPECT_EQ(single.Pixel(-1, 0), 0u);

        CTexture two({CTexture::Part(&a, 2, 0, 2, 4, 0, 0), CTexture::Part(&b, 0, 0, 4, 4, 2, 0)});
        EXPECT_EQ(a.GetUseCount(), 2);
        EXPECT_EQ(b.GetUseCount(), 1);
        EXPECT_EQ(two.GetRect(), misc::Rect<int>(0, 0, 6, 4));
        EXPECT_FLOAT_EQ(two.GetParts()[0].uLeft, 0.5f);
        EXPECT_EQ(two.Pixel(1, 1), 100u + 4 + 3);
        EXPECT_EQ(two.Pixel(3, 1), 0u);  // b has no buffer
        two.CreateBuffer();
        EXPECT_NE(b.GetPixels(), nullptr);
        EXPECT_EQ(a.GetPixels()[0], 100u);  // kept: it had a buffer already

        CTexture copy = two;
        EXPECT_EQ(b.GetUseCount(), 2);
        CTexture::Part p(&a, 0, 0, 1, 1);
        p.SetSurface(&b);
        EXPECT_EQ(b.GetUseCount(), 3);
        EXPECT_EQ(a.GetUseCount(), 3);  // single, two and its copy
        two.DropBuffer();
        EXPECT_EQ(a.GetPixels(), nullptr);
    }
    EXPECT_EQ(a.GetUseCount(), 0);
    EXPECT_EQ(b.GetUseCount(), 0);

    // After the application is gone parts leave their surfaces alone.
    auto* late = new CTexture(&a);
    SetSurfacesDetached(true);
    delete late;
    EXPECT_EQ(a.GetUseCount(), 1);
    SetSurfacesDetached(false);
}

}  // namespace
}  // namespace brio::graphics
