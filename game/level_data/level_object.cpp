#include "game/level_data/level_object.h"

#include <cmath>

#include "engine/base/geometry.h"
#include "engine/base/text_conversion.h"
#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/graphics/image.h"
#include "engine/misc/xml_writer.h"
#include "game/common/game_utils.h"
#include "game/level_data/record_fields.h"
#include "game/level_data/animation.h"
#include "game/level_data/brick_template_sets.h"

namespace tarn::le {

namespace {

const char* const ScriptNames[3] = {"script0", "script1", "script2"};
const wchar_t* const ScriptKeys[3] = {L"script0", L"script1", L"script2"};

}  // namespace

// --- animation ---

void AnimationData::Load(const brio::core::CSettingsGroup& object) {
    const brio::core::CSettingsGroup* animation = object.GetChildRef(L"animation");
    const bool longForm = animation != nullptr;
    if (!animation) animation = object.GetChildRef(L"anim");
    if (!animation) return;
    const brio::core::CSettingsGroup& group = *animation;

    std::int32_t snap = 0;
    ReadIntAlways(group, longForm ? L"is_snap" : L"is", snap);
    IsSnap = snap != 0;
    group.ReadValue(longForm ? L"path" : L"p", Path);
    ReadIntAlways(group, longForm ? L"pos_point" : L"pp", PathPos.point);
    ReadFloatAlways(group, longForm ? L"pos_coef" : L"pc", PathPos.coefficient);
    PathPos.coefficient = brio::misc::Clamp(PathPos.coefficient, 0.0f, 1.0f);
    ReadIntAlways(group, longForm ? L"behavior" : L"beh", Behavior);
    if (Behavior < AnimOne || Behavior > AnimInverse) Behavior = AnimOne;

    for (const auto& child : group.GetChildren()) {
        if (child->GetId() != L"state") continue;
        ControlStatePtr state(new CControlState);
        state->Load(*child);
        States.push_back(state);
    }
}

void AnimationData::Write(brio::misc::CXmlElement& object) const {
    brio::misc::CXmlElement anim(object, "anim");
    anim.Attr("beh", Behavior);
    anim.Attr("is", IsSnap ? 1 : 0);
    anim.Attr("p", Path);
    anim.Attr("pp", PathPos.point);
    anim.Attr("pc", brio::core::FloatToString(PathPos.coefficient));
    for (const ControlStatePtr& state : States) {
        brio::misc::CXmlElement child(anim, "state");
        state->Save(child);
    }
}

// --- common part ---

template <typename State>
void LevelObject<State>::Load(const brio::core::CSettingsGroup& element) {
    element.ReadValue(L"id", Id);
    ReadVector(element, L"pos", Pos);
    ReadVector(element, L"size", Size);
    element.ReadValue(L"color", Color);
    element.ReadValue(L"angle", Angle);
    ReadUnsigned(element, L"layer", Layer);
    Animation.Load(element);
}

template <typename State>
void LevelObject<State>::WriteAttributes(brio::misc::CXmlElement& element) const {
    element.Attr("id", Id);
    element.Attr("pos", brio::core::VectorToString(Pos));
    element.Attr("size", brio::core::VectorToString(Size));
    element.Attr("color", brio::core::ColorToString(Color));
    element.Attr("angle", brio::core::FloatToString(Angle));
    element.Attr("layer", Layer);
}

template <typename State>
void LevelObject<State>::FillAnimation(CAnimation& animation) const {
    for (const auto& state : Animation.States)
        if (state) animation.AddKeyState(state->Clone());
}

template struct LevelObject<CControlState>;

// --- bricks ---

void Brick::SetTemplate(const CBrickTemplate& brickTemplate) {
    const bool hadTemplate = Template != nullptr;
    Template.reset(const_cast<CBrickTemplate*>(&brickTemplate));
    TemplateId = brickTemplate.GetId();
    if (hadTemplate) {
        SetSize(Size.x, Size.y);
    } else {
        Mass = brickTemplate.GetMass();
        LightK = brickTemplate.GetLightCoefficient();
        Size = brickTemplate.GetShapeSize();
        Angle = brickTemplate.GetAngle();
        Flags = brickTemplate.GetFlags();
        PhysicalState = brickTemplate.GetPhysicalState();
        RestrainDir = brickTemplate.GetRestrainDirection();
    }
    Score = brickTemplate.GetScore();
    Hp = brickTemplate.GetMaxHp();
    Effects.clear();
    for (const EffectDataPtr& effect : brickTemplate.GetEffects())
        if (effect) Effects.push_back(effect->Clone());
}

void Brick::SetSize(float width, float height) {
    Size.x = width < 0.0f ? 0.0f : width;
    const int shape = Template ? Template->GetShape() : CBrickTemplate::ShapeRectangle;
    if (shape == CBrickTemplate::ShapeRectangle) Size.y = height < 0.0f ? 0.0f : height;
    else if (shape == CBrickTemplate::ShapeCircle) Size.y = Size.x;
    else Size.y = Size.x * std::sqrt(3.0f) / 2.0f;
}

void Brick::Load(const brio::core::CSettingsGroup& element) {
    LevelObjectRecord::Load(element);
    TemplateId = element.GetValue(L"template");
    Template = CBrickTemplateSets::Instance().FindTemplate(TemplateId);
    ReadIntAlways(element, L"ps", PhysicalState);
    ReadVector(element, L"restrain_dir", RestrainDir);
    element.ReadValue(L"mass", Mass);
    element.ReadValue(L"hp", Hp);
    ReadUnsigned(element, L"flags", Flags);
    if (Flags & FlagNotPhysicalObject) Flags = (Flags & ~FlagNotPhysicalObject) | FlagIgnoreOtherBricks | FlagIgnoreBalls;
    element.ReadValue(L"score", Score);
    element.ReadValue(L"lightk", LightK);
    element.ReadValue(L"b_group", Group);
    for (int i = 0; i < 3; ++i) element.ReadNarrowValue(ScriptKeys[i], Scripts[i]);

    for (const auto& child : element.GetChildren())
        if (child->GetId() == L"effect" || child->GetId() == L"predefined_effect")
            Effects.push_back(CreateEffectData(*child));
    LoadBonuses(element, L"bonus", Bonuses);
}

void Brick::Write(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "brick");
    WriteAttributes(element);
    element.Attr("template", Template ? Template->GetId() : TemplateId);
    element.Attr("ps", PhysicalState);
    element.Attr("restrain_dir", brio::core::VectorToString(RestrainDir));
    element.Attr("mass", brio::core::FloatToString(Mass));
    element.Attr("hp", Hp);
    element.Attr("flags", static_cast<int>(Flags));
    element.Attr("score", Score);
    element.Attr("lightk", brio::core::FloatToString(LightK));
    element.Attr("b_group", Group);
    for (int i = 0; i < 3; ++i)
        element.Attr(ScriptNames[i], brio::misc::ConvertToUtf8(Scripts[i], brio::misc::CodePageAnsi));
    Animation.Write(element);
    WriteBonuses(element, "bonus", Bonuses);
    for (const EffectDataPtr& effect : Effects)
        if (effect) effect->WriteXml(element);
}

