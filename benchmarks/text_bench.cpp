// Text layout without drawing: a paragraph of N characters word-wrapped in a 300-pixel box, measured
// (the preferred size a label asks for) and hit-tested near its end (an edit widget's click).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graphics/font.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/text_render.h"
#include "engine/graphics/texture.h"

namespace {

using namespace brio;

/// 26 letters of widths 6 to 11 in one 512 x 16 strip, blank 4.
struct Font {
    Font() {
        font.SetPixelHeight(16);
        font.SetSpace(4);
        for (int i = 0; i < 26; ++i) {
            graphics::CFont::Glyph& g = font.GetGlyphs()[static_cast<wchar_t>(L'a' + i)];
            g.x = i * 16;
            g.width = 6 + i % 6;
            g.height = 16;
            g.advance = g.width + 1;
        }
        font.BindGlyphs(&texture);
    }
    graphics::CSurface surface{512, 16, graphics::CSurface::PF_A8R8G8B8, 0};
    graphics::CTexture texture{&surface};
    graphics::CFont font;
};

std::wstring Paragraph(int n) {
    std::wstring text;
    for (int i = 0; static_cast<int>(text.size()) < n; ++i)
        text += (i % 7 == 6) ? L' ' : wchar_t(L'a' + i % 26);
    return text;
}

void BM_TextWrapAndMeasure(benchmark::State& state) {
    Font f;
    graphics::CTextRender layout;
    const std::wstring text = Paragraph(static_cast<int>(state.range(0)));
    const misc::Rect<int> box(0, 0, 300, 100000);
    misc::Rect<int> place;
    for (auto _ : state) {
        layout.RenderText(&f.font, text.c_str(), &box, graphics::TextWordWrap, 0,
                          static_cast<int>(text.size()) - 1, place);
        benchmark::DoNotOptimize(place);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextWrapAndMeasure)->Arg(100)->Arg(2000);

void BM_TextHitTest(benchmark::State& state) {
    Font f;
    graphics::CTextRender layout;
    const std::wstring text = Paragraph(static_cast<int>(state.range(0)));
    const misc::Rect<int> box(0, 0, 300, 100000);
    int index = -1;
    bool left = false, upper = false;
    for (auto _ : state) {
        layout.RenderText(&f.font, text.c_str(), &box, graphics::TextWordWrap, 0,
                          misc::Vector<int>(150, 1000), false, index, left, upper);
        benchmark::DoNotOptimize(index);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextHitTest)->Arg(2000);

}  // namespace
