// A brick on the level editor's canvas: the picture of its template for its hit points, lit by the
// level's lights, with marker icons (script, bonus, not needed to win, not static) when the editor
// shows them, and its outline (rectangle, triangle or circle) when selected. Only a static brick
// outside a group is key-frame animated.
#pragma once

#include "editors/level/control.h"

namespace tarn::le {

class CBrickControl : public CGenericControl<CBrickControl, Brick> {
public:
    CBrickControl(TreeNode* node, const Brick& record, const CPathEditorControl* paths);

    /// The record's size rule: width at least 0, the height by the template's shape.
    void SetSize(float width, float height) override;
    /// (width / 2, height / 1.5) for a triangle.
    Vector<float> GetPivot() const override;
    bool IsProportional() const override;
    /// Static and in no group.
    bool HasAnimation() const override;
    /// Snaps only while it has an animation.
    void SetSnap(bool snap) override;
    void Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
              const CDirectionalLight& directional) override;
    /// Also looks the picture for the hit points up again.
    void ApplyData() override;

    /// The template's defaults (Brick::SetTemplate), then ApplyData.
    void SetTemplate(const CBrickTemplate& brickTemplate);
    const BrickTemplatePtr& GetTemplate() const { return m_Data.Template; }
    /// Leaving the static state stops the snapping.
    void SetPhysicalState(std::int32_t state);
    void SetMass(float mass) { m_Data.Mass = mass; }
    /// Negative scores are stored as 0.
    void SetScore(std::int32_t score) { m_Data.Score = score < 0 ? 0 : score; }
    void SetRestrainDirection(float x, float y) { m_Data.RestrainDir = {x, y}; }
    /// Clamped to 0..1.
    void SetLightK(float k);
    /// Within 1 and the template's maximum hit points (either order); any value without a template.
    void SetHp(std::int32_t hp);
    /// Script 0, 1 or 2; others are ignored.
    void SetScript(int index, const std::string& text);
    /// The bonus group name.
    void SetGroup(const std::wstring& group) { m_Data.Group = group; }
    /// Sets or clears flag bits of the record.
    void SetFlag(std::uint32_t flag, bool set) {
        m_Data.Flags = set ? m_Data.Flags | flag : m_Data.Flags & ~flag;
    }
    void SetBonuses(const BonusMap& bonuses) { m_Data.Bonuses = bonuses; }
    /// The effect list, for the effect dialog to edit in place.
    std::vector<EffectDataPtr>& GetEffects() { return m_Data.Effects; }
    /// Null without a template or without a picture for the hit points.
    const CBrickTemplate::Image* GetHpImage() const { return m_HpImage; }

    /// The whole record, then the animation block.
    void WriteRecord(Brick& record) const;
    /// The node's brick control writes a new record at the end of the list, numbered counter.
    static void AppendBrickRecord(const TreeNode& node, std::vector<Brick>& list, int& counter);

private:
    int Shape() const;
    void DrawIcons(brio::graphics::CRenderer& renderer) const;
    void DrawOutline(brio::graphics::CRenderer& renderer) const;

    const CBrickTemplate::Image* m_HpImage = nullptr;
};

}  // namespace tarn::le
