// Effect data: the counted records that describe a brick's decorations (an image drawn with it, a
// particle system, phasing, a light, floating on a circle, the effect of its destruction). Brick
// templates and the bricks of level files keep lists of them; each kind loads itself from a node of
// the settings tree, writes itself back, compares, clones and resets itself, and makes the renderer
// that draws it on one brick (effect_renderer.h).
//
//   <brick_template id="red" destruction_effect="red_burst">
//       <effect id="blink" type="phasing_effect" phasing_period="500" phasing_alpha="80"/>
//       <predefined_effect id="red_sparks"/>     <!-- an entry of the settings group Effects -->
//   </brick_template>
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/matrix.h"
#include "engine/base/color.h"
#include "engine/misc/ref_counted_obj.h"
#include "game/render/resource_image.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::gui {
class CWindow;
}
namespace brio::misc {
class CXmlElement;
}

namespace tarn {

class CBaseEffectRenderer;
class CBaseEffectData;

using EffectDataPtr = boost::intrusive_ptr<CBaseEffectData>;
using EffectRendererPtr = boost::intrusive_ptr<CBaseEffectRenderer>;
using ChangeWindowPtr = boost::intrusive_ptr<brio::gui::CWindow>;

// Type names of the kinds.
constexpr const wchar_t* ImageEffectType = L"gem_brick_effect";
constexpr const wchar_t* ParticleEffectType = L"particle_effect";
constexpr const wchar_t* PhasingEffectType = L"phasing_effect";
constexpr const wchar_t* LightEffectType = L"light_effect";
constexpr const wchar_t* FloatEffectType = L"float_effect";
constexpr const wchar_t* DestructionEffectType = L"destruction_effect";

/// Plain data (no kind, empty id and type) describes nothing and draws nothing.
class CBaseEffectData : public brio::misc::CRefCountedObj {
public:
    explicit CBaseEffectData(const std::wstring& id = std::wstring(),
                             const std::wstring& type = std::wstring());
    CBaseEffectData(const CBaseEffectData& other) = default;
    CBaseEffectData& operator=(const CBaseEffectData& other) = default;
    ~CBaseEffectData() override;

    /// A new object of the same kind with the same values.
    virtual EffectDataPtr Clone() const;
    /// Reads the kind's attributes; an absent one leaves its field as it is, a number that does not
    /// read is logged and leaves it too.
    virtual void Load(const brio::core::CSettingsGroup& node);
    /// Writes the data into a template or level file below (or, for destruction data, onto) element.
    virtual void WriteXml(brio::misc::CXmlElement& element) const;
    virtual bool HasChangeWindow() const { return false; }
    /// The editor window of the kind, loaded; null for kinds without one and while no editor has
    /// installed its maker (SetChangeWindowMaker).
    virtual ChangeWindowPtr OpenChangeWindow();
    /// A new renderer of this data for one brick.
    virtual EffectRendererPtr CreateRenderer();
    /// Same kind, id and type, and equal values of the kind.
    virtual bool Equals(const CBaseEffectData& other) const;
    /// The level editor's name of Equals.
    bool IsEqual(const CBaseEffectData& other) const { return Equals(other); }
    /// Phasing, light and float data take the defaults of the settings group
    /// AllPossibleEffect/BrickPossibleEffects; id and type stay.
    virtual void ResetToDefaults() {}

    const std::wstring& GetId() const { return m_Id; }
    const std::wstring& GetType() const { return m_Type; }

protected:
    /// Copies the kind's values of the possible-effects entry of its type into data, when there is one.
    template <typename T>
    static void ResetFromPossibleEffects(T& data, const wchar_t* type);
    bool SameBase(const CBaseEffectData& other) const;

    std::wstring m_Id;
    std::wstring m_Type;
};

/// An image drawn under (pre_draw false) or over the brick.
class CImageEffectData : public CBaseEffectData {
public:
    using CBaseEffectData::CBaseEffectData;

    EffectDataPtr Clone() const override;
    /// texture (the image's id; absent names none), pre_draw, then type.
    void Load(const brio::core::CSettingsGroup& node) override;
    /// predefined_effect with id, pre_draw and texture.
    void WriteXml(brio::misc::CXmlElement& element) const override;
    EffectRendererPtr CreateRenderer() override;
    bool Equals(const CBaseEffectData& other) const override;

    bool GetPreDraw() const { return m_PreDraw; }
    void SetPreDraw(bool preDraw) { m_PreDraw = preDraw; }
    CResourceImage& GetImage() { return m_Image; }
    const CResourceImage& GetImage() const { return m_Image; }

private:
    bool m_PreDraw = false;
    CResourceImage m_Image;
};

/// A particle system of the settings group Effects shown on the brick.
class CParticleEffectData : public CBaseEffectData {
public:
    using CBaseEffectData::CBaseEffectData;

