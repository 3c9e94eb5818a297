// The resource manager against the recording fake device: named and anonymous surfaces, their
// lifetime across device loss and collection, the resource descriptions of textures, fonts and sounds,
// and the loader walk run on a thread of its own while the main thread keeps drawing.
#include "engine/core/resource_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/sound/audio_manager.h"
#include "frame_fixture.h"
#include "support/log_service.h"
#include "support/temp_dir.h"
#include "support/audio_files.h"
#include "tests/engine/graphics/fake_device.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::core {
namespace {

using graphics::CAnimatedTexture;
using graphics::CSurface;
using graphics::CTexture;
using misc::Rect;

struct FakeHost : graphics::IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

/// Pixel of a test sheet: its position, opaque.
std::uint32_t SheetPixel(int x, int y) {
    return 0xFF000000u | (static_cast<std::uint32_t>(x) << 8) | y;
}

/// A settings tree of an XML text (the reader wants the declaration).
std::unique_ptr<CSettings> ParseTree(const std::string& xml) {
    auto tree = std::make_unique<CSettings>();
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(tree->ParseXml(text.data(), text.size()));
    return tree;
}

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        log = &brio::test::LogService::Instance();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
        manager.SetRenderer(&renderer);
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    /// A w x h TGA of SheetPixel values in the test folder.
    void WriteTga(const std::string& name, int w, int h) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels.push_back(SheetPixel(x, y));
        codec_test::WriteFile((dir.Path() / name).string(), codec_test::MakeTga(w, h, pixels));
    }
    /// A w x h RGBA PNG (the size probe of load on demand reads PNG and JPEG only).
    void WritePng(const std::string& name, int w, int h) {
        codec_test::PngImage png;
        png.width = w;
        png.height = h;
        png.colourType = PNG_COLOR_TYPE_RGBA;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = SheetPixel(x, y);
                for (const std::uint8_t channel : {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                                                   std::uint8_t(0xFF)})
                    png.rows.push_back(channel);
            }
        ASSERT_TRUE(codec_test::WritePng((dir.Path() / name).string(), png));
    }
    std::wstring Path(const std::string& name) const {
        return dir.Path().wstring() + L"\\" + std::wstring(name.begin(), name.end());
    }
    /// Parses the XML into the test's tree and hands its top element to LoadResources.
    void Load(const std::string& xml) {
        settings = ParseTree(xml);
        manager.LoadResources(*settings);
    }
    /// Pixels of a surface as the device holds them.
    std::vector<std::uint32_t> DevicePixels(CSurface& s) {
        s.CreateBuffer();
        s.LoadBuffer();
        std::vector<std::uint32_t> out(s.GetPixels(), s.GetPixels() + s.GetWidth() * s.GetHeight());
        s.DropBuffer();
        return out;
    }
    std::vector<std::uint32_t> SheetPixels(int w, int h) {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(SheetPixel(x, y));
        return out;
    }

    brio::test::LogService* log = nullptr;
    brio::test::TempDir dir{"resources"};
    std::filesystem::path previous;
    brio::test::FakeWorldScope fake;
    FakeHost host;
    graphics::CRenderer renderer{&host, &brio::test::CreateFakeDirectDraw};
    CResourceManager manager;
    std::unique_ptr<CSettings> settings;
};

// ---- surfaces ----

TEST_F(ResourceManagerTest, SurfaceLoadsOnceAndIsShared) {
    WriteTga("a.tga", 4, 2);
    CSurface* a = manager.LoadSurface(Path("a.tga"), false, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetWidth(), 4);
    EXPECT_EQ(a->GetFormat(), CSurface::PF_A8R8G8B8);
    EXPECT_EQ(a->GetPixels(), nullptr);  // no system-memory copy is kept
    EXPECT_EQ(DevicePixels(*a), SheetPixels(4, 2));
    EXPECT_EQ(manager.GetSurface(Path("a.tga")), a);
    EXPECT_EQ(manager.GetSurfacePath(*a), Path("a.tga"));

    log->Clear();
    EXPECT_EQ(manager.LoadSurface(Path("a.tga"), true, true), a);
    EXPECT_TRUE(log->HasRecord(L"core", Warning, L"was load without mipmaps first"));
    EXPECT_FALSE(log->HasRecord(L"core", L"'load_on_demand'"));
    EXPECT_EQ(manager.LoadSurface(Path("a.tga"), false, true), a);
    EXPECT_TRUE(log->HasRecord(L"core", Warning, L"was load without 'load_on_demand' first"));
    EXPECT_EQ(a->GetFlags(), 0);

    // Another spelling of the same file is another surface.
    const std::wstring slashed = dir.Path().wstring() + L"/a.tga";
    CSurface* b = manager.LoadSurface(slashed, false, false);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(manager.GetSurfaceCount(), 2u);
}

TEST_F(ResourceManagerTest, LoadOnDemandReadsTheSizeAndLoadsOnFirstUse) {
    WritePng("big.png", 6, 3);
    log->Clear();
    CSurface* s = manager.LoadSurface(Path("big.png"), true, true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetWidth(), 6);
    EXPECT_EQ(s->GetHeight(), 3);
    EXPECT_EQ(s->PeekDeviceSurface(), nullptr);
    EXPECT_EQ(s->GetFlags(), CSurface::FlagMipMaps | CSurface::FlagLoadOnDemand | CSurface::FlagNotLoaded);
    EXPECT_TRUE(log->HasRecord(L"core", Trace, L"on demand, size 6x3."));

    ASSERT_NE(s->GetDeviceSurface(), nullptr);
    EXPECT_FALSE(s->GetFlags() & CSurface::FlagNotLoaded);
    EXPECT_EQ(DevicePixels(*s), SheetPixels(6, 3));
    EXPECT_TRUE(log->HasRecord(L"core", Trace, L"Restoring surface"));

    manager.UnloadOnDemandSurfaces();
    EXPECT_EQ(s->PeekDeviceSurface(), nullptr);
    EXPECT_TRUE(s->GetFlags() & CSurface::FlagNotLoaded);
}

