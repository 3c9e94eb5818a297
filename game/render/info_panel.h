// The info panel: short messages on the label "information_value" of the window that holds it (the
// game window), fading in, staying and fading out on the application clock; and the typed lookup of
// a child widget by id that reports a missing one. Without a registered window nothing is shown.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/base/color.h"
#include "engine/gui/base_widget.h"

namespace brio::gui {
class CBaseWindow;
}

namespace tarn {

/// Not counted; the game window sets itself when built and null when destroyed.
void SetInfoPanelWindow(brio::gui::CBaseWindow* window);
brio::gui::CBaseWindow* GetInfoPanelWindow();
/// Fades the text in over Constants/info_panel "text_show_alpha_time", keeps it "text_show_time" and
/// fades it out over "text_hide_alpha_time"; a message in progress is cut off.
void ShowInfoPanelText(const std::wstring& text, const brio::graphics::Color& color);
/// Cuts off the message in progress and empties the panel.
void ClearInfoPanelText();
/// The key's string references resolved, in the colour "text_color".
void ShowInfoPanelMessage(const std::wstring& key);
/// The resolved key with its first "%i" replaced by the value, shown as ShowInfoPanelMessage does.
void ShowInfoPanelMessageWithValue(const std::wstring& key, const std::wstring& value);

/// Logs "Cannot found widget with id=\"<id>\"" on "lua" at level Error.
void ReportMissingWidget(const std::wstring& id);

/// The widget with that id below the window when it is a T; otherwise null, reported.
template <class T>
void GetChildWidget(boost::intrusive_ptr<T>& result, brio::gui::CBaseWidget& window, const std::wstring& id,
                     bool recursive) {
    result = boost::dynamic_pointer_cast<T>(window.GetWidget(id, recursive));
    if (!result) ReportMissingWidget(id);
}

}  // namespace tarn
