#include "game/level_data/control_state.h"

#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/misc/xml_writer.h"
#include "game/level_data/record_fields.h"

namespace tarn::le {

namespace {

/// "%f %f"; missing parts and a missing attribute are 0.
Vector<float> ReadPair(const brio::core::CSettingsGroup& group, const wchar_t* name) {
    Vector<float> pair(0.0f, 0.0f);
    ReadVector(group, name, pair);
    return pair;
}

}  // namespace

std::unique_ptr<CAnimatedObjectState> CBaseAnimState::Clone() const {
    return std::make_unique<CBaseAnimState>(*this);
}

void CBaseAnimState::CopyFrom(const CAnimatedObjectState& other) {
    CAnimatedObjectState::CopyFrom(other);
    if (const auto* state = dynamic_cast<const CBaseAnimState*>(&other)) {
        m_Position = state->m_Position;
        m_Angle = state->m_Angle;
    }
}

void CBaseAnimState::Load(const brio::core::CSettingsGroup& group) {
    CAnimatedObjectState::Load(group);
    if (group.IsValue(L"x")) {
        m_Position = Vector<float>(group.GetFloatValue(L"x"), group.GetFloatValue(L"y"));
        m_Angle = group.GetFloatValue(L"angle");
    } else {
        m_Position = ReadPair(group, L"ps");
        m_Angle = group.GetFloatValue(L"a");
    }
}

void CBaseAnimState::Save(brio::misc::CXmlElement& element) const {
    CAnimatedObjectState::Save(element);
    element.Attr("ps", brio::core::VectorToString(m_Position));
    element.Attr("a", brio::core::FloatToString(m_Angle));
}

std::unique_ptr<CAnimatedObjectState> CControlState::Clone() const {
    return std::make_unique<CControlState>(*this);
}

void CControlState::CopyFrom(const CAnimatedObjectState& other) {
    CBaseAnimState::CopyFrom(other);
    if (const auto* state = dynamic_cast<const CControlState*>(&other)) {
        m_Size = state->m_Size;
        m_Color = state->m_Color;
    }
}

void CControlState::Load(const brio::core::CSettingsGroup& group) {
    CBaseAnimState::Load(group);
    if (group.IsValue(L"width")) {
        m_Size = Vector<float>(group.GetFloatValue(L"width"), group.GetFloatValue(L"height"));
        m_Color = brio::graphics::Color(group.GetIntValue(L"red"), group.GetIntValue(L"green"),
                                        group.GetIntValue(L"blue"), group.GetIntValue(L"alpha"));
    } else {
        m_Size = ReadPair(group, L"sz");
        m_Color = brio::graphics::StringToColor(group.GetValue(L"cl"));
    }
}

void CControlState::Save(brio::misc::CXmlElement& element) const {
    CBaseAnimState::Save(element);
    element.Attr("sz", brio::core::VectorToString(m_Size));
    element.Attr("cl", brio::core::ColorToString(m_Color));
}

}  // namespace tarn::le
