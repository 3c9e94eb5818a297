// editors/brick holds the brick-template editor: its window, the template form and its sub-windows.
//
// The brick-template editor: a modal window that browses the templates of every set through four
// filters, edits a copy of the one selected in a form with a lit preview, and writes it back into the
// sets. It writes no file; the level editor saves the sets. Escape or "exit_button" ends it with 0.
//
//   boost::intrusive_ptr<CMainWindow> editor(new CMainWindow([&] { ReapplyBrickControls(layers); },
//       [&](const std::wstring& id) { return UsesBrickTemplate(layers, id); }));
//   RunModalWindowFromGUI(*editor, L"brick_template_editor_main", levelEditor);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editors/brick/template_editing.h"
#include "editors/common/dialog.h"
#include "engine/gui/window.h"
#include "game/world/point_light.h"

namespace brio::gui {
class CButtonWidget;
class CCheckboxWidget;
class CComboBoxWidget;
class CEditWidget;
class CImageWidget;
class CLabelWidget;
class CListWidget;
class CSliderWidget;
}  // namespace brio::gui

namespace tarn {
class CBrickTemplateRendererWidget;
class CFixedTableWidget;
}  // namespace tarn

namespace tarn::be {

/// The window description the editor is loaded from.
constexpr const wchar_t* MainWindowId = L"brick_template_editor_main";

/// Appends the ids of the group's "sound" children as lines, a nested "group" filled from in place.
void FillSoundCombo(brio::gui::CComboBoxWidget& combo, const brio::core::CSettingsGroup& group);

class CMainWindow : public CCommittingWindow {
public:
    using WidgetPtr = boost::intrusive_ptr<brio::gui::CWidget>;
    template <class T>
    using Ptr = boost::intrusive_ptr<T>;

    /// Light kinds: the light circles the preview's centre, or follows its dragged marker.
    static constexpr int LightCircles = 1;
    static constexpr int LightDragged = 2;

    /// A window made by a script: commits notify nobody.
    CMainWindow();
    /// The opener's call after every commit, the templates having changed (may be empty), and its
    /// bricks not yet written into a level, which the in-use checks see too (may be empty).
    explicit CMainWindow(std::function<void()> onTemplatesChanged,
                         CTemplateEditing::CanvasUse canvasUse = nullptr);
    ~CMainWindow() override;

    /// The window, its controls (searched deep), the light marker, the feed-back, set and sound
    /// lists, then the browser with its first template selected.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// The controls' events; none reaches the window's script handler. A box typed in and not left
    /// is committed before a button (but "exit_button") acts; a refused commit stops the button.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Enter applies the focused edit (not width or height) and goes on to the base; Escape ends with 0.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    /// Dragging the light marker (kind 2 only), clamped to the preview.
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    /// Shows the marker while a light exists and moves a circling light.
    void DoUpdate() override;

    /// The light's position in the preview's coordinates; the marker follows.
    void SetLightPosition(float x, float y);

    // The browser and the form.
    /// The registry's templates that pass the four filters, set by set in id order.
    void FilterTemplates();
    /// The table anew from the working list, the selected (or edited) template's cell selected.
    void FillBrickTable();
    void FillSettingCombo();
    /// Null outside the working list.
    BrickTemplatePtr GetListedTemplate(int index) const;
    /// The template of the table's selected cell becomes the edited one (none without a cell).
    void OnTemplateCellSelected();
    /// Selects the cell drawing the template (the first cell when none does); resetFilters first
    /// puts the flag and hit-point filters back to line 0.
    void SelectTemplateCell(bool resetFilters, const CBrickTemplate* shown);
    void UpdateEffectPreviews();
    /// The edited copy into the controls; nothing without one.
    void FillForm();

    // The commands.
    void NewTemplate();
    void CommitTemplate();
    void DeleteTemplate();
    void SelectPrevImage();
    void SelectNextImage();
    void SwapImageWithPrev();
    void SwapImageWithNext();
    void AddImage();
    void EditImage();
    void DeleteImage();
    void OnImagesChanged();
    /// The effects window over the edited copy, then the previews replay.
    void ChangeEffects();
    /// The light window over the editor; works without a template.
    void ChangeLight();
    void PlaySound(const Ptr<brio::gui::CComboBoxWidget>& combo);

