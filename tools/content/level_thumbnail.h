// Paints a level's thumbnail from its records, as the packer stores it beside the level: the screen
// of 1024 x 768 squeezed into ThumbnailSize squared, tinted by the level's background, every brick by
// its template's shape in the mean colour of the picture it shows (an exploding brick ringed in
// orange, a gem brick with its gem at the centre), every special object as a ring in its picture's
// colour. Pictures are read from the content folder and averaged once each.
//
//   LevelThumbnail painter(content, settings);
//   const std::vector<std::uint32_t> pixels = painter.Paint(level.Data, level.Background);
//   level.SetThumbnail(pixels.data(), tarn::le::ThumbnailSize, tarn::le::ThumbnailSize);
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace brio::core {
class CSettingsGroup;
}
namespace tarn::le {
struct LevelData;
struct ObjectLists;
}  // namespace tarn::le

namespace tarn::content {

class LevelThumbnail {
public:
    /// settings holds the groups Resources (picture files by id), Backgrounds and Effects.
    LevelThumbnail(std::filesystem::path content, const brio::core::CSettingsGroup& settings);

    /// ThumbnailSize squared words 0xAARRGGBB, row after row from the top.
    std::vector<std::uint32_t> Paint(const tarn::le::LevelData& level, const std::wstring& background);

    /// The alpha-weighted mean colour of the picture with that resource id; a neutral grey when
    /// the id is unknown or its file cannot be read.
    Rgba PictureColour(const std::wstring& imageId);

private:
    Rgba BackgroundTint(const std::wstring& background);
    void PaintObjects(Canvas& canvas, const tarn::le::ObjectLists& objects);
    bool Explodes(const std::wstring& destructionEffect) const;

    std::filesystem::path m_Content;
    const brio::core::CSettingsGroup& m_Settings;
    std::map<std::wstring, Rgba> m_Colours;
};

}  // namespace tarn::content
