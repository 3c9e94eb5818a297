#include "editors/background/background_object_control.h"

#include <algorithm>
#include <cmath>

#include "editors/background/time_line_widget.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/setting_flag.h"
#include "game/common/xml_attribute_writer.h"

namespace tarn::bge {

namespace {

const brio::graphics::Color White(255, 255, 255, 255);

void AppendTabs(std::string& file, int count) {
    file.append(static_cast<std::size_t>(std::max(0, count)), '\t');
}

CBackgroundObjectState* AsState(const std::unique_ptr<CAnimatedObjectState>& state) {
    return dynamic_cast<CBackgroundObjectState*>(state.get());
}

/// value x (part / whole), the target's value when the whole is 0.
float Ratio(float value, float part, float whole) {
    return whole == 0.0f ? value : part / whole * value;
}

/// value x (part / whole) with the quotient in integers (a part below the whole gives 0); the
/// target's value when the whole is 0.
int ChannelRatio(int value, int part, int whole) {
    return whole == 0 ? value : value * (part / whole);
}

}  // namespace

CBackgroundObjectControl::CBackgroundObjectControl(const std::wstring& resId, brio::core::CTimer* parent)
    : CBackgroundObject(resId, parent) {}

CBackgroundObjectControl::~CBackgroundObjectControl() {
    if (m_Path) DetachAll(*m_Path);
}

bool CBackgroundObjectControl::IsOnPath() const {
    const CPath* path = CAnimatedObject::GetPath();
    return IsSnap() && path && path->GetPointCount() > 0;
}

void CBackgroundObjectControl::AttachAll(CPathEditor& path) {
    for (const auto& state : GetKeyStates()) path.Attach(&state->GetPathPosition());
    path.Attach(&GetPathPosition());
}

void CBackgroundObjectControl::DetachAll(CPathEditor& path) {
    for (const auto& state : GetKeyStates()) path.Detach(&state->GetPathPosition());
    path.Detach(&GetPathPosition());
}

bool CBackgroundObjectControl::RemoveKeyState(CAnimatedObjectState* state) {
    if (m_Path && dynamic_cast<CBackgroundObjectState*>(state)) m_Path->Detach(&state->GetPathPosition());
    if (state && state == m_SelectedKeyState) m_SelectedKeyState = nullptr;
    return CBackgroundObject::RemoveKeyState(state);
}

void CBackgroundObjectControl::Load(const brio::core::CSettingsGroup& group) {
    CBackgroundObject::Load(group);
    m_Name = group.GetValue(L"name");
    m_Description = group.GetValue(L"description");
    SetLayer(static_cast<unsigned int>(std::max(0, group.GetIntValue(L"layer"))));
    m_MaintainRatio = ReadFlag(group, L"maintain_ratio");
    m_NoDrag = ReadFlag(group, L"no_drag");
    SetBeginTime(group.GetFloatValue(L"begin_time"));
}

std::unique_ptr<CAnimatedObjectState> CBackgroundObjectControl::CreateState() {
    std::unique_ptr<CAnimatedObjectState> state = CBackgroundObject::CreateState();
    if (m_Path) m_Path->Attach(&state->GetPathPosition());
    return state;
}

CBackgroundObject::Ptr CBackgroundObjectControl::Clone() const {
    return CBackgroundObject::Ptr(new CBackgroundObjectControl(GetResId(), GetAnimationTimer()->GetParent()));
}

void CBackgroundObjectControl::Write(std::string& file, int indent, const char* element) const {
    AppendTabs(file, indent);
    file += '<';
    file += element;
    file += ' ';
    WriteXmlString(file, "name", m_Name);
    WriteXmlString(file, "res_id", GetResId());
    WriteXmlString(file, "description", m_Description);
    WriteXmlInt(file, "maintain_ratio", m_MaintainRatio ? 1 : 0);
    WriteXmlInt(file, "additive", IsAdditive() ? 1 : 0);
    WriteXmlInt(file, "fix_emiter", IsFixEmitter() ? 1 : 0);
    WriteXmlInt(file, "no_drag", m_NoDrag ? 1 : 0);
    WriteXmlFloat(file, "begin_time", m_BeginTime);
    WriteXmlInt(file, "path", m_Path ? m_Path->GetPath().GetId() : 0);
    WriteXmlInt(file, "snap", IsSnap() ? 1 : 0);
    file += ">\n";

    AppendTabs(file, indent + 1);
    file += "<animation ";
    WriteXmlCString(file, "behavior", AnimationBehaviorName(GetAnimationBehavior()));
    file += ">\n";
    for (const auto& key : GetKeyStates()) {
        const CBackgroundObjectState* state = AsState(key);
        if (!state) continue;
        AppendTabs(file, indent + 2);
        file += "<state ";
        WriteXmlFloat(file, "time", state->GetTime());
        WriteXmlInt(file, "begin_anim", state->IsBeginAnim() ? 1 : 0);
        WriteXmlFloat(file, "x", state->GetPosition().x);
        WriteXmlFloat(file, "y", state->GetPosition().y);
        WriteXmlFloat(file, "width", state->GetSize().x);
        WriteXmlFloat(file, "height", state->GetSize().y);
        WriteXmlFloat(file, "angle", state->GetAngle());
        WriteXmlInt(file, "red", state->GetColor().r);
        WriteXmlInt(file, "green", state->GetColor().g);
        WriteXmlInt(file, "blue", state->GetColor().b);
        WriteXmlInt(file, "alpha", state->GetColor().a);
        WriteXmlFloat(file, "acc", state->GetAcc());
        WriteXmlInt(file, "layer", state->GetLayer());
        WriteXmlInt(file, "vertical_flip", state->IsVerticalFlip() ? 1 : 0);
        WriteXmlInt(file, "horizontal_flip", state->IsHorizontalFlip() ? 1 : 0);
        WriteXmlInt(file, "path_point", state->GetPathPosition().point);
        WriteXmlFloat(file, "path_coefficient", state->GetPathPosition().coefficient);
        file += "/>\n";
    }
    AppendTabs(file, indent + 1);
    file += "</animation>\n";
    AppendTabs(file, indent);
    file += "</";
    file += element;
    file += ">\n";
}

void CBackgroundObjectControl::DoUpdate() {
    if (IsOnPath()) {
        const Vector<float> placed =
            CAnimatedObject::GetPath()->GetPoint(GetPathPosition()) - GetSize() * 0.5f;
        MoveTo(placed.x, placed.y);
    }
    CBackgroundObject::DoUpdate();
}

void CBackgroundObjectControl::DoDraw(brio::graphics::CRenderer* renderer) {
    CBackgroundObject::DoDraw(renderer);
    if (!m_Outline || !renderer) return;
    const Vector<float>& size = GetSize();
    renderer->SetColor(White);
    renderer->RenderLine(Vector<float>(0, size.y), Vector<float>(0, 0), White);
    renderer->RenderLine(Vector<float>(0, 0), Vector<float>(size.x, 0), White);
    renderer->RenderLine(Vector<float>(size.x, 0), size, White);
    renderer->RenderLine(size, Vector<float>(0, size.y), White);
}

void CBackgroundObjectControl::SelectKeyStateAt(float time) {
    m_SelectedKeyState = GetAnimation().FindKeyState(time);
}

void CBackgroundObjectControl::SelectAnimationAt(float time) {
    m_SelectedAnimation = GetAnimation().FindSimpleAnimation(time);
}

const SimpleAnimation* CBackgroundObjectControl::GetSelectedAnimation() const {
    for (const SimpleAnimation& segment : GetAnimation().GetSimpleAnimations())
        if (&segment == m_SelectedAnimation) return m_SelectedAnimation;
    return nullptr;
}

void CBackgroundObjectControl::FillTimeLine(CTimeLineWidget& timeLine) const {
    timeLine.ClearKeyPoints();
    for (const auto& state : GetKeyStates()) timeLine.InsertKeyPoint(state->GetTime());
    for (const SimpleAnimation& segment : GetAnimation().GetSimpleAnimations())
        if (segment.from && segment.to && segment.from->IsBeginAnim())
            timeLine.SetAnimationAssigned(segment.from->GetTime() +
                                          (segment.to->GetTime() - segment.from->GetTime()) * 0.5f);
}

void CBackgroundObjectControl::StoreTimeLineScale(const CTimeLineWidget& timeLine) {
    m_TimeLineScale = timeLine.GetScale();
}

void CBackgroundObjectControl::RestoreTimeLineScale(CTimeLineWidget& timeLine) const {
    timeLine.SetScale(m_TimeLineScale);
}

void CBackgroundObjectControl::FollowOnTimeLine(CTimeLineWidget& timeLine) {
    if (GetAnimation().GetPlayState() != AnimationPlaying) return;
    timeLine.SetValue(GetAnimation().GetKeyTime(GetAnimationTimer()->GetTime() / 1000.0f));
}

void CBackgroundObjectControl::AddKeyStateAt(float time, bool interpolate) {
    const CAnimation::KeyStates& states = GetKeyStates();
    const auto at = [&states, time] {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (std::fabs(states[i]->GetTime() - time) <= KeyTimeTolerance) return i;
        return states.size();
    };
    // One key state per time: a state already there takes the object as it is now.
    std::size_t i = at();
    if (i < states.size())
        CaptureState(states[i].get());
    else
        AddKeyState(time);
    i = at();
    if (i == states.size()) return;
    states[i]->SetBeginAnim(interpolate);
    if (i > 0) states[i - 1]->SetBeginAnim(interpolate);
}

void CBackgroundObjectControl::KeepFirstKeyStateOnly() {
    if (GetKeyStates().empty()) return;
    while (GetKeyStates().size() > 1) RemoveKeyState(GetKeyStates().back().get());
    SelectKeyStateAt(GetKeyStates().front()->GetTime());
}

void CBackgroundObjectControl::RememberKeyStatePositions() {
    m_RememberedPositions.clear();
    for (const auto& key : GetKeyStates())
        if (const CBackgroundObjectState* state = AsState(key))
            m_RememberedPositions.push_back(state->GetPosition());
}

void CBackgroundObjectControl::MoveKeyStates(const Vector<float>& offset) {
    auto remembered = m_RememberedPositions.begin();
    for (const auto& key : GetKeyStates()) {
        if (remembered == m_RememberedPositions.end()) break;
        if (CBackgroundObjectState* state = AsState(key)) state->SetPosition(*remembered++ + offset);
    }
}

void CBackgroundObjectControl::CopyAnimationFrom(const CBackgroundObjectControl& source) {
    if (GetKeyStates().empty() || source.GetKeyStates().empty()) return;
    const CBackgroundObjectState* s = AsState(source.GetKeyStates().front());
    const CBackgroundObjectState* first = AsState(GetKeyStates().front());
    if (!s || !first) return;
    SetAnimationBehavior(source.GetAnimationBehavior());
    if (!IsSnap()) {
        SetSnap(source.IsSnap());
        SetPath(source.GetPath());
    }

    // The first key state lives on as t; the others go, and with them their places on the path.
    CBackgroundObjectState t(*first);
    if (m_Path) DetachAll(*m_Path);
    ClearKeyStates();
    m_SelectedKeyState = nullptr;
    t.SetBeginAnim(s->IsBeginAnim());
    t.SetVerticalFlip(s->IsVerticalFlip());
    t.SetHorizontalFlip(s->IsHorizontalFlip());
    t.SetLayer(s->GetLayer());
    t.SetPathPosition(s->GetPathPosition());
    t.SetPosition(s->GetPosition());
    auto inserted = std::make_unique<CBackgroundObjectState>(t);
    if (m_Path) {
        m_Path->Attach(&inserted->GetPathPosition());
        m_Path->Attach(&GetPathPosition());
    }
    GetAnimation().AddKeyState(std::move(inserted));
    SetPathPosition(t.GetPathPosition());
    SetOffset(t.GetPosition().x, t.GetPosition().y);

    const CAnimation::KeyStates& from = source.GetKeyStates();
    for (std::size_t i = 1; i < from.size(); ++i) {
        const CBackgroundObjectState* d = AsState(from[i]);
        if (!d) continue;
        auto state = std::make_unique<CBackgroundObjectState>();
        state->SetTime(d->GetTime());
        state->SetBeginAnim(d->IsBeginAnim());
        state->SetVerticalFlip(d->IsVerticalFlip());
        state->SetHorizontalFlip(d->IsHorizontalFlip());
        state->SetLayer(d->GetLayer());
        state->SetPosition(d->GetPosition());
        state->SetPathPosition(d->GetPathPosition());
        state->SetSize(Vector<float>(Ratio(t.GetSize().x, d->GetSize().x, s->GetSize().x),
                                     Ratio(t.GetSize().y, d->GetSize().y, s->GetSize().y)));
        state->SetAngle(t.GetAngle() + (d->GetAngle() - s->GetAngle()));
        const brio::graphics::Color &tc = t.GetColor(), &dc = d->GetColor(), &sc = s->GetColor();
        state->SetColor(brio::graphics::Color(ChannelRatio(tc.r, dc.r, sc.r), ChannelRatio(tc.g, dc.g, sc.g),
                                              ChannelRatio(tc.b, dc.b, sc.b),
                                              ChannelRatio(tc.a, dc.a, sc.a)));
        GetAnimation().AddKeyState(std::move(state));
    }
}

bool CBackgroundObjectControl::SetPath(const PathPtr& path) {
    if (path == m_Path) return false;
    if (m_Path) DetachAll(*m_Path);
    m_Path = path;
    const bool changed = CAnimatedObject::SetPath(path ? &path->GetPath() : nullptr);
    if (m_Path) AttachAll(*m_Path);
    return changed;
}

void CBackgroundObjectControl::DrawKeyStateTrail(brio::graphics::CRenderer& renderer) const {
    if (IsSnap() && CAnimatedObject::GetPath()) return;
    const CBackgroundObjectState* previous = nullptr;
    for (const auto& key : GetKeyStates()) {
        const CBackgroundObjectState* state = AsState(key);
        if (!state) continue;
        if (previous)
            renderer.RenderLine(previous->GetPosition() + previous->GetSize() * 0.5f,
                                state->GetPosition() + state->GetSize() * 0.5f, White);
        previous = state;
    }
}

CBackgroundImageObjectControl::CBackgroundImageObjectControl(const std::wstring& resId,
                                                             brio::core::CTimer* parent)
    : CBackgroundImageObjectT<CBackgroundObjectControl>(resId, parent) {}

CBackgroundObject::Ptr CBackgroundImageObjectControl::Clone() const {
    return CBackgroundObject::Ptr(
        new CBackgroundImageObjectControl(GetResId(), GetAnimationTimer()->GetParent()));
}

void CBackgroundImageObjectControl::Write(std::string& file, int indent, const char*) const {
    CBackgroundObjectControl::Write(file, indent, "image");
}

CBackgroundParticleSystemObjectControl::CBackgroundParticleSystemObjectControl(const std::wstring& resId,
                                                                               brio::core::CTimer* parent)
    : CBackgroundParticleObjectT<CBackgroundObjectControl>(resId, parent) {
    MarkEmitter();
}

void CBackgroundParticleSystemObjectControl::Load(const brio::core::CSettingsGroup& group) {
    CBackgroundObjectControl::Load(group);
}

CBackgroundObject::Ptr CBackgroundParticleSystemObjectControl::Clone() const {
    return CBackgroundObject::Ptr(
        new CBackgroundParticleSystemObjectControl(GetResId(), GetAnimationTimer()->GetParent()));
}

void CBackgroundParticleSystemObjectControl::SetBeginTime(float seconds) {
    CBackgroundObjectControl::SetBeginTime(seconds);
    CBackgroundParticleObjectT<CBackgroundObjectControl>::SetBeginTime(seconds);
}

void CBackgroundParticleSystemObjectControl::Write(std::string& file, int indent, const char*) const {
    CBackgroundObjectControl::Write(file, indent, "particle_system");
}

}  // namespace tarn::bge
