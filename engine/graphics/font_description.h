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

/// The texture registered under an image id; null when there is none.
using FontTextureLookup = std::function<const CAnimatedTexture*(const std::wstring& imageId)>;

/// Fills the font from the element: name, colour, the properties file (read relative to the current
/// directory), the texture through the lookup (kept in the font, not owned), then BindGlyphs. False, logged
/// on "core", when the properties file cannot be read or the texture is not registered; false when binding
/// fails.
bool LoadFontDescription(const core::CSettingsGroup& element, CFont& font, const FontTextureLookup& lookup);

}  // namespace brio::graphics
