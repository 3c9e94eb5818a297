#include "editors/common/label_text_window.h"

#include <boost/intrusive_ptr.hpp>

#include "engine/gui/label_widget.h"
#include "game/common/game_utils.h"

namespace tarn {

void CLabelTextWindow::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    COnKeyDownWindow::Load(description, templates);
    auto* label = dynamic_cast<brio::gui::CLabelWidget*>(GetWidget(m_LabelId, true).get());
    if (!label) return;
    std::wstring text = label->GetText();
    const std::size_t at = text.find(L"%s");
    if (at != std::wstring::npos) label->SetText(text.replace(at, 2, m_Value));
}

int MessageWindow(const std::wstring& windowId, brio::gui::CBaseWindow* parent) {
    const boost::intrusive_ptr<COnKeyDownWindow> window(new COnKeyDownWindow());
    return RunModalWindowFromGUI(*window, windowId, parent);
}

int RunLabelTextWindow(const std::wstring& windowId, const std::wstring& value,
                       brio::gui::CBaseWindow* parent) {
    const boost::intrusive_ptr<CLabelTextWindow> window(new CLabelTextWindow(L"text", value));
    return RunModalWindowFromGUI(*window, windowId, parent);
}

}  // namespace tarn
