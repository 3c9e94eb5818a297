// A widget's layout box: places the children it holds one after the other, top to bottom or left to
// right, with a gap between them, inside the widget's insets. Hidden children take no place. With
// stretch each child takes the whole inner width (or height) of the widget; with fit the widget takes
// the size of its content. The box holds its children in the order they were added (descriptions add
// them in document order), which the layer order of the child list does not keep. Its children do not
// follow their anchors: the box places them.
#pragma once

#include <vector>

#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
}

namespace brio::gui {

class CBaseWidget;
class CWidget;

class CLayoutBox {
public:
    enum Direction { Vertical = 0, Horizontal = 1 };

    explicit CLayoutBox(Direction direction = Vertical, float gap = 0.0f, bool stretch = false,
                        bool fit = false);

    /// Reads a "layout" element: "direction" ("vertical" or "horizontal"), "gap", "stretch" and "fit"
    /// ("true" or anything else).
    static CLayoutBox FromDescription(const core::CSettingsGroup& element);

    /// Appends a child to the box (not owned: the widget's child list owns it); present: nothing.
    void AddItem(CWidget* widget);
    void RemoveItem(const CWidget* widget);
    const std::vector<CWidget*>& GetItems() const { return m_Items; }
    bool Holds(const CWidget* widget) const;

    /// Computes the place of every item inside the owner's insets and the size of the content
    /// (insets included); with stretch it sizes the items across.
    void Compute(const CBaseWidget& owner);
    /// Moves the items to the places of the last Compute.
    void Place() const;
    /// The owner's size that holds the content of the last Compute.
    const misc::Vector<float>& GetContentSize() const { return m_ContentSize; }

    Direction GetDirection() const { return m_Direction; }
    float GetGap() const { return m_Gap; }
    bool IsStretch() const { return m_Stretch; }
    bool IsFit() const { return m_Fit; }

private:
    Direction m_Direction;
    float m_Gap;
    bool m_Stretch;
    bool m_Fit;
    std::vector<CWidget*> m_Items;
    std::vector<misc::Vector<float>> m_Offsets;  // one per item; hidden items keep theirs
    misc::Vector<float> m_ContentSize;
};

}  // namespace brio::gui
