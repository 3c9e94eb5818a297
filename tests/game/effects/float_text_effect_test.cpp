// The floating text: where it starts on the level's field, how it fades in and out over its time,
// how it rises, and what it refuses (no font, an owner that is not the level).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/float_text_effect.h"
#include "game/common/game_timers.h"
#include "tests/game/effects/test_font.h"
#include "game/effects/effects_factory.h"
#include "tests/game/world/level_fixture.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn {
namespace {

class FloatTextTest : public test::LevelFixture {
protected:
    FloatTextTest() {
        m_Time.AttachTimer(L"visual_effects_timer");
        MakeLevel();
        m_Level->SetRect({0, 0, 800, 600});
    }
    /// The Effects entry "float_text_effect" with these attributes.
    void Entry(const std::string& attributes) {
        LoadSettings(R"(<?xml version="1.0"?><Effects><effect id="float_text_effect" )" + attributes +
                     "/></Effects>");
    }
    boost::intrusive_ptr<CFloatTextEffect> Add(const std::wstring& text, const brio::misc::Vector<float>& point) {
        return AddFloatText(*m_Level, text, point, brio::graphics::Color(10, 20, 30, 40));
    }
    /// The same from an entry of these attributes of its own, which the settings do not hold.
    boost::intrusive_ptr<CFloatTextEffect> Make(const std::string& attributes) {
        const auto entry = test::Parse("<effect " + attributes + "/>");
        boost::intrusive_ptr<CFloatTextEffect> effect(new CFloatTextEffect);
        if (!effect->Load(entry->GetFirstChild()) || !m_Level->AddEffect(effect)) return nullptr;
        effect->SetText(L"ab", {400, 300}, brio::graphics::Color(10, 20, 30, 40));
        return effect;
    }

    test::TestFont m_Font;
};

TEST_F(FloatTextTest, TheTextStaysInsideTheField) {
    Entry(R"(font="small" time="1000" offset="3 -5")");
    const struct {
        float x;
        float left;
    } cases[] = {{400, 400 - 10 + 3}, {795, 800 - 20 - 8}, {5, 8}};  // 8 from the sides
    for (const auto& c : cases) {
        const auto effect = Add(L"abcd", {c.x, 300});  // 20 wide
        ASSERT_TRUE(effect);
        EXPECT_FLOAT_EQ(effect->GetPosition().x, c.left) << c.x;
        EXPECT_FLOAT_EQ(effect->GetPosition().y, 295);
        EXPECT_EQ(effect->GetColor(), brio::graphics::Color(10, 20, 30, 0));
        EXPECT_EQ(effect->GetText(), L"abcd");
    }
}

TEST_F(FloatTextTest, TextsCaughtCloseInTimeStackInsteadOfOverlapping) {
    Entry(R"(font="small" time="1000" speed="-20")");
    auto* font = const_cast<brio::graphics::CFont*>(brio::core::CResourceManager::GetCurrent()->GetFont(L"small"));
    font->SetPixelHeight(12);
    const auto first = Add(L"Fast ball", {400, 300});
    Frames(1, 100);  // risen 2
    const auto aside = Add(L"ab", {700, 300});
    const auto second = Add(L"Small board", {404, 300});
    const auto third = Add(L"ab", {400, 300});
    ASSERT_TRUE(first && second && third && aside);
    EXPECT_FLOAT_EQ(third->GetPosition().y, 300);
    EXPECT_FLOAT_EQ(second->GetPosition().y, 288);
    EXPECT_FLOAT_EQ(first->GetPosition().y, 276);
    EXPECT_FLOAT_EQ(aside->GetPosition().y, 300);  // beside them: left where it is
    // Once apart they rise alike and stay apart.
    Frames(1, 200);
    EXPECT_FLOAT_EQ(second->GetPosition().y - third->GetPosition().y, -12);
}

TEST_F(FloatTextTest, FadesInAndOutOverItsTime) {
    struct Step {
        double advance;
        int alpha;
    };
    const struct {
        const char* attributes;
        std::vector<Step> steps;
    } cases[] = {
        {R"(show_time="200" hide_time="300" end_alpha="0")", {{100, 127}, {400, 255}, {350, 127}}},
        {R"(show_time="0" hide_time="300")", {{0, 255}}},
        {R"(show_time="200" hide_time="300" end_alpha="255")", {{850, 255}, {140, 255}}},
        {R"(hide_time="2000" end_alpha="55")", {{0, 155}, {500, 105}}},
        {R"(show_time="100")", {{999, 255}}},  // no hide time: no fading out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto effect = Make(std::string(R"(font="small" time="1000" )") + c.attributes);
        ASSERT_TRUE(effect);
        for (const Step& step : c.steps) {
            Frames(1, step.advance);
            EXPECT_EQ(effect->GetColor().a, step.alpha) << step.advance;
        }
        m_Level->DetachAllEffects();
    }
}

TEST_F(FloatTextTest, RisesAtItsSpeedAndEndsWithItsTime) {
    const auto effect = Make(R"(font="small" time="1000" speed="-20")");
    ASSERT_TRUE(effect);
    Frames(1, 250);
    EXPECT_FLOAT_EQ(effect->GetPosition().y, 295);
    FindGameTimer(L"visual_effects_timer")->Pause(true);
    Frames(1, 250);
    EXPECT_FLOAT_EQ(effect->GetPosition().y, 295);
    FindGameTimer(L"visual_effects_timer")->Pause(false);
    Frames(1, 750);
    EXPECT_TRUE(effect->IsFinished());
    Frames(1);
    EXPECT_TRUE(m_Level->GetEffects().empty());
}

TEST_F(FloatTextTest, OnlyTheLevelTakesItAndOnlyWithAFont) {
    EXPECT_FALSE(Add(L"ab", {400, 300}));  // no entry
    const auto entry = test::Parse(R"(<effect font="small" time="1000"/>)");
    boost::intrusive_ptr<CFloatTextEffect> onBrick(new CFloatTextEffect);
    ASSERT_TRUE(onBrick->Load(entry->GetFirstChild()));
    boost::intrusive_ptr<CBrick> brick(new CBrick(m_Level.get()));
    EXPECT_FALSE(brick->AddEffect(onBrick));

    m_Log.Clear();
    EXPECT_FALSE(Make(R"(id="float_text_effect" font="no_such_font" time="1000" speed="fast")"));
    EXPECT_TRUE(m_Level->GetEffects().empty());
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"Cannot find font \"no_such_font\""));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"speed"));
}

}  // namespace
}  // namespace tarn
