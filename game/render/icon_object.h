// One bonus icon of the icons panel: the bonus's picture on the back plate of its icon template, with
// the value its effect writes (seconds left or a count) printed on it. The effect that shows the icon
// loads it from its own `Effects` element, hands it to the level's panel while it runs and asks the
// panel to remove it when it ends; the panel animates it (CIconsPanel).
//
//   IconPtr icon(new CIconObject);
//   icon->Load(effectGroup);             // bonus_id, icon_pararm_type
//   level.GetIconsPanel().AddIcon(icon);
//   icon->SetValue(secondsLeft);
#pragma once

#include <cstdint>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "engine/base/color.h"
#include "engine/graphics/image.h"
#include "engine/misc/ref_counted_obj.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CFont;
class CRenderer;
}  // namespace brio::graphics

namespace tarn {

class CIconObject : public brio::misc::CRefCountedObj {
public:
    /// What the value text shows.
    enum Kind : std::int32_t { KindNone = 0, KindTime = 1, KindCount = 2 };
    // State flags.
    static constexpr std::uint32_t FlagLeaving = 1;
    static constexpr std::uint32_t FlagDead = 2;

    /// A 70 by 30 cell without images, text or font.
    CIconObject();

    /// From the effect's element: `bonus_id` names the bonus of `Bonuses` whose `image` is shown and
    /// whose `icon_template` (in `GUITemplates`) gives the back plate, font, offsets and text colour;
    /// `icon_pararm_type` "time" or "count" picks the text. Missing pieces leave the defaults; true.
    bool Load(const brio::core::CSettingsGroup& group);
    /// The back plate, the bonus picture and the value text, in the cell's own coordinates (origin at
    /// its top-left corner); debug drawing adds the cell's outline.
    void Draw(brio::graphics::CRenderer& renderer) const;
    /// ":" and the whole seconds left plus one for a time, "x" and the whole count for a count, empty
    /// for no text.
    std::wstring GetText() const;

    const std::wstring& GetBonusId() const { return m_BonusId; }
    void SetValue(float value) { m_Value = value; }
    float GetValue() const { return m_Value; }
    std::int32_t GetKind() const { return m_Kind; }
    void SetKind(std::int32_t kind) { m_Kind = kind; }

    // The panel's bookkeeping.
    std::uint32_t GetFlags() const { return m_Flags; }
    void RaiseFlag(std::uint32_t flag) { m_Flags |= flag; }
    bool IsLeaving() const { return (m_Flags & FlagLeaving) != 0; }
    bool IsDead() const { return (m_Flags & FlagDead) != 0; }
    /// Panel time of the addition, then of the removal (ms).
    float GetStamp() const { return m_Stamp; }
    void SetStamp(float stamp) { m_Stamp = stamp; }
    /// The height the icon takes in the column; shrinks while its slot collapses.
    float GetSlotHeight() const { return m_SlotHeight; }
    void SetSlotHeight(float height) { m_SlotHeight = height; }
    /// Panel time at which an icon shown for a time of its own leaves (ms); below 0 for none.
    float GetExpiry() const { return m_Expiry; }
    void SetExpiry(float expiry) { m_Expiry = expiry; }

    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    const brio::graphics::CImage& GetBonusImage() const { return m_BonusImage; }
    const brio::graphics::CImage& GetBackImage() const { return m_BackImage; }
    const brio::graphics::CFont* GetFont() const { return m_Font; }
    const brio::graphics::Color& GetTextColor() const { return m_TextColor; }

private:
    std::wstring m_BonusId;
    float m_Value = 0;
    std::int32_t m_Kind = KindNone;
    std::uint32_t m_Flags = 0;
    float m_Stamp = 0;
    float m_Expiry = -1;
    brio::graphics::CImage m_BonusImage;
    brio::graphics::CImage m_BackImage;
    float m_SlotHeight = 30;
    const brio::graphics::CFont* m_Font = nullptr;  // not owned
    float m_Width = 70;
    float m_Height = 30;
    float m_BonusImageOffsetX = 0;
    float m_BonusImageOffsetY = 0;
    float m_TextOffsetX = 0;
    float m_TextOffsetY = 0;
    brio::graphics::Color m_TextColor{255, 255, 255, 255};
};

using IconPtr = boost::intrusive_ptr<CIconObject>;

}  // namespace tarn
