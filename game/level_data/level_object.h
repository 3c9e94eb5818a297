// The records of a level's objects as a level file holds them: the part every object shares (id,
// placement, colour, layer and key-frame animation), bricks, images, point lights, special objects,
// the four object lists of a layer or group, and object groups. Plain values held by value in their
// lists; the game builds its live objects from them and the level editor edits and writes them.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "game/level_data/effect_data.h"
#include "game/level_data/control_state.h"
#include "game/level_data/special_object_param.h"
#include "game/level_data/brick_template.h"
#include "game/level_data/path.h"
#include "game/render/resource_image.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::misc {
class CXmlElement;
}
namespace tarn {
class CAnimation;
}

namespace tarn::le {

/// Bonus id to chance, ordered by id.
using BonusMap = std::map<std::wstring, float>;

/// The key-frame animation of an object. Copies share the counted states.
struct AnimationData {
    /// AnimOne .. AnimInverse.
    std::int32_t Behavior = 0;
    std::vector<ControlStatePtr> States;
    bool IsSnap = false;
    /// Id of a path of the same level.
    std::wstring Path;
    PathPosition PathPos{0, 0.0f};

    /// The long child "animation", else "anim"; without either the animation stays as it is.
    void Load(const brio::core::CSettingsGroup& object);
    /// Writes the child "anim" with a "state" child per key state.
    void Write(brio::misc::CXmlElement& object) const;
};

template <typename State>
struct LevelObject {
    std::wstring Id;
    Vector<float> Pos;
    /// Width and height.
    Vector<float> Size;
    /// Radians.
    float Angle = 0.0f;
    brio::graphics::Color Color;
    std::int32_t Layer = 0;
    AnimationData Animation;

    /// The common attributes, then the animation.
    void Load(const brio::core::CSettingsGroup& element);
    /// id, pos, size, color, angle, layer on the object's own open element.
    void WriteAttributes(brio::misc::CXmlElement& element) const;
    /// Adds a new copy of each key state to the animation, in order.
    void FillAnimation(CAnimation& animation) const;
};

using LevelObjectRecord = LevelObject<CControlState>;

// Brick flag bits.
constexpr std::uint32_t FlagNotNeedToWin = 1;
constexpr std::uint32_t FlagHaveHardSide = 2;
constexpr std::uint32_t FlagImmortal = 4;
constexpr std::uint32_t FlagNotPhysicalObject = 8;
constexpr std::uint32_t FlagIgnoreOtherBricks = 16;
constexpr std::uint32_t FlagIgnoreBalls = 32;

struct Brick : LevelObjectRecord {
    /// Null when the brick has none (the game then refuses to build it).
    BrickTemplatePtr Template;
    /// The id as read or last set; written while no set holds the template, so it survives a save.
    std::wstring TemplateId;
    std::int32_t PhysicalState = CBrickTemplate::PhysicalDynamic;
    Vector<float> RestrainDir;
    std::vector<EffectDataPtr> Effects;
    BonusMap Bonuses;
    float Mass = 1.0f;
    std::int32_t Hp = 1;
    std::uint32_t Flags = 0;
    std::int32_t Score = 0;
    float LightK = 1.0f;
    /// Attribute b_group.
    std::wstring Group;
    /// In the system code page.
    std::array<std::string, 3> Scripts;

    /// The first template gives the brick its defaults; a later one only reshapes its height. Hp,
    /// score and the effects (clones of the template's) are taken every time.
    void SetTemplate(const CBrickTemplate& brickTemplate);
    /// Width at least 0; the height by the template's shape (at least 0, the width for a circle,
    /// width x sqrt(3) / 2 for a triangle).
    void SetSize(float width, float height);

    void Load(const brio::core::CSettingsGroup& element);
    /// Writes the element "brick" below parent.
    void Write(brio::misc::CXmlElement& parent) const;
};

struct Image : LevelObjectRecord {
    /// The texture (attribute image_id), animated on "visual_effects_timer".
    CResourceImage image;

    void Load(const brio::core::CSettingsGroup& element);
    void Write(brio::misc::CXmlElement& parent) const;
};

/// A point light.
struct Light : LevelObjectRecord {
    float InnerCircle = 30.0f;
    float OuterCircle = 100.0f;

    void Load(const brio::core::CSettingsGroup& element);
    void Write(brio::misc::CXmlElement& parent) const;
};

/// Template ids with parameters of their own.
constexpr const wchar_t* BlackHoleTemplateId = L"black_hole_special_object";
constexpr const wchar_t* EntrancePortalTemplateId = L"entrance_portal_special_object";

class CSpecialObject : public LevelObjectRecord {
public:
    CSpecialObject() = default;
    /// The copy owns a clone of the parameters.
    CSpecialObject(const CSpecialObject& other);
    CSpecialObject& operator=(CSpecialObject other);
    void Swap(CSpecialObject& other);

    /// Looks the id up among the special_object entries of SpecialObjects: the parameter kind, the
    /// image and particle ids and the image's size come from it. An unknown id changes only Template.
    void SetTemplate(const std::wstring& id);
    /// A new reference; null when there are no parameters.
    SpecialObjectParamPtr GetParam() const { return Param; }

    void Load(const brio::core::CSettingsGroup& element);
    /// Writes the element "special_object"; without parameters it carries none of their attributes.
    void Write(brio::misc::CXmlElement& parent) const;

    SpecialObjectParamPtr Param;
    /// Id of a special_object entry of SpecialObjects.
    std::wstring Template;
    std::wstring ImageId;
    std::wstring ParticleId;
};

struct ObjectLists {
    std::vector<Brick> Bricks;
    std::vector<Image> Images;
    std::vector<CSpecialObject> SpecialObjects;
    std::vector<Light> Lights;

    /// Appends every brick, image, special_object and point_light child of element.
    void Load(const brio::core::CSettingsGroup& element);
    /// The bricks, then the images, special objects and lights, as children of parent.
    void Write(brio::misc::CXmlElement& parent) const;
};

struct ObjectGroup {
    ObjectLists Objects;
    /// The group's id, placement and animation.
    LevelObjectRecord Object;

    void Load(const brio::core::CSettingsGroup& element);
    /// Writes the element "object_group" below parent.
    void Write(brio::misc::CXmlElement& parent) const;
};

/// Reads the children bonus_name into map: chance empty or absent is 0; the first id wins.
void LoadBonuses(const brio::core::CSettingsGroup& element, const wchar_t* childName, BonusMap& map);
/// One child per entry, in id order.
void WriteBonuses(brio::misc::CXmlElement& parent, const char* childName, const BonusMap& map);

}  // namespace tarn::le
