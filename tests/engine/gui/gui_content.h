// The widget tests' content with pictures of the test's own beside the solid ones (each column of a
// picture coloured by a function, so that a button's four state pictures can differ), descriptions
// parsed from text, and the whole virtual screen read back after drawing a widget.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/gui/widget_content.h"

namespace brio::gui::test_content {

constexpr std::uint32_t Black = 0x000000;

class GuiContent : public WidgetContent {
protected:
    struct Picture {
        const char* name;
        int width, height;
        std::function<std::uint32_t(int)> at;  // the colour of column x
    };

    /// Writes the pictures and loads them as images of their names.
    void LoadPictures(const std::vector<Picture>& pictures) {
        std::string list = R"(<?xml version="1.0"?><R>)";
        for (const Picture& p : pictures) {
            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) pixels.push_back(0xFF000000u | p.at(x));
            codec_test::WriteFile(std::string(p.name) + ".tga", codec_test::MakeTga(p.width, p.height, pixels));
            list += std::string("<image id=\"") + p.name + "\" file=\"" + p.name + ".tga\"/>";
        }
        list += "</R>";
        core::CSettings resourceList;
        ASSERT_TRUE(resourceList.ParseXml(list.data(), list.size()));
        resources->LoadResources(resourceList);
    }
    /// Parses a description; its first element is the widget's.
    std::unique_ptr<core::CSettings> Parse(const std::string& xml) {
        auto tree = std::make_unique<core::CSettings>();
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        EXPECT_TRUE(tree->ParseXml(text.data(), text.size()));
        return tree;
    }
    /// Every pixel of the virtual screen after drawing the widget on black.
    std::vector<std::uint32_t> Draw(CBaseWidget& w) {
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
};

}  // namespace brio::gui::test_content
