// The property dialogs of the objects selected on the level editor's canvas. Every field shows the
// value all selected controls share (a blank, slider 0, a grey box or no line when they differ); a
// confirmed field is applied at once to every selected control through its own setters, and Cancel
// assigns every control back from the copy taken when the dialog was made. One template pair serves
// every kind: CMinimalObjectsChangeDialog (id, position, colour, path, snap) and CObjectsChangeDialog
// (also width, height and angle); the image and light dialogs add the fields of their kind.
//
//   boost::intrusive_ptr<CDialogImageEdit> dialog(new CDialogImageEdit(window, images, &layers, paths));
//   if (LoadObjectDialog(*dialog, L"dialog_image_edit") && RunObjectDialog(*dialog, *window) == 1) ...
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "editors/common/dialog.h"
#include "editors/common/path_editor_control.h"
#include "editors/common/widget_helpers.h"

namespace brio::gui {
class CBaseWindow;
class CCheckboxWidget;
class CComboBoxWidget;
class CEditWidget;
class CSliderWidget;
}  // namespace brio::gui

namespace tarn {
class CFixedTableWidget;
}

namespace tarn::le {

class CBrickControl;
class CControl;
class CGroupControl;
class CImageControl;
class CLevelEditorMainWindow;
class CLightControl;
class CSpecialObjectControl;
class LayerList;

/// The number typed into a box of a dialog over count objects (ReadNumberBox, its refusal over parent).
/// An empty box over more than one object, which shows none where their values differ, is no edit:
/// nothing, without a word.
std::optional<double> ReadObjectsBox(const std::wstring& text, std::size_t count, NumberKind kind, double low,
                                     double high, brio::gui::CBaseWindow* parent);
/// Seven significant digits in general notation without trailing zeros: 120, 0.5, 33.33333.
std::wstring FloatText(float value);

/// The value get gives for every item when they all give exactly the same one; none for no items.
template <class Items, class Get>
auto CommonValue(const Items& items, Get get) -> std::optional<std::decay_t<decltype(get(*items.front()))>> {
    std::optional<std::decay_t<decltype(get(*items.front()))>> common;
    for (const auto* item : items) {
        const auto value = get(*item);
        if (!common)
            common = value;
        else if (!(*common == value))
            return std::nullopt;
    }
    return common;
}

/// The owner's reaction to an edit: its object-selection tool fits its frame to the selected
/// controls again. The main window installs it; the previous one is returned (none: nothing runs).
using SelectionRefit = std::function<void(CLevelEditorMainWindow* owner)>;
SelectionRefit SetSelectionRefit(SelectionRefit refit);

/// What every object dialog shares, whatever the kind it edits: the widgets and their handling.
class CObjectDialogBase : public CPropDialog {
public:
    using Controls = std::vector<CControl*>;
    using PathsPtr = boost::intrusive_ptr<CPathEditorControl>;

    ~CObjectDialogBase() override;

    /// The window, then the direct children "edit_id", "edit_x", "edit_y", "edit_alpha", "edit_red",
    /// "edit_green", "edit_blue", "slider_alpha" .. "slider_blue", "combo_paths", "check_snap"; a
    /// missing one is logged and its field left out.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Shows the selected controls' values in every field. A single control without a path, in a
    /// level with paths, is given the first path.
    virtual void UpdateFields();
    /// The path names, in the path editor control's order.
    virtual void FillLists();

    const Controls& GetControls() const { return m_Controls; }

protected:
    /// controls must not be empty; none of the pointers is owned.
    CObjectDialogBase(CLevelEditorMainWindow* owner, Controls controls, LayerList* layers, PathsPtr paths);

    /// Runs the installed refit for the owner.
    void RefitSelection() const;
    /// The three size fields of the full dialogs.
    void LoadSizeFields();
    void UpdateSizeFields();
    /// True when the event was one of the size fields'.
    bool OnSizeFieldAction(const std::wstring& event, brio::gui::CWidget* sender);

    CLevelEditorMainWindow* m_Owner;
    Controls m_Controls;
    LayerList* m_Layers;
    PathsPtr m_Paths;

private:
    void OnIdLostFocus();
    /// Channel 0 alpha, 1 red, 2 green, 3 blue.
    void ApplyChannel(int channel, std::int32_t value);
    void ShowChannel(int channel);
    void ShowPosition();

