#include "game/level_data/brick_template.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/number_text.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/misc/xml_writer.h"
#include "game/common/game_utils.h"
#include "game/physics/physics_body.h"
#include "game/level_data/brick_template_sets.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;
using brio::misc::Vector;

void LogTemplate(const std::wstring& id, const char* problem) {
    GetLuaLogChannel().LogFormat(brio::core::Error, "Brick template \"%s\": %s",
                                 brio::misc::ToNarrowString(id).c_str(), problem);
}

/// "x y"; a text that does not give both numbers is logged and leaves out as it was.
void ReadVector(const CSettingsGroup& element, const wchar_t* name, Vector<float>& out) {
    if (!element.IsValue(name)) return;
    const std::wstring& text = element.GetValue(name);
    float xy[2] = {0.0f, 0.0f};
    if (!text.empty() && brio::misc::ScanFloats(text.c_str(), xy, 2) != 2) {
        GetLuaLogChannel().LogFormat(brio::core::Error, "Attribute %s \"%s\" of %s is not two numbers",
                                     brio::misc::ToNarrowString(name).c_str(),
                                     brio::misc::ToNarrowString(text).c_str(),
                                     brio::misc::ToNarrowString(element.GetId()).c_str());
        return;
    }
    out = {xy[0], xy[1]};
}

/// The attribute as one of 0..last (value when absent); outside that range logged, and 0.
int ReadChoice(const CSettingsGroup& element, const wchar_t* name, int value, int last,
               const std::wstring& id, const char* problem) {
    element.ReadValue(name, value);
    if (value >= 0 && value <= last) return value;
    LogTemplate(id, problem);
    return 0;
}

EffectDataPtr CloneOrNull(const EffectDataPtr& data) {
    return data ? data->Clone() : nullptr;
}

}  // namespace

int BodyShapeOfTemplateShape(int shape) {
    switch (shape) {
        case CBrickTemplate::ShapeTriangle:
            return physics::ShapeTriangle;
        case CBrickTemplate::ShapeCircle:
            return physics::ShapeSphere;
        default:
            return physics::ShapeBox;
    }
}

CBrickTemplate::CBrickTemplate() : m_Setting(CBrickTemplateSets::Instance().GetDefaultSettingId()) {}

CBrickTemplate::CBrickTemplate(const CSettingsGroup& element) : CBrickTemplate() {
    Load(element);
}

CBrickTemplate::CBrickTemplate(const CBrickTemplate& other) : brio::misc::CRefCountedObj(other) {
    CopyValues(other);
}

CBrickTemplate& CBrickTemplate::operator=(const CBrickTemplate& other) {
    if (this != &other) CopyValues(other);
    return *this;
}

CBrickTemplate::~CBrickTemplate() = default;

void CBrickTemplate::CopyValues(const CBrickTemplate& other) {
    m_Id = other.m_Id;
    m_Setting = other.m_Setting;
    m_Shape = other.m_Shape;
    m_Size = other.m_Size;
    m_MaxHp = other.m_MaxHp;
    m_HpFromHardSide = other.m_HpFromHardSide;
    m_Flags = other.m_Flags;
    m_Mass = other.m_Mass;
    m_Angle = other.m_Angle;
    m_Score = other.m_Score;
    m_LightCoefficient = other.m_LightCoefficient;
    m_PhysicalState = other.m_PhysicalState;
    m_RestrainDirection = other.m_RestrainDirection;
    m_Sound = other.m_Sound;
    m_InvulnerableSound = other.m_InvulnerableSound;
    m_FeedBack = other.m_FeedBack;
    m_Images = other.m_Images;
    m_Effects.clear();
    for (const EffectDataPtr& data : other.m_Effects) m_Effects.push_back(data->Clone());
    m_DestroyEffect = CloneOrNull(other.m_DestroyEffect);
}

