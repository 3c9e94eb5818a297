// Text layout in a bitmap font: a wide string is laid out in a rectangle line by line, with word
// wrapping and alignment, and every line and character is handed to a chain of walk modules. The same
// walk draws text (with selection highlight, line backgrounds and underline), finds where a character
// is, finds the character under a point and measures text. The renderer owns one (GetTextRender);
// widgets call it for caret placement, hit testing and preferred sizes. Main thread, one operation at
// a time.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/color.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::graphics {

// Text flags.
/// Clears every alignment bit (left and top apply), turns TextWordWrap off and sets TextWrapSingle.
constexpr int TextPlain = 0x001;
/// Wrapping flags that exclude TextWordWrap; the layout gives them no other meaning.
constexpr int TextWrapSingle = 0x002;
constexpr int TextWrapOther = 0x004;
/// Lines are broken at the rectangle's width.
constexpr int TextWordWrap = 0x008;
constexpr int TextAlignLeft = 0x020;
constexpr int TextAlignCenter = 0x040;
constexpr int TextAlignRight = 0x080;
constexpr int TextAlignTop = 0x100;
constexpr int TextAlignMiddle = 0x200;
constexpr int TextAlignBottom = 0x400;
constexpr int TextUnderline = 0x800;
constexpr int TextAlignHorizontalMask = TextAlignLeft | TextAlignCenter | TextAlignRight;
constexpr int TextAlignVerticalMask = TextAlignTop | TextAlignMiddle | TextAlignBottom;
constexpr int TextAlignMask = TextAlignHorizontalMask | TextAlignVerticalMask;

class CTextRender {
public:
    /// One operation's arguments.
    struct TextParams {
        const CFont* font = nullptr;
        const wchar_t* text = nullptr;
        /// Characters to lay out.
        int length = 0;
        const misc::Rect<int>* rect = nullptr;
        int flags = 0;
        /// For the two backgrounds a null colour, or one whose packed value is 0, draws nothing; a null
        /// text colour is white and a null selected-text colour is the text colour.
        const Color* textColor = nullptr;
        const Color* lineBackground = nullptr;
        const Color* selectedTextColor = nullptr;
        const Color* selectionBackground = nullptr;
        /// Inclusive range of selected indices; -1, -1 for none.
        int selectionStart = -1;
        int selectionEnd = -1;
        /// Set by the walk: the font's line height.
        float lineHeight = 0.0f;
        /// Set when drawing: the part of the plane the target shows, relative to the rectangle's
        /// corner. Lines wholly above or below it, and the characters of a line past its right edge,
        /// are handed to no module.
        bool clipped = false;
        long long visibleTop = 0, visibleRight = 0, visibleBottom = 0;
    };

    struct CharInfo {
        CFont::Code code = 0;
        /// Position in the text.
        int index = 0;
        /// Pen position after kerning, relative to the rectangle's left edge.
        int x = 0;
        /// Line top, relative to the rectangle's top edge.
        int y = 0;
        const CFont::Glyph* glyph = nullptr;
    };

    /// A participant in the walk; every slot answers true, false stops the walk (OnFinish still runs).
    class WalkModule {
    public:
        virtual ~WalkModule() = default;
        virtual bool OnStart(const TextParams& params);
        virtual bool OnLineBegin(const TextParams& params, int line, int y);
        virtual bool OnLinePlaced(const TextParams& params, int line, int y, int x, int width);
        virtual bool OnChar(const TextParams& params, const CharInfo& info);
        virtual bool OnFinish(const TextParams& params);
    };
    class WalkModuleNormalRender;
    class WalkModuleSelectionRender;
    class WalkModuleUnderlineRender;
    class WalkModuleCharPosCalculator;
    class WalkModuleHitTester;
    class WalkModuleTextSizeCalculator;

    CTextRender();
    ~CTextRender();
    CTextRender(const CTextRender&) = delete;
    CTextRender& operator=(const CTextRender&) = delete;

    // Every form first checks its arguments: a null font, text or rectangle, more than one horizontal or
    // vertical alignment bit, or TextWordWrap with 0x002 or 0x004 are logged on "graphics" and answer
    // false. A length of 0 lays out up to the terminating zero, and no form reads past it.

    /// Draws the text through the renderer (colours modulated by the state block's top colour and the
    /// font's colour); the selection highlight and line backgrounds go first, then the glyphs grouped
    /// by surface, then the underline. True.
    bool RenderText(CRenderer* renderer, CRenderer::StateBlock* state, const CFont* font, const wchar_t* text,
                    const misc::Rect<int>* rect, int flags, int length, const Color* textColor,
                    const Color* lineBackground, const Color* selectedTextColor,
                    const Color* selectionBackground, int selectionStart, int selectionEnd);
    /// The box of the first drawn character whose index is not below the wanted one (the last drawn
    /// character when none): (pen x, line top, advance, pixel height) in the rectangle's frame offset by
    /// its corner. An empty text gives (rect.x, rect.y, 0, 0) and true; an index not below the length
    /// answers false, as does a text with no drawn character.
    bool RenderText(const CFont* font, const wchar_t* text, const misc::Rect<int>* rect, int flags,
                    int length, int index, misc::Rect<int>& result);
    /// The character under the point (relative to the rectangle's corner), or with exact false the
    /// nearest one on the point's line; index -1 when there is none. leftHalf and upperHalf tell which
    /// half of the character the point is in. True.
    bool RenderText(const CFont* font, const wchar_t* text, const misc::Rect<int>* rect, int flags,
                    int length, const misc::Vector<int>& point, bool exact, int& index, bool& leftHalf,
                    bool& upperHalf);
    /// The widest line and the bottom of the last line, laid out with TextPlain added. True.
    bool RenderText(const CFont* font, const wchar_t* text, const misc::Rect<int>* rect, int flags,
                    int length, misc::Vector<int>& size);
    /// The characters the last operation's walk went through (its work, apart from measuring lines).
    long long GetWalkedChars() const { return m_WalkedChars; }

private:
    // Layout sums are 64-bit and saturate into the int range where modules receive them.
    struct LineMeasure {
        long long width = 0;
        int count = 0;
        bool endsText = false;
    };

    /// Fills the parameter record after the checks; false when they fail.
    bool Prepare(const CFont* font, const wchar_t* text, const misc::Rect<int>* rect, int flags, int length);
    /// Sets the visible part from the renderer's screen and matrix.
    void ClipToTarget(const CRenderer& renderer);
    /// Kerning + symbol gap + advance; 0 for a character without a glyph.
    long long Advance(CFont::Code previous, CFont::Code code) const;
    LineMeasure MeasureLine(int from, int to, bool wrap) const;
    void Walk();

    TextParams m_Params;
    long long m_WalkedChars = 0;
    std::unique_ptr<WalkModuleNormalRender> m_NormalRender;
    std::unique_ptr<WalkModuleSelectionRender> m_SelectionRender;
    std::unique_ptr<WalkModuleUnderlineRender> m_UnderlineRender;
    std::unique_ptr<WalkModuleCharPosCalculator> m_CharPosCalculator;
    std::unique_ptr<WalkModuleHitTester> m_HitTester;
    std::unique_ptr<WalkModuleTextSizeCalculator> m_TextSizeCalculator;
    std::vector<WalkModule*> m_Active;
};

}  // namespace brio::graphics
