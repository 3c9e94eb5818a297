#include "editors/common/naming_window.h"

#include <boost/intrusive_ptr.hpp>

#include "engine/gui/label_widget.h"
#include "game/common/game_utils.h"

namespace tarn {

void CNamingWindow::Load(const brio::core::CSettingsGroup& description,
                         const brio::core::CSettingsGroup& templates) {
    CWindow::Load(description, templates);
    auto* label = dynamic_cast<brio::gui::CLabelWidget*>(GetWidget(L"text", false).get());
    if (!label) return;
    std::wstring text = label->GetText();
    const std::size_t at = text.find(L"%s");
    if (at == std::wstring::npos) return;
    label->SetText(text.replace(at, 2, m_Name));
}

int RunNamingWindow(const std::wstring& windowId, const std::wstring& value, brio::gui::CBaseWindow* parent) {
    const boost::intrusive_ptr<CNamingWindow> window(new CNamingWindow(value));
    return RunModalWindowFromGUI(*window, windowId, parent);
}

}  // namespace tarn