TEST_F(ResourceManagerTest, SurfacesThatCannotBeMadeGiveNull) {
    WriteTga("a.tga", 2, 2);
    codec_test::WriteFile((dir.Path() / "a.gif").string(),
                          codec_test::ReadFile((dir.Path() / "a.tga").string()));
    log->Clear();
    // The size probe reads PNG and JPEG only; a missing file decodes to nothing.
    EXPECT_EQ(manager.LoadSurface(Path("a.gif"), false, true), nullptr);
    EXPECT_EQ(manager.LoadSurface(Path("a.tga"), false, true), nullptr);
    EXPECT_EQ(manager.LoadSurface(Path("missing.png"), false, false), nullptr);
    EXPECT_TRUE(log->HasRecord(L"graphics", L""));
    EXPECT_EQ(manager.GetSurfaceCount(), 0u);

    // Decoded, but the device refuses the surface: logged, left unused in the store, collected.
    fake.world.failures["CreateSurface texture"] = platform::result::OutOfMemory;
    EXPECT_EQ(manager.LoadSurface(Path("a.tga"), false, false), nullptr);
    EXPECT_TRUE(log->HasRecord(L"core", Error, L"Cannot load surface '" + Path("a.tga") + L"'"));
    EXPECT_EQ(manager.GetSurface(Path("a.tga")), nullptr);
    EXPECT_EQ(manager.GetSurfaceCount(), 1u);
    manager.CollectUnusedResources();
    EXPECT_EQ(manager.GetSurfaceCount(), 0u);

    manager.SetRenderer(nullptr);
    fake.world.failures.clear();
    EXPECT_EQ(manager.LoadSurface(Path("a.tga"), false, false), nullptr);
}

TEST_F(ResourceManagerTest, CollectionFreesOnlyUnusedSurfaces) {
    WriteTga("used.tga", 2, 2);
    WriteTga("unused.tga", 2, 2);
    CSurface* used = manager.LoadSurface(Path("used.tga"), false, false);
    ASSERT_NE(manager.LoadSurface(Path("unused.tga"), false, false), nullptr);
    CSurface* anonymous = manager.CreateSurface(8, 8, CSurface::PF_A8R8G8B8, false);
    ASSERT_NE(anonymous, nullptr);
    EXPECT_EQ(manager.GetSurfacePath(*anonymous), L"");
    EXPECT_EQ(manager.GetSurfaceCount(), 3u);
    {
        CTexture texture(used);
        manager.RemoveSurface(Path("used.tga"));  // the name goes, the surface stays for the texture
        EXPECT_EQ(manager.GetSurface(Path("used.tga")), nullptr);
        log->Clear();
        manager.CollectUnusedResources();
        EXPECT_EQ(manager.GetSurfaceCount(), 1u);
        EXPECT_EQ(manager.GetSurface(Path("unused.tga")), nullptr);
        EXPECT_TRUE(
            log->HasRecord(L"core", Trace, L"Collecting unused surface \"" + Path("unused.tga") + L"\""));
        EXPECT_EQ(used->GetUseCount(), 1);
        EXPECT_EQ(DevicePixels(*used), SheetPixels(2, 2));
    }
    manager.CollectUnusedResources();
    EXPECT_EQ(manager.GetSurfaceCount(), 0u);
}

TEST_F(ResourceManagerTest, SurfacesComeBackAfterDeviceLoss) {
    WriteTga("file.tga", 3, 2);
    WritePng("later.png", 2, 2);
    WritePng("shown.png", 2, 2);
    CSurface* file = manager.LoadSurface(Path("file.tga"), false, false);
    CSurface* later = manager.LoadSurface(Path("later.png"), false, true);
    CSurface* shown = manager.LoadSurface(Path("shown.png"), false, true);
    ASSERT_TRUE(file && later && shown);
    ASSERT_NE(shown->GetDeviceSurface(), nullptr);
    CSurface* kept = manager.CreateSurface(2, 1, CSurface::PF_A8R8G8B8, false);
    ASSERT_NE(kept, nullptr);
    kept->CreateBuffer();
    kept->GetPixels()[0] = 0xFF112233u;
    kept->GetPixels()[1] = 0xFF445566u;

    manager.InvalidateSurfaces();
    EXPECT_EQ(file->PeekDeviceSurface(), nullptr);
    EXPECT_EQ(kept->PeekDeviceSurface(), nullptr);
    EXPECT_NE(kept->GetPixels(), nullptr);

    std::uint32_t now = 1000;
    manager.SetClock([&now] { return now += 7; });
    log->Clear();
    manager.RestoreLostSurfaces();
    EXPECT_EQ(log->FindRecords(L"core", L"total surface restoring time: 7").size(), 1u);
    EXPECT_EQ(DevicePixels(*file), SheetPixels(3, 2));
    EXPECT_EQ(DevicePixels(*shown), SheetPixels(2, 2));
    EXPECT_EQ(later->PeekDeviceSurface(), nullptr);  // never loaded: stays for its first use
    ASSERT_NE(kept->PeekDeviceSurface(), nullptr);
    std::vector<std::uint32_t> keptPixels(kept->GetPixels(), kept->GetPixels() + 2);
    kept->LoadBuffer();
    EXPECT_EQ(std::vector<std::uint32_t>(kept->GetPixels(), kept->GetPixels() + 2), keptPixels);
}

TEST_F(ResourceManagerTest, TheRendererRebuildAndTheMipmapSwitchRestoreSurfaces) {
    WritePng("mip.png", 32, 32);
    CSurface* s = manager.LoadSurface(Path("mip.png"), true, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetMipCount(), 4);
    const int made = fake.world.textureSurfacesCreated;
    renderer.ReleaseDDraw(false);
    EXPECT_EQ(s->PeekDeviceSurface(), nullptr);
    ASSERT_TRUE(renderer.InitDDraw(false));
    EXPECT_EQ(fake.world.textureSurfacesCreated, made + 1);
    EXPECT_EQ(DevicePixels(*s), SheetPixels(32, 32));

    graphics::SetMipMapsDisabled(true);  // made again without a mipmap chain
    EXPECT_EQ(s->GetMipCount(), 0);
    EXPECT_EQ(DevicePixels(*s), SheetPixels(32, 32));
    graphics::SetMipMapsDisabled(false);
    EXPECT_EQ(s->GetMipCount(), 4);
}

