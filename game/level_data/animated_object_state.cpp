#include "game/level_data/animated_object_state.h"

#include "engine/base/geometry.h"
#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/misc/xml_writer.h"
#include "game/common/setting_flag.h"

namespace tarn {

std::unique_ptr<CAnimatedObjectState> CAnimatedObjectState::Clone() const {
    return std::make_unique<CAnimatedObjectState>(*this);
}

void CAnimatedObjectState::CopyFrom(const CAnimatedObjectState& other) {
    m_Time = other.m_Time;
    m_BeginAnim = other.m_BeginAnim;
    m_PathPosition = other.m_PathPosition;
}

void CAnimatedObjectState::Load(const brio::core::CSettingsGroup& group) {
    const bool longKeys = group.IsValue(L"time");
    m_Time = group.GetFloatValue(longKeys ? L"time" : L"t");
    m_BeginAnim = ReadFlag(group, longKeys ? L"begin_anim" : L"ba");
    if (group.IsValue(longKeys ? L"path_point" : L"pp"))
        m_PathPosition.point = group.GetIntValue(longKeys ? L"path_point" : L"pp");
    m_PathPosition.coefficient =
        brio::misc::Clamp(group.GetFloatValue(longKeys ? L"path_coefficient" : L"pc"), 0.0f, 1.0f);
}

void CAnimatedObjectState::Save(brio::misc::CXmlElement& element) const {
    element.Attr("t", brio::core::FloatToString(m_Time));
    element.Attr("ba", m_BeginAnim ? "1" : "0");
    element.Attr("pp", m_PathPosition.point);
    element.Attr("pc", brio::core::FloatToString(m_PathPosition.coefficient));
}

}  // namespace tarn
