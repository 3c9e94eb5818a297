#include "engine/anim/clip_object.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/path_object.h"
#include "engine/base/matrix.h"
#include "engine/base/number_text.h"
#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc::anim {

namespace {

constexpr float CoefWrapLimit = 1.001f;
constexpr float FlipSwitchCoef = 0.999f;

/// The coefficient brought into [0, 1]; a negative value counts from the end.
float WrapCoef(float v) {
    float m = std::fabs(v);
    if (m > CoefWrapLimit) m -= std::trunc(m);
    return v < 0.0f ? 1.0f - m : m;
}

float Lerp(float a, float b, float c) {
    return a + c * (b - a);
}

Vector<float> Lerp(const Vector<float>& a, const Vector<float>& b, float c) {
    return Vector<float>(Lerp(a.x, b.x, c), Lerp(a.y, b.y, c));
}

int LerpChannel(int a, int b, float c) {
    return TruncateToInt(c * static_cast<float>(b - a) + static_cast<float>(a));
}

bool IsTrue(const core::CSettingsGroup& group, const wchar_t* name) {
    return group.GetValue(name) == L"true";
}

void ReadPoly(const std::wstring& text, Poly<4>& poly) {
    float fields[8];
    for (unsigned int i = 0; i < 4; ++i) {
        fields[2 * i] = poly.Point(i).x;
        fields[2 * i + 1] = poly.Point(i).y;
    }
    ScanFloats(text.c_str(), fields, 8);
    for (unsigned int i = 0; i < 4; ++i) poly.Point(i) = Vector<float>(fields[2 * i], fields[2 * i + 1]);
}

void ReadVector(const std::wstring& text, Vector<float>& v) {
    float fields[2] = {v.x, v.y};
    ScanFloats(text.c_str(), fields, 2);
    v = Vector<float>(fields[0], fields[1]);
}

}  // namespace

CClipObject::CClipObject() : CAnimatedObject<CClipObjectState>(nullptr) {}

CClipObject::CClipObject(const CClipObject& other)
    : CAnimatedObject<CClipObjectState>(other),
      m_Id(other.m_Id),
      m_Snap(other.m_Snap),
      m_Path(other.m_Path),
      m_PathAlive(other.m_PathAlive),
      m_UserFlags(other.m_UserFlags),
      m_Visible(other.m_Visible) {}

void CClipObject::InterpolateState(float c, CClipObjectState& out) {
    const KeyState* from = GetFromKey();
    const KeyState* to = GetToKey();
    if (!from || !to) return;
    const CClipObjectState& a = from->State;
    const CClipObjectState& b = to->State;

    out.Pos = Lerp(a.Pos, b.Pos, c);

    const float ca = WrapCoef(a.Coef);
    const float cb = WrapCoef(b.Coef);
    if (GetPath() && !GetPath()->IsClosed()) {
        out.Coef = Lerp(ca, cb, c);
    } else {
        // On a loop the coefficient takes the shorter way, through the joint when that is shorter.
        float forward = cb - ca;
        if (cb < ca || cb > CoefWrapLimit) forward = cb + (1.0f - ca);
        const float backward = (cb >= 0.0f && cb <= ca) ? ca - cb : ca + (1.0f - cb);
        const float o = backward > forward ? ca + forward * c : ca - backward * c;
        out.Coef = WrapCoef(o);
    }

    out.FlipFlags = c >= FlipSwitchCoef ? b.FlipFlags : a.FlipFlags;
    out.Angle = Lerp(a.Angle, b.Angle, c);
    out.Color = graphics::Color(LerpChannel(a.Color.r, b.Color.r, c), LerpChannel(a.Color.g, b.Color.g, c),
                                LerpChannel(a.Color.b, b.Color.b, c), LerpChannel(a.Color.a, b.Color.a, c));
    out.Color.Clamp();
    for (unsigned int i = 0; i < 4; ++i) out.Poly.Point(i) = Lerp(a.Poly.Point(i), b.Poly.Point(i), c);
}

void CClipObject::ApplyState(const CClipObjectState& state) {
    if (m_Snap && GetPath())
        SetPosition(GetPath()->GetPathData().GetPosByCoef(state.Coef));
    else
        SetPosition(state.Pos);
    SetPoly(state.Poly);
    SetAngle(state.Angle);
    SetColor(state.Color);
    SetFlipFlags(state.FlipFlags);
}

void CClipObject::UpdateKeyCoefs() {
    if (!m_Snap || !GetPath()) return;
    Vector<float> offset;
    for (KeyState& key : GetKeyStates())
        key.State.Coef = GetPath()->GetPathData().GetCoefByPos(key.State.Pos, offset);
}

void CClipObject::SnapToPath(bool snap) {
    if (snap == m_Snap) return;
    m_Snap = snap;
    UpdateKeyCoefs();
}

void CClipObject::SetPath(CPathObject* path) {
    if (path == GetPath()) return;
    m_Path = path;
    m_PathAlive = path ? CWeakRef(*path) : CWeakRef();
    UpdateKeyCoefs();
}

void CClipObject::SetPos(const Vector<float>& pos) {
    if (m_Snap && GetPath()) {
        const CPath& path = GetPath()->GetPathData();
        Vector<float> offset;
        SetPosition(path.GetPosByCoef(path.GetCoefByPos(pos, offset)));
    } else {
        SetPosition(pos);
    }
}

