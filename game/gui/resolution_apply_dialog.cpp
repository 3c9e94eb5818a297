#include "game/gui/resolution_apply_dialog.h"

#include "binding/corvid/call_lua_function.h"
#include "engine/base/text_conversion.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/lua/lua.h"

namespace tarn {

CResolutionApplyDialog::CResolutionApplyDialog(const std::wstring& function, float timeout)
    : m_Function(function), m_Timeout(timeout) {
    if (brio::core::CTimeManager* manager = brio::graphics::CImage::GetTimeManager()) {
        m_Timer = manager->AttachTimer(std::wstring());
        if (m_Timer) m_Timer->SetTime(0);
    }
}

CResolutionApplyDialog::~CResolutionApplyDialog() {
    // Once the time manager is gone it has freed every timer itself.
    if (m_Timer && brio::graphics::CImage::GetTimeManager()) m_Timer->Destroy();
}

void CResolutionApplyDialog::DoUpdate() {
    if (m_Timer) m_Elapsed += m_Timer->GetFrameDelta();
    if (m_Elapsed > m_Timeout) {
        m_Elapsed = 0.0f;
        brio::lua::CLua* lua = GetLua() ? GetLua() : brio::lua::CLua::GetLua(L"main");
        if (!m_Function.empty() && lua)
            corvid::CallLuaFunction<void>(lua->GetLuaState(), brio::misc::ToNarrowString(m_Function),
                                          static_cast<brio::gui::CWindow*>(this));
    }
    CWindow::DoUpdate();
}

}  // namespace tarn
