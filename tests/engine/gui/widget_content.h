// The shared ground of the widget tests: a content folder of their own (solid pictures, a three-glyph
// font, a GUI description and its templates) loaded on the OpenGL device, a script state "widgets",
// a parent that records the events its children raise, and pixel reads after drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/timer.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/widget_factory.h"
#include "engine/gui/window.h"
#include "engine/lua/lua.h"
#include "support/gl_window.h"
#include "support/log_service.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::gui::test_content {

constexpr std::uint32_t Blue = 0x0000FF, Red = 0xFF0000, Green = 0x00FF00, Yellow = 0xFFFF00, Cyan = 0x00FFFF,
                        Grey = 0x808080, White = 0xFFFFFF, Magenta = 0xFF00FF, Navy = 0x000080;

/// The colour at a point of the virtual screen after drawing the widget.
inline std::uint32_t DrawnPixel(graphics::CRenderer& renderer, CBaseWidget& w, int x, int y) {
    EXPECT_TRUE(renderer.BeginScene());
    w.Render(&renderer);
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t width = 0, height = 0;
    EXPECT_TRUE(renderer.GrabBackBuffer(pixels, width, height, misc::Rect<int>()));
    renderer.EndScene();
    return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
}

/// A left click at a point of the widget, routed and then broadcast as the GUI root delivers it.
inline void Click(CBaseWidget& w, const misc::Vector<int>& p, int keys = 0) {
    for (bool broadcast : {false, true}) w.OnMouseDown(p, CBaseWidget::LeftButton, keys, broadcast);
    for (bool broadcast : {false, true}) w.OnMouseUp(p, CBaseWidget::LeftButton, keys, broadcast);
}

/// Records "<sender id> <event>" for every event its children raise.
class EventLog : public CWidget {
public:
    void OnChildAction(const std::wstring& event, CWidget* sender) override {
        events.push_back((sender ? sender->GetId() : std::wstring(L"?")) + L" " + event);
    }
    /// The events since the last call, joined by "; ".
    std::wstring Take() {
        std::wstring text;
        for (const std::wstring& e : events) text += (text.empty() ? L"" : L"; ") + e;
        events.clear();
        return text;
    }
    std::vector<std::wstring> events;
};

/// The content folder with its pictures, the font "small" (glyphs a, b, c: 4 wide, advance 5, 8
/// high), the descriptions given to Load, the device and the resources.
class WidgetContent : public ::testing::Test {
protected:
    void SetUp() override {
        log.Clear();
        lua::CLua::SetMessageBoxFunction(nullptr);
        lua::CLua::SetReportSink([this](const std::string& text) { reports += text + "\n"; });
        graphics::CImage::SetTimeManager(&time);
        RegisterWidgetTypes();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        const std::pair<const char*, std::uint32_t> solids[] = {
            {"blue", Blue}, {"red", Red},     {"green", Green},     {"yellow", Yellow}, {"cyan", Cyan},
            {"grey", Grey}, {"white", White}, {"magenta", Magenta}, {"navy", Navy}};
        std::string list = R"(<?xml version="1.0"?><R>)";
        for (const auto& [name, color] : solids) {
            WriteTga(std::string(name) + ".tga", 8, 8, color);
            list += std::string("<image id=\"") + name + "\" file=\"" + name + ".tga\"/>";
        }
        WriteTga("button.tga", 32, 8, Yellow);  // four states of 8 by 8
        WriteTga("glyphs.tga", 12, 8, White);
        Write("small.xml", R"(<?xml version="1.0"?><data><Font PixHeight="8" Space="3"/>
            <Char Code="a" Rect="0 0 4 7" Width="5"/><Char Code="b" Rect="4 0 8 7" Width="5"/>
            <Char Code="c" Rect="8 0 12 7" Width="5"/></data>)");
        list += R"(<image id="button" file="button.tga"/><image id="glyphs" file="glyphs.tga"/>
            <font id="small" file="small.xml" image="glyphs"/></R>)";

        ASSERT_TRUE(window.IsOpen()) << SDL_GetError();
        renderer = std::make_unique<graphics::CRenderer>(&window);
        resources = std::make_unique<core::CResourceManager>();
        resources->SetRenderer(renderer.get());
        ASSERT_TRUE(renderer->InitWindow(false, true, 128, 96));
        renderer->SetSourceResolution(128, 96);
        core::CSettings resourceList;
        ASSERT_TRUE(resourceList.ParseXml(list.data(), list.size()));
        resources->LoadResources(resourceList);
        font = resources->GetFont(L"small");
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override {
        resources.reset();
        renderer.reset();
        graphics::CImage::SetTimeManager(nullptr);
        lua::CLua::SetReportSink({});
        std::filesystem::current_path(previous);
    }

    static void WriteTga(const std::string& name, int width, int height, std::uint32_t color) {
        codec_test::WriteFile(
            name, codec_test::MakeTga(width, height,
                                      std::vector<std::uint32_t>(width * height, 0xFF000000u | color)));
    }
    void Write(const char* name, const std::string& text) { std::ofstream(dir.Path() / name) << text; }
    /// Loads the settings from the texts (each a whole XML file).
    void LoadSettings(const std::vector<std::string>& files) {
        int n = 0;
        for (const std::string& text : files) {
            const std::string name = "settings" + std::to_string(n++) + ".xml";
            Write(name.c_str(), text);
            ASSERT_TRUE(settings.LoadXml(dir.File(name)));
        }
    }
    boost::intrusive_ptr<CWindow> LoadWindow(const std::wstring& id) {
        boost::intrusive_ptr<CWindow> w(new CWindow());
        w->Load(description::FindWindow(settings, id), description::GetTemplates(settings));
        return w;
    }
    std::uint32_t PixelAfterDraw(CBaseWidget& w, int x, int y) { return DrawnPixel(*renderer, w, x, y); }

    test::LogService& log = test::LogService::Instance();
    test::TempDir dir{"widgets"};
    std::filesystem::path previous;
    double now = 0;
    core::CTimeManager time{[this] { return now; }};
    core::CSettings settings;
    test::CGlWindow window{128, 96};
    std::unique_ptr<graphics::CRenderer> renderer;
    std::unique_ptr<core::CResourceManager> resources;
    const graphics::CFont* font = nullptr;
    lua::CLua lua{L"widgets", false};
    std::string reports;
};

}  // namespace brio::gui::test_content