CClipObjectState CClipObject::GetState() const {
    CClipObjectState state;
    state.Pos = GetPos();
    if (m_Snap && GetPath()) {
        Vector<float> offset;
        state.Coef = GetPath()->GetPathData().GetCoefByPos(state.Pos, offset);
    }
    state.Poly = GetPoly();
    state.Angle = GetAngle();
    state.Color = GetColor();
    state.FlipFlags = GetFlipFlags();
    return state;
}

Location CClipObject::GetLocation() const {
    Location location;
    location.Pos = GetPos();
    location.Contour = GetPoly();
    location.Angle = GetAngle();
    return location;
}

Poly<4> CClipObject::GetAbsPoly() const {
    Poly<4> poly = GetPoly();
    poly.Transform(MatrixRotation(GetAngle()));
    return poly + GetPos();
}

bool CClipObject::IsContains(const Vector<float>& point) const {
    return GetAbsPoly().IsContains(point.x, point.y);
}

void CClipObject::Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) {
    m_Id = group.GetNarrowValue(L"id");
    if (group.IsValue(L"snap")) m_Snap = IsTrue(group, L"snap");
    Vector<float> pos;
    ReadVector(group.GetValue(L"p"), pos);
    SetPos(pos);
    Poly<4> poly;
    ReadPoly(group.GetValue(L"py"), poly);
    SetPoly(poly);
    SetAngle(group.IsValue(L"a") ? group.GetFloatValue(L"a") : 0.0f);
    SetColor(graphics::StringToColor(group.GetValue(L"c")));
    SetAdditiveBlend(IsTrue(group, L"add_b"));
    SetFlipFlags(group.IsValue(L"flip") ? group.GetIntValue(L"flip") : 0);
    m_UserFlags = group.IsValue(L"uflags") ? group.GetIntValue(L"uflags") : 0;
    m_Visible = group.IsValue(L"vis") ? IsTrue(group, L"vis") : true;
    SetAnimationType(group.IsValue(L"at") ? group.GetIntValue(L"at") : 0);
    SetAnimationDirection(group.IsValue(L"ad") ? group.GetIntValue(L"ad") : 0);
    SetPath(paths.FindPath(group.GetNarrowValue(L"path")));
    LoadKeyStates(group);
}

void CClipObject::LoadKeyStates(const core::CSettingsGroup& group) {
    ClearKeyStates();
    KeyState key;
    for (const auto& child : group.GetChildren()) {
        if (child->GetId() != L"kp") continue;
        const core::CSettingsGroup& kp = *child;
        if (kp.IsValue(L"t")) key.Time = kp.GetIntValue(L"t");
        if (kp.IsValue(L"itpl")) key.Interpolate = IsTrue(kp, L"itpl");
        if (kp.IsValue(L"p")) ReadVector(kp.GetValue(L"p"), key.State.Pos);
        if (kp.IsValue(L"k")) key.State.Coef = kp.GetFloatValue(L"k");
        if (kp.IsValue(L"py")) ReadPoly(kp.GetValue(L"py"), key.State.Poly);
        if (kp.IsValue(L"a")) key.State.Angle = kp.GetFloatValue(L"a");
        if (kp.IsValue(L"c")) key.State.Color = graphics::StringToColor(kp.GetValue(L"c"));
        if (kp.IsValue(L"fl")) key.State.FlipFlags = kp.GetIntValue(L"fl");
        AppendKeyState(key);
    }
}

void CClipObject::Save(CXmlElement& parent) const {
    CXmlElement element(parent, GetType());
    SaveAttributes(element);
    SaveKeyStates(element);
}

void CClipObject::SaveAttributes(CXmlElement& element) const {
    element.Attr("id", m_Id);
    element.Attr("snap", core::BoolToString(m_Snap));
    element.Attr("p", core::VectorToString(GetPos()));
    element.Attr("py", core::PolyToString(GetPoly()));
    element.Attr("a", core::FloatToString(GetAngle()));
    element.Attr("c", core::ColorToString(GetColor()));
    element.Attr("add_b", core::BoolToString(IsAdditiveBlend()));
    element.Attr("flip", core::IntToString(GetFlipFlags()));
    element.Attr("at", core::IntToString(GetAnimationType()));
    element.Attr("ad", core::IntToString(GetAnimationDirection()));
    element.Attr("uflags", core::IntToString(m_UserFlags));
    element.Attr("vis", core::BoolToString(m_Visible));
    if (GetPath()) element.Attr("path", GetPath()->GetId());
}

void CClipObject::SaveKeyStates(CXmlElement& element) const {
    for (const KeyState& key : GetKeyStates()) {
        CXmlElement kp(element, "kp");
        kp.Attr("t", core::IntToString(key.Time));
        kp.Attr("itpl", core::BoolToString(key.Interpolate));
        kp.Attr("p", core::VectorToString(key.State.Pos));
        kp.Attr("k", core::FloatToString(key.State.Coef));
        kp.Attr("py", core::PolyToString(key.State.Poly));
        kp.Attr("a", core::FloatToString(key.State.Angle));
        kp.Attr("c", core::ColorToString(key.State.Color));
        kp.Attr("fl", core::IntToString(key.State.FlipFlags));
    }
}

}  // namespace brio::misc::anim