TEST_F(ResourceManagerTest, SurfaceCopyIsAnonymous) {
    WriteTga("a.tga", 2, 2);
    CSurface* a = manager.LoadSurface(Path("a.tga"), false, false);
    ASSERT_NE(a, nullptr);
    CSurface* copy = manager.CreateSurfaceCopy(*a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(manager.GetSurfacePath(*copy), L"");
    EXPECT_EQ(DevicePixels(*copy), SheetPixels(2, 2));
}

// ---- resource descriptions ----

TEST_F(ResourceManagerTest, SheetIsCutIntoCells) {
    WriteTga("sheet.tga", 64, 16);
    Load(R"(<Resources><image id="walk" file="sheet.tga" cols="4" rows="2"/></Resources>)");
    const CAnimatedTexture* t = manager.GetTexture(L"walk");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetFrames().size(), 8u);
    EXPECT_EQ(t->GetFrameMap(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(t->GetTotalTime(), 0.0f);
    EXPECT_EQ(t->GetWidth(), 16);
    EXPECT_EQ(t->GetHeight(), 8);
    const CTexture& f = t->GetFrames()[6];  // row 1, column 2
    EXPECT_EQ(f.GetRect(), Rect<int>(0, 0, 16, 8));
    ASSERT_EQ(f.GetParts().size(), 1u);
    const CTexture::Part& p = f.GetParts()[0];
    EXPECT_EQ(Rect<int>(p.x, p.y, p.w, p.h), Rect<int>(32, 8, 16, 8));
    EXPECT_EQ(p.placementX, 0);
    EXPECT_EQ(p.placementY, 0);
    EXPECT_FLOAT_EQ(p.uLeft, 0.5f);
    EXPECT_FLOAT_EQ(p.vBottom, 1.0f);
    EXPECT_EQ(manager.GetSurface(Path("sheet.tga"))->GetUseCount(), 8);
    // The texture's own time picks the frames: all of them take no time, so the first shows.
    EXPECT_EQ(t->GetFrameIndex(5.0f), 0);
}

TEST_F(ResourceManagerTest, AnimationAttributes) {
    WriteTga("sheet.tga", 8, 2);
    struct Case {
        const char* attributes;
        std::vector<std::int32_t> map;
        std::vector<float> times;
        bool once;
        std::size_t frames;
    } cases[] = {
        {R"(cols="4" rows="2" frame_delay="0.1,0.2")",
         {0, 1, 2, 3, 4, 5, 6, 7},
         {0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f},
         false,
         8},
        {R"(cols="4" frame_map="0,1,,2")", {0, 1, 0, 2}, {0, 0, 0, 0}, false, 4},
        {R"(cols="4" anim_type="backward_pingpong")", {3, 2, 1, 0, 1, 2}, {0, 0, 0, 0}, false, 4},
        {R"(cols="4" anim_type="pingpong" frame_delay=" 5,x,7.5ms")",
         {0, 1, 2, 3, 2, 1},
         {5, 0, 7.5f, 7.5f},
         false,
         4},
        {R"(cols="2" anim_type="pingpong")", {0, 1}, {0, 0}, false, 2},
        {R"(cols="4" anim_type="once" frame_map="3,2")", {3, 2}, {0, 0, 0, 0}, true, 4},
        {R"(cols="4" rows="2" anim_type="none")", {}, {0}, false, 1},
        {R"(cols="0" rows="")", {}, {0}, false, 1},
        {R"(cols="4" frame_map="0,9,-1,2")", {0, 2}, {0, 0, 0, 0}, false, 4},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::wstring id = L"t" + std::to_wstring(n);
        Load("<R><image id=\"t" + std::to_string(n++) + "\" file=\"sheet.tga\" " + c.attributes + "/></R>");
        const CAnimatedTexture* t = manager.GetTexture(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetFrameMap(), c.map);
        EXPECT_EQ(t->IsOnce(), c.once);
        ASSERT_EQ(t->GetFrames().size(), c.frames);
        float total = 0;
        for (std::size_t k = 0; k < c.frames; ++k)
            EXPECT_FLOAT_EQ(t->GetFrames()[k].GetTime(), c.times[k]) << k;
        for (auto k : c.map) total += c.times[k];
        EXPECT_FLOAT_EQ(t->GetTotalTime(), total);
    }
    EXPECT_TRUE(log->HasRecord(L"core", Warning, L"frame map entry 9"));
    EXPECT_TRUE(log->HasRecord(L"core", Warning, L"frame map entry -1"));
    // "none" keeps the cell size although it shows the whole sheet.
    const CAnimatedTexture* none = manager.GetTexture(L"t6");
    EXPECT_EQ(none->GetWidth(), 2);
    EXPECT_EQ(none->GetHeight(), 1);
    EXPECT_EQ(none->GetFrames()[0].GetRect(), Rect<int>(0, 0, 8, 2));
}

TEST_F(ResourceManagerTest, PartsOfSeveralFilesAreClippedToCells) {
    WriteTga("left.tga", 8, 4);
    WriteTga("right.tga", 8, 4);
    Load(R"(<R>
        <image id="two" cols="2"><file path="left.tga" src_offset="0 0"/><file path="right.tga" src_offset="8 0"/></image>
        <image id="three" cols="3"><file path="left.tga"/><file path="missing.tga"/><file path="right.tga" src_offset="8"/></image>
        <image id="cut"><file path="left.tga" rect="2 1 4" src_offset="1 1"/></image>
    </R>)");
    CSurface* left = manager.GetSurface(Path("left.tga"));
    CSurface* right = manager.GetSurface(Path("right.tga"));
    const CAnimatedTexture* two = manager.GetTexture(L"two");
    ASSERT_TRUE(two && left && right);
    ASSERT_EQ(two->GetFrames().size(), 2u);
    ASSERT_EQ(two->GetFrames()[0].GetParts().size(), 1u);
    EXPECT_EQ(two->GetFrames()[0].GetParts()[0].surface, left);
    ASSERT_EQ(two->GetFrames()[1].GetParts().size(), 1u);
    EXPECT_EQ(two->GetFrames()[1].GetParts()[0].surface, right);
    EXPECT_EQ(two->GetFrames()[1].GetParts()[0].placementX, 0);

    // Cells of width 5 over the seam at 8: the middle one holds two clipped parts.
    const CAnimatedTexture* three = manager.GetTexture(L"three");
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->GetFrames().size(), 3u);
    const auto& middle = three->GetFrames()[1].GetParts();
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0].surface, left);
    EXPECT_EQ(Rect<int>(middle[0].x, middle[0].y, middle[0].w, middle[0].h), Rect<int>(5, 0, 3, 4));
    EXPECT_EQ(middle[0].placementX, 0);
    EXPECT_EQ(middle[1].surface, right);
    EXPECT_EQ(Rect<int>(middle[1].x, middle[1].y, middle[1].w, middle[1].h), Rect<int>(0, 0, 2, 4));
    EXPECT_EQ(middle[1].placementX, 3);
    EXPECT_FLOAT_EQ(middle[1].uRight, 0.25f);
    EXPECT_EQ(three->GetFrames()[1].GetRect(), Rect<int>(0, 0, 5, 4));

    // A rect with a missing number reads it as 0; the texture is as large as its placed parts.
    const CAnimatedTexture* cut = manager.GetTexture(L"cut");
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->GetFrames().size(), 1u);
    EXPECT_EQ(cut->GetFrames()[0].GetRect(), Rect<int>(0, 0, 5, 1));
}