    EffectDataPtr Clone() const override;
    /// id (into the particle id), pre_draw, relative, then type.
    void Load(const brio::core::CSettingsGroup& node) override;
    /// predefined_effect with id.
    void WriteXml(brio::misc::CXmlElement& element) const override;
    EffectRendererPtr CreateRenderer() override;
    bool Equals(const CBaseEffectData& other) const override;
    /// The placement back to identity.
    void ResetToDefaults() override;

    bool GetPreDraw() const { return m_PreDraw; }
    void SetPreDraw(bool preDraw) { m_PreDraw = preDraw; }
    /// True: the particles turn with the brick.
    bool GetRelative() const { return m_Relative; }
    void SetRelative(bool relative) { m_Relative = relative; }
    /// The Effects entry the system is loaded from.
    const std::wstring& GetParticleId() const { return m_ParticleId; }
    void SetParticleId(const std::wstring& id) { m_ParticleId = id; }
    /// Copied, compared and reset, never written or read.
    const brio::misc::Matrix<float>& GetPlacement() const { return m_Placement; }
    void SetPlacement(const brio::misc::Matrix<float>& placement) { m_Placement = placement; }

private:
    bool m_PreDraw = false;
    bool m_Relative = false;
    std::wstring m_ParticleId;
    brio::misc::Matrix<float> m_Placement = brio::misc::MatrixIdentity();
};

/// The brick fades to an alpha and back, one period at a time (milliseconds).
class CPhasingEffectData : public CBaseEffectData {
public:
    using CBaseEffectData::CBaseEffectData;

    EffectDataPtr Clone() const override;
    /// phasing_period, phasing_alpha, phasing_alpha_change_time (then kept within 0 .. the period),
    /// phasing_time_offset, then type.
    void Load(const brio::core::CSettingsGroup& node) override;
    /// effect with id, type, phasing_period, phasing_alpha, phasing_alpha_change_time, phasing_time_offset.
    void WriteXml(brio::misc::CXmlElement& element) const override;
    bool HasChangeWindow() const override { return true; }
    ChangeWindowPtr OpenChangeWindow() override;
    EffectRendererPtr CreateRenderer() override;
    bool Equals(const CBaseEffectData& other) const override;
    void ResetToDefaults() override;

    float GetPeriod() const { return m_Period; }
    void SetPeriod(float ms) { m_Period = ms; }
    /// The last milliseconds of each period over which the alpha moves to the next phase's.
    float GetAlphaChangeTime() const { return m_AlphaChangeTime; }
    void SetAlphaChangeTime(float ms) { m_AlphaChangeTime = ms; }
    /// Kept and edited; the renderer does not use it.
    float GetTimeOffset() const { return m_TimeOffset; }
    void SetTimeOffset(float ms) { m_TimeOffset = ms; }
    /// Alpha of the faded phase, 0 to 255.
    int GetAlpha() const { return m_Alpha; }
    void SetAlpha(int alpha) { m_Alpha = alpha; }

private:
    float m_Period = 0.0f;
    float m_AlphaChangeTime = 100.0f;
    float m_TimeOffset = 0.0f;
    int m_Alpha = 127;
};

/// A light on the brick; in play it draws nothing (its renderer is the plain one).
class CLightEffectData : public CBaseEffectData {
public:
    using CBaseEffectData::CBaseEffectData;

    EffectDataPtr Clone() const override;
    /// big_radius, small_radius (then kept within 0 .. big_radius), color, then type.
    void Load(const brio::core::CSettingsGroup& node) override;
    /// effect with id, type, big_radius and small_radius; the colour is not written.
    void WriteXml(brio::misc::CXmlElement& element) const override;
    bool HasChangeWindow() const override { return true; }
    ChangeWindowPtr OpenChangeWindow() override;
    bool Equals(const CBaseEffectData& other) const override;
    void ResetToDefaults() override;

    const brio::graphics::Color& GetColor() const { return m_Color; }
    void SetColor(const brio::graphics::Color& color) { m_Color = color; }
    float GetBigRadius() const { return m_BigRadius; }
    void SetBigRadius(float radius) { m_BigRadius = radius; }
    float GetSmallRadius() const { return m_SmallRadius; }
    void SetSmallRadius(float radius) { m_SmallRadius = radius; }

private:
    brio::graphics::Color m_Color{255, 255, 255, 255};
    float m_BigRadius = 100.0f;
    float m_SmallRadius = 0.0f;
};

/// The brick's picture floats around a circle, one revolution per period milliseconds.
class CFloatEffectData : public CBaseEffectData {
public:
    using CBaseEffectData::CBaseEffectData;

