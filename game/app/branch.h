// The branding before the content loads: full-screen splash pictures that fade in, hold and fade
// out in turn, logo rows over them, and a final set of logos shown when the splashes are over; a
// logo with an address is a button that opens it in the browser. Read from "branch\branch.xml" in
// the game's folder (its `Resources`, and the `Branch` of the requested id). Main thread only.
//
//   auto branding = boost::intrusive_ptr<CBranch>(new CBranch(folder, L"branch\\branch.xml", L"loading"));
//   window.AddWidget(branding);   // covers the window
//   ... later: if (branding->IsFinished()) start loading
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <list>
#include <map>
#include <string>

#include "engine/gui/image_widget.h"
#include "engine/gui/widget.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

class CBranch : public brio::gui::CWidget {
public:
    /// Reads the file below the folder (made current for the reading only) and starts the first splash.
    CBranch(const std::wstring& folder, const std::wstring& file, const std::wstring& id);

    /// The splashes are over and the final logos are shown.
    bool IsFinished() const { return m_Finished; }
    /// The one widget that shows the current splash.
    brio::gui::CImageWidget* GetSplashWidget() const { return m_SplashWidget.get(); }

    /// Covers the parent.
    void SetParent(brio::gui::CBaseWidget* parent) override;
    /// "pressed" of a linked logo opens its address.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Splashes at full colour whatever the parent's colour.
    void DoDraw(brio::graphics::CRenderer* renderer) override;
    /// The splash step: fade in, hold, fade out, next.
    void DoUpdate() override;

private:
    struct Splash {
        std::wstring image;
        int time = 1000;
        int showTime = 200;
    };
    using WidgetPtr = boost::intrusive_ptr<brio::gui::CWidget>;

    WidgetPtr MakeLogo(const brio::core::CSettingsGroup& element);
    void LayOutGroup(const brio::core::CSettingsGroup& group);
    void StartNextSplash();

    std::map<const brio::gui::CWidget*, std::wstring> m_LogoLinks;
    std::list<WidgetPtr> m_DeferredLogos;
    std::list<Splash> m_Splashes;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_SplashWidget;
    float m_SplashStart = 0.0f;
    bool m_Finished = false;
};

}  // namespace tarn
