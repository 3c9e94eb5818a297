// The change windows of the brick effect data that take typed parameters: floating, light and
// phasing. Each edits its record in place from the first commit on (an edit commits when it loses the
// focus; sliders and check boxes at once) and refills its form; a text that is no number of the box's
// kind within its range is refused through ReadNumberBox, which names the range, and the box shows the
// kept value again. OK and Enter keep every commit (the focused box committed first; a refusal keeps
// the window open), Cancel and Escape put back the values the record had when the window was made.
// The records open them through OpenChangeWindow once InstallEffectDataWindowMakers has run.
//
//   tarn::ChangeWindowPtr window = effect->OpenChangeWindow();   // loaded, or null
//   if (window) dialog->DoModal(window);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "editors/common/dialog.h"
#include "game/level_data/effect_data.h"

namespace brio::gui {
class CButtonWidget;
class CCheckboxWidget;
class CEditWidget;
class CSliderWidget;
}  // namespace brio::gui

namespace tarn::be {

/// The shared part: the edited record, its saved copy and the OK and Cancel buttons.
template <class Data>
class CEffectDataChangeWindow : public CCommittingWindow {
public:
    /// The record is edited in place; the copy taken now is what Cancel restores.
    explicit CEffectDataChangeWindow(const boost::intrusive_ptr<Data>& data);
    ~CEffectDataChangeWindow() override;

    const boost::intrusive_ptr<Data>& GetData() const { return m_Data; }
    /// Enter answers OK, Escape Cancel (an open drop-down list closes first); keys go to a message
    /// over the window first.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;

protected:
    /// OK: the focused edit lets go (and so commits), then the run ends with 1 unless that commit was
    /// refused. Cancel restores the saved copy and ends with 0. True when the sender was one of the two.
    bool HandleButtons(const std::wstring& event, brio::gui::CWidget* sender);
    void Accept();
    void Reject();
    /// Refills every control from the record.
    virtual void UpdateControls() = 0;

    boost::intrusive_ptr<Data> m_Data;
    boost::intrusive_ptr<Data> m_Saved;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_Ok;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_Cancel;
};

/// "float_change_window": period (whole milliseconds, 1 to an hour), amplitude (0 to MaxPlacement,
/// shown without decimals) and the clockwise box.
class CFloatChangeWindow : public CEffectDataChangeWindow<CFloatEffectData> {
public:
    using CEffectDataChangeWindow::CEffectDataChangeWindow;
    ~CFloatChangeWindow() override;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;

private:
    void UpdateControls() override;
    void CommitPeriod();
    void CommitAmplitude();
    void CommitClockwise();

    boost::intrusive_ptr<brio::gui::CEditWidget> m_Period;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Amplitude;
    boost::intrusive_ptr<brio::gui::CCheckboxWidget> m_Clockwise;
};

/// "light_effect_change_window": the radii (the small one 0 to the big one, the big one the small one
/// to MaxPlacement) and the four colour channels as edits (whole, 0 to 255) and sliders.
class CLightEffectChangeWindow : public CEffectDataChangeWindow<CLightEffectData> {
public:
    using CEffectDataChangeWindow::CEffectDataChangeWindow;
    ~CLightEffectChangeWindow() override;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;

private:
    /// Alpha, red, green, blue.
    static constexpr int Channels = 4;

    void UpdateControls() override;
    void CommitBigRadius();
    void CommitSmallRadius();
    void CommitChannelEdit(int channel);
    void CommitChannelSlider(int channel);

    boost::intrusive_ptr<brio::gui::CEditWidget> m_BigRadius;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_SmallRadius;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_ChannelEdits[Channels];
    boost::intrusive_ptr<brio::gui::CSliderWidget> m_ChannelSliders[Channels];
};

/// "phasing_change_window": time offset (0 to an hour), period (the alpha change time to an hour),
/// alpha (whole, 0 to 255) and alpha change time (0 to the period), in milliseconds.
class CPhasingChangeWindow : public CEffectDataChangeWindow<CPhasingEffectData> {
public:
    using CEffectDataChangeWindow::CEffectDataChangeWindow;
    ~CPhasingChangeWindow() override;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;

private:
    void UpdateControls() override;
    /// Commits the edit among the four that is sender; false when it is none of them.
    bool CommitEdit(const brio::gui::CWidget* sender);

    boost::intrusive_ptr<brio::gui::CEditWidget> m_TimeOffset;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Period;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Alpha;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_AlphaChangeTime;
};

/// Lets the floating, light and phasing records open these windows, loaded from their descriptions
/// in the settings group "GUI".
void InstallEffectDataWindowMakers();

}  // namespace tarn::be
