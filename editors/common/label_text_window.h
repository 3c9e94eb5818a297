// A message or question window whose label shows a value in place of the "%s" of its text: the name
// of what is removed, the files that could not be saved, the range a typed number must keep, how
// many objects follow a path. Every such window answers Enter and Escape as its script table says.
//
//   boost::intrusive_ptr<CLabelTextWindow> question(new CLabelTextWindow(L"text", level.Name));
//   if (RunModalWindowFromGUI(*question, L"dialog_delete_level_confirmation", window) == 0) return;
#pragma once

#include <string>

#include "game/gui/on_key_down_window.h"

namespace tarn {

class CLabelTextWindow : public COnKeyDownWindow {
public:
    CLabelTextWindow(std::wstring labelId, std::wstring value)
        : m_LabelId(std::move(labelId)), m_Value(std::move(value)) {}

    /// The window, then the first "%s" of the label labelId (searched deep) replaced by the value.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;

private:
    std::wstring m_LabelId;
    std::wstring m_Value;
};

/// The editors' messages and questions answer Enter and Escape: their script tables get
/// "key_down_enter" and "key_down_escape" (COnKeyDownWindow).
/// Runs the window of that id over parent (tarn::RunModalWindowFromGUI): its result.
int MessageWindow(const std::wstring& windowId, brio::gui::CBaseWindow* parent);
/// Runs the window of that id with the value in its label "text" over parent
/// (tarn::RunModalWindowFromGUI): its result.
int RunLabelTextWindow(const std::wstring& windowId, const std::wstring& value,
                       brio::gui::CBaseWindow* parent);

}  // namespace tarn
