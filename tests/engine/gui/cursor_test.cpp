// The cursor: requests reset by every move, system cursors of the four kinds, and custom cursors drawn
// as sprites centred on the pointer from textures of the resource manager (on the recording fake).
#include "engine/gui/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/graphics/renderer.h"
#include "platform/fake/window_system.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/fake_device.h"

namespace brio::gui {
namespace {

using misc::Vector;
using platform::SystemCursor;

/// A 32-bit top-down TGA of one colour.
void WriteTga(const std::filesystem::path& path, int width, int height) {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int i = 0; i < width * height; ++i) bytes.insert(bytes.end(), {0x20, 0x40, 0x80, 0xFF});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class CursorTest : public ::testing::Test {
protected:
    ~CursorTest() override {
        // Leave the process-wide cursor as it was made, with no sprite of a texture that is gone.
        CCursor& cursor = CCursor::Instance();
        cursor.EnableCustomCursors(false);
        cursor.SetPosition(Vector<int>(0, 0));
        cursor.SetCursor(CCursor::None);
    }

    platform::CFakeWindowSystem m_Fake;
    platform::ScopedWindowSystem m_Scope{m_Fake};
};

// Runs first: nothing has moved the mouse yet in this process.
TEST_F(CursorTest, BeforeTheFirstMoveNothingIsRequested) {
    CCursor& cursor = CCursor::Instance();
    EXPECT_EQ(cursor.GetCursor(), CCursor::None);
    EXPECT_FALSE(cursor.IsCustomCursorsEnabled());
    EXPECT_EQ(cursor.GetCurrentSprite(), nullptr);
    EXPECT_EQ(cursor.GetSprite(CCursor::Pointer), nullptr);  // no table before custom cursors
    cursor.Apply();
    EXPECT_EQ(m_Fake.systemCursor, SystemCursor::None);
}

TEST_F(CursorTest, EveryMoveShowsTheKindTheWidgetsAskedFor) {
    struct Case {
        bool widgetAsks;
        int request;
        SystemCursor shown;
    };
    const Case cases[] = {{false, 0, SystemCursor::Pointer},  // asking for nothing leaves the pointer
                          {true, CCursor::Hand, SystemCursor::Hand},
                          {true, CCursor::Text, SystemCursor::Text},
                          {true, CCursor::None, SystemCursor::None},
                          {true, CCursor::Pointer, SystemCursor::Pointer}};
    CCursor& cursor = CCursor::Instance();
    for (const Case& c : cases) {
        cursor.SetCursor(CCursor::Hand);
        cursor.SetPosition(Vector<int>(12, -3));
        EXPECT_EQ(cursor.GetCursor(), CCursor::Pointer);
        EXPECT_EQ(cursor.GetPosition(), Vector<int>(12, -3));
        if (c.widgetAsks) cursor.SetCursor(c.request);
        cursor.Apply();
        EXPECT_EQ(m_Fake.systemCursor, c.shown) << c.request;
    }
}

TEST_F(CursorTest, RequestsOutsideTheKindsLeaveTheSystemCursor) {
    CCursor& cursor = CCursor::Instance();
    cursor.SetCursor(CCursor::Hand);
    cursor.Apply();
    const int calls = m_Fake.setSystemCursorCalls;
    for (int kind : {-1, 4, 1000}) {
        cursor.SetCursor(kind);
        EXPECT_EQ(cursor.GetCursor(), kind);  // stored unchecked
        cursor.Apply();
    }
    EXPECT_EQ(m_Fake.setSystemCursorCalls, calls);
    EXPECT_EQ(m_Fake.systemCursor, SystemCursor::Hand);
}

// ---- custom cursors ----

struct FakeHost : graphics::IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

class CustomCursorTest : public CursorTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Renderer.InitWindow(false, true, 800, 600));
        m_Renderer.SetSourceResolution(800, 600);
        WriteTga(m_Dir.Path() / "pointer.tga", 8, 4);
        WriteTga(m_Dir.Path() / "hand.tga", 6, 10);
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        const std::string xml =
            R"(<?xml version="1.0"?><R><image id="gui_cursors_pointer" file="pointer.tga"/>)"
            R"(<image id="gui_cursors_hand" file="hand.tga"/></R>)";  // no text cursor
        core::CSettings tree;
        ASSERT_TRUE(tree.ParseXml(xml.data(), xml.size()));
        m_Manager = std::make_unique<core::CResourceManager>();
        m_Manager->SetRenderer(&m_Renderer);
        m_Manager->LoadResources(tree);
        ASSERT_NE(m_Manager->GetTexture(kCursorPointerTextureId), nullptr);
        ASSERT_TRUE(m_Renderer.BeginScene());
        m_Fake3d.world.draws.clear();
    }
    void TearDown() override {
        m_Renderer.EndScene();
        CCursor::Instance().EnableCustomCursors(false);
        m_Manager.reset();
        // Rebuild from no resources so no sprite keeps a texture of the manager just freed.
        CCursor::Instance().EnableCustomCursors(true);
        CCursor::Instance().EnableCustomCursors(false);
        std::filesystem::current_path(m_Previous);
    }

    /// Bounds (min x, min y, max x, max y) of everything drawn since the last call; all zero for nothing.
    struct Drawn {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::size_t count = 0;
    };
    Drawn DrawCursor() {
        CCursor::Instance().Draw(&m_Renderer);
        m_Renderer.GetBatch().Flush();
        Drawn d{1e9f, 1e9f, -1e9f, -1e9f, 0};
        for (const auto& draw : m_Fake3d.world.draws) {
            const auto* v = reinterpret_cast<const graphics::Vertex*>(draw.data.data());
            for (std::uint32_t i = 0; i < draw.count; ++i, ++d.count) {
                d.x0 = std::min(d.x0, v[i].x);
                d.y0 = std::min(d.y0, v[i].y);
                d.x1 = std::max(d.x1, v[i].x);
                d.y1 = std::max(d.y1, v[i].y);
            }
        }
        m_Fake3d.world.draws.clear();
        return d.count ? d : Drawn{};
    }
    /// A mouse move to p in which the widgets ask for kind.
    void Move(Vector<int> p, int kind) {
        CCursor::Instance().SetPosition(p);
        CCursor::Instance().SetCursor(kind);
        CCursor::Instance().Apply();
    }

    test::TempDir m_Dir{"cursor"};
    std::filesystem::path m_Previous;
    test::FakeWorldScope m_Fake3d;
    FakeHost m_Host;
    graphics::CRenderer m_Renderer{&m_Host, &test::CreateFakeDirectDraw};
    std::unique_ptr<core::CResourceManager> m_Manager;
};

