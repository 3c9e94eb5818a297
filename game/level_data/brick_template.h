// A brick template: what every brick of one kind is made from (shape, size, hit points, flags, mass,
// physical state, sounds, hit-feedback template, the picture for each hit-point level, decorations and
// destruction effect). Read from a "brick_template" element of a template set and written back:
//
//   <brick_template id="red" shape="0" size="50 26" max_hp="3" flag="2" mass="1" angle="0" score="10"
//       light_k="1" physical_state="4" move_restraint="0 0" hp_from_hard_side="1" sound="hit"
//       invulnerable_sound="clank" feed_back="shake" destruction_effect="red_burst">
//       <image hp="1" image_id="red_cracked"/>
//       <image hp="3" image_id="red"/>
//       <effect id="blink" type="phasing_effect" phasing_period="500"/>
//   </brick_template>
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/vector.h"
#include "engine/misc/ref_counted_obj.h"
#include "game/level_data/effect_data.h"
#include "game/render/resource_image.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::misc {
class CXmlElement;
}

namespace tarn {

class CBrickTemplateRenderer;

/// The body shape kind (tarn::physics::ShapeBox, ShapeTriangle, ShapeSphere) of a template shape:
/// one higher. A shape outside 0..2 gives the box.
int BodyShapeOfTemplateShape(int shape);

class CBrickTemplate : public brio::misc::CRefCountedObj {
public:
    enum Shapes { ShapeRectangle = 0, ShapeTriangle = 1, ShapeCircle = 2 };
    enum PhysicalStates {
        PhysicalDynamic = 0,
        PhysicalNoMovement = 1,
        PhysicalNoRotation = 2,
        PhysicalRestrained = 3,
        PhysicalStatic = 4
    };
    // Bits of the flag word.
    static constexpr std::uint32_t FlagNotNeedToWin = 1;
    static constexpr std::uint32_t FlagHardSide = 2;
    static constexpr std::uint32_t FlagImmortal = 4;
    static constexpr std::uint32_t FlagNotPhysical = 8;
    static constexpr std::uint32_t FlagIgnoresBricks = 16;
    static constexpr std::uint32_t FlagIgnoresBalls = 32;

    /// The picture of one hit-point level.
    class Image : public CResourceImage {
    public:
        using CResourceImage::CResourceImage;
    };
    using ImageMap = std::map<int, Image>;
    using EffectList = std::vector<EffectDataPtr>;

    /// Setting: the first template set's id; rectangle 50 by 26, max_hp 3, mass 1, light_k 1.
    CBrickTemplate();
    /// Reads a "brick_template" element; what it lacks keeps the defaults. A missing id or a shape
    /// outside 0..2 is logged (the shape then becomes the rectangle).
    explicit CBrickTemplate(const brio::core::CSettingsGroup& element);
    /// The copy owns clones of the effect data.
    CBrickTemplate(const CBrickTemplate& other);
    /// Copies every value (with clones of the effect data); the target stays the same object.
    CBrickTemplate& operator=(const CBrickTemplate& other);
    ~CBrickTemplate() override;

    /// A copy with clones of the effects and the destruction effect.
    virtual boost::intrusive_ptr<CBrickTemplate> Clone() const;
    /// The image of the highest hit-point key; null without images.
    virtual const Image* GetMaxHpImage() const;

    /// Writes the template as a "brick_template" element below parent.
    void Save(brio::misc::CXmlElement& parent) const;

