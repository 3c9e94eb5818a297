#include "editors/level/special_object_widget.h"

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/common/widget_registration.h"
#include "game/gui/fixed_table_widget.h"

namespace tarn::le {

using brio::misc::Vector;

namespace {

/// The palette's cells with a preview (7).
constexpr int PreviewCellFlags = CFixedTableWidget::FlagCellEnabled | CFixedTableWidget::FlagCellVisible |
                                 CFixedTableWidget::FlagCellShowHint;

}  // namespace

CSpecialObjectWidget::CSpecialObjectWidget() : CWidget(std::wstring(), 0, 0) {
    SetSize(0, 0);
    m_Particles.AttachTimers(nullptr);
}

CSpecialObjectWidget::CSpecialObjectWidget(const CSpecialObject& record, const Vector<float>& size)
    : CWidget(std::wstring(), 0, 0) {
    SetSpecialObject(record);
    SetSize(size.x, size.y);
    m_Particles.AttachTimers(nullptr);
}

CSpecialObjectWidget::~CSpecialObjectWidget() = default;

void CSpecialObjectWidget::SetSpecialObject(const CSpecialObject& record) {
    m_Record = record;
    if (const brio::core::CSettingsGroup* effect =
            GetSettingsRoot()
                .GetChild(L"Effects")
                .GetChildByAttributeRef(L"effect", L"id", m_Record.ParticleId, true)) {
        m_Particles.Load(*effect);
        m_Particles.AttachTimers(nullptr);
    }
    m_Image.SetImage(m_Record.ImageId);
}

void CSpecialObjectWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    if (!renderer) return;
    const Vector<int> image = m_Image.GetImage().GetTextureSize();
    const Vector<float>& size = GetSize();
    {
        renderer->PushState();
        const brio::graphics::CRendererStateGuard pop(renderer);
        renderer->ApplyMatrix(brio::misc::MatrixTranslation((size.x - static_cast<float>(image.x)) * 0.5f,
                                                            (size.y - static_cast<float>(image.y)) * 0.5f));
        m_Image.GetImage().Draw(renderer);
    }
    renderer->PushState();
    const brio::graphics::CRendererStateGuard pop(renderer);
    renderer->ApplyMatrix(brio::misc::MatrixTranslation(size.x * 0.5f, size.y * 0.5f));
    m_Particles.Draw(*renderer);
}

void CSpecialObjectWidget::DoUpdate() {
    m_Particles.Update();
}

int FillSpecialObjectTable(CFixedTableWidget& table, const brio::core::CSettingsGroup& settings) {
    table.Clear();
    const brio::core::CSettingsGroup* objects = settings.GetChildRef(L"SpecialObjects", true);
    int count = 0;
    for (const brio::core::CSettingsGroup* entry = objects ? objects->GetChildRef(L"special_object", true)
                                                           : nullptr;
         entry; entry = entry->GetNextSiblingRef()) {
        CSpecialObject record;
        record.SetTemplate(entry->GetValue(L"id"));
        const boost::intrusive_ptr<CSpecialObjectWidget> preview(
            new CSpecialObjectWidget(record, table.GetCellSize()));
        const Vector<int> cell = table.PutWidget(preview, -1, -1);
        table.SetHintToCell(cell.y, cell.x, record.Template);
        table.SetFlagsToCell(cell.y, cell.x, PreviewCellFlags);
        ++count;
    }
    return count;
}

RegisterSpecialObjectWidget::RegisterSpecialObjectWidget() {
    RegisterWidgetType<CSpecialObjectWidget>(L"special_object_widget");
}

}  // namespace tarn::le
