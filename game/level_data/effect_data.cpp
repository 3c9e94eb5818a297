#include "game/level_data/effect_data.h"

#include <map>
#include <set>
#include <typeinfo>

#include "engine/base/geometry.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/gui/window.h"
#include "engine/misc/xml_writer.h"
#include "game/common/effect_entries.h"
#include "game/common/game_utils.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;

/// Where a node's data comes from: the node to load, the identity to build with and which rule found
/// it. rule None: the node describes nothing.
struct EffectSource {
    enum Rule { None, Inline, Entry, Destruction, Unknown };
    Rule rule = None;
    const CSettingsGroup* node = nullptr;
    std::wstring id;
    std::wstring type;
};

bool IsInlineType(const std::wstring& type) {
    return type == PhasingEffectType || type == LightEffectType || type == FloatEffectType;
}

EffectSource FromEntry(const std::wstring& id) {
    const CSettingsGroup* entry = FindEffectEntry(id);
    if (!entry) return {};
    return {EffectSource::Entry, entry, entry->GetValue(L"id"), entry->GetValue(L"type")};
}

/// One line per id for the process: templates and level bricks read the same ids again and again.
void LogUnknownOnce(const std::wstring& id) {
    static std::set<std::wstring> logged;
    if (!logged.insert(id).second) return;
    GetLuaLogChannel().LogFormat(brio::core::Warning,
                                 "The effect \"%s\" is not in the effects catalogue; it is kept as written",
                                 brio::misc::WideToUtf8(id).c_str());
}

EffectSource Resolve(const CSettingsGroup& node) {
    if (node.GetId() == L"effect") {
        const std::wstring& type = node.GetValue(L"type");
        if (!IsInlineType(type)) return {};
        return {EffectSource::Inline, &node, node.GetValue(L"id"), type};
    }
    if (node.GetId() == L"predefined_effect") {
        const std::wstring& id = node.GetValue(L"id");
        EffectSource source = FromEntry(id);
        if (source.rule == EffectSource::None) {
            LogUnknownOnce(id);
            source = {EffectSource::Unknown, &node, std::wstring(), std::wstring()};
        }
        return source;
    }
    const std::wstring& destruction = node.GetValue(L"destruction_effect");
    if (!destruction.empty()) return {EffectSource::Destruction, &node, destruction, DestructionEffectType};
    const std::wstring& gem = node.GetValue(L"gem_effect");
    if (!gem.empty()) return FromEntry(gem);
    return {};
}

template <typename T>
EffectDataPtr Make(const EffectSource& source) {
    EffectDataPtr data(new T(source.id, source.type));
    data->Load(*source.node);
    return data;
}

EffectDataPtr Build(const EffectSource& source) {
    switch (source.rule) {
        case EffectSource::Inline:
            if (source.type == PhasingEffectType) return Make<CPhasingEffectData>(source);
            if (source.type == LightEffectType) return Make<CLightEffectData>(source);
            return Make<CFloatEffectData>(source);
        case EffectSource::Entry:
            if (source.type == ImageEffectType) return Make<CImageEffectData>(source);
            if (source.type == ParticleEffectType) return Make<CParticleEffectData>(source);
            break;
        case EffectSource::Destruction:
            return Make<CDestructionEffectData>(source);
        case EffectSource::Unknown:
            return Make<CUnknownEffectData>(source);
        case EffectSource::None:
            break;
    }
    return new CBaseEffectData;
}

}  // namespace

// ---- base ----

CBaseEffectData::CBaseEffectData(const std::wstring& id, const std::wstring& type) : m_Id(id), m_Type(type) {}

CBaseEffectData::~CBaseEffectData() = default;

EffectDataPtr CBaseEffectData::Clone() const {
    return new CBaseEffectData(*this);
}

void CBaseEffectData::Load(const CSettingsGroup& node) {
    node.ReadValue(L"type", m_Type);
}

void CBaseEffectData::WriteXml(brio::misc::CXmlElement&) const {}

ChangeWindowPtr CBaseEffectData::OpenChangeWindow() {
    return nullptr;
}

