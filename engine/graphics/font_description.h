// Reading a bitmap font from a "font" element of the font description group: its id, colour, properties
// file (an XML document whose root "data" holds one "Font" element with the metrics and kerning, and
// the "Char" elements) and texture. The resource manager calls it for every new font id and stores a
// copy of the font when it succeeds.
#pragma once

#include <functional>
#include <string>

#include "engine/graphics/font.h"

namespace brio::core {
class CSettingsGroup;
}

namespace brio::graphics {

/// What a font element's image id names in the texture map.
struct FontTexture {
    /// A texture is registered under the id.
    bool found = false;
    /// That texture; kept in the font, not owned.
    const CAnimatedTexture* texture = nullptr;
    /// Its frame for time 0, whose parts the glyphs are bound to; null when it has none.
    const CTexture* frame = nullptr;
};

/// Looks an image id up in the texture map.
using FontTextureLookup = std::function<FontTexture(const std::wstring& imageId)>;

/// Fills the font from the element: name, colour, the properties file (read relative to the current
/// directory), the texture through the lookup, then BindGlyphs. False, logged on "core", when the
/// properties file cannot be read or the texture is not registered; false when binding fails.
bool LoadFontDescription(const core::CSettingsGroup& element, CFont& font, const FontTextureLookup& lookup);

}  // namespace brio::graphics