TEST_F(CustomCursorTest, SpritesAreCentredOnThePointer) {
    CCursor& cursor = CCursor::Instance();
    cursor.EnableCustomCursors(true);
    EXPECT_TRUE(cursor.IsCustomCursorsEnabled());
    ASSERT_NE(cursor.GetSprite(CCursor::Pointer), nullptr);
    EXPECT_EQ(cursor.GetSprite(CCursor::Pointer)->GetTexture(),
              m_Manager->GetTexture(kCursorPointerTextureId));
    EXPECT_EQ(cursor.GetSprite(CCursor::Hand)->GetTransformationMatrix(), misc::MatrixTranslation(-3, -5));
    ASSERT_NE(cursor.GetSprite(CCursor::Text), nullptr);
    EXPECT_EQ(cursor.GetSprite(CCursor::Text)->GetTexture(), nullptr);  // missing texture: an empty image
    EXPECT_EQ(cursor.GetSprite(CCursor::None), nullptr);

    struct Case {
        int kind;
        Drawn drawn;  // in pixel centres
    };
    const Case cases[] = {{CCursor::Pointer, {95.5f, 47.5f, 103.5f, 51.5f, 1}},
                          {CCursor::Hand, {96.5f, 44.5f, 102.5f, 54.5f, 1}},
                          {CCursor::Text, {}},  // its sprite has no texture: nothing drawn
                          {CCursor::None, {}},
                          {7, {}}};
    for (const Case& c : cases) {
        m_Fake.systemCursor = SystemCursor::Pointer;
        Move(Vector<int>(100, 50), c.kind);
        EXPECT_EQ(m_Fake.systemCursor, SystemCursor::None) << c.kind;  // the system cursor stays hidden
        EXPECT_EQ(cursor.GetCurrentSprite(), cursor.GetSprite(c.kind)) << c.kind;
        const Drawn d = DrawCursor();
        EXPECT_EQ(d.count > 0, c.drawn.count > 0) << c.kind;
        if (!d.count || !c.drawn.count) continue;
        EXPECT_FLOAT_EQ(d.x0, c.drawn.x0) << c.kind;
        EXPECT_FLOAT_EQ(d.y0, c.drawn.y0) << c.kind;
        EXPECT_FLOAT_EQ(d.x1, c.drawn.x1) << c.kind;
        EXPECT_FLOAT_EQ(d.y1, c.drawn.y1) << c.kind;
    }
    cursor.Draw(nullptr);  // no renderer: nothing
}

TEST_F(CustomCursorTest, TurningOffBringsTheSystemCursorBackAtTheNextMove) {
    CCursor& cursor = CCursor::Instance();
    cursor.EnableCustomCursors(true);
    Move(Vector<int>(10, 10), CCursor::Hand);
    cursor.EnableCustomCursors(false);
    EXPECT_EQ(DrawCursor().count, 0u);
    EXPECT_EQ(m_Fake.systemCursor, SystemCursor::None);  // until the mouse moves
    Move(Vector<int>(11, 10), CCursor::Hand);
    EXPECT_EQ(m_Fake.systemCursor, SystemCursor::Hand);
    EXPECT_NE(cursor.GetSprite(CCursor::Hand), nullptr);  // the table is kept
    EXPECT_EQ(DrawCursor().count, 0u);
}

TEST_F(CustomCursorTest, RebuildingKeepsTheShownSpriteValid) {
    CCursor& cursor = CCursor::Instance();
    cursor.EnableCustomCursors(true);
    Move(Vector<int>(100, 50), CCursor::Hand);
    const Drawn before = DrawCursor();
    ASSERT_GT(before.count, 0u);
    cursor.EnableCustomCursors(true);  // empties and refills the table
    EXPECT_EQ(cursor.GetCurrentSprite(), cursor.GetSprite(CCursor::Hand));
    const Drawn after = DrawCursor();
    EXPECT_EQ(after.count, before.count);
    EXPECT_FLOAT_EQ(after.x0, before.x0);
    EXPECT_FLOAT_EQ(after.y1, before.y1);
}

}  // namespace
}  // namespace brio::gui