// --- images and lights ---

void Image::Load(const brio::core::CSettingsGroup& element) {
    image.SetImage(element.GetValue(L"image_id"));
    LevelObjectRecord::Load(element);
}

void Image::Write(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "image");
    WriteAttributes(element);
    element.Attr("image_id", image.GetImageId());
    Animation.Write(element);
}

void Light::Load(const brio::core::CSettingsGroup& element) {
    LevelObjectRecord::Load(element);
    element.ReadValue(L"inner_circle", InnerCircle);
    element.ReadValue(L"outer_circle", OuterCircle);
}

void Light::Write(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "point_light");
    WriteAttributes(element);
    element.Attr("inner_circle", brio::core::FloatToString(InnerCircle));
    element.Attr("outer_circle", brio::core::FloatToString(OuterCircle));
    Animation.Write(element);
}

// --- special objects ---

CSpecialObject::CSpecialObject(const CSpecialObject& other)
    : LevelObjectRecord(other),
      Param(other.Param ? other.Param->Clone() : nullptr),
      Template(other.Template),
      ImageId(other.ImageId),
      ParticleId(other.ParticleId) {}

CSpecialObject& CSpecialObject::operator=(CSpecialObject other) {
    Swap(other);
    return *this;
}

void CSpecialObject::Swap(CSpecialObject& other) {
    std::swap(static_cast<LevelObjectRecord&>(*this), static_cast<LevelObjectRecord&>(other));
    Param.swap(other.Param);
    Template.swap(other.Template);
    ImageId.swap(other.ImageId);
    ParticleId.swap(other.ParticleId);
}