TEST_F(ResourceManagerTest, GroupFlagsChooseHowSurfacesLoad) {
    WritePng("a.png", 4, 4);
    WritePng("b.png", 4, 4);
    Load(R"(<R><group flags="mipmaps|load_on_demand"><image id="a" file="a.png"/></group>
            <other flags="mipmaps load_on_demand"><image id="b" file="b.png"/></other></R>)");
    ASSERT_NE(manager.GetTexture(L"a"), nullptr);
    ASSERT_NE(manager.GetTexture(L"b"), nullptr);
    EXPECT_EQ(manager.GetSurface(Path("a.png"))->GetFlags(),
              CSurface::FlagMipMaps | CSurface::FlagLoadOnDemand | CSurface::FlagNotLoaded);
    EXPECT_EQ(manager.GetSurface(Path("b.png"))->GetFlags(), 0);
    EXPECT_NE(manager.GetSurface(Path("b.png"))->PeekDeviceSurface(), nullptr);
}

TEST_F(ResourceManagerTest, BadDescriptionsAreLoggedAndSkipped) {
    WriteTga("a.tga", 4, 4);
    log->Clear();
    Load(R"(<R><image id="a" file="a.tga"/><image id="a" file="a.tga" cols="2"/><image file="a.tga"/>
            <image id="gone" file="missing.png"/><image id="empty"><file path="missing.png"/></image>
            <image id="huge" file="a.tga" cols="100000" rows="100000"/><thing id="x"/></R>)");
    ASSERT_NE(manager.GetTexture(L"a"), nullptr);
    EXPECT_EQ(manager.GetTexture(L"a")->GetFrames().size(), 1u);  // the first definition stays
    EXPECT_TRUE(log->HasRecord(L"core", Warning, L"Texture \"a\" already loaded."));
    EXPECT_EQ(manager.GetTexture(L"gone"), nullptr);
    EXPECT_TRUE(log->HasRecord(L"graphics", L""));
    ASSERT_NE(manager.GetTexture(L"empty"), nullptr);  // a multi-file image loads with what it found
    EXPECT_TRUE(manager.GetTexture(L"empty")->GetFrames()[0].GetParts().empty());
    ASSERT_NE(manager.GetTexture(L"huge"), nullptr);
    EXPECT_EQ(manager.GetTexture(L"huge")->GetFrames().size(), 1u);
    EXPECT_TRUE(log->HasRecord(L"core", Error, L"Texture \"huge\""));
    EXPECT_EQ(manager.GetTexture(L"x"), nullptr);
}

// A group's images are decoded ahead on helper threads; what the walk then loads is what loading
// its elements one by one gives: sizes, flags, mipmaps, pixels, shared files, refusals and log lines.
TEST_F(ResourceManagerTest, AGroupDecodedAheadLoadsAsItsElementsOneByOne) {
    for (const char* name : {"a.png", "b.png", "c.png", "left.png"}) WritePng(name, 6, 3);
    WritePng("mips.png", 32, 32);
    WriteTga("d.tga", 4, 2);
    const std::string xml = R"(<R>
        <group><image id="a" file="a.png"/><image id="b" file="b.png" cols="3"/><image id="a" file="c.png"/>
               <image id="gone" file="missing.png"/><image id="d" file="d.tga"/><image id="again" file="a.png"/>
               <image id="multi"><file path="left.png"/><file path="missing.png"/><file path="b.png"/></image></group>
        <group flags="mipmaps"><image id="m" file="mips.png"/><image id="m2" file="a.png"/></group>
        <group flags="load_on_demand"><image id="late" file="c.png"/><image id="late2" file="left.png"/></group>
        </R>)";
    settings = ParseTree(xml);
    log->Clear();
    manager.LoadResources(*settings);
    const std::vector<brio::test::LogRecord> ahead = log->GetRecords();

    CResourceManager one;
    one.SetRenderer(&renderer);
    std::function<void(const CSettingsGroup&)> walk = [&](const CSettingsGroup& group) {
        for (const auto& child : group.GetChildren()) {
            if (!child->GetChildren().empty()) walk(*child);
            one.LoadResource(*child);
        }
    };
    log->Clear();
    walk(*settings);
    const std::vector<brio::test::LogRecord> alone = log->GetRecords();

    EXPECT_EQ(manager.GetSurfaceCount(), one.GetSurfaceCount());
    for (const wchar_t* id : {L"a", L"b", L"gone", L"d", L"again", L"multi", L"m", L"m2", L"late", L"late2"}) {
        const CAnimatedTexture* got = manager.GetTexture(id);
        const CAnimatedTexture* want = one.GetTexture(id);
        ASSERT_EQ(got == nullptr, want == nullptr) << id;
        if (!got) continue;
        ASSERT_EQ(got->GetFrames().size(), want->GetFrames().size()) << id;
        for (std::size_t f = 0; f < got->GetFrames().size(); ++f) {
            const auto& gotParts = got->GetFrames()[f].GetParts();
            const auto& wantParts = want->GetFrames()[f].GetParts();
            ASSERT_EQ(gotParts.size(), wantParts.size()) << id;
            for (std::size_t p = 0; p < gotParts.size(); ++p) {
                CSurface& g = *gotParts[p].surface;
                CSurface& w = *wantParts[p].surface;
                EXPECT_EQ(manager.GetSurfacePath(g), one.GetSurfacePath(w)) << id;
                EXPECT_EQ(g.GetFlags(), w.GetFlags()) << id;
                EXPECT_EQ(g.GetMipCount(), w.GetMipCount()) << id;
                EXPECT_EQ(g.GetUseCount(), w.GetUseCount()) << id;
                EXPECT_EQ(g.PeekDeviceSurface() != nullptr, w.PeekDeviceSurface() != nullptr) << id;
                if (g.PeekDeviceSurface()) {
                    EXPECT_EQ(DevicePixels(g), DevicePixels(w)) << id;
                }
            }
        }
    }
    EXPECT_EQ(manager.GetSurface(Path("a.png"))->GetMipCount(), 0) << "the first group's flags stand";
    EXPECT_GT(manager.GetSurface(Path("mips.png"))->GetMipCount(), 0);
    // The same lines, the missing file's once: decoded ahead, a failed file is not tried again.
    auto texts = [](const std::vector<brio::test::LogRecord>& records) {
        std::multiset<std::wstring> out;
        for (const auto& record : records) out.insert(record.channel + L": " + record.text);
        return out;
    };
    EXPECT_EQ(texts(ahead), texts(alone));
    EXPECT_EQ(std::count_if(ahead.begin(), ahead.end(),
                            [](const brio::test::LogRecord& r) {
                                return r.text.find(L"missing.png") != std::wstring::npos;
                            }),
              2) << "gone and multi";
}

