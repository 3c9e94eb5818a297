#include "game/app/load_window.h"

#include "engine/graphics/color.h"
#include "game/app/branch.h"
#include "game/app/tarn_app.h"

namespace tarn {

CLoadWindow::CLoadWindow() {
    CTarnApp* app = CTarnApp::Get();
    boost::intrusive_ptr<CBranch> branding(
        new CBranch(app ? app->GetGameFolder() : std::wstring(), L"branch\\branch.xml", L"loading"));
    branding->SetLayer(brio::gui::LayerAlwaysOnTop);
    AddWidget(branding);
    m_Branding = branding.get();
}

CLoadWindow::~CLoadWindow() = default;

void CLoadWindow::Load(const brio::core::CSettingsGroup& description, const brio::core::CSettingsGroup& templates) {
    CWindow::Load(description, templates);
    SetColor(brio::graphics::Color(0, 0, 0, 0));
}

void CLoadWindow::DoUpdate() {
    CWindow::DoUpdate();
    CTarnApp* app = CTarnApp::Get();
    if (!app) return;
    if ((!m_Branding || m_Branding->IsFinished()) && app->GetState() == brio::core::StateNothingLoaded) {
        app->StartLoading();
        SetColor(brio::graphics::Color(255, 255, 255, 255));
    }
    if (!m_ScriptsStarted && app->GetState() == brio::core::StateLoaded) {
        app->StartScripts();
        AddFlags(brio::gui::FlagDead);
        m_ScriptsStarted = true;
    }
}

}  // namespace tarn