namespace {

std::map<std::wstring, ChangeWindowMaker>& ChangeWindowMakers() {
    static std::map<std::wstring, ChangeWindowMaker> makers;
    return makers;
}

ChangeWindowPtr MakeChangeWindow(const wchar_t* type, CBaseEffectData& data) {
    const auto found = ChangeWindowMakers().find(type);
    return found == ChangeWindowMakers().end() ? nullptr : found->second(data);
}

}  // namespace

void SetChangeWindowMaker(const std::wstring& type, ChangeWindowMaker maker) {
    if (maker)
        ChangeWindowMakers()[type] = maker;
    else
        ChangeWindowMakers().erase(type);
}

bool CBaseEffectData::SameBase(const CBaseEffectData& other) const {
    return typeid(other) == typeid(*this) && m_Id == other.m_Id && m_Type == other.m_Type;
}

bool CBaseEffectData::Equals(const CBaseEffectData& other) const {
    return SameBase(other);
}

template <typename T>
void CBaseEffectData::ResetFromPossibleEffects(T& data, const wchar_t* type) {
    const CSettingsGroup* node = GetSettingsRoot()
                                     .GetChild(L"AllPossibleEffect")
                                     .GetChild(L"BrickPossibleEffects")
                                     .GetChildByAttributeRef(L"effect", L"id", type, true);
    if (!node) return;
    T defaults;
    defaults.Load(*node);
    CBaseEffectData& base = defaults;
    base.m_Id = data.m_Id;
    base.m_Type = data.m_Type;
    data = defaults;
}

// ---- image ----

EffectDataPtr CImageEffectData::Clone() const {
    return new CImageEffectData(*this);
}

void CImageEffectData::Load(const CSettingsGroup& node) {
    m_Image.SetImage(node.GetValue(L"texture"));
    node.ReadValue(L"pre_draw", m_PreDraw);
    CBaseEffectData::Load(node);
}

void CImageEffectData::WriteXml(brio::misc::CXmlElement& element) const {
    brio::misc::CXmlElement child(element, "predefined_effect");
    child.Attr("id", m_Id);
    child.Attr("pre_draw", brio::core::BoolToString(m_PreDraw));
    child.Attr("texture", m_Image.GetImageId());
}

bool CImageEffectData::Equals(const CBaseEffectData& other) const {
    if (!SameBase(other)) return false;
    const auto& o = static_cast<const CImageEffectData&>(other);
    return m_PreDraw == o.m_PreDraw && m_Image.GetImageId() == o.m_Image.GetImageId();
}

// ---- particle ----

EffectDataPtr CParticleEffectData::Clone() const {
    return new CParticleEffectData(*this);
}

void CParticleEffectData::Load(const CSettingsGroup& node) {
    node.ReadValue(L"id", m_ParticleId);
    node.ReadValue(L"pre_draw", m_PreDraw);
    node.ReadValue(L"relative", m_Relative);
    CBaseEffectData::Load(node);
}

void CParticleEffectData::WriteXml(brio::misc::CXmlElement& element) const {
    brio::misc::CXmlElement child(element, "predefined_effect");
    child.Attr("id", m_Id);
}

bool CParticleEffectData::Equals(const CBaseEffectData& other) const {
    if (!SameBase(other)) return false;
    const auto& o = static_cast<const CParticleEffectData&>(other);
    return m_PreDraw == o.m_PreDraw && m_Relative == o.m_Relative && m_ParticleId == o.m_ParticleId &&
           m_Placement == o.m_Placement;
}

void CParticleEffectData::ResetToDefaults() {
    m_Placement = brio::misc::MatrixIdentity();
}

// ---- phasing ----

EffectDataPtr CPhasingEffectData::Clone() const {
    return new CPhasingEffectData(*this);
}

void CPhasingEffectData::Load(const CSettingsGroup& node) {
    node.ReadValue(L"phasing_period", m_Period);
    node.ReadValue(L"phasing_alpha", m_Alpha);
    node.ReadValue(L"phasing_alpha_change_time", m_AlphaChangeTime);
    node.ReadValue(L"phasing_time_offset", m_TimeOffset);
    m_AlphaChangeTime = brio::misc::Clamp(m_AlphaChangeTime, 0.0f, m_Period);
    CBaseEffectData::Load(node);
}

