// A content folder made by the test (white TGA images "sun" 10 x 10, "white" 4 x 4 and "disc" 50 x 50,
// the size brick pictures are made at, "flicker", "white" as two frames of 100 ms, and
// "game_bonuses_lighting", a white strip of 100 x 6, with their
// resource descriptions) loaded by a resource manager
// on a real renderer in a hidden window (Mesa's software OpenGL under SDL_VIDEODRIVER=offscreen), and
// the back buffer's pixels.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/graphics/renderer.h"
#include "support/gl_window.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace tarn::test {

class GlContent {
public:
    static constexpr int Size = 128;

    GlContent() : m_Dir("game_content"), m_Previous(std::filesystem::current_path()) {
        for (const auto& [name, side] : {std::pair{"sun.tga", 10}, {"white.tga", 4}, {"disc.tga", 50}})
            codec_test::WriteFile(
                (m_Dir.Path() / name).string(),
                codec_test::MakeTga(side, side, std::vector<std::uint32_t>(side * side, 0xFFFFFFFFu)));
        // The lightning picture: a white strip of 100 by 6.
        codec_test::WriteFile((m_Dir.Path() / "bolt.tga").string(),
                              codec_test::MakeTga(100, 6, std::vector<std::uint32_t>(100 * 6, 0xFFFFFFFFu)));
        std::filesystem::current_path(m_Dir.Path());
    }
    ~GlContent() {
        m_Resources.reset();
        m_Renderer.reset();
        m_Window.reset();
        std::filesystem::current_path(m_Previous);
    }

    /// False, with the reason in the test's output, when no window or renderer could be made.
    bool Open() {
        m_Window = std::make_unique<brio::test::CGlWindow>(Size, Size);
        if (!m_Window->IsOpen()) {
            ADD_FAILURE() << SDL_GetError();
            return false;
        }
        m_Renderer = std::make_unique<brio::graphics::CRenderer>(m_Window.get());
        if (!m_Renderer->InitWindow(false, true, Size, Size)) return false;
        m_Resources = std::make_unique<brio::core::CResourceManager>();
        m_Resources->SetRenderer(m_Renderer.get());
        const char xml[] =
            R"(<?xml version="1.0"?><R><image id="sun" file="sun.tga"/><image id="white" file="white.tga"/><image id="disc" file="disc.tga"/><image id="flicker" file="white.tga" cols="2" frame_delay="100,100"/><image id="game_bonuses_lighting" file="bolt.tga"/></R>)";
        brio::core::CSettings descriptions;
        if (!descriptions.ParseXml(xml, sizeof xml - 1)) return false;
        m_Resources->LoadResources(descriptions);
        return m_Resources->GetTexture(L"sun") && m_Resources->GetTexture(L"white");
    }
    brio::graphics::CRenderer& Renderer() { return *m_Renderer; }
    /// Grabs the back buffer of the scene drawn by draw.
    template <typename Draw>
    void Frame(Draw draw) {
        ASSERT_TRUE(m_Renderer->BeginScene());
        draw(*m_Renderer);
        std::uint32_t height = 0;
        ASSERT_TRUE(m_Renderer->GrabBackBuffer(m_Pixels, m_Width, height, brio::misc::Rect<int>()));
        m_Renderer->EndScene();
    }
    /// Red, green and blue of the last frame at (x, y).
    std::uint32_t At(int x, int y) const {
        return m_Pixels[static_cast<std::size_t>(y) * m_Width + x] & 0xFFFFFF;
    }

private:
    brio::test::TempDir m_Dir;
    std::filesystem::path m_Previous;
    std::unique_ptr<brio::test::CGlWindow> m_Window;
    std::unique_ptr<brio::graphics::CRenderer> m_Renderer;
    std::unique_ptr<brio::core::CResourceManager> m_Resources;
    std::unique_ptr<std::uint32_t[]> m_Pixels;
    std::uint32_t m_Width = 0;
};

}  // namespace tarn::test
