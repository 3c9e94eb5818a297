#include "game/world/background_object_state.h"

#include <type_traits>

#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/misc/xml_writer.h"
#include "game/common/setting_flag.h"

namespace tarn {

std::unique_ptr<CAnimatedObjectState> CBackgroundObjectState::Clone() const {
    return std::make_unique<CBackgroundObjectState>(*this);
}

void CBackgroundObjectState::CopyFrom(const CAnimatedObjectState& other) {
    if (const auto* state = dynamic_cast<const CBackgroundObjectState*>(&other))
        *this = *state;
    else
        CAnimatedObjectState::CopyFrom(other);
}

void CBackgroundObjectState::Load(const brio::core::CSettingsGroup& group) {
    CAnimatedObjectState::Load(group);
    auto read = [&group](const wchar_t* name, auto& out) {
        if (!group.IsValue(name)) return;
        if constexpr (std::is_same_v<std::decay_t<decltype(out)>, float>)
            out = group.GetFloatValue(name);
        else
            out = group.GetIntValue(name);
    };
    read(L"x", m_Position.x);
    read(L"y", m_Position.y);
    read(L"width", m_Size.x);
    read(L"height", m_Size.y);
    read(L"angle", m_Angle);
    read(L"red", m_Color.r);
    read(L"green", m_Color.g);
    read(L"blue", m_Color.b);
    read(L"alpha", m_Color.a);
    read(L"acc", m_Acc);
    read(L"layer", m_Layer);
    if (group.IsValue(L"vertical_flip")) m_VerticalFlip = ReadFlag(group, L"vertical_flip");
    if (group.IsValue(L"horizontal_flip")) m_HorizontalFlip = ReadFlag(group, L"horizontal_flip");
}

void CBackgroundObjectState::Save(brio::misc::CXmlElement& element) const {
    using brio::core::FloatToString;
    CAnimatedObjectState::Save(element);
    element.Attr("x", FloatToString(m_Position.x));
    element.Attr("y", FloatToString(m_Position.y));
    element.Attr("width", FloatToString(m_Size.x));
    element.Attr("height", FloatToString(m_Size.y));
    element.Attr("angle", FloatToString(m_Angle));
    element.Attr("red", m_Color.r);
    element.Attr("green", m_Color.g);
    element.Attr("blue", m_Color.b);
    element.Attr("alpha", m_Color.a);
    element.Attr("acc", FloatToString(m_Acc));
    element.Attr("layer", m_Layer);
    element.Attr("vertical_flip", m_VerticalFlip ? 1 : 0);
    element.Attr("horizontal_flip", m_HorizontalFlip ? 1 : 0);
}

}  // namespace tarn
