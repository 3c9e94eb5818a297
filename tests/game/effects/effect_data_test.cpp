// Effect data of brick visuals: what each node gives, loading, writing back, comparing, cloning,
// defaults and the renderer each kind makes.
#include "game/level_data/effect_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/core/settings.h"
#include "engine/gui/window.h"
#include "game/effects/effect_renderer.h"
#include "tests/game/effects/effect_data_fixture.h"

namespace tarn {
namespace {

using Check = std::function<void(const CBaseEffectData&)>;

template <typename T>
const T& As(const CBaseEffectData& data) {
    const T* kind = dynamic_cast<const T*>(&data);
    if (!kind) ADD_FAILURE() << "wrong kind " << typeid(data).name();
    static const T none;
    return kind ? *kind : none;
}

class EffectDataTest : public test::EffectDataFixture {};

TEST_F(EffectDataTest, NodesGiveTheDataTheyDescribe) {
    struct Case {
        const char* xml;
        const std::type_info& kind;
        const wchar_t* id;
        const wchar_t* type;
        Check check;
    } const cases[] = {
        {R"(<effect type="light_effect"/>)", typeid(CLightEffectData), L"", L"light_effect",
         [](const CBaseEffectData& d) {
             const auto& light = As<CLightEffectData>(d);
             EXPECT_EQ(light.GetColor(), brio::graphics::Color(255, 255, 255, 255));
             EXPECT_EQ(light.GetBigRadius(), 100.0f);
             EXPECT_EQ(light.GetSmallRadius(), 0.0f);
         }},
        {R"(<effect id="p" type="phasing_effect" phasing_period="500" phasing_alpha_change_time="800"/>)",
         typeid(CPhasingEffectData), L"p", L"phasing_effect",
         [](const CBaseEffectData& d) { EXPECT_EQ(As<CPhasingEffectData>(d).GetAlphaChangeTime(), 500.0f); }},
        {R"(<effect type="phasing_effect" phasing_period="0" phasing_alpha_change_time="800"/>)",
         typeid(CPhasingEffectData), L"", L"phasing_effect",
         [](const CBaseEffectData& d) { EXPECT_EQ(As<CPhasingEffectData>(d).GetAlphaChangeTime(), 0.0f); }},
        {R"(<effect type="light_effect" big_radius="40" small_radius="60"/>)", typeid(CLightEffectData), L"",
         L"light_effect",
         [](const CBaseEffectData& d) { EXPECT_EQ(As<CLightEffectData>(d).GetSmallRadius(), 40.0f); }},
        {R"(<effect type="phasing_effect" phasing_alpha=""/>)", typeid(CPhasingEffectData), L"",
         L"phasing_effect",
         [](const CBaseEffectData& d) { EXPECT_EQ(As<CPhasingEffectData>(d).GetAlpha(), 0); }},
        {R"(<effect type="phasing_effect"/>)", typeid(CPhasingEffectData), L"", L"phasing_effect",
         [](const CBaseEffectData& d) { EXPECT_EQ(As<CPhasingEffectData>(d).GetAlpha(), 127); }},
        {R"(<effect id="f" type="float_effect" period="900" amplitude="2.5" clockwise="true"/>)",
         typeid(CFloatEffectData), L"f", L"float_effect",
         [](const CBaseEffectData& d) {
             const auto& f = As<CFloatEffectData>(d);
             EXPECT_EQ(f.GetPeriod(), 900);
             EXPECT_EQ(f.GetAmplitude(), 2.5f);
             EXPECT_TRUE(f.GetClockwise());
         }},
        // Entries of Effects decide everything for predefined_effect.
        {R"(<predefined_effect id="missing"/>)", typeid(CUnknownEffectData), L"", L"", nullptr},
        {R"(<predefined_effect id="odd"/>)", typeid(CBaseEffectData), L"", L"", nullptr},
        {R"(<predefined_effect id="gem" pre_draw="false" texture="white"/>)", typeid(CImageEffectData),
         L"gem", L"gem_brick_effect",
         [](const CBaseEffectData& d) {
             const auto& image = As<CImageEffectData>(d);
             EXPECT_TRUE(image.GetPreDraw());
             EXPECT_EQ(image.GetImage().GetImageId(), L"sun");
         }},
        {R"(<predefined_effect id="sparks"/>)", typeid(CParticleEffectData), L"sparks", L"particle_effect",
         [](const CBaseEffectData& d) {
             const auto& particles = As<CParticleEffectData>(d);
             EXPECT_EQ(particles.GetParticleId(), L"sparks");
             EXPECT_TRUE(particles.GetRelative());
             EXPECT_FALSE(particles.GetPreDraw());
         }},
        // Brick elements: the destruction effect wins over the gem effect.
        {R"(<brick_template destruction_effect="burst" gem_effect="gem"/>)", typeid(CDestructionEffectData),
         L"burst", L"destruction_effect",
         [](const CBaseEffectData& d) {
             const auto& particles = As<CDestructionEffectData>(d).GetParticleData();
             ASSERT_TRUE(particles);
             EXPECT_EQ(particles->GetId(), L"sparks");
         }},
        {R"(<brick_template gem_effect="gem"/>)", typeid(CImageEffectData), L"gem", L"gem_brick_effect",
         nullptr},
        {R"(<brick hp="2"/>)", typeid(CBaseEffectData), L"", L"", nullptr},
        {R"(<brick_template destruction_effect="hollow"/>)", typeid(CDestructionEffectData), L"hollow",
         L"destruction_effect",
         [](const CBaseEffectData& d) { EXPECT_FALSE(As<CDestructionEffectData>(d).GetParticleData()); }},
        // An effect element of any other type describes nothing.
        {R"(<effect id="g" type="gem_brick_effect"/>)", typeid(CBaseEffectData), L"", L"", nullptr},
        {R"(<effect id="u" type="unknown_effect"/>)", typeid(CBaseEffectData), L"", L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const EffectDataPtr data = Create(c.xml);
        ASSERT_TRUE(data);
        EXPECT_EQ(typeid(*data), c.kind);
        EXPECT_EQ(data->GetId(), c.id);
        EXPECT_EQ(data->GetType(), c.type);
        if (c.check) c.check(*data);
    }
}

TEST_F(EffectDataTest, TheTypedFormBuildsItsKindWhateverTheNodeAsks) {
    const auto settings = test::Parse(R"(<e><effect id="l" type="light_effect" big_radius="5"/>
        <predefined_effect id="gem"/><effect type="unknown"/></e>)");
    const auto& children = settings->GetFirstChild().GetChildren();
    const auto light = CreateEffectData<CPhasingEffectData>(*children[0]);
    EXPECT_EQ(light->GetId(), L"l");
    EXPECT_EQ(light->GetType(), L"light_effect");
    const auto gem = CreateEffectData<CParticleEffectData>(*children[1]);
    EXPECT_EQ(gem->GetType(), L"gem_brick_effect");
    EXPECT_EQ(gem->GetParticleId(), L"gem");
    const auto none = CreateEffectData<CDestructionEffectData>(*children[2]);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetType(), L"");
}

TEST_F(EffectDataTest, DestructionEntryMissingKeepsTheParticleData) {
    const auto data = CreateAs<CDestructionEffectData>(R"(<brick destruction_effect="burst"/>)");
    ASSERT_TRUE(data && data->GetParticleData());
    const auto particles = data->GetParticleData();
    data->Load(test::Parse(R"(<brick destruction_effect="nowhere"/>)")->GetFirstChild());
    EXPECT_EQ(data->GetParticleData(), particles);
    data->Load(test::Parse(R"(<brick destruction_effect="hollow"/>)")->GetFirstChild());
    EXPECT_FALSE(data->GetParticleData());
}

TEST_F(EffectDataTest, ANumberThatDoesNotReadKeepsItsFieldAndTheRestLoads) {
    const auto data = CreateAs<CPhasingEffectData>(
        R"(<effect id="p" type="phasing_effect" phasing_period="fast" phasing_alpha="80" phasing_alpha_change_time="x"/>)");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPeriod(), 0.0f);
    EXPECT_EQ(data->GetAlpha(), 80);
    EXPECT_EQ(data->GetAlphaChangeTime(), 0.0f);  // 100 kept, then held within the period
    EXPECT_FALSE(m_Log.FindRecords(L"core", L"attribute phasing_period in group effect").empty());
}

TEST_F(EffectDataTest, WrittenDataReadsBackEqual) {
    auto phasing = CreateAs<CPhasingEffectData>(
        R"(<effect id="p" type="phasing_effect" phasing_period="812.125" phasing_alpha="33" phasing_alpha_change_time="0.5" phasing_time_offset="-7"/>)");
    auto floating = CreateAs<CFloatEffectData>(
        R"(<effect id="f" type="float_effect" period="1200" amplitude="3.75" clockwise="true"/>)");
    for (const EffectDataPtr& data : {EffectDataPtr(phasing), EffectDataPtr(floating)}) {
        SCOPED_TRACE(std::string(data->GetType().begin(), data->GetType().end()));
        const auto written = Written(*data);
        const EffectDataPtr read = CreateEffectData(written->GetFirstChild().GetFirstChild());
        EXPECT_TRUE(read->Equals(*data));
        EXPECT_TRUE(data->IsEqual(*read));
    }

    auto light = CreateAs<CLightEffectData>(
        R"(<effect id="l" type="light_effect" big_radius="40" small_radius="10" color="#10 20 30 40"/>)");
    ASSERT_EQ(light->GetColor(), brio::graphics::Color(20, 30, 40, 10));
    const auto read = boost::dynamic_pointer_cast<CLightEffectData>(
        CreateEffectData(Written(*light)->GetFirstChild().GetFirstChild()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetColor(), brio::graphics::Color(255, 255, 255, 255));
    EXPECT_EQ(read->GetBigRadius(), 40.0f);
    EXPECT_EQ(read->GetSmallRadius(), 10.0f);
    EXPECT_FALSE(read->Equals(*light));

    // Predefined data write their reference; destruction data an attribute of the element itself.
    const auto gem = Written(*Create(R"(<predefined_effect id="gem"/>)"));
    EXPECT_EQ(gem->GetFirstChild().GetFirstChild().GetId(), L"predefined_effect");
    EXPECT_EQ(gem->GetFirstChild().GetFirstChild().GetValue(L"texture"), L"sun");
    const auto burst = Written(*Create(R"(<brick destruction_effect="burst"/>)"));
    EXPECT_EQ(burst->GetFirstChild().GetValue(L"destruction_effect"), L"burst");
    EXPECT_TRUE(
        CreateEffectData(burst->GetFirstChild())->Equals(*Create(R"(<brick destruction_effect="burst"/>)")));
}

TEST_F(EffectDataTest, AnIdOutsideTheCatalogueIsWrittenBackAsReadAndLoggedOnce) {
    const char* const xml = R"(<predefined_effect id="lost_sparks" pre_draw="true" texture="sun"/>)";
    const EffectDataPtr data = Create(xml);
    EXPECT_TRUE(data->Clone()->Equals(*Create(xml)));
    const auto written = Written(*data->Clone());
    const brio::core::CSettingsGroup& element = written->GetFirstChild().GetFirstChild();
    EXPECT_EQ(element.GetId(), L"predefined_effect");
    ASSERT_EQ(element.EnumAttributes(), 3u);
    EXPECT_EQ(element.GetValue(L"id"), L"lost_sparks");
    EXPECT_EQ(element.GetValue(L"pre_draw"), L"true");
    EXPECT_EQ(element.GetValue(L"texture"), L"sun");
    EXPECT_TRUE(CreateEffectData(element)->Equals(*data));
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"\"lost_sparks\" is not in the effects catalogue").size(), 1u);
}

TEST_F(EffectDataTest, EqualsComparesKindsAndValues) {
    const CImageEffectData image(L"x", L"particle_effect");
    const CParticleEffectData particles(L"x", L"particle_effect");
    EXPECT_FALSE(image.Equals(particles));
    EXPECT_FALSE(particles.Equals(image));
    EXPECT_TRUE(CBaseEffectData().Equals(CBaseEffectData()));

    CParticleEffectData turned(L"x", L"particle_effect");
    turned.SetPlacement(brio::misc::MatrixRotation(1.0f));
    EXPECT_FALSE(turned.Equals(particles));
    turned.ResetToDefaults();
    EXPECT_TRUE(turned.Equals(particles));

    // Destruction data: two absent particle data are equal, one absent is not.
    CDestructionEffectData bare(L"d", L"destruction_effect");
    EXPECT_TRUE(bare.Equals(CDestructionEffectData(L"d", L"destruction_effect")));
    CDestructionEffectData full(bare);
    full.SetParticleData(new CParticleEffectData(L"s", L"particle_effect"));
    EXPECT_FALSE(bare.Equals(full));
    EXPECT_FALSE(full.Equals(bare));
}

TEST_F(EffectDataTest, ClonesAreIndependent) {
    const auto phasing =
        CreateAs<CPhasingEffectData>(R"(<effect id="p" type="phasing_effect" phasing_period="300"/>)");
    const auto phasingClone = boost::dynamic_pointer_cast<CPhasingEffectData>(phasing->Clone());
    ASSERT_TRUE(phasingClone);
    EXPECT_TRUE(phasingClone->Equals(*phasing));
    phasingClone->SetAlpha(3);
    EXPECT_EQ(phasing->GetAlpha(), 127);

    const auto burst = CreateAs<CDestructionEffectData>(R"(<brick destruction_effect="burst"/>)");
    const auto burstClone = boost::dynamic_pointer_cast<CDestructionEffectData>(burst->Clone());
    ASSERT_TRUE(burstClone && burstClone->GetParticleData());
    EXPECT_NE(burstClone->GetParticleData(), burst->GetParticleData());
    burstClone->GetParticleData()->SetPreDraw(true);
    EXPECT_FALSE(burst->GetParticleData()->GetPreDraw());
    const auto bare = CDestructionEffectData(L"d", L"destruction_effect").Clone();
    EXPECT_FALSE(boost::dynamic_pointer_cast<CDestructionEffectData>(bare)->GetParticleData());
}

TEST_F(EffectDataTest, DefaultsComeFromThePossibleEffects) {
    const auto phasing = CreateAs<CPhasingEffectData>(
        R"(<effect id="p" type="phasing_effect" phasing_period="5" phasing_time_offset="9"/>)");
    phasing->ResetToDefaults();
    EXPECT_EQ(phasing->GetId(), L"p");
    EXPECT_EQ(phasing->GetType(), L"phasing_effect");
    EXPECT_EQ(phasing->GetPeriod(), 700.0f);
    EXPECT_EQ(phasing->GetAlpha(), 40);
    EXPECT_EQ(phasing->GetAlphaChangeTime(), 90.0f);
    EXPECT_EQ(phasing->GetTimeOffset(), 0.0f);  // the defaults' constructor value

    CFloatEffectData floating(L"f", L"float_effect");
    floating.ResetToDefaults();
    EXPECT_EQ(floating.GetPeriod(), 1500);
    EXPECT_TRUE(floating.GetClockwise());

    // No entry for lights: nothing changes.
    CLightEffectData light(L"l", L"light_effect");
    light.SetBigRadius(7);
    light.ResetToDefaults();
    EXPECT_EQ(light.GetBigRadius(), 7.0f);
}

TEST_F(EffectDataTest, EachKindMakesItsRenderer) {
    struct Case {
        EffectDataPtr data;
        const std::type_info& renderer;
        bool changeWindow;
    } const cases[] = {
        {new CBaseEffectData, typeid(CBaseEffectRenderer), false},
        {new CImageEffectData(L"i", L"gem_brick_effect"), typeid(CImageEffectRenderer), false},
        {new CParticleEffectData(L"s", L"particle_effect"), typeid(CParticleEffectRenderer), false},
        {new CPhasingEffectData(L"p", L"phasing_effect"), typeid(CPhasingEffectRenderer), true},
        {new CLightEffectData(L"l", L"light_effect"), typeid(CBaseEffectRenderer), true},
        {new CFloatEffectData(L"f", L"float_effect"), typeid(CFloatEffectRenderer), true},
        {new CDestructionEffectData(L"d", L"destruction_effect"), typeid(CDestructionEffectRenderer), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer.name());
        const EffectRendererPtr renderer = c.data->CreateRenderer();
        ASSERT_TRUE(renderer);
        EXPECT_EQ(typeid(*renderer), c.renderer);
        EXPECT_EQ(c.data->HasChangeWindow(), c.changeWindow);
        if (!c.changeWindow) {
            EXPECT_FALSE(c.data->OpenChangeWindow());
        }
        if (c.renderer != typeid(CBaseEffectRenderer)) {
            EXPECT_EQ(renderer->GetEffectData(), c.data);
        }
    }
    // Phasing and float renderers run on their named timers.
    const auto phasing = boost::static_pointer_cast<CPhasingEffectRenderer>(cases[3].data->CreateRenderer());
    EXPECT_EQ(phasing->GetTimer()->GetParent(), m_Parent);
    const auto floating = boost::static_pointer_cast<CFloatEffectRenderer>(cases[5].data->CreateRenderer());
    EXPECT_EQ(floating->GetTimer()->GetParent(), m_Visual);
}

}  // namespace
}  // namespace tarn
