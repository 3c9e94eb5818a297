// The info panel's fading messages on the label "information_value" of a test window, on a clock
// driven by hand; the typed child lookup and its report.
#include "game/render/info_panel.h"

#include "engine/gui/label_widget.h"
#include "engine/gui/window.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn {
namespace {

using brio::graphics::Color;

class InfoPanelTest : public test::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        label = new brio::gui::CLabelWidget(font, L"", L"information_value", 0, 0);
        boost::intrusive_ptr<brio::gui::CWidget> panel(new brio::gui::CWidget(L"panel"));
        panel->AddWidget(label);
        window->AddWidget(panel);
        SetInfoPanelWindow(window.get());
    }
    void TearDown() override {
        SetInfoPanelWindow(nullptr);
        GameGuiFixture::TearDown();
    }
    void Times(int appear, int show, int hide) {
        LoadAppSettings("<Constants><info_panel text_show_alpha_time=\"" + std::to_string(appear) +
                        "\" text_show_time=\"" + std::to_string(show) + "\" text_hide_alpha_time=\"" +
                        std::to_string(hide) + "\" text_color=\"#255 0 255 0\"/></Constants>");
    }
    int AlphaAt(double ms) {
        Advance(ms - (now - shownAt));
        window->UpdateTree();
        return label->GetColor().a;
    }
    void Show(const std::wstring& text) {
        ShowInfoPanelText(text, Color(255, 0, 0, 255));
        shownAt = now;
    }

    boost::intrusive_ptr<brio::gui::CWindow> window{new brio::gui::CWindow()};
    boost::intrusive_ptr<brio::gui::CLabelWidget> label;
    double shownAt = 0;
};

TEST_F(InfoPanelTest, MessageFadesInStaysAndFadesOut) {
    Times(100, 200, 100);
    Show(L"ab");
    EXPECT_EQ(label->GetText(), L"ab");
    const struct {
        double at;
        int alpha;
    } steps[] = {{0, 0}, {50, 127}, {100, 255}, {299, 255}, {350, 127}, {400, 0}};
    for (const auto& s : steps) EXPECT_EQ(AlphaAt(s.at), s.alpha) << s.at;
    EXPECT_EQ(label->GetColor(), Color(255, 0, 0, 0));
}

TEST_F(InfoPanelTest, NoFadeInShowsFullColourAtOnceAndANewMessageCutsTheOldOneOff) {
    Times(0, 100, 100);
    Show(L"ab");
    EXPECT_EQ(AlphaAt(0), 255);
    app.GetSettings().RemoveChild(app.GetSettings().GetChild(L"Constants"));
    Times(100, 100, 100);
    Show(L"ab");
    EXPECT_EQ(AlphaAt(50), 127);
    Show(L"ba");  // during the fade-in
    EXPECT_EQ(label->GetText(), L"ba");
    EXPECT_EQ(label->GetEffects().size(), 2u);
    EXPECT_EQ(AlphaAt(0), 0);
    EXPECT_EQ(AlphaAt(100), 255);
}

TEST_F(InfoPanelTest, MessagesWithAValueReplaceTheFirstPlaceholderInTheTextColour) {
    Times(0, 100, 100);
    ShowInfoPanelMessageWithValue(L"a%ib%i", L"c");
    EXPECT_EQ(label->GetText(), L"acb%i");
    window->UpdateTree();
    EXPECT_EQ(label->GetColor(), Color(0, 255, 0, 255));
}

TEST_F(InfoPanelTest, MissingLabelIsReportedAndNothingShows) {
    boost::intrusive_ptr<brio::gui::CWindow> bare(new brio::gui::CWindow());
    SetInfoPanelWindow(bare.get());
    Show(L"ab");
    const auto records = log.FindRecords(L"lua", L"Cannot found widget with id=\"information_value\"");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, brio::core::Error);
    SetInfoPanelWindow(nullptr);
    Show(L"ba");  // no window: nothing, not even a report
    EXPECT_EQ(label->GetText(), L"");
}

}  // namespace
}  // namespace tarn