void CPhasingEffectData::WriteXml(brio::misc::CXmlElement& element) const {
    brio::misc::CXmlElement child(element, "effect");
    child.Attr("id", m_Id);
    child.Attr("type", PhasingEffectType);
    child.Attr("phasing_period", brio::core::FloatToString(m_Period));
    child.Attr("phasing_alpha", m_Alpha);
    child.Attr("phasing_alpha_change_time", brio::core::FloatToString(m_AlphaChangeTime));
    child.Attr("phasing_time_offset", brio::core::FloatToString(m_TimeOffset));
}

bool CPhasingEffectData::Equals(const CBaseEffectData& other) const {
    if (!SameBase(other)) return false;
    const auto& o = static_cast<const CPhasingEffectData&>(other);
    return m_Period == o.m_Period && m_AlphaChangeTime == o.m_AlphaChangeTime &&
           m_TimeOffset == o.m_TimeOffset && m_Alpha == o.m_Alpha;
}

ChangeWindowPtr CPhasingEffectData::OpenChangeWindow() {
    return MakeChangeWindow(PhasingEffectType, *this);
}

void CPhasingEffectData::ResetToDefaults() {
    ResetFromPossibleEffects(*this, PhasingEffectType);
}

// ---- light ----

EffectDataPtr CLightEffectData::Clone() const {
    return new CLightEffectData(*this);
}

void CLightEffectData::Load(const CSettingsGroup& node) {
    node.ReadValue(L"big_radius", m_BigRadius);
    node.ReadValue(L"small_radius", m_SmallRadius);
    node.ReadValue(L"color", m_Color);
    m_SmallRadius = brio::misc::Clamp(m_SmallRadius, 0.0f, m_BigRadius);
    CBaseEffectData::Load(node);
}

void CLightEffectData::WriteXml(brio::misc::CXmlElement& element) const {
    brio::misc::CXmlElement child(element, "effect");
    child.Attr("id", m_Id);
    child.Attr("type", LightEffectType);
    child.Attr("big_radius", brio::core::FloatToString(m_BigRadius));
    child.Attr("small_radius", brio::core::FloatToString(m_SmallRadius));
}

bool CLightEffectData::Equals(const CBaseEffectData& other) const {
    if (!SameBase(other)) return false;
    const auto& o = static_cast<const CLightEffectData&>(other);
    return m_Color.r == o.m_Color.r && m_Color.g == o.m_Color.g && m_Color.b == o.m_Color.b &&
           m_Color.a == o.m_Color.a && m_BigRadius == o.m_BigRadius && m_SmallRadius == o.m_SmallRadius;
}

ChangeWindowPtr CLightEffectData::OpenChangeWindow() {
    return MakeChangeWindow(LightEffectType, *this);
}

void CLightEffectData::ResetToDefaults() {
    ResetFromPossibleEffects(*this, LightEffectType);
}

// ---- float ----

EffectDataPtr CFloatEffectData::Clone() const {
    return new CFloatEffectData(*this);
}

void CFloatEffectData::Load(const CSettingsGroup& node) {
    node.ReadValue(L"period", m_Period);
    node.ReadValue(L"amplitude", m_Amplitude);
    node.ReadValue(L"clockwise", m_Clockwise);
}

void CFloatEffectData::WriteXml(brio::misc::CXmlElement& element) const {
    brio::misc::CXmlElement child(element, "effect");
    child.Attr("id", m_Id);
    child.Attr("type", FloatEffectType);
    child.Attr("period", m_Period);
    child.Attr("amplitude", brio::core::FloatToString(m_Amplitude));
    child.Attr("clockwise", brio::core::BoolToString(m_Clockwise));
}

bool CFloatEffectData::Equals(const CBaseEffectData& other) const {
    if (!SameBase(other)) return false;
    const auto& o = static_cast<const CFloatEffectData&>(other);
    return m_Amplitude == o.m_Amplitude && m_Clockwise == o.m_Clockwise && m_Period == o.m_Period;
}

ChangeWindowPtr CFloatEffectData::OpenChangeWindow() {
    return MakeChangeWindow(FloatEffectType, *this);
}

void CFloatEffectData::ResetToDefaults() {
    ResetFromPossibleEffects(*this, FloatEffectType);
}

// ---- destruction ----