void CBrickTemplate::Load(const CSettingsGroup& element) {
    element.ReadValue(L"id", m_Id);
    if (m_Id.empty()) LogTemplate(m_Id, "no id");
    element.ReadValue(L"setting", m_Setting);
    m_Shape = static_cast<Shapes>(
        ReadChoice(element, L"shape", m_Shape, ShapeCircle, m_Id, "shape outside 0..2, made a rectangle"));
    ReadVector(element, L"size", m_Size);
    element.ReadValue(L"max_hp", m_MaxHp);
    element.ReadValue(L"flag", m_Flags);
    element.ReadValue(L"mass", m_Mass);
    element.ReadValue(L"angle", m_Angle);
    element.ReadValue(L"score", m_Score);
    element.ReadValue(L"light_k", m_LightCoefficient);
    m_PhysicalState =
        static_cast<PhysicalStates>(ReadChoice(element, L"physical_state", m_PhysicalState, PhysicalStatic,
                                               m_Id, "physical state outside 0..4, made dynamic"));
    ReadVector(element, L"move_restraint", m_RestrainDirection);
    element.ReadValue(L"hp_from_hard_side", m_HpFromHardSide);
    element.ReadValue(L"sound", m_Sound);
    element.ReadValue(L"invulnerable_sound", m_InvulnerableSound);
    element.ReadValue(L"feed_back", m_FeedBack);

    if (!element.GetValue(L"destruction_effect").empty())
        m_DestroyEffect = CreateEffectData<CDestructionEffectData>(element);
    const std::wstring& gem = element.GetValue(L"gem_effect");
    if (!gem.empty()) {
        EffectDataPtr data = CreatePredefinedEffectData(gem);
        if (!data->GetType().empty()) AddEffect(data);
    }
    for (const CSettingsGroup::Ptr& child : element.GetChildren()) {
        if (child->GetId() == L"image") {
            int hp = 0;
            child->ReadValue(L"hp", hp);
            m_Images.insert_or_assign(hp, Image(*child));
        } else if (child->GetId() == L"effect" || child->GetId() == L"predefined_effect") {
            AddEffect(CreateEffectData(*child));
        }
    }
}

void CBrickTemplate::Save(brio::misc::CXmlElement& parent) const {
    using namespace brio::core;
    brio::misc::CXmlElement element(parent, "brick_template");
    element.Attr("id", m_Id);
    element.Attr("setting", m_Setting);
    element.Attr("shape", static_cast<int>(m_Shape));
    element.Attr("size", VectorToString(m_Size));
    element.Attr("max_hp", m_MaxHp);
    element.Attr("flag", std::to_string(m_Flags));
    element.Attr("mass", brio::core::FloatToString(m_Mass));
    element.Attr("angle", brio::core::FloatToString(m_Angle));
    element.Attr("score", m_Score);
    element.Attr("light_k", brio::core::FloatToString(m_LightCoefficient));
    element.Attr("physical_state", static_cast<int>(m_PhysicalState));
    element.Attr("move_restraint", VectorToString(m_RestrainDirection));
    element.Attr("hp_from_hard_side", m_HpFromHardSide);
    element.Attr("sound", m_Sound);
    element.Attr("invulnerable_sound", m_InvulnerableSound);
    element.Attr("feed_back", m_FeedBack);
    if (m_DestroyEffect) m_DestroyEffect->WriteXml(element);
    for (const auto& [hp, image] : m_Images) {
        brio::misc::CXmlElement child(element, "image");
        child.Attr("hp", hp);
        child.Attr("image_id", image.GetImageId());
    }
    for (const EffectDataPtr& data : m_Effects) data->WriteXml(element);
}

boost::intrusive_ptr<CBrickTemplate> CBrickTemplate::Clone() const {
    return new CBrickTemplate(*this);
}

const CBrickTemplate::Image* CBrickTemplate::GetMaxHpImage() const {
    return m_Images.empty() ? nullptr : &m_Images.rbegin()->second;
}

void CBrickTemplate::SetShapeSize(float width, float height) {
    width = std::max(width, 0.0f);
    switch (m_Shape) {
        case ShapeCircle:
            height = width;
            break;
        case ShapeTriangle:
            height = width * std::sqrt(3.0f) / 2;
            break;
        default:
            height = std::max(height, 0.0f);
            break;
    }
    m_Size = {width, height};
}

const CBrickTemplate::Image* CBrickTemplate::GetImageForHp(int hp) const {
    auto it = m_Images.upper_bound(hp);
    if (it == m_Images.begin()) return nullptr;
    return &std::prev(it)->second;
}

void CBrickTemplate::SetHpImage(int hp, const Image& image) {
    m_Images.insert_or_assign(std::clamp(hp, 0, std::max(m_MaxHp, 0)), image);
}

void CBrickTemplate::AddEffect(const EffectDataPtr& data) {
    if (data) m_Effects.push_back(data);
}

void CBrickTemplate::SetDestroyEffect(const EffectDataPtr& data) {
    m_DestroyEffect = CloneOrNull(data);
}

}  // namespace tarn
