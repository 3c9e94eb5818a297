// A message or question window whose label "text" shows a value in place of its "%s": the name of
// what is removed, the count of what follows it, the range a typed number must keep.
//
//   boost::intrusive_ptr<CNamingWindow> question(new CNamingWindow(L"3"));
//   if (RunModalWindowFromGUI(*question, L"dialog_delete_followed_path", window) == 0) return;
#pragma once

#include <string>

#include "engine/gui/window.h"

namespace tarn {

class CNamingWindow : public brio::gui::CWindow {
public:
    explicit CNamingWindow(std::wstring name) : m_Name(std::move(name)) {}

    /// The window, then the first "%s" of its direct child "text" replaced by the value.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;

private:
    std::wstring m_Name;
};

/// Runs the window of that id with the value over parent (tarn::RunModalWindowFromGUI): its result.
int RunNamingWindow(const std::wstring& windowId, const std::wstring& value, brio::gui::CBaseWindow* parent);

}  // namespace tarn
