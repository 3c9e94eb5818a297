#include "game/gui/thread_widget.h"

#include <system_error>

namespace tarn {

CThreadWidget::CThreadWidget(const std::wstring& id) : brio::gui::CWidget(id, brio::gui::LayerTop, 0) {}

CThreadWidget::~CThreadWidget() {
    JoinWorker();
}

void CThreadWidget::SetParent(brio::gui::CBaseWidget* parent) {
    brio::gui::CWidget::SetParent(parent);
    if (!parent || m_Started) return;
    m_Started = true;
    try {
        m_Worker = std::thread([this] {
            DoWork();
            m_Done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread: the work is never done and the widget stays until its parent drops it.
    }
}

void CThreadWidget::DoUpdate() {
    brio::gui::CWidget::DoUpdate();
    if (IsDone()) SetFlags(brio::gui::FlagDead);
}

void CThreadWidget::JoinWorker() {
    if (m_Worker.joinable()) m_Worker.join();
}

}  // namespace tarn
