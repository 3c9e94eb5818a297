// GUI effects: counted objects a widget holds in its effect list (CBaseWidget::AddEffect). The widget
// runs InitWidget when the effect is added, UpdateWidget at each of its updates until the effect is
// dead, and PreDraw / PostDraw around the drawing of its children. The widget drops dead effects at
// its next update.
#pragma once

#include "engine/misc/ref_counted_obj.h"

namespace brio::graphics {
class CRenderer;
}

namespace brio::gui {

class CBaseWidget;

class CEffect : public misc::CRefCountedObj {
public:
    CEffect() = default;
    ~CEffect() override = default;

    virtual void InitWidget(CBaseWidget& /*widget*/) {}
    virtual void UpdateWidget(CBaseWidget& /*widget*/) {}
    /// The renderer may be null while there is none.
    virtual void PreDraw(CBaseWidget& /*widget*/, graphics::CRenderer* /*renderer*/) {}
    virtual void PostDraw(CBaseWidget& /*widget*/, graphics::CRenderer* /*renderer*/) {}

    void SetDead(bool dead) { m_Dead = dead; }
    bool IsDead() const { return m_Dead; }

private:
    bool m_Dead = false;
};

}  // namespace brio::gui
