// An image chosen by the id of an image resource, with its own image instance whose animation runs on
// the timer "visual_effects_timer". Level images, brick effect data, brick templates and the editors
// hold their pictures this way. Copies get their own animation timer.
#pragma once

#include <string>

#include "engine/core/settings_string.h"
#include "engine/graphics/image.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

class CResourceImage {
public:
    /// Empty id, no texture.
    CResourceImage();
    explicit CResourceImage(const std::wstring& imageId);
    /// Loads from the group.
    explicit CResourceImage(const brio::core::CSettingsGroup& group);

    /// Stores the id and makes a new image of that texture (none for an empty or unknown id); an
    /// animated one gets a new timer under "visual_effects_timer" when that timer exists.
    void SetImage(const std::wstring& imageId);
    /// SetImage with the group's image_id (empty when absent).
    void Load(const brio::core::CSettingsGroup& group);

    const std::wstring& GetImageId() const { return m_ImageId.Get(); }
    brio::graphics::CImage& GetImage() { return m_Image; }
    const brio::graphics::CImage& GetImage() const { return m_Image; }

private:
    brio::core::CSettingsRefCountedConstString m_ImageId;
    brio::graphics::CImage m_Image;
};

}  // namespace tarn
