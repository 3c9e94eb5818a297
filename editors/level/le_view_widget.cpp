#include "editors/level/le_view_widget.h"

#include "editors/level/light_control.h"
#include "engine/base/matrix.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/scroll_widget.h"
#include "game/common/widget_registration.h"
#include "game/level_data/level.h"
#include "game/render/info_panel.h"

namespace tarn::le {

using View = CLevelEditorMainWindow::CViewWidget;
using Objects = CLevelEditorMainWindow::CViewWidget::CObjectsWidget;

View::CViewWidget() : CWidget(std::wstring(), 0, 0) {}

View::~CViewWidget() = default;

void View::AttachView(CBackground& background, LayerList& layers, CPathEditorControl* paths,
                      Level* const* levelSlot, const brio::gui::CScrollWidget* horizontal,
                      const brio::gui::CScrollWidget* vertical) {
    m_ObjectsWidget = dynamic_cast<CObjectsWidget*>(GetWidget(L"object_widget", false).get());
    if (m_ObjectsWidget)
        m_ObjectsWidget->SetSources(&background, &layers, paths, levelSlot);
    else
        ReportMissingWidget(L"object_widget");
    m_ScrollBase = {horizontal ? horizontal->GetValue() : 0.0f, vertical ? vertical->GetValue() : 0.0f};
    m_ScrollOffset = {0.0f, 0.0f};
}

void View::ScrollTo(const brio::gui::CScrollWidget* horizontal, const brio::gui::CScrollWidget* vertical) {
    if (horizontal) m_ScrollOffset.x = m_ScrollBase.x - horizontal->GetValue();
    if (vertical) m_ScrollOffset.y = m_ScrollBase.y - vertical->GetValue();
}

void View::DoDraw(brio::graphics::CRenderer* renderer) {
    renderer->ApplyMatrix(brio::misc::MatrixTranslation(m_ScrollOffset.x, m_ScrollOffset.y));
    CWidget::DoDraw(renderer);
}

Objects::CObjectsWidget() : CWidget(std::wstring(), 0, 0) {}

Objects::~CObjectsWidget() = default;

void Objects::SetSources(CBackground* background, LayerList* layers, CPathEditorControl* paths,
                         Level* const* levelSlot) {
    m_Background = background;
    m_Layers = layers;
    m_PathEditorControl = paths;
    m_LevelSlot = levelSlot;
}

void Objects::DoDraw(brio::graphics::CRenderer* renderer) {
    if (!m_LevelSlot || !*m_LevelSlot || !renderer) return;
    m_Lights.clear();
    if (m_Layers) {
        for (const LayerPtr& layer : m_Layers->GetLayers()) {
            for (const ControlPtr& control : layer->GetControls()) {
                const TreeNode* node = control->GetNode();
                if (!node || node->GetUserType() != TreeNodeLight) continue;
                if (auto* light = dynamic_cast<CLightControl*>(control.get())) m_Lights.push_back(light);
            }
        }
    }
    renderer->PushState();
    brio::graphics::CRendererStateGuard guard(renderer);
    if (m_Background) m_Background->Draw(*renderer);
    if (m_Layers) m_Layers->Draw(*renderer, m_Lights, (*m_LevelSlot)->GetContent().DirLight);
    if (m_PathEditorControl) m_PathEditorControl->Draw(renderer);
}

RegisterViewWidget::RegisterViewWidget() {
    RegisterWidgetType<View>(L"tarn_le_view_widget");
}

RegisterObjectsWidget::RegisterObjectsWidget() {
    RegisterWidgetType<Objects>(L"tarn_le_objects_widget");
}

}  // namespace tarn::le
