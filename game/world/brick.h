// The level object that balls break: a box, triangle or circle body set up from a level brick record
// and its template, with hit points, a score, flag bits, a colour, the picture of its hit points, its
// decorations, an optional destruction effect, per-brick scripts and the chances of the bonus it
// drops when it breaks. Every live brick is in CBrick::LiveBricks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/graphics/image.h"
#include "game/physics/physics_body.h"
#include "game/world/animated_object.h"
#include "game/level_data/brick_template.h"
#include "game/world/level_object.h"

namespace tarn {

namespace le {
struct Brick;
}

class CBall;
class CBrickHpStrategy;
class CBrickFeedbackStrategy;

/// The segments p1p2 and q1q2 cross (ends included): the crossing point on q. Segments whose cross
/// product is below 0.01 count as parallel and do not cross.
bool IntersectSegments(const brio::misc::Vector<float>& p1, const brio::misc::Vector<float>& p2,
                       const brio::misc::Vector<float>& q1, const brio::misc::Vector<float>& q2,
                       brio::misc::Vector<float>& point);
/// value lies strictly between the two bounds, given in either order.
bool IsStrictlyBetween(float value, float bound1, float bound2);

class CBrick : public CLevelObject, public CAnimatedObject {
public:
    static const TypeId ClassTypeId;
    static constexpr std::int32_t RenderLayer = 100;

    // Flag bits (RaiseFlag applies a bit once, ClearFlag undoes it).
    /// The level need not see the brick broken to be won.
    static constexpr std::uint32_t FlagNotNeedToWin = 1;
    /// Read from the template at set-up; no effect of its own.
    static constexpr std::uint32_t FlagHaveHardSide = 2;
    /// Hits do nothing; the hit points cannot reach 0.
    static constexpr std::uint32_t FlagImmortal = 4;
    /// For scripts only.
    static constexpr std::uint32_t FlagNotPhysicalObject = 8;
    /// The body ignores other bricks (group 7 while raised).
    static constexpr std::uint32_t FlagIgnoreOtherBricks = 16;
    /// The body ignores balls.
    static constexpr std::uint32_t FlagIgnoreBalls = 32;

    enum PhysicalStates {
        PhysicalDynamic = 0,
        PhysicalNoMovement = 1,
        PhysicalNoRotation = 2,
        PhysicalRestrainMovement = 3,
        PhysicalStatic = 4
    };

    /// Bricks alive now, for handles that must notice a destroyed brick.
    static std::unordered_set<const CBrick*> LiveBricks;
    /// Numbers every brick made, from 1: a handle tells a brick from a later one at the same address.
    static inline std::uint64_t LastSerial = 0;
    /// Numbers the brick script functions; the level resets it when it loads a level.
    static std::int32_t ScriptCounter;
    /// The fields and texts of the scripts reported as not compiling; each is reported once per
    /// level script state (the level empties it with ScriptCounter).
    static std::set<std::pair<int, std::string>> ReportedScriptErrors;

    /// A box of 50 by 26 in the bricks' group, render layer 100.
    explicit CBrick(CLevel* level = nullptr);
    ~CBrick() override;

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }

    /// Set-up from a record: false (logged) when it has no template.
    bool InitFromTemplate(const le::Brick& record);

    // Hits and hit points.
    /// One hit at a contact point; nothing for a dead or immortal brick.
    void Hit(const brio::misc::Vector<float>& point);
    int GetHp() const { return m_Hp; }
    /// Below 0 counts as 0, which an immortal brick refuses; lowering starts the hit feedback and 0
    /// kills the brick.
    void SetHp(int hp);
    /// The template's max hit points; 0 without template.
    int GetMaxHp() const;
    /// The picture becomes the template's for the current hit points.
    void RefreshImage();
    bool IsHardSideHit(const brio::misc::Vector<float>& point) const;
    /// The sound a ball plays on hitting the brick (before the hit).
    std::wstring GetHitSound() const;
    std::wstring GetInvulnerableSound() const;

    int GetScore() const { return m_Score; }
    void SetScore(int score) { m_Score = score; }
    std::uint32_t GetFlags() const { return m_Flags; }
    bool IsFlag(std::uint32_t flag) const { return (m_Flags & flag) != 0; }
    void RaiseFlag(std::uint32_t flag);
    void ClearFlag(std::uint32_t flag);
    int GetPhysicalState() const;
    void SetPhysicalState(int state);

