// The level editor's path dialog ("dialog_path_edit"): a path's name (edit box "edit_path_name") and
// its flags "lock" ("check_lock_path"), "even_distribution" ("check_even_distribution") and batch
// moving ("check_batch_moving"). It works on the caller's copies and writes them only when OK finds
// the name usable: not empty, identifier characters only, and no other path's name. The run ends
// with 1 after OK, refused or not, and with 0 after Cancel or Escape.
//
//   std::wstring name = path.GetName();
//   bool lock = path.IsClosed(), even = path.IsEvenDistribution(), batch = editor->IsBatchMoving();
//   boost::intrusive_ptr<CDialogPathEdit> dialog(new CDialogPathEdit(&name, &lock, &even, &batch, paths));
//   if (RunModalWindowFromGUI(*dialog, L"dialog_path_edit", window) == 1) ... apply the four values
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <map>
#include <string>

#include "editors/common/dialog.h"

namespace brio::gui {
class CBaseWindow;
class CTreeWidget;
}  // namespace brio::gui
namespace tarn {
class CPathEditorControl;
}

namespace tarn::le {

class LayerList;

class CDialogPathEdit : public CDialog {
public:
    /// The values are not owned and must outlive the dialog; paths is searched for names in use.
    CDialogPathEdit(std::wstring* name, bool* lock, bool* evenDistribution, bool* batchMoving,
                    const boost::intrusive_ptr<CPathEditorControl>& paths);
    ~CDialogPathEdit() override;

    /// The window, then its direct children shown from the values; a missing one stays unused.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// Closes with 1 and writes the values, unless the name is refused with "dialog_path_name_empty",
    /// "dialog_incorrect_characters" or "dialog_path_name_already_used": then it closes with 1 after
    /// the message and writes nothing.
    void OnOk() override;

private:
    enum WidgetKey { EditName = 0, CheckLock = 1, CheckEvenDistribution = 2, CheckBatchMoving = 3 };

    template <class T>
    T* Find(WidgetKey key) const {
        const auto found = m_Widgets.find(key);
        return found == m_Widgets.end() ? nullptr : dynamic_cast<T*>(found->second);
    }
    /// The check box's state, or the value without the box.
    bool Flag(WidgetKey key, bool value) const;
    /// Another path already has the name.
    bool IsNameUsed(const std::wstring& name) const;
    /// False after showing the message that refuses the name.
    bool Accepts(const std::wstring& name);

    std::wstring* m_Name;
    bool* m_Lock;
    bool* m_EvenDistribution;
    bool* m_BatchMoving;
    boost::intrusive_ptr<CPathEditorControl> m_Paths;
    std::map<int, brio::gui::CWidget*> m_Widgets;
};

/// "path_double_click": the dialog over window for the control's selected path that has a tree node.
/// After OK the path takes the values and the node its name; a change of "lock" or
/// "even_distribution" spreads the path's objects again. True when objects were placed (the caller
/// refreshes the transform frame).
bool EditPath(const boost::intrusive_ptr<CPathEditorControl>& paths, brio::gui::CTreeWidget& tree,
              const LayerList& layers, brio::gui::CBaseWindow* window);

}  // namespace tarn::le