    CTemplateEditing& GetEditing() { return m_Editing; }
    const std::vector<BrickTemplatePtr>& GetWorkingList() const { return m_Working; }
    CEditorBrickTemplate* GetEdited() const { return m_Editing.GetEdited(); }
    const Ptr<CPointLight>& GetLight() const { return m_Light; }
    int GetLightKind() const { return m_LightKind; }
    bool IsDragging() const { return m_Dragging; }
    const Ptr<brio::gui::CImageWidget>& GetLightMarker() const { return m_Marker; }

private:
    /// A focused box loses the focus, which commits it; false when the commit was refused.
    bool CommitFocusedBox();
    /// Exit and Escape: a box typed in and not committed is an edit too, so it commits first (a refusal
    /// keeps the editor open) and the question about edits not kept counts it.
    bool MayClose();
    /// Commits the box if it is one of the form's one-line edits.
    void CommitBox(const brio::gui::CWidget* box);
    void ApplyEdit(bool (CTemplateEditing::*apply)(const CTemplateEditing::EditPtr&),
                   const Ptr<brio::gui::CEditWidget>& edit);
    void ApplyId();
    void ApplyAngle();
    void ApplyPhysicalState();
    void ApplyLine(bool (CTemplateEditing::*apply)(int, const std::wstring&),
                   const Ptr<brio::gui::CComboBoxWidget>& combo);
    void ApplyFlag(const Ptr<brio::gui::CCheckboxWidget>& box, std::uint32_t bit);
    void ShowTemplateWidgets(bool shown);
    /// Selects the last line from line 1 down whose text is the value (line 0 when none is); a value
    /// no line holds keeps the copy's field (logged) unless keepMissing is false.
    void SelectByText(const Ptr<brio::gui::CComboBoxWidget>& combo, const std::wstring& value,
                      bool keepMissing);
    /// Runs a sub-window loaded from the description of that id, centred on the editor.
    int RunSubWindow(brio::gui::CWindow& window, const std::wstring& id);
    WidgetPtr MakeCell(CBrickTemplate& shown) const;

    CTemplateEditing m_Editing;
    std::vector<BrickTemplatePtr> m_Working;
    std::vector<const CLight*> m_PreviewLights;
    Ptr<CPointLight> m_Light;
    int m_LightKind = 0;
    bool m_Dragging = false;
    std::set<WidgetPtr> m_TemplateWidgets;

    Ptr<brio::gui::CLabelWidget> m_IdImage;
    Ptr<brio::gui::CButtonWidget> m_EffectUpdateButton, m_PrevImageButton, m_NextImageButton;
    Ptr<brio::gui::CComboBoxWidget> m_SettingFilter, m_ShapeFilter, m_FlagsFilter, m_HpFilter;
    Ptr<brio::gui::CEditWidget> m_IdEdit;
    Ptr<brio::gui::CButtonWidget> m_AddImageButton, m_EditImageButton, m_DeleteImageButton;
    Ptr<brio::gui::CListWidget> m_ImagesList;
    Ptr<brio::gui::CComboBoxWidget> m_SettingCombo;
    Ptr<brio::gui::CEditWidget> m_MassEdit;
    Ptr<brio::gui::CComboBoxWidget> m_ShapeCombo;
    Ptr<brio::gui::CEditWidget> m_WidthEdit;
    Ptr<brio::gui::CLabelWidget> m_HeightLabel;
    Ptr<brio::gui::CEditWidget> m_HeightEdit, m_AngleEdit, m_MaxHpEdit, m_ScoreEdit;
    Ptr<brio::gui::CSliderWidget> m_LightSlider;
    Ptr<brio::gui::CComboBoxWidget> m_PhysicalStateCombo;
    Ptr<brio::gui::CLabelWidget> m_RestrainXLabel;
    Ptr<brio::gui::CEditWidget> m_RestrainXEdit;
    Ptr<brio::gui::CLabelWidget> m_RestrainYLabel;
    Ptr<brio::gui::CEditWidget> m_RestrainYEdit;
    Ptr<brio::gui::CButtonWidget> m_NewButton, m_SaveButton, m_DeleteButton, m_EffectsButton;
    /// Flag bits 1, 2, 4, 8, 16.
    Ptr<brio::gui::CCheckboxWidget> m_FlagChecks[5];
    Ptr<brio::gui::CEditWidget> m_HardSideHpEdit;
    Ptr<brio::gui::CLabelWidget> m_HardSideHpLabel;
    Ptr<brio::gui::CButtonWidget> m_SwapPrevButton, m_SwapNextButton;
    Ptr<brio::gui::CLabelWidget> m_RestrainLabel;
    Ptr<CBrickTemplateRendererWidget> m_Preview;
    Ptr<brio::gui::CComboBoxWidget> m_SoundCombo, m_HardSideSoundCombo;
    Ptr<brio::gui::CButtonWidget> m_PlaySoundButton, m_PlayHardSideSoundButton;
    Ptr<CFixedTableWidget> m_Table;
    Ptr<brio::gui::CButtonWidget> m_LightButton, m_ExitButton;
    Ptr<brio::gui::CComboBoxWidget> m_FeedBackCombo;
    Ptr<brio::gui::CImageWidget> m_Marker;
};

}  // namespace tarn::be
