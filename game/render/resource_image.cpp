#include "game/render/resource_image.h"

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"

namespace tarn {

CResourceImage::CResourceImage() = default;

CResourceImage::CResourceImage(const std::wstring& imageId) {
    SetImage(imageId);
}

CResourceImage::CResourceImage(const brio::core::CSettingsGroup& group) {
    Load(group);
}

void CResourceImage::SetImage(const std::wstring& imageId) {
    m_ImageId = imageId;
    m_Image = brio::graphics::CImage(imageId);
    if (!m_Image.GetTimer()) return;
    if (brio::core::CTimer* parent = FindGameTimer(VisualEffectsTimerId))
        m_Image.ResetTimer(parent->AttachTimer(std::wstring()));
}

void CResourceImage::Load(const brio::core::CSettingsGroup& group) {
    SetImage(group.GetValue(L"image_id"));
}

}  // namespace tarn