    std::vector<boost::intrusive_ptr<brio::gui::CEditWidget>> m_Edits;
    std::vector<boost::intrusive_ptr<brio::gui::CSliderWidget>> m_Sliders;
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> m_PathList;
    boost::intrusive_ptr<brio::gui::CCheckboxWidget> m_Snap;
    std::vector<boost::intrusive_ptr<brio::gui::CEditWidget>> m_SizeEdits;
};

/// Id, position, colour, path and snap of controls of kind T (CControl for a mixed selection).
template <class T>
class CMinimalObjectsChangeDialog : public CObjectDialogBase {
public:
    using Selection = std::vector<T*>;

    /// Copies each selected control, in order; the selection must not be empty.
    CMinimalObjectsChangeDialog(CLevelEditorMainWindow* owner, const Selection& controls, LayerList* layers,
                                PathsPtr paths);
    ~CMinimalObjectsChangeDialog() override;

    /// Ends the run with 0 (a focused field commits first), then assigns every control back from its
    /// copy, record included, and refits the frame.
    void OnCancel() override;

    const Selection& GetSelection() const { return m_Selection; }

protected:
    Selection m_Selection;

private:
    std::vector<boost::intrusive_ptr<T>> m_Saved;
};

/// The minimal dialog with "edit_width", "edit_height" and "edit_angle" (degrees).
template <class T>
class CObjectsChangeDialog : public CMinimalObjectsChangeDialog<T> {
public:
    using CMinimalObjectsChangeDialog<T>::CMinimalObjectsChangeDialog;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    void UpdateFields() override;
};

extern template class CMinimalObjectsChangeDialog<CControl>;
extern template class CMinimalObjectsChangeDialog<CGroupControl>;
extern template class CMinimalObjectsChangeDialog<CSpecialObjectControl>;
extern template class CMinimalObjectsChangeDialog<CBrickControl>;
extern template class CMinimalObjectsChangeDialog<CImageControl>;
extern template class CMinimalObjectsChangeDialog<CLightControl>;
extern template class CObjectsChangeDialog<CControl>;
extern template class CObjectsChangeDialog<CGroupControl>;
extern template class CObjectsChangeDialog<CSpecialObjectControl>;
extern template class CObjectsChangeDialog<CBrickControl>;
extern template class CObjectsChangeDialog<CImageControl>;

/// Level images ("dialog_image_edit"): the picture is chosen from the table "image_list", filtered
/// by "filter_setting" (the template sets) and "filter_shape".
class CDialogImageEdit : public CObjectsChangeDialog<CImageControl> {
public:
    using CObjectsChangeDialog<CImageControl>::CObjectsChangeDialog;
    ~CDialogImageEdit() override;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Also selects the first cell of the images' shared picture (with "cell_selected").
    void UpdateFields() override;
    /// Also a line per template set in "filter_setting", then the table.
    void FillLists() override;

private:
    void FillTable();

    std::vector<boost::intrusive_ptr<brio::gui::CComboBoxWidget>> m_Filters;
    boost::intrusive_ptr<CFixedTableWidget> m_Table;
};

/// Point lights ("dialog_light_edit"): no size or angle, the radii "inner_radius" and
/// "outer_radius"; the outer radius never ends below the inner one.
class CDialogLightEdit : public CMinimalObjectsChangeDialog<CLightControl> {
public:
    using CMinimalObjectsChangeDialog<CLightControl>::CMinimalObjectsChangeDialog;
    ~CDialogLightEdit() override;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    void UpdateFields() override;

private:
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Inner;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Outer;
};

/// Loads the dialog from the "window" of that id in "GUI" (templates from "GUITemplates"). Without
/// such a window it is logged, the dialog is loaded from an empty description and false returned.
bool LoadObjectDialog(brio::gui::CWindow& dialog, const std::wstring& id);
/// FillLists, UpdateFields, the layout, centred over parent, run modally on it: the modal result.
int RunObjectDialog(CObjectDialogBase& dialog, brio::gui::CBaseWindow& parent);

}  // namespace tarn::le