    void SetMass(float mass) { m_Body.SetMass(mass); }
    void SetPos(float x, float y) { m_Body.SetPos(x, y); }
    void SetSize(float w, float h) { m_Body.SetSize(w, h); }
    void SetAngle(const brio::misc::Matrix<float>& orientation) { m_Body.SetOrientation(orientation); }
    /// Radians.
    void SetRotationAngle(float angle);
    float GetAngle() const;
    const brio::graphics::Color& GetColor() const { return m_Color; }
    void SetColor(const brio::graphics::Color& color) { m_Color = color; }
    float GetLightCoefficient() const { return m_LightCoefficient; }
    void SetRestrainDirection(float x, float y) { m_Body.SetRestrainDirection({x, y}); }
    const brio::misc::Vector<float>& GetRestrainDirection() const { return m_Body.GetRestrainDirection(); }
    /// Replaces the destruction effect in the effect list; null clears it.
    void SetDestructionEffect(const EffectPtr& effect);
    const EffectPtr& GetDestructionEffect() const { return m_DestructionEffect; }
    /// Replaces the scripts' phasing with one of these values (milliseconds; alpha of the faded phase).
    void AddPhasing(int alpha, float period, float changeTime, float timeOffset);
    /// Removes the scripts' phasing; the brick keeps the colour and flag 32 it last gave.
    void RemovePhasing();

    void AddImpulseAtPos(const brio::misc::Vector<float>& force, const brio::misc::Vector<float>& point) {
        m_Body.AddForceAtPos(force, point);
    }
    /// At the body's centre.
    void AddImpulse(const brio::misc::Vector<float>& force) { AddImpulseAtPos(force, GetPos()); }
    void ApplyImpulse(const brio::misc::Vector<float>& force) { AddImpulse(force); }
    void AddContinuousForceAtPos(const brio::misc::Vector<float>& force, const brio::misc::Vector<float>& point) {
        m_Body.AddContinuousForceAtPos(force, point);
    }
    /// At the body's centre, through the next physics step.
    virtual void AddContinuousForce(const brio::misc::Vector<float>& force) { AddContinuousForceAtPos(force, GetPos()); }
    bool IntersectsCircle(const brio::misc::Vector<float>& centre, float radius) const {
        return m_Body.IntersectsCircle(centre, radius);
    }

    // Joints and the outline. The outline of a box is its unrotated rectangle, of a triangle its
    // three corners turned with the body, of a circle the circle of the body's width.
    /// Joins the bodies at the midpoint of the two positions (fixed) or of the two outline points
    /// facing each other (loose, which also gives this brick the connector picture of Constants
    /// "brick_connection" "image"). False, nothing made, for two immovable bricks, a brick joined to
    /// itself (logged), missing outline points (logged) or a joint the physics refuses.
    bool Connect(const boost::intrusive_ptr<CBrick>& other, bool fixed);
    /// Where the line from the centre towards target leaves the outline; false when it does not.
    /// A target at the centre gives the centre.
    bool GetOutlinePoint(const brio::misc::Vector<float>& target, brio::misc::Vector<float>& point) const;
    /// The segment ab crosses the outline (for a circle only axis-parallel segments can).
    bool IntersectsSegment(const brio::misc::Vector<float>& a, const brio::misc::Vector<float>& b) const;

    // Motion over time on "animation_timer" (milliseconds). Moves and turns are for static bricks
    // only (false otherwise) and replace the running one of their kind.
    static constexpr const wchar_t* MoveEffectName = L"brick_move_effect_from_script";
    static constexpr const wchar_t* RotateEffectName = L"brick_rotate_effect_from_script";
    static constexpr const wchar_t* ApplyForceEffectName = L"brick_apply_force_effect_from_script";
    bool MoveTo(float x, float y, float time);
    bool MoveByDelta(float dx, float dy, float time);
    void StopMoving();
    bool IsMoving() const { return FindEffect(MoveEffectName) != nullptr; }
    /// Degrees about (centreX, centreY); turnBody turns the brick's own angle with it.
    bool Rotate(float centreX, float centreY, float degrees, float time, bool turnBody = true);
    /// A force growing in whole steps (step 0 is 5 ms) over the time; a second one ends the first.
    void ApplyForceOverTime(float forceX, float forceY, int step, float time);