CDestructionEffectData::CDestructionEffectData(const CDestructionEffectData& other)
    : CBaseEffectData(other),
      m_ParticleData(other.m_ParticleData
                         ? boost::static_pointer_cast<CParticleEffectData>(other.m_ParticleData->Clone())
                         : nullptr) {}

CDestructionEffectData& CDestructionEffectData::operator=(const CDestructionEffectData& other) {
    if (this == &other) return *this;
    CBaseEffectData::operator=(other);
    m_ParticleData = other.m_ParticleData
                         ? boost::static_pointer_cast<CParticleEffectData>(other.m_ParticleData->Clone())
                         : nullptr;
    return *this;
}

EffectDataPtr CDestructionEffectData::Clone() const {
    return new CDestructionEffectData(*this);
}

void CDestructionEffectData::Load(const CSettingsGroup& node) {
    const CSettingsGroup* entry = FindEffectEntry(node.GetValue(L"destruction_effect"));
    if (!entry) return;
    const CSettingsGroup* particles = FindEffectEntry(entry->GetValue(L"particle_effect"));
    if (!particles) {
        m_ParticleData = nullptr;
        return;
    }
    m_ParticleData = new CParticleEffectData(particles->GetValue(L"id"), particles->GetValue(L"type"));
    m_ParticleData->Load(*particles);
}

void CDestructionEffectData::WriteXml(brio::misc::CXmlElement& element) const {
    element.Attr("destruction_effect", m_Id);
}

bool CDestructionEffectData::Equals(const CBaseEffectData& other) const {
    if (!SameBase(other)) return false;
    const auto& o = static_cast<const CDestructionEffectData&>(other);
    if (!m_ParticleData || !o.m_ParticleData) return !m_ParticleData && !o.m_ParticleData;
    return m_ParticleData->Equals(*o.m_ParticleData);
}

// ---- unknown ----

EffectDataPtr CUnknownEffectData::Clone() const {
    return new CUnknownEffectData(*this);
}

void CUnknownEffectData::Load(const CSettingsGroup& node) {
    m_Attributes.clear();
    for (unsigned int i = 0; i < node.EnumAttributes(); ++i) {
        const std::wstring& name = node.GetAttribute(i);
        m_Attributes.emplace_back(name, node.GetValue(name));
    }
}

void CUnknownEffectData::WriteXml(brio::misc::CXmlElement& element) const {
    brio::misc::CXmlElement child(element, "predefined_effect");
    for (const auto& [name, value] : m_Attributes) child.Attr(brio::misc::WideToUtf8(name).c_str(), value);
}

bool CUnknownEffectData::Equals(const CBaseEffectData& other) const {
    return SameBase(other) && m_Attributes == static_cast<const CUnknownEffectData&>(other).m_Attributes;
}

// ---- creation ----

EffectDataPtr CreateEffectData(const CSettingsGroup& node) {
    return Build(Resolve(node));
}

template <typename T>
boost::intrusive_ptr<T> CreateEffectData(const CSettingsGroup& node) {
    const EffectSource source = Resolve(node);
    boost::intrusive_ptr<T> data(new T(source.id, source.type));
    if (source.rule != EffectSource::None && source.rule != EffectSource::Unknown) data->Load(*source.node);
    return data;
}

template boost::intrusive_ptr<CImageEffectData> CreateEffectData<CImageEffectData>(const CSettingsGroup&);
template boost::intrusive_ptr<CParticleEffectData> CreateEffectData<CParticleEffectData>(
    const CSettingsGroup&);
template boost::intrusive_ptr<CPhasingEffectData> CreateEffectData<CPhasingEffectData>(const CSettingsGroup&);
template boost::intrusive_ptr<CLightEffectData> CreateEffectData<CLightEffectData>(const CSettingsGroup&);
template boost::intrusive_ptr<CFloatEffectData> CreateEffectData<CFloatEffectData>(const CSettingsGroup&);
template boost::intrusive_ptr<CDestructionEffectData> CreateEffectData<CDestructionEffectData>(
    const CSettingsGroup&);

EffectDataPtr CreatePredefinedEffectData(const std::wstring& id) {
    return Build(FromEntry(id));
}

}  // namespace tarn