    EffectDataPtr Clone() const override;
    /// period, amplitude, clockwise.
    void Load(const brio::core::CSettingsGroup& node) override;
    /// effect with id, type, period, amplitude, clockwise.
    void WriteXml(brio::misc::CXmlElement& element) const override;
    bool HasChangeWindow() const override { return true; }
    ChangeWindowPtr OpenChangeWindow() override;
    EffectRendererPtr CreateRenderer() override;
    bool Equals(const CBaseEffectData& other) const override;
    void ResetToDefaults() override;

    /// Milliseconds of one revolution; 0 or less shows no offset.
    int GetPeriod() const { return m_Period; }
    void SetPeriod(int ms) { m_Period = ms; }
    /// Radius of the circle.
    float GetAmplitude() const { return m_Amplitude; }
    void SetAmplitude(float amplitude) { m_Amplitude = amplitude; }
    bool GetClockwise() const { return m_Clockwise; }
    void SetClockwise(bool clockwise) { m_Clockwise = clockwise; }

private:
    int m_Period = 0;
    float m_Amplitude = 0.0f;
    bool m_Clockwise = false;
};

/// What happens when the brick is destroyed: the id names the Effects entry the brick's destruction
/// effect is made from; the particle data of that entry's particle_effect serves the editors' preview.
class CDestructionEffectData : public CBaseEffectData {
public:
    using CBaseEffectData::CBaseEffectData;
    /// The copy owns a clone of the particle data.
    CDestructionEffectData(const CDestructionEffectData& other);
    CDestructionEffectData& operator=(const CDestructionEffectData& other);

    EffectDataPtr Clone() const override;
    /// The node's destruction_effect names an Effects entry (none: nothing changes); that entry's
    /// particle_effect names another (none: no particle data), loaded as the particle data.
    void Load(const brio::core::CSettingsGroup& node) override;
    /// The attribute destruction_effect onto element itself, which must still take attributes.
    void WriteXml(brio::misc::CXmlElement& element) const override;
    EffectRendererPtr CreateRenderer() override;
    /// Two absent particle data are equal.
    bool Equals(const CBaseEffectData& other) const override;

    /// Null when there is none.
    const boost::intrusive_ptr<CParticleEffectData>& GetParticleData() const { return m_ParticleData; }
    void SetParticleData(const boost::intrusive_ptr<CParticleEffectData>& data) { m_ParticleData = data; }

private:
    boost::intrusive_ptr<CParticleEffectData> m_ParticleData;
};

/// A predefined_effect element naming no Effects entry: plain data (empty id and type, draws nothing)
/// that writes the element back with the attributes it was read with, so a save keeps it.
class CUnknownEffectData : public CBaseEffectData {
public:
    using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;
    using CBaseEffectData::CBaseEffectData;

    EffectDataPtr Clone() const override;
    /// Every attribute of the node, in order.
    void Load(const brio::core::CSettingsGroup& node) override;
    /// predefined_effect with the attributes read.
    void WriteXml(brio::misc::CXmlElement& element) const override;
    bool Equals(const CBaseEffectData& other) const override;

    const Attributes& GetAttributes() const { return m_Attributes; }

private:
    Attributes m_Attributes;
};

/// Makes the loaded change window of one record; the editors install one per kind at start-up, so
/// the game itself never depends on them.
using ChangeWindowMaker = ChangeWindowPtr (*)(CBaseEffectData& data);
/// Installs (or with null removes) the maker of the kind with that type name.
void SetChangeWindowMaker(const std::wstring& type, ChangeWindowMaker maker);

/// The data a node describes, never null: an effect element of a phasing, light or float type; a
/// predefined_effect element naming an Effects entry of type gem_brick_effect or particle_effect; a
/// brick element's destruction_effect, else its gem_effect (as a predefined_effect of that id).
/// Anything else gives plain data.
EffectDataPtr CreateEffectData(const brio::core::CSettingsGroup& node);
/// The same rules, but T is built whatever kind the node asks for (T with empty id and type when
/// the node describes nothing). T is one of the six kinds.
template <typename T>
boost::intrusive_ptr<T> CreateEffectData(const brio::core::CSettingsGroup& node);
/// The data of the Effects entry with that id, as a predefined_effect element naming it gives.
EffectDataPtr CreatePredefinedEffectData(const std::wstring& id);

}  // namespace tarn
