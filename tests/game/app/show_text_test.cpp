// The level's timed texts: the state machine driven by its timer, the label's visibility and fade,
// and the info panel's message with a value.
#include <gtest/gtest.h>

#include "engine/graphics/image.h"
#include "engine/gui/base_window.h"
#include "engine/gui/label_widget.h"
#include "game/render/info_panel.h"
#include "game/render/show_text.h"
#include "tests/game/world/game_fixture.h"

namespace tarn {
namespace {

class ShowTextTest : public test::GameFixture {
protected:
    ShowTextTest() : GameFixture(L"game") {
        brio::graphics::CImage::SetTimeManager(&m_Time);
        m_Label->SetColor({10, 20, 30, 200});
        m_Text = new CShowText(m_Label.get());  // its timer under the test's "game"
    }
    ~ShowTextTest() override {
        m_Text.reset();
        brio::graphics::CImage::SetTimeManager(nullptr);
    }
    void LoadDurations(const char* attributes) {
        LoadSettings(std::string("<?xml version=\"1.0\"?><text ") + attributes + "/>");
        m_Text->Load(m_App.GetSettings().GetChildRef(L"text"));
    }

    boost::intrusive_ptr<brio::gui::CLabelWidget> m_Label{new brio::gui::CLabelWidget};
    boost::intrusive_ptr<CShowText> m_Text;
};

TEST_F(ShowTextTest, ZeroDurationsStepOneStatePerFrame) {
    m_Text->SetText(L"Level 1");
    m_Text->Show();
    EXPECT_EQ(m_Label->GetColor().a, 0);
    EXPECT_EQ(m_Label->GetFlags() & brio::gui::FlagHidden, 0);
    std::vector<int> states;
    for (int i = 0; i < 5; ++i) {
        Advance(1);
        m_Text->Update();
        states.push_back(m_Text->GetState());
    }
    EXPECT_EQ(states, (std::vector<int>{2, 3, 4, 0, 0}));
    EXPECT_NE(m_Label->GetFlags() & brio::gui::FlagHidden, 0);
}

TEST_F(ShowTextTest, FadesInOverItsTimeAndKeepsTheLabelsColour) {
    LoadDurations(R"(before_show_text="100" go_to_visible="200" show_time="1000")");
    m_Text->Show();
    Advance(101);
    m_Text->Update();  // waiting is over
    ASSERT_EQ(m_Text->GetState(), CShowText::Appearing);
    Advance(100);
    m_Text->Update();
    EXPECT_EQ(m_Label->GetColor(), brio::graphics::Color(10, 20, 30, 127));
    Advance(101);
    m_Text->Update();
    Advance(1);
    m_Text->Update();
    EXPECT_EQ(m_Text->GetState(), CShowText::Shown);
    EXPECT_EQ(m_Label->GetColor().a, 255);
    m_Text->Hide();
    EXPECT_EQ(m_Text->GetState(), CShowText::Hiding);
    m_Text->Reset();
    EXPECT_EQ(m_Text->GetState(), CShowText::Idle);
    EXPECT_NE(m_Label->GetFlags() & brio::gui::FlagHidden, 0);
}

TEST(InfoPanel, MessageWithValueFillsTheFirstPlaceholder) {
    boost::intrusive_ptr<brio::gui::CBaseWindow> window(new brio::gui::CBaseWindow(L"game"));
    boost::intrusive_ptr<brio::gui::CLabelWidget> label(new brio::gui::CLabelWidget(nullptr, L"", L"information_value", 0, 0));
    window->AddWidget(label);
    ShowInfoPanelMessageWithValue(L"nobody sees this", L"1");  // no window: nothing
    SetInfoPanelWindow(window.get());
    ShowInfoPanelMessageWithValue(L"Score %i, then %i", L"500");
    EXPECT_EQ(label->GetText(), L"Score 500, then %i");
    SetInfoPanelWindow(nullptr);
}

}  // namespace
}  // namespace tarn
