// The level editor's canvas: the view ("tarn_le_view_widget") shifts everything inside it by the
// scroll offset; its child "object_widget" ("tarn_le_objects_widget") draws the current level in level
// coordinates: the background scene, the layers (the first layer and each layer's first control on
// top) lit by every light control, and the paths. The tools are further children of the view.
#pragma once

#include "editors/common/path_editor_control.h"
#include "editors/level/le_main_window.h"

namespace tarn::le {

class CLevelEditorMainWindow::CViewWidget : public brio::gui::CWidget {
public:
    class CObjectsWidget;

    CViewWidget();
    ~CViewWidget() override;

    /// Finds "object_widget" (a direct child), hands it the sources and keeps the bars' values as the
    /// scroll base. levelSlot is the window's member, so the canvas follows the current level. A
    /// missing objects widget or bar is logged; the view then draws only its children.
    void AttachView(CBackground& background, LayerList& layers, CPathEditorControl* paths,
                    Level* const* levelSlot, const brio::gui::CScrollWidget* horizontal,
                    const brio::gui::CScrollWidget* vertical);
    /// The bars' values against the base; a missing bar leaves its axis alone.
    void ScrollTo(const brio::gui::CScrollWidget* horizontal, const brio::gui::CScrollWidget* vertical);
    const brio::misc::Vector<float>& GetScrollOffset() const { return m_ScrollOffset; }
    CObjectsWidget* GetObjectsWidget() const { return m_ObjectsWidget; }

    void DoDraw(brio::graphics::CRenderer* renderer) override;

private:
    CObjectsWidget* m_ObjectsWidget = nullptr;
    brio::misc::Vector<float> m_ScrollBase{0.0f, 0.0f};
    brio::misc::Vector<float> m_ScrollOffset{0.0f, 0.0f};
};

class CLevelEditorMainWindow::CViewWidget::CObjectsWidget : public brio::gui::CWidget {
public:
    CObjectsWidget();
    ~CObjectsWidget() override;

    void SetSources(CBackground* background, LayerList* layers, CPathEditorControl* paths,
                    Level* const* levelSlot);
    /// Nothing without a current level.
    void DoDraw(brio::graphics::CRenderer* renderer) override;
    /// The light controls of every layer as the last draw found them.
    const LightControls& GetLights() const { return m_Lights; }

private:
    LayerList* m_Layers = nullptr;
    Level* const* m_LevelSlot = nullptr;
    boost::intrusive_ptr<CPathEditorControl> m_PathEditorControl;
    CBackground* m_Background = nullptr;
    /// Refilled every frame; its storage stays.
    LightControls m_Lights;
};

/// Registers "tarn_le_view_widget" with the widget factory.
struct RegisterViewWidget {
    RegisterViewWidget();
};

/// Registers "tarn_le_objects_widget" with the widget factory.
struct RegisterObjectsWidget {
    RegisterObjectsWidget();
};

}  // namespace tarn::le