void CSpecialObject::SetTemplate(const std::wstring& id) {
    Template = id;
    const brio::core::CSettingsGroup* objects = GetSettingsRoot().GetChildRef(L"SpecialObjects", true);
    const brio::core::CSettingsGroup* entry =
        objects ? objects->GetChildByAttributeRef(L"special_object", L"id", id, true) : nullptr;
    if (!entry) return;
    if (id == BlackHoleTemplateId) Param.reset(new CBlackHoleParam);
    else if (id == EntrancePortalTemplateId) Param.reset(new CPortalParam);
    else Param.reset(new CSpecialObjectParam);
    ImageId = entry->GetValue(L"image_id");
    ParticleId = entry->GetValue(L"particle_id");
    const brio::graphics::CImage picture(ImageId);
    Size = Vector<float>(picture.GetRect().width, picture.GetRect().height);
}

void CSpecialObject::Load(const brio::core::CSettingsGroup& element) {
    element.ReadValue(L"tepmlate", Template);
    SetTemplate(Template);
    if (!Param) Param.reset(new CSpecialObjectParam);
    Param->Load(element);
    LevelObjectRecord::Load(element);
}

void CSpecialObject::Write(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "special_object");
    WriteAttributes(element);
    element.Attr("tepmlate", Template);
    if (Param) Param->Write(element);
    Animation.Write(element);
}

// --- lists and groups ---

void ObjectLists::Load(const brio::core::CSettingsGroup& element) {
    for (const auto& child : element.GetChildren()) {
        const std::wstring& name = child->GetId();
        if (name == L"brick") {
            Bricks.emplace_back();
            Bricks.back().Load(*child);
        } else if (name == L"image") {
            Images.emplace_back();
            Images.back().Load(*child);
        } else if (name == L"special_object") {
            SpecialObjects.emplace_back();
            SpecialObjects.back().Load(*child);
        } else if (name == L"point_light") {
            Lights.emplace_back();
            Lights.back().Load(*child);
        }
    }
}

void ObjectLists::Write(brio::misc::CXmlElement& parent) const {
    for (const Brick& brick : Bricks) brick.Write(parent);
    for (const Image& image : Images) image.Write(parent);
    for (const CSpecialObject& object : SpecialObjects) object.Write(parent);
    for (const Light& light : Lights) light.Write(parent);
}

void ObjectGroup::Load(const brio::core::CSettingsGroup& element) {
    Object.Load(element);
    Objects.Load(element);
}

void ObjectGroup::Write(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "object_group");
    Object.WriteAttributes(element);
    Object.Animation.Write(element);
    Objects.Write(element);
}

// --- bonus tables ---

void LoadBonuses(const brio::core::CSettingsGroup& element, const wchar_t* childName, BonusMap& map) {
    for (const auto& child : element.GetChildren()) {
        if (child->GetId() != childName) continue;
        float chance = 0.0f;
        child->ReadValue(L"chance", chance);
        map.emplace(child->GetValue(L"id"), chance);
    }
}

void WriteBonuses(brio::misc::CXmlElement& parent, const char* childName, const BonusMap& map) {
    for (const auto& [id, chance] : map) {
        brio::misc::CXmlElement child(parent, childName);
        child.Attr("id", id);
        child.Attr("chance", brio::core::FloatToString(chance));
    }
}

}  // namespace tarn::le
