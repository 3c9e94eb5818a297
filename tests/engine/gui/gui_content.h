// A content folder of the test's own for the GUI toolkit's widget tests: flat-coloured pictures, a
// two-glyph font ("a" and "b", 5 pixels wide), the OpenGL device, the resources and the time for
// images, with a read-back of the pixels after drawing a widget.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/base_widget.h"
#include "engine/gui/widget_factory.h"
#include "support/gl_window.h"
#include "support/log_service.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::test {

constexpr std::uint32_t Blue = 0x0000FF, Red = 0xFF0000, Green = 0x00FF00, Yellow = 0xFFFF00, Cyan = 0x00FFFF,
                        Grey = 0x808080, White = 0xFFFFFF, Black = 0x000000;

class GuiContent : public ::testing::Test {
protected:
    /// Pictures: name -> (width, height, colour of column x).
    struct Picture {
        const char* name;
        int width, height;
        std::function<std::uint32_t(int)> at;
    };

    void SetUp() override {
        log.Clear();
        graphics::CImage::SetTimeManager(&time);
        gui::RegisterWidgetTypes();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        std::ofstream("small.xml") << R"(<?xml version="1.0"?><data><Font PixHeight="8" Space="3"/>
            <Char Code="a" Rect="0 0 4 7" Width="5"/><Char Code="b" Rect="4 0 8 7" Width="5"/></data>)";
        ASSERT_TRUE(window.IsOpen()) << SDL_GetError();
        renderer = std::make_unique<graphics::CRenderer>(&window);
        resources = std::make_unique<core::CResourceManager>();
        resources->SetRenderer(renderer.get());
        ASSERT_TRUE(renderer->InitWindow(false, true, 128, 96));
        renderer->SetSourceResolution(128, 96);
    }
    void TearDown() override {
        resources.reset();
        renderer.reset();
        graphics::CImage::SetTimeManager(nullptr);
        std::filesystem::current_path(previous);
    }

    /// Writes the pictures and loads them with the font "small" (its glyphs white).
    void LoadPictures(const std::vector<Picture>& pictures) {
        std::string list = R"(<?xml version="1.0"?><R><image id="glyphs" file="glyphs.tga"/>
            <font id="small" file="small.xml" image="glyphs"/>)";
        WriteTga("glyphs.tga", 8, 8, [](int) { return White; });
        for (const Picture& p : pictures) {
            WriteTga(std::string(p.name) + ".tga", p.width, p.height, p.at);
            list += std::string("<image id=\"") + p.name + "\" file=\"" + p.name + ".tga\"/>";
        }
        list += "</R>";
        core::CSettings resourceList;
        ASSERT_TRUE(resourceList.ParseXml(list.data(), list.size()));
        resources->LoadResources(resourceList);
    }
    static void WriteTga(const std::string& path, int width, int height,
                         const std::function<std::uint32_t(int)>& at) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(0xFF000000u | at(x));
        codec_test::WriteFile(path, codec_test::MakeTga(width, height, pixels));
    }
    /// Parses a description; its first element is the widget's.
    std::unique_ptr<core::CSettings> Parse(const std::string& xml) {
        auto tree = std::make_unique<core::CSettings>();
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        EXPECT_TRUE(tree->ParseXml(text.data(), text.size()));
        return tree;
    }
    /// Every pixel of the virtual screen after drawing the widget on black.
    std::vector<std::uint32_t> Draw(gui::CBaseWidget& w) {
        EXPECT_TRUE(renderer->BeginScene());
        w.Render(renderer.get());
        std::unique_ptr<std::uint32_t[]> pixels;
        std::uint32_t width = 0, height = 0;
        EXPECT_TRUE(renderer->GrabBackBuffer(pixels, width, height, misc::Rect<int>()));
        renderer->EndScene();
        std::vector<std::uint32_t> out(pixels.get(), pixels.get() + width * height);
        for (std::uint32_t& p : out) p &= 0xFFFFFF;
        return out;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * 128 + x];
    }

    LogService& log = LogService::Instance();
    TempDir dir{"gui_widgets"};
    std::filesystem::path previous;
    double now = 0;
    core::CTimeManager time{[this] { return now; }};
    CGlWindow window{128, 96};
    std::unique_ptr<graphics::CRenderer> renderer;
    std::unique_ptr<core::CResourceManager> resources;
};

}  // namespace brio::test
