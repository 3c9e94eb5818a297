// An object group on the level editor's canvas: an icon that carries its members rigidly. Each member
// keeps its offset (in the group's unturned frame), angle offset and own colour from when it joined;
// moving, turning or tinting the group places, turns and tints every member. Members are also
// controls of the group's layer, normally right after the group.
#pragma once

#include <vector>

#include "editors/level/control.h"

namespace tarn::le {

class CLayer;

class CGroupControl : public CGenericControl<CGroupControl, LevelObjectRecord> {
public:
    /// The size of a group without its icon.
    static constexpr float MissingIconSize = 30.0f;

    struct Member {
        ControlPtr control;
        Vector<float> offset;
        Vector<float> size;
        /// The member's angle minus the group's.
        float angle = 0.0f;
        brio::graphics::Color color;
    };

    /// Without members; the icon "gui_object_group" is loaded on first use.
    CGroupControl(TreeNode* node, const LevelObjectRecord& record, const CPathEditorControl* paths);

    /// Also places every member.
    void SetPos(float x, float y) override;
    /// The icon's size whatever is asked (MissingIconSize without the icon).
    void SetSize(float width, float height) override;
    /// Also places and turns every member.
    void SetAngle(float angle) override;
    /// Also tints every member: the colour modulated by its own.
    void SetColor(const brio::graphics::Color& color) override;
    bool IsProportional() const override { return true; }
    bool IsResizable() const override { return false; }
    /// The icon; no outline.
    void Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
              const CDirectionalLight& directional) override;

    /// After the member after (first when null or no member): the control leaves its key states
    /// (shown at time 0 first) and its path snapping, a brick becomes static. Nothing for a member.
    void AddMember(CControl& control, const CControl* after);
    void RemoveMember(CControl& control);
    /// The icon size and every entry taken anew; member bricks become static.
    void UpdateMembers();
    /// The members right after the group in the layer's list, in member order.
    void AddMembersToLayer(CLayer& layer);
    void RemoveMembersFromLayer(CLayer& layer);
    const std::vector<Member>& GetMembers() const { return m_Members; }

    /// The common part, then the animation block.
    void WriteRecord(LevelObjectRecord& record) const;

private:
    void Compute(Member& member) const;
    Vector<float> MemberPosition(const Member& member) const;

    std::vector<Member> m_Members;
};

}  // namespace tarn::le