    const std::wstring& GetId() const { return m_Id; }
    void SetId(const std::wstring& id) { m_Id = id; }
    /// The id of the set that holds the template.
    const std::wstring& GetSetting() const { return m_Setting; }
    void SetSetting(const std::wstring& setting) { m_Setting = setting; }
    Shapes GetShape() const { return m_Shape; }
    /// Only the shape; the size is the caller's (SetShapeSize).
    void SetShape(Shapes shape) { m_Shape = shape; }
    /// The body shape kind of the template's shape.
    int GetBodyShape() const { return BodyShapeOfTemplateShape(m_Shape); }
    const brio::misc::Vector<float>& GetShapeSize() const { return m_Size; }
    /// Width at least 0; the height at least 0 for a rectangle, the width for a circle, width x
    /// sqrt(3) / 2 for a triangle.
    void SetShapeSize(float width, float height);
    int GetMaxHp() const { return m_MaxHp; }
    /// Stored as given; the images keep their keys.
    void SetMaxHp(int maxHp) { m_MaxHp = maxHp; }
    int GetHpFromHardSide() const { return m_HpFromHardSide; }
    void SetHpFromHardSide(int hp) { m_HpFromHardSide = hp; }
    std::uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::uint32_t flags) { m_Flags = flags; }
    float GetMass() const { return m_Mass; }
    void SetMass(float mass) { m_Mass = mass; }
    /// Radians.
    float GetAngle() const { return m_Angle; }
    void SetAngle(float angle) { m_Angle = angle; }
    int GetScore() const { return m_Score; }
    void SetScore(int score) { m_Score = score; }
    float GetLightCoefficient() const { return m_LightCoefficient; }
    void SetLightCoefficient(float k) { m_LightCoefficient = k; }
    PhysicalStates GetPhysicalState() const { return m_PhysicalState; }
    void SetPhysicalState(PhysicalStates state) { m_PhysicalState = state; }
    const brio::misc::Vector<float>& GetRestrainDirection() const { return m_RestrainDirection; }
    void SetRestrainDirection(const brio::misc::Vector<float>& direction) { m_RestrainDirection = direction; }
    const std::wstring& GetSound() const { return m_Sound; }
    void SetSound(const std::wstring& id) { m_Sound = id; }
    const std::wstring& GetInvulnerableSound() const { return m_InvulnerableSound; }
    void SetInvulnerableSound(const std::wstring& id) { m_InvulnerableSound = id; }
    /// Id of a hit-feedback template of Templates/feed_back_templates; empty for none.
    const std::wstring& GetFeedBack() const { return m_FeedBack; }
    void SetFeedBack(const std::wstring& id) { m_FeedBack = id; }

    /// Ordered by hit points.
    const ImageMap& GetImages() const { return m_Images; }
    /// The image of that key, else of the greatest key below it; null when there is none.
    const Image* GetImageForHp(int hp) const;
    /// Stores the image at hp clamped to 0..max_hp, replacing one there.
    void SetHpImage(int hp, const Image& image);

    const EffectList& GetEffects() const { return m_Effects; }
    /// Appends the data; null is ignored.
    void AddEffect(const EffectDataPtr& data);
    void ClearEffects() { m_Effects.clear(); }
    /// Null when the template has none.
    const EffectDataPtr& GetDestroyEffect() const { return m_DestroyEffect; }
    /// Stores a clone of data; null clears.
    void SetDestroyEffect(const EffectDataPtr& data);

    /// A new renderer of this template: with currentImage it draws what GetMaxHpImage gives (an
    /// editor's copy answers with its current image), otherwise the image of the highest key.
    boost::intrusive_ptr<CBrickTemplateRenderer> CreateRenderer(bool currentImage);

protected:
    /// The hit-point images for derived editing copies, which keep their own order rules.
    ImageMap& GetImageMap() { return m_Images; }

private:
    void Load(const brio::core::CSettingsGroup& element);
    void CopyValues(const CBrickTemplate& other);

    std::wstring m_Id;
    std::wstring m_Setting;
    Shapes m_Shape = ShapeRectangle;
    brio::misc::Vector<float> m_Size{50.0f, 26.0f};
    int m_MaxHp = 3;
    int m_HpFromHardSide = 0;
    std::uint32_t m_Flags = 0;
    float m_Mass = 1.0f;
    float m_Angle = 0.0f;
    int m_Score = 0;
    float m_LightCoefficient = 1.0f;
    PhysicalStates m_PhysicalState = PhysicalDynamic;
    brio::misc::Vector<float> m_RestrainDirection;
    std::wstring m_Sound;
    std::wstring m_InvulnerableSound;
    std::wstring m_FeedBack;
    ImageMap m_Images;
    EffectList m_Effects;
    EffectDataPtr m_DestroyEffect;
};

using BrickTemplatePtr = boost::intrusive_ptr<CBrickTemplate>;

}  // namespace tarn
