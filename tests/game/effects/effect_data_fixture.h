// The application's settings hold an "effects" property file and the possible-effects defaults of
// brick decorations; the hand-driven time manager has "bonus_main_timer" and "visual_effects_timer",
// and images and effect renderers take their timers from it.
#pragma once

#include <memory>
#include <string>

#include "engine/graphics/image.h"
#include "game/level_data/effect_data.h"
#include "tests/game/world/game_fixture.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn::test {

/// gem: an image entry (texture "sun", drawn over the brick); sparks: a particle entry (relative);
/// odd: another type; burst: a destruction entry naming sparks; hollow: one naming no entry.
inline const char* const EffectsXml = R"(<?xml version="1.0"?>
<Effects>
	<effect id="gem" type="gem_brick_effect" texture="sun" pre_draw="true"/>
	<effect id="sparks" type="particle_effect" relative="true"/>
	<effect id="odd" type="nuke_effect"/>
	<effect id="burst" type="explosion_effect" particle_effect="sparks"/>
	<effect id="hollow" type="explosion_effect" particle_effect="nowhere"/>
</Effects>
)";

inline const char* const PossibleEffectsXml = R"(<?xml version="1.0"?>
<AllPossibleEffect><BrickPossibleEffects>
	<group><effect id="phasing_effect" phasing_period="700" phasing_alpha="40" phasing_alpha_change_time="90"/></group>
	<effect id="float_effect" period="1500" amplitude="4" clockwise="true"/>
</BrickPossibleEffects></AllPossibleEffect>
)";

class EffectDataFixture : public GameFixture {
protected:
    EffectDataFixture()
        : GameFixture(L"bonus_main_timer"), m_Visual(m_Time.AttachTimer(L"visual_effects_timer")) {
        brio::graphics::CImage::SetTimeManager(&m_Time);
        LoadSettings(EffectsXml);
        LoadSettings(PossibleEffectsXml);
    }
    ~EffectDataFixture() override { brio::graphics::CImage::SetTimeManager(nullptr); }

    /// The data of the document's top element.
    static EffectDataPtr Create(const std::string& xml) {
        const std::unique_ptr<brio::core::CSettings> settings = Parse(xml);
        return CreateEffectData(settings->GetFirstChild());
    }
    template <typename T>
    static boost::intrusive_ptr<T> CreateAs(const std::string& xml) {
        return boost::dynamic_pointer_cast<T>(Create(xml));
    }
    /// What the data writes below (or onto) an element "brick", read back as that element.
    static std::unique_ptr<brio::core::CSettings> Written(const CBaseEffectData& data) {
        brio::misc::CXmlWriter writer(false);
        {
            brio::misc::CXmlElement brick(writer, "brick");
            data.WriteXml(brick);
        }
        return Parse(WrittenText(writer));
    }

    brio::core::CTimer* m_Visual;
};

}  // namespace tarn::test
