// A message or question window whose label shows a value in place of the "%s" of its text: the name
// of what is removed, the files that could not be saved, the range a typed number must keep, how
// many objects follow a path. Every such window answers Enter and Escape as its script table says.
//
//   boost::intrusive_ptr<CLabelTextWindow> question(new CLabelTextWindow(L"text", level.Name));
//   if (RunModalWindowFromGUI(*question, L"dialog_delete_level_confirmation", window) == 0) return;
#pragma once

#include <string>
#include <vector>

#include "game/gui/on_key_down_window.h"

namespace brio::gui {
class CLabelWidget;
}  // namespace brio::gui

namespace tarn {

class CLabelTextWindow : public COnKeyDownWindow {
public:
    CLabelTextWindow(std::wstring labelId, std::wstring value)
        : m_LabelId(std::move(labelId)), m_Value(std::move(value)) {}
    /// The value is the names, as many as the label's width holds (FillNamesToFit).
    CLabelTextWindow(std::wstring labelId, std::vector<std::wstring> names)
        : m_LabelId(std::move(labelId)), m_Names(std::move(names)), m_FitNames(true) {}

    /// The window, then the first "%s" of the label labelId (searched deep) replaced by the value.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;

private:
    std::wstring m_LabelId;
    std::wstring m_Value;
    std::vector<std::wstring> m_Names;
    bool m_FitNames = false;
};

/// The names joined by ", ", the first `shown` of them only and then " and n more".
std::wstring JoinCountedNames(const std::vector<std::wstring>& names, std::size_t shown);
/// The first "%s" of the label's text replaced by as many of the names as the label's width holds,
/// joined with ", ", the rest counted ("a, b and 3 more"); a first name too long is cut with "...".
void FillNamesToFit(brio::gui::CLabelWidget& label, const std::vector<std::wstring>& names);

/// The editors' messages and questions answer Enter and Escape: their script tables get
/// "key_down_enter" and "key_down_escape" (COnKeyDownWindow).
/// Runs the window of that id over parent (tarn::RunModalWindowFromGUI): its result.
int MessageWindow(const std::wstring& windowId, brio::gui::CBaseWindow* parent);
/// Runs the window of that id with the value in its label "text" over parent
/// (tarn::RunModalWindowFromGUI): its result.
int RunLabelTextWindow(const std::wstring& windowId, const std::wstring& value,
                       brio::gui::CBaseWindow* parent);
/// The same with the names that fit in place of the "%s" (FillNamesToFit).
int RunLabelNamesWindow(const std::wstring& windowId, const std::vector<std::wstring>& names,
                        brio::gui::CBaseWindow* parent);

}  // namespace tarn
