#include "editors/level/group_control.h"

#include <algorithm>
#include <cmath>

#include "editors/level/brick_control.h"
#include "editors/level/layer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"

namespace tarn::le {

namespace {

const brio::graphics::CImage& GroupIcon() {
    return EditorIcon(L"gui_object_group");
}

}  // namespace

CGroupControl::CGroupControl(TreeNode* node, const LevelObjectRecord& record, const CPathEditorControl* paths)
    : CGenericControl(node, record) {
    InitFromRecord(paths);
    UpdateMembers();
}

Vector<float> CGroupControl::MemberPosition(const Member& member) const {
    const float c = std::cos(m_Angle), s = std::sin(m_Angle);
    return {m_Pos.x + c * member.offset.x - s * member.offset.y,
            m_Pos.y + s * member.offset.x + c * member.offset.y};
}

void CGroupControl::Compute(Member& member) const {
    const CControl& control = *member.control;
    const float dx = control.GetPos().x - m_Pos.x, dy = control.GetPos().y - m_Pos.y;
    const float c = std::cos(-m_Angle), s = std::sin(-m_Angle);
    member.offset = {c * dx - s * dy, s * dx + c * dy};
    member.size = control.GetSize();
    member.angle = control.GetAngle() - m_Angle;
    member.color = control.GetColor();
}

void CGroupControl::SetPos(float x, float y) {
    CGenericControl::SetPos(x, y);
    for (const Member& member : m_Members) {
        const Vector<float> pos = MemberPosition(member);
        member.control->SetPos(pos.x, pos.y);
    }
}

void CGroupControl::SetSize(float, float) {
    const brio::graphics::CImage& icon = GroupIcon();
    if (!icon.GetTexture()) {
        CGenericControl::SetSize(MissingIconSize, MissingIconSize);
        return;
    }
    const brio::misc::Vector<int> size = icon.GetTextureSize();
    CGenericControl::SetSize(static_cast<float>(size.x), static_cast<float>(size.y));
}

void CGroupControl::SetAngle(float angle) {
    CGenericControl::SetAngle(angle);
    for (const Member& member : m_Members) {
        const Vector<float> pos = MemberPosition(member);
        member.control->SetPos(pos.x, pos.y);
        member.control->SetAngle(angle + member.angle);
    }
}

void CGroupControl::SetColor(const brio::graphics::Color& color) {
    CGenericControl::SetColor(color);
    for (const Member& member : m_Members) member.control->SetColor(m_Color * member.color);
}

void CGroupControl::Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
                         const CDirectionalLight& directional) {
    renderer.PushState();
    brio::graphics::CRendererStateGuard guard(&renderer);
    CControl::Draw(renderer, lights, directional);
    const brio::graphics::CImage& icon = GroupIcon();
    if (!icon.GetTexture()) return;
    const brio::misc::Vector<int> size = icon.GetTextureSize();
    icon.Draw(&renderer,
              brio::misc::Rect<float>(0, 0, static_cast<float>(size.x), static_cast<float>(size.y)));
}

void CGroupControl::AddMember(CControl& control, const CControl* after) {
    const auto same = [&control](const Member& member) { return member.control.get() == &control; };
    if (std::any_of(m_Members.begin(), m_Members.end(), same)) return;
    if (!control.GetKeyStates().empty()) {
        control.ResetAppliedTime();
        control.ApplyAnimationTime(0.0f);
        control.ClearKeyStates();
    }
    control.SetSnap(false);
    if (auto* brick = dynamic_cast<CBrickControl*>(&control))
        brick->SetPhysicalState(CBrickTemplate::PhysicalStatic);
    control.SetParentGroup(this);
    auto place = m_Members.begin();
    if (after) {
        auto found = std::find_if(m_Members.begin(), m_Members.end(),
                                  [after](const Member& member) { return member.control.get() == after; });
        if (found != m_Members.end()) place = found + 1;
    }
    Member member;
    member.control = &control;
    Compute(member);
    m_Members.insert(place, member);
}

void CGroupControl::RemoveMember(CControl& control) {
    auto found = std::find_if(m_Members.begin(), m_Members.end(),
                              [&control](const Member& member) { return member.control.get() == &control; });
    if (found == m_Members.end()) return;
    control.SetParentGroup(nullptr);
    m_Members.erase(found);
}

void CGroupControl::UpdateMembers() {
    SetSize(0.0f, 0.0f);
    for (Member& member : m_Members) {
        Compute(member);
        if (auto* brick = dynamic_cast<CBrickControl*>(member.control.get()))
            brick->SetPhysicalState(CBrickTemplate::PhysicalStatic);
    }
}

void CGroupControl::AddMembersToLayer(CLayer& layer) {
    for (auto it = m_Members.rbegin(); it != m_Members.rend(); ++it) layer.AddControl(it->control, this);
}

void CGroupControl::RemoveMembersFromLayer(CLayer& layer) {
    for (const Member& member : m_Members) layer.RemoveControl(*member.control);
}

void CGroupControl::WriteRecord(LevelObjectRecord& record) const {
    record = m_Data;
    WriteAnimation(record);
}

}  // namespace tarn::le
