#include "game/app/load_window.h"

#include "engine/base/color.h"
#include "game/app/branch.h"
#include "game/app/tarn_app.h"

namespace tarn {

CLoadWindow::CLoadWindow() {
    const CTarnApp* app = CTarnApp::Get();
    m_Branch = new CBranch(app ? app->GetGameFolder() : std::wstring(), L"branch\\branch.xml", L"loading");
    m_Branch->SetLayer(brio::gui::LayerAlwaysOnTop);
    AddWidget(m_Branch);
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
    if ((!m_Branch || m_Branch->IsFinished()) && app->GetState() == brio::core::StateNothingLoaded) {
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
