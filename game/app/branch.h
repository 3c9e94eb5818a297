// The branding shown before the game loads: full-screen splash pictures, each fading in, holding
// and fading out on the application clock, over groups of logos laid out in rows, then the
// remaining logos; a logo with a url is a button that opens it. Built from a "Branch" element of a
// branding file ("branch\branch.xml" in the game's folder). Widget id "branch". Main thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "engine/gui/widget.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::gui {
class CImageWidget;
}

namespace tarn {

/// The splash's alpha after elapsed ms of a splash of `time` ms that fades over `showTime` ms.
int SplashAlpha(float elapsed, int time, int showTime);

class CBranch : public brio::gui::CWidget {
public:
    /// Opens a url in the desktop's browser.
    using UrlOpener = std::function<void(const std::string& url)>;

    /// Reads `file` relative to `folder` (made the current folder for the time of the reading):
    /// its "Resources" are loaded, its "Branch" element of that id gives the logos and splashes.
    CBranch(const std::wstring& folder, const std::wstring& file, const std::wstring& id);
    ~CBranch() override;

    bool IsFinished() const { return m_Finished; }
    /// The widget that shows the current splash.
    const brio::gui::CImageWidget& GetSplashWidget() const { return *m_SplashWidget; }

    /// Covers the new parent.
    void SetParent(brio::gui::CBaseWidget* parent) override;
    void OnParentResized(const brio::misc::Vector<float>& oldSize) override;
    /// A linked logo pressed: its url opens.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// At full colour while splashes show, whatever the parent's colour.
    void DoDraw(brio::graphics::CRenderer* renderer) override;
    /// The splash step.
    void DoUpdate() override;

    /// Replaces the opener (tests); an empty function restores the desktop's.
    static void SetUrlOpener(UrlOpener opener);

private:
    struct Splash {
        std::wstring image;
        int time = 1000;
        int showTime = 200;
    };

    WidgetPtr MakeLogo(const brio::core::CSettingsGroup& element);
    void LayOutGroup(const brio::core::CSettingsGroup& group);
    void StartNextSplash();

    std::map<const brio::gui::CWidget*, std::string> m_Links;
    std::list<WidgetPtr> m_DeferredLogos;
    std::list<Splash> m_Splashes;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_SplashWidget;
    float m_SplashStart = 0;
    bool m_Finished = false;
};

}  // namespace tarn