TEST_F(ResourceManagerTest, AGroupDecodedAheadOnARefusingDeviceLoadsAsOneByOne) {
    for (const char* name : {"a.png", "b.png", "c.png"}) WritePng(name, 4, 4);
    fake.world.failures["CreateSurface texture"] = platform::result::OutOfMemory;
    log->Clear();
    Load(R"(<R><image id="a" file="a.png"/><image id="b" file="b.png"/><image id="c" file="c.png"/></R>)");
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        EXPECT_EQ(manager.GetSurface(Path(name)), nullptr) << name;
        EXPECT_EQ(log->FindRecords(L"core", L"Cannot load surface '" + Path(name) + L"'").size(), 1u) << name;
    }
    fake.world.failures.clear();
    manager.CollectUnusedResources();
    EXPECT_EQ(manager.GetSurfaceCount(), 0u);
    Load(R"(<R><image id="a" file="a.png"/><image id="b" file="b.png"/></R>)");
    EXPECT_NE(manager.GetTexture(L"a"), nullptr);
    EXPECT_NE(manager.GetTexture(L"b"), nullptr);
}

TEST_F(ResourceManagerTest, TexturesAreFoundRemovedAndCopied) {
    WriteTga("left.tga", 4, 2);
    WriteTga("right.tga", 4, 2);
    Load(R"(<R><image id="a" cols="4"><file path="left.tga"/><file path="right.tga" src_offset="4 0"/></image>
            <image id="b" file="left.tga"/></R>)");
    const CAnimatedTexture* a = manager.GetTexture(L"a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager.GetTextureId(a), L"a");
    EXPECT_EQ(manager.GetTextureId(nullptr), L"");

    CSurface* left = manager.GetSurface(Path("left.tga"));
    const int leftUses = left->GetUseCount();
    CAnimatedTexture copy;
    EXPECT_TRUE(manager.CreateTextureCopy(*a, copy));
    EXPECT_EQ(left->GetUseCount(), leftUses);
    EXPECT_EQ(manager.GetSurfaceCount(), 4u);  // one copy per source surface
    ASSERT_EQ(copy.GetFrames().size(), 4u);
    CSurface* leftCopy = copy.GetFrames()[0].GetParts()[0].surface;
    EXPECT_NE(leftCopy, left);
    EXPECT_EQ(copy.GetFrames()[1].GetParts()[0].surface, leftCopy);
    EXPECT_EQ(leftCopy->GetUseCount(), 2);
    EXPECT_EQ(copy.GetFrameMap(), a->GetFrameMap());
    EXPECT_EQ(DevicePixels(*leftCopy), SheetPixels(4, 2));

    manager.RemoveTexture(L"b");
    EXPECT_EQ(manager.GetTexture(L"b"), nullptr);
    manager.RemoveTexture(a);
    EXPECT_EQ(manager.GetTexture(L"a"), nullptr);
    // Those who hold a removed texture still draw from it (a font, an image, a widget).
    EXPECT_EQ(a->GetFrames().size(), 4u);
    EXPECT_EQ(a->GetFrames()[0].GetParts()[0].surface, left);
    manager.CollectUnusedResources();
    EXPECT_EQ(manager.GetSurfaceCount(), 4u);
    EXPECT_EQ(DevicePixels(*left), SheetPixels(4, 2));
}

TEST_F(ResourceManagerTest, TextureCopiesKeepTheFrameRectangles) {
    WriteTga("left.tga", 4, 2);
    WriteTga("right.tga", 4, 2);
    // Cells of 2 x 2 over parts at 0 and 6: the third cell is empty, still a whole cell.
    Load(R"(<R><image id="gap" cols="4" frame_delay="0.1,0.2"><file path="left.tga"/>
            <file path="right.tga" src_offset="6 0"/></image></R>)");
    const CAnimatedTexture* gap = manager.GetTexture(L"gap");
    ASSERT_NE(gap, nullptr);
    ASSERT_EQ(gap->GetFrames().size(), 4u);
    EXPECT_TRUE(gap->GetFrames()[2].GetParts().empty());
    CAnimatedTexture copy;
    EXPECT_TRUE(manager.CreateTextureCopy(*gap, copy));
    ASSERT_EQ(copy.GetFrames().size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(copy.GetFrames()[k].GetRect(), Rect<int>(0, 0, 2, 2));
        EXPECT_EQ(copy.GetFrames()[k].GetTime(), gap->GetFrames()[k].GetTime());
    }
    EXPECT_EQ(copy.GetTotalTime(), gap->GetTotalTime());
    EXPECT_EQ(copy.GetWidth(), 2);
}

TEST_F(ResourceManagerTest, SoundsGoToTheirHandlerAndFontsGoToTheirLoader) {
    std::vector<CResourceManager::SoundDescription> sounds;
    manager.SetSoundHandler([&sounds](const CResourceManager::SoundDescription& sound) {
        sounds.push_back(sound);
        return true;
    });
    std::vector<std::wstring> fonts;
    manager.SetFontLoader([&fonts](const CSettingsGroup& e) {
        fonts.push_back(e.GetValue(L"id"));
        return e.GetValue(L"id") != L"bad";
    });
    log->Clear();
    Load(R"(<R><sound id="hit" file="sounds\hit.wav" group_template="sfx" max_concurrent_sound_play="3"
                balance="-0.5" volume="0.75" priority="2" repeat="1" concurrent_sound_play_delay="40" speed="1.5"/>
            <sound id="quiet" file="q.wav"/><sound file="no_id.wav"/><sound id="hit" file="again.wav"/>
            <font id="big"/><font id="big"/><font id="bad"/><font id="bad"/></R>)");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].id, L"hit");
    EXPECT_EQ(sounds[0].file, L"sounds\\hit.wav");
    EXPECT_EQ(sounds[0].groupTemplate, L"sfx");
    EXPECT_EQ(sounds[0].maxConcurrentSoundPlay, 3);
    EXPECT_FLOAT_EQ(sounds[0].balance, -0.5f);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.75f);
    EXPECT_EQ(sounds[0].priority, 2);
    EXPECT_EQ(sounds[0].repeat, 1);
    EXPECT_FLOAT_EQ(sounds[0].concurrentSoundPlayDelay, 40.0f);
    EXPECT_FLOAT_EQ(sounds[0].speed, 1.5f);
    EXPECT_EQ(sounds[1].volume, 0.0f);  // a missing volume is 0
    EXPECT_EQ(sounds[2].file, L"again.wav");

    EXPECT_EQ(fonts, (std::vector<std::wstring>{L"big", L"bad", L"bad"}));
    EXPECT_TRUE(manager.IsFontLoaded(L"big"));
    EXPECT_FALSE(manager.IsFontLoaded(L"bad"));
    EXPECT_EQ(log->FindRecords(L"core", L"Font \"big\" already loaded.").size(), 1u);
}

