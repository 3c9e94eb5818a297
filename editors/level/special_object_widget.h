// The special-object palette's previews (widget type "special_object_widget"): one kind of special
// object, its picture centred in the widget and its particle effect playing around the centre.
// FillSpecialObjectTable makes one per kind of the settings group "SpecialObjects"; the create-object
// click takes the record of the chosen one.
#pragma once

#include "engine/gui/widget.h"
#include "game/fx/composite_particle_system.h"
#include "game/level_data/level_object.h"
#include "game/render/resource_image.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {
class CFixedTableWidget;
}

namespace tarn::le {

class CSpecialObjectWidget : public brio::gui::CWidget {
public:
    /// A default record, size (0, 0).
    CSpecialObjectWidget();
    /// Shows the record at that size (width, height).
    CSpecialObjectWidget(const CSpecialObject& record, const brio::misc::Vector<float>& size);
    ~CSpecialObjectWidget() override;

    /// A copy of the record (parameters cloned); the picture and the effect ("effect" of that particle
    /// id below "Effects") follow it. A missing picture or effect leaves the preview without it.
    void SetSpecialObject(const CSpecialObject& record);
    CSpecialObject& GetRecord() { return m_Record; }
    const CSpecialObject& GetRecord() const { return m_Record; }
    const CResourceImage& GetImage() const { return m_Image; }
    const CCompositeParticleSystem& GetParticles() const { return m_Particles; }

    /// The picture centred, the effect around the centre; no children are drawn.
    void DoDraw(brio::graphics::CRenderer* renderer) override;
    /// The effect steps every frame.
    void DoUpdate() override;

private:
    CSpecialObject m_Record;
    CResourceImage m_Image;
    CCompositeParticleSystem m_Particles;
};

/// Empties the table and puts one preview, sized to a cell, for the first "special_object" below the
/// settings' group "SpecialObjects" (both searched at any depth) and for every later sibling of it,
/// into the first free cell, with the template id as the cell's hint and cell flags 7. The number
/// of previews.
int FillSpecialObjectTable(CFixedTableWidget& table, const brio::core::CSettingsGroup& settings);

/// Registers "special_object_widget" with the widget factory.
struct RegisterSpecialObjectWidget {
    RegisterSpecialObjectWidget();
};

}  // namespace tarn::le
