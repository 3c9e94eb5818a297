// The widget that shows an animated background of "properties/backgrounds.xml" (widget type
// "background_not_edit_widget"), chosen by its name; the game's windows and the level use it.
//
//   <background_not_edit_widget id="menu_background" background="menu_clouds" width="1024" height="768"/>
#pragma once

#include <memory>
#include <string>

#include "engine/gui/widget.h"
#include "game/world/background.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core

namespace tarn {

class CBackgroundWidget : public brio::gui::CWidget {
public:
    /// No background.
    CBackgroundWidget();
    ~CBackgroundWidget() override;

    /// Nothing when id is the present one. Otherwise the group "background" whose "name" is id, at any
    /// depth of the application's settings, becomes the background; when there is none the
    /// background is dropped and the old id kept.
    void SetBackgroundId(const std::wstring& id);
    const std::wstring& GetBackgroundId() const { return m_BackgroundId; }
    /// Null when there is none.
    CBackground* GetBackground() const { return m_Background.get(); }

    /// Plays the background and shows the widget.
    void Play();
    /// Stops the background and hides and disables the widget; false when it was stopped already.
    bool Stop();
    void Pause();
    void Reset();
    /// The parent of the background's timer, now and for later backgrounds (the root when null).
    void SetParentTimer(brio::core::CTimer* timer);

    /// The widget's keys, then the attribute "background", which names the background.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;

private:
    std::unique_ptr<CBackground> m_Background;
    std::wstring m_BackgroundId;
    brio::core::CTimer* m_ParentTimer = nullptr;
    bool m_Stopped = false;
};

/// Registers "background_not_edit_widget" with the widget factory when constructed.
struct RegisterBackgroundWidget {
    RegisterBackgroundWidget();
};

}  // namespace tarn