TEST_F(ResourceManagerTest, FontsAreReadFromTheirPropertiesAndTexture) {
    WriteTga("glyphs.tga", 8, 8);
    std::ofstream("small.xml") << R"(<?xml version="1.0"?><data><Font PixHeight="8" Space="3"/>
        <Char Code="a" Rect="0 0 4 7" Width="5"/><Char Code="b" Rect="4 0 8 7" Width="5"/></data>)";
    log->Clear();
    // "early" comes before its texture, "lost" names no properties file; "copy" repeats an id.
    Load(R"(<R><font id="early" file="small.xml" image="glyphs"/>
            <image id="glyphs" file="glyphs.tga"/>
            <font id="small" file="small.xml" image="glyphs" color="#255 0 255 0"/>
            <font id="small" file="other.xml" image="glyphs"/>
            <font id="lost" file="lost.xml" image="glyphs"/></R>)");
    EXPECT_EQ(manager.GetFont(L"early"), nullptr);
    EXPECT_TRUE(log->HasRecord(L"core", Error, L"Cannot find 'early' font's texture 'glyphs'"));
    EXPECT_EQ(manager.GetFont(L"lost"), nullptr);
    EXPECT_TRUE(log->HasRecord(L"core", Error, L"Cannot find 'lost' font's properties file 'lost.xml'"));
    EXPECT_EQ(log->FindRecords(L"core", L"Font \"small\" already loaded.").size(), 1u);

    const graphics::CFont* font = manager.GetFont(L"small");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), L"small");
    EXPECT_EQ(font->GetColor(), graphics::Color(0, 255, 0, 255));
    EXPECT_EQ(font->GetTexture(), manager.GetTexture(L"glyphs"));
    const graphics::CFont::Glyph* b = font->GetGlyph(L'b');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->surface, manager.GetTexture(L"glyphs")->GetTexture(0)->GetParts()[0].surface);
    EXPECT_FLOAT_EQ(b->uLeft, 0.5f);
    EXPECT_EQ(font->GetGlyph(L' ')->advance, 3);

    manager.RemoveFont(font);
    EXPECT_EQ(manager.GetFont(L"small"), nullptr);
    // A label that holds the removed font still measures and draws with it.
    EXPECT_EQ(font->GetName(), L"small");
    EXPECT_EQ(font->GetGlyph(L' ')->advance, 3);
    Load(R"(<R><font id="small" file="small.xml" image="glyphs"/></R>)");
    EXPECT_NE(manager.GetFont(L"small"), nullptr);
    manager.RemoveFont(L"small");
    EXPECT_FALSE(manager.IsFontLoaded(L"small"));
}

TEST_F(ResourceManagerTest, WalkOffersEveryElementDeepestFirst) {
    std::vector<std::wstring> seen;
    manager.SetFontLoader([&seen](const CSettingsGroup& e) {
        seen.push_back(e.GetValue(L"id"));
        return true;
    });
    const std::string xml =
        R"(<R><font id="1"><font id="2"><font id="3"/></font><font id="4"/></font><font id="5"/></R>)";
    settings = ParseTree(xml);
    manager.LoadResources(*settings);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"3", L"2", L"4", L"1", L"5"}));

    seen.clear();
    CResourceManager other;
    other.SetFontLoader([&seen](const CSettingsGroup& e) {
        seen.push_back(e.GetValue(L"id"));
        return true;
    });
    std::atomic<int> state{LoaderStateLoading};
    EXPECT_TRUE(LoadResourceGroups(other, *settings, state));
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"3", L"2", L"4", L"1", L"5"}));
}

// ---- the loader thread ----

/// What the application frame's loader thread does: every "Resources" group, then every "Fonts"
/// group, each walk stopped by a shutdown.
void RunLoader(CResourceManager& manager, const CSettingsGroup& root, std::atomic<int>& state) {
    state = LoaderStateLoading;
    for (const wchar_t* name : {L"Resources", L"Fonts"}) {
        for (const auto& child : root.GetChildren()) {
            if (child->GetId() == name) LoadResourceGroups(manager, *child, state);
            if (state == LoaderStateShuttingDown) return;
        }
    }
    int loading = LoaderStateLoading;
    state.compare_exchange_strong(loading, LoaderStateLoaded);
}

class LoaderTest : public ResourceManagerTest {
protected:
    void SetUp() override {
        ResourceManagerTest::SetUp();
        // The fake device is single-threaded: the loader only reads sizes (load on demand) and every
        // device call, the first-use loads included, happens on the drawing thread.
        WritePng("sheet.png", 8, 4);
        WritePng("late.png", 4, 4);
        // A content folder: property files whose top elements land side by side in one tree.
        std::filesystem::create_directories(dir.Path() / "properties");
        const std::pair<const char*, const char*> files[] = {
            {"fonts.xml", R"(<Fonts><font id="last"/></Fonts>)"},
            {"resources.xml",
             R"(<Resources><group flags="load_on_demand"><image id="first" file="sheet.png" cols="2"/>
                                 <font id="gate"/></group></Resources>)"},
            {"other.xml", R"(<Other><image id="never" file="sheet.png"/></Other>)"},
            {"sounds.xml",
             R"(<Resources><group flags="load_on_demand"><image id="second" file="late.png"/></group>
                              <sound id="click" file="click.wav"/></Resources>)"},
        };
        manager.SetSoundHandler([this](const CResourceManager::SoundDescription&) {
            ++sounds;
            return true;
        });
        content = std::make_unique<CSettings>();
        for (const auto& [name, xml] : files) {
            const std::string text = std::string("<?xml version=\"1.0\"?>") + xml;
            codec_test::WriteFile((dir.Path() / "properties" / name).string(),
                                  codec_test::Bytes(text.begin(), text.end()));
            ASSERT_TRUE(content->LoadXml(L"properties\\" + std::wstring(name, name + std::strlen(name))));
        }
        root = content.get();
        ASSERT_EQ(root->EnumChildren(), 4u);
        ASSERT_NE(root, nullptr);
        manager.SetFontLoader([this](const CSettingsGroup& e) {
            fonts.push_back(e.GetValue(L"id"));
            if (e.GetValue(L"id") == L"gate" && gate != LoaderStateLoading) state = gate.load();
            return true;
        });
    }
    /// Draws frames on this thread until the loader has stopped, the last of them (at least three in
    /// all) begun after it stopped, so that it draws whatever the loader made.
    void DrawWhileLoading() {
        for (int frames = 0;; ++frames) {
            const bool stopped = state != LoaderStateLoading && state != LoaderStateIdle;
            ASSERT_TRUE(renderer.BeginScene());
            if (const CAnimatedTexture* t = manager.GetTexture(L"first"))
                renderer.RenderTexture(t->GetTexture(0.0f), 0.0f, 0.0f, graphics::Color());
            renderer.EndScene();
            if (state == LoaderStatePaused || (stopped && frames >= 2)) break;
        }
    }

