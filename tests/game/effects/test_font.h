// A font resource "small" without a picture, for headless tests: every printable character advances
// 5 pixels, so a text's width is 5 times its length. Current while the holder lives.
#pragma once

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/graphics/font.h"

namespace tarn::test {

class TestFont {
public:
    static constexpr int Advance = 5;

    TestFont() {
        m_Resources.SetFontLoader([](const brio::core::CSettingsGroup&) { return true; });
        const char xml[] = R"(<?xml version="1.0"?><R><font id="small"/></R>)";
        brio::core::CSettings list;
        list.ParseXml(xml, sizeof xml - 1);
        m_Resources.LoadResources(list);
        // The loader leaves the glyphs to the test.
        auto* font = const_cast<brio::graphics::CFont*>(m_Resources.GetFont(L"small"));
        for (wchar_t c = L' '; c <= L'~'; ++c) font->GetGlyphs()[c].advance = Advance;
    }

private:
    brio::core::CResourceManager m_Resources;
};

}  // namespace tarn::test