    physics::CPhysicsBody& GetBody() { return m_Body; }
    const physics::CPhysicsBody& GetBody() const { return m_Body; }
    const std::wstring& GetId() const { return m_Id; }
    std::uint64_t GetSerial() const { return m_Serial; }
    const BrickTemplatePtr& GetTemplate() const { return m_Template; }
    /// The picture of the current hit points with the template's image id.
    const CResourceImage& GetPicture() const { return m_Picture; }
    const std::map<std::wstring, float>& GetBonusChances() const { return m_BonusChances; }
    /// With bonus chances: the marker particles of Effects "RectangleBonusParticle",
    /// "TriangleBonusParticle", "CircleBonusParticle" (by the body's shape) or "DefaultBonusParticle".
    void AddBonusParticle();
    const std::shared_ptr<CBrickFeedbackStrategy>& GetFeedback() const { return m_Feedback; }
    const std::shared_ptr<CBrickHpStrategy>& GetHpStrategy() const { return m_HpStrategy; }
    /// The dead-time feedback: effects that break bricks outright mark it dead directly.
    bool IsPhysicalBrick() const { return m_PhysicalBrick; }

    /// Plain flag word for doubles and editors: no bit is applied to the body.
    void SetFlags(std::uint32_t flags) { m_Flags = flags; }

    // Collision hooks of the physics reports.
    /// Another brick touched this one: a restrained brick dies; a living one starts its brick script.
    void OnBrickCollision(physics::IPhysicsOwner& other) override;
    /// A ball touched the brick: its ball script starts, dead or not.
    void OnBallCollision(physics::IPhysicsOwner& ball) override;
    /// Anything but a brick touched it: a restrained brick dies.
    void OnWallCollision() override;
    const std::string& GetDestroyFunction() const { return m_DestroyFunction; }
    const std::string& GetBrickCollisionFunction() const { return m_BrickCollisionFunction; }
    const std::string& GetBallCollisionFunction() const { return m_BallCollisionFunction; }

    /// The level's per-frame step: the animation, then the effects.
    virtual void UpdateFrame();
    /// A key state (le::CControlState): size, position (on the path when snapping to one), angle and
    /// colour, interpolated by k towards to.
    bool ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) override;
    /// Dead, and its hit feedback (if any) has ended.
    virtual bool IsReadyToDestroy() const;
    /// The brick's end: its effects are told, its score is added, its destroy script runs and its bonus drops.
    virtual void Destroy();

    /// The bonus of a draw r (0 .. 99.99) over the chances: the first whose running difference
    /// reaches 0, else the last one; empty for no chances.
    static std::wstring ChooseBonus(const std::map<std::wstring, float>& chances, float r);

    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    void DoDrawShadow(brio::graphics::CRenderer& renderer) override;

private:
    void ApplyFlag(std::uint32_t flag, bool raised);
    void MakeFeedback();
    /// Defines the record's script texts as numbered functions in the level's script state.
    void BuildScripts(const le::Brick& record);
    /// One report per field and text (ReportedScriptErrors), naming the brick and the field.
    static void ReportScriptErrorOnce(const le::Brick& record, int field, const std::string& text,
                                      const std::string& error);
    /// Starts the function as a script thread through CreateScript with the brick and other.
    template <typename... Others>
    void StartScript(const std::string& function, Others*... others);
    brio::misc::Matrix<float> PictureMatrix() const;
    /// Neither moved by the physics: a kinematic body or the static state.
    bool IsImmovable() const;
    /// The box's or triangle's corners in the level; empty for a circle.
    std::vector<brio::misc::Vector<float>> OutlineCorners() const;
    /// Removes the effect of that name and attaches the new one under it.
    bool ReplaceEffect(const wchar_t* name, const EffectPtr& effect);

    std::wstring m_Id;
    std::uint64_t m_Serial = ++LastSerial;
    BrickTemplatePtr m_Template;
    physics::CPhysicsBody m_Body;
    std::int32_t m_Hp = 0;
    std::int32_t m_Score = 0;
    std::uint32_t m_Flags = 0;
    brio::graphics::Color m_Color{255, 255, 255, 255};
    float m_LightCoefficient = 1.0f;
    std::string m_BrickCollisionFunction;
    std::string m_BallCollisionFunction;
    std::string m_DestroyFunction;
    std::map<std::wstring, float> m_BonusChances;
    CResourceImage m_Picture;
    EffectPtr m_DestructionEffect;
    std::shared_ptr<CBrickHpStrategy> m_HpStrategy;
    std::shared_ptr<CBrickFeedbackStrategy> m_Feedback;
    bool m_Killed = false;
    bool m_PhysicalBrick = false;
};

}  // namespace tarn