    std::unique_ptr<CSettings> content;
    CSettingsGroup* root = nullptr;
    std::atomic<int> state{LoaderStateIdle};
    std::atomic<int> gate{LoaderStateLoading};  // state the "gate" font element switches to
    std::vector<std::wstring> fonts;
    std::atomic<int> sounds{0};
};

TEST_F(LoaderTest, LoadsOnItsThreadWhileTheMainThreadDraws) {
    std::thread loader([this] { RunLoader(manager, *root, state); });
    DrawWhileLoading();
    loader.join();
    EXPECT_EQ(state, LoaderStateLoaded);
    EXPECT_NE(manager.GetTexture(L"first"), nullptr);
    EXPECT_NE(manager.GetTexture(L"second"), nullptr);
    EXPECT_EQ(manager.GetTexture(L"never"), nullptr);
    EXPECT_EQ(fonts, (std::vector<std::wstring>{L"gate", L"last"}));  // all Resources before all Fonts
    EXPECT_EQ(sounds, 1);
    // Drawing loaded the first texture's surface on this thread.
    EXPECT_NE(manager.GetSurface(Path("sheet.png"))->PeekDeviceSurface(), nullptr);
    EXPECT_EQ(manager.GetSurface(Path("late.png"))->PeekDeviceSurface(), nullptr);
}

TEST_F(ResourceManagerTest, CollectionWhileLoadingKeepsWhatTexturesUse) {
    std::string xml = "<Resources><group flags=\"load_on_demand\">";
    for (int k = 0; k < 40; ++k) {
        WritePng("f" + std::to_string(k) + ".png", 4, 4);
        xml += "<image id=\"i" + std::to_string(k) + "\" file=\"f" + std::to_string(k) + ".png\"/>";
    }
    settings = ParseTree(xml + "</group></Resources>");
    std::atomic<int> state{LoaderStateLoading};
    std::thread loader([&] {
        LoadResourceGroups(manager, *settings, state);
        state = LoaderStateLoaded;
    });
    while (state != LoaderStateLoaded) manager.CollectUnusedResources();  // the main thread's per-frame work
    loader.join();
    manager.CollectUnusedResources();
    EXPECT_EQ(manager.GetSurfaceCount(), 40u);
    for (int k = 0; k < 40; ++k) {
        const CAnimatedTexture* t = manager.GetTexture(L"i" + std::to_wstring(k));
        ASSERT_NE(t, nullptr) << k;
        EXPECT_EQ(t->GetFrames()[0].GetParts()[0].surface->GetUseCount(), 1) << k;
    }
}

TEST_F(LoaderTest, PauseHoldsTheWalkAtTheNextGroup) {
    gate = LoaderStatePaused;
    std::thread loader([this] { RunLoader(manager, *root, state); });
    while (state != LoaderStatePaused && state != LoaderStateLoaded) std::this_thread::yield();
    ASSERT_EQ(state, LoaderStatePaused);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kLoaderPauseSleepMs));
    EXPECT_EQ(manager.GetTexture(L"second"), nullptr);
    EXPECT_EQ(fonts, (std::vector<std::wstring>{L"gate"}));
    state = LoaderStateLoading;  // reactivated
    loader.join();
    EXPECT_EQ(state, LoaderStateLoaded);
    EXPECT_NE(manager.GetTexture(L"second"), nullptr);
    EXPECT_EQ(fonts, (std::vector<std::wstring>{L"gate", L"last"}));
}

TEST_F(LoaderTest, ShutdownStopsTheWalkAtTheNextGroup) {
    gate = LoaderStateShuttingDown;
    std::thread loader([this] { RunLoader(manager, *root, state); });
    loader.join();
    EXPECT_EQ(state, LoaderStateShuttingDown);
    EXPECT_NE(manager.GetTexture(L"first"), nullptr);
    EXPECT_EQ(manager.GetTexture(L"second"), nullptr);
    EXPECT_EQ(fonts, (std::vector<std::wstring>{L"gate"}));
}

// ---- with the application frame ----

/// The frame's recording renderer, drawing through a CRenderer on the fake device.
class DrawingRenderer : public test::FakeRenderer {
public:
    graphics::CRenderer* GetRenderer() override { return &renderer; }
    bool InitWindow(bool fullscreen, bool colour32, unsigned int w, unsigned int h) override {
        return FakeRenderer::InitWindow(fullscreen, colour32, w, h) &&
               renderer.InitWindow(fullscreen, colour32, w, h);
    }
    bool BeginScene() override { return FakeRenderer::BeginScene() && renderer.BeginScene(); }
    void EndScene() override {
        FakeRenderer::EndScene();
        renderer.EndScene();
    }

    FakeHost host;
    graphics::CRenderer renderer{&host, &brio::test::CreateFakeDirectDraw};
};

/// The frame with this resource manager; every frame it draws an image of the texture "first" once
/// that has loaded.
class LoadingApplication : public CApplication {
public:
    std::unique_ptr<CFrameResourceManager> CreateResourceManager() override {
        auto r = std::make_unique<CResourceManager>();
        resources = r.get();
        return r;
    }
    std::unique_ptr<CFrameRenderer> CreateRenderer() override {
        auto r = std::make_unique<DrawingRenderer>();
        frame = r.get();
        return r;
    }
    void Draw(graphics::CRenderer* renderer) override {
        CApplication::Draw(renderer);
        if (!image.GetTexture()) image.SetTexture(resources->GetTexture(L"first"), true);
        if (!image.GetTexture()) return;
        image.Draw(renderer);
        ++imageDraws;
    }

    CResourceManager* resources = nullptr;
    DrawingRenderer* frame = nullptr;
    graphics::CImage image;
    int imageDraws = 0;
};

class FrameLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        setenv("XDG_DATA_HOME", (dir.Path() / "data").c_str(), 1);
        Write("game.xml", R"(<settings company="Co" product="Prod" version="1" />)");
        std::filesystem::create_directories(dir.Path() / "properties");
        Write("properties/resources.xml", R"(<Resources><group flags="load_on_demand">
            <image id="first" file="sheet.png" cols="2" frame_delay="50"/><font id="gate"/></group></Resources>)");
        Write("properties/more.xml",
              R"(<Resources><group flags="load_on_demand"><image id="second" file="late.png"/>
            </group><sound id="click" file="click.wav" volume="40" max_concurrent_sound_play="4"/></Resources>)");
        WriteTone("click.wav");
        Write("properties/fonts.xml", R"(<Fonts><font id="last"/></Fonts>)");
        for (const char* name : {"sheet.png", "late.png"}) {
            codec_test::PngImage png;
            png.width = 8;
            png.height = 4;
            png.rows.assign(8 * 4 * 3, 0x40);
            ASSERT_TRUE(codec_test::WritePng((dir.Path() / name).string(), png));
        }
        app.SetSystemIntegration(&system);
        ASSERT_TRUE(app.Init());
        app.ChangeScreenMode(false, true, 800, 600);
        ASSERT_NE(app.resources, nullptr);
        ASSERT_NE(app.frame, nullptr);
        for (const wchar_t* file :
             {L"properties\\fonts.xml", L"properties\\resources.xml", L"properties\\more.xml"})
            ASSERT_TRUE(app.GetSettings().LoadXml(file));
        app.resources->SetFontLoader([this](const CSettingsGroup& e) {
            if (e.GetValue(L"id") == L"gate" && holdAtGate) gate.Wait();
            std::lock_guard<std::mutex> lock(mutex);
            fonts.push_back(e.GetValue(L"id"));
            return true;
        });
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    void Write(const std::string& name, const std::string& xml) {
        std::ofstream(dir.Path() / name, std::ios::trunc) << "<?xml version=\"1.0\"?>\n" << xml << "\n";
    }
    /// 50 ms of a quiet mono tone.
    void WriteTone(const std::string& name) {
        brio::test::WriteBytes(dir.Path() / name,
                               brio::test::EncodeWav(brio::test::MakeTone(440, 0.05, 8000, 1, 0.1f), 1, 8000));
    }
    /// The audio manager the frame made itself.
    sound::CAudioManager& Audio() { return *static_cast<sound::CAudioManager*>(app.GetAudioManager()); }
    std::vector<std::wstring> Fonts() {
        std::lock_guard<std::mutex> lock(mutex);
        return fonts;
    }
    /// Main loop passes until the state is reached (the limit is only for a hang).
    void RunUntil(int state) {
        for (int i = 0; i < 60000 && app.GetState() != state; ++i) {
            app.UpdateFrame();
            app.RenderFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(app.GetState(), state);
    }

    brio::test::LogService& log = brio::test::LogService::Instance();
    brio::test::TempDir dir{"resources"};
    std::filesystem::path previous;
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope{fake};
    CStandaloneApplication system{false, true};
    brio::test::FakeWorldScope world;  // outlives the application's renderer
    // What the loader thread's font hook uses lives longer than the application that runs the thread.
    test::Gate gate;
    bool holdAtGate = false;
    std::mutex mutex;
    std::vector<std::wstring> fonts;
    LoadingApplication app;
};

TEST_F(FrameLoadingTest, LoadsOnTheLoaderThreadWhileTheMainLoopDraws) {
    app.StartLoading();
    RunUntil(StateLoaded);
    for (int i = 0; i < 3; ++i) {
        app.UpdateFrame();  // the first of them ends the finished loader thread
        app.RenderFrame();
    }
    EXPECT_NE(app.resources->GetTexture(L"second"), nullptr);
    EXPECT_EQ(Fonts(), (std::vector<std::wstring>{L"gate", L"last"}));  // every "Resources" before "Fonts"
    // The loader handed the sound over; an update step defined it.
    EXPECT_GT(Audio().GetTypeLength(L"click"), 0.0f);
    EXPECT_GT(app.imageDraws, 0);
    EXPECT_TRUE(app.image.IsAnimated());
    EXPECT_NE(app.image.GetTimer(), nullptr);  // an animation timer of the application's timer tree
    // The image's surface was loaded on first use by the drawing thread; the other one never drawn.
    EXPECT_NE(app.resources->GetSurface(dir.Path().wstring() + L"\\sheet.png")->PeekDeviceSurface(), nullptr);
    EXPECT_EQ(app.resources->GetSurface(dir.Path().wstring() + L"\\late.png")->PeekDeviceSurface(), nullptr);
}

TEST_F(FrameLoadingTest, AResourceFileLoadedLaterDefinesItsSoundsAtOnce) {
    app.StartLoading();
    RunUntil(StateLoaded);
    app.UpdateFrame();
    if (!Audio().GetDevice()) GTEST_SKIP() << "no SDL audio output";
    WriteTone("zap.wav");
    Write("properties/late.xml", R"(<Resources><sound id="lost" file="missing.wav"/>
        <sound id="click" file="zap.wav" volume="90" max_concurrent_sound_play="4"/>
        <sound id="zap" file="zap.wav" volume="60" max_concurrent_sound_play="4"/></Resources>)");
    CSettings late;
    ASSERT_TRUE(late.LoadXml(L"properties\\late.xml"));
    log.Clear();
    app.resources->LoadResources(late);  // on the main thread, as a script calls it
    const unsigned int zap = Audio().Play(L"zap", -2, -2, -2, -2, -2);
    ASSERT_NE(zap, 0u);
    EXPECT_FLOAT_EQ(Audio().GetVolume(zap), 60.0f);
    EXPECT_TRUE(log.HasRecord(L"core", Error, L"Cannot load sound 'lost'"));
    // A taken id is refused; the first definition stays.
    EXPECT_TRUE(log.HasRecord(L"core", Error, L"Cannot load sound 'click'"));
    const unsigned int click = Audio().Play(L"click", -2, -2, -2, -2, -2);
    ASSERT_NE(click, 0u);
    EXPECT_FLOAT_EQ(Audio().GetVolume(click), 40.0f);
}

TEST_F(FrameLoadingTest, ShutdownStopsLoadingAtTheNextGroup) {
    holdAtGate = true;
    app.StartLoading();
    gate.WaitUntilReached();
    app.RenderFrame();
    app.Shutdown();
    app.UpdateFrame();  // runs the shutdown
    ASSERT_EQ(app.GetState(), StateShuttingDown);
    gate.Open();
    for (int i = 0; i < 12000 && Fonts().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(app.GetState(), StateShuttingDown);
    EXPECT_NE(app.resources->GetTexture(L"first"), nullptr);
    EXPECT_EQ(app.resources->GetTexture(L"second"), nullptr);
    EXPECT_EQ(Fonts(), (std::vector<std::wstring>{L"gate"}));
    app.UpdateFrame();  // closes the finished loader
}

}  // namespace
}  // namespace brio::core
