// Root of the widget classes: position, size, rotation, colour, insets and flags, an ordered list of
// child widgets (descending layer, always-on-top first), GUI effects, an optional layout box, the
// per-frame tree update, drawing, loading from a description and the input handlers that route events
// to the children (a widget that took a left press keeps the moves and the release until the release).
// Widgets are counted objects held by boost::intrusive_ptr.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/matrix.h"
#include "engine/base/poly.h"
#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "engine/gui/effect.h"
#include "engine/gui/insets.h"
#include "engine/gui/layout_box.h"
#include "engine/misc/generic_iterator.h"
#include "engine/misc/ref_counted_obj.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CRenderer;
}

namespace brio::gui {

class CWidget;

// Flag word.
constexpr int FlagHidden = 1;
constexpr int FlagDisabled = 2;
constexpr int FlagClipDraw = 4;
constexpr int FlagDead = 8;
constexpr int FlagDrawFloatRect = 16;

// Layers: 0 takes the next free layer when added; always-on-top lies above all others.
constexpr unsigned int LayerTop = 0;
constexpr unsigned int LayerAlwaysOnTop = 0xFFFFFFFFu;

// Broadcast mask bits: a widget whose mask has the bit receives that input when it is broadcast.
constexpr int BroadcastOnChar = 1;
constexpr int BroadcastOnKeyDown = 2;
constexpr int BroadcastOnKeyUp = 4;
constexpr int BroadcastOnMouseMove = 8;
constexpr int BroadcastOnMouseDrag = 16;
constexpr int BroadcastOnMouseDown = 32;
constexpr int BroadcastOnMouseUp = 64;
constexpr int BroadcastOnDoubleClick = 128;
constexpr int BroadcastOnMouseWheel = 256;

// Modifier bits of the keys argument.
constexpr int ShiftPressed = 1;
constexpr int ControlPressed = 2;
constexpr int AltPressed = 4;

class CBaseWidget : public misc::CRefCountedObj {
public:
    enum MouseButtons { LeftButton = 0, RightButton = 1, MiddleButton = 2 };
    using WidgetPtr = boost::intrusive_ptr<CWidget>;
    using WidgetList = std::list<WidgetPtr>;
    using WidgetIteratorT = misc::CGenericIterator<WidgetList>;
    using ConstWidgetIteratorT = misc::CConstGenericIterator<WidgetList>;
    using EffectPtr = boost::intrusive_ptr<CEffect>;

    explicit CBaseWidget(const std::wstring& id = std::wstring());
    ~CBaseWidget() override;

    const std::wstring& GetId() const { return m_Id; }

    virtual void SetOffset(float x, float y);
    const misc::Vector<float>& GetOffset() const { return m_Offset; }
    /// Stores the size, lays the children out again and tells them the old size when it changed.
    virtual void SetSize(float width, float height);
    const misc::Vector<float>& GetSize() const { return m_Size; }
    /// (0, 0) in the base; widgets with content give the size that shows it.
    virtual misc::Vector<float> GetPreferredSize() const;
    virtual void SetRotation(const misc::Matrix<float>& rotation);
    const misc::Matrix<float>& GetRotation() const { return m_Rotation; }
    /// Multiplies everything drawn inside the widget.
    virtual void SetColor(const graphics::Color& color);
    const graphics::Color& GetColor() const { return m_Color; }
    void SetInsets(const Insets<float>& insets) { m_Insets = insets; }
    const Insets<float>& GetInsets() const { return m_Insets; }
    /// The widget's rectangle turned by its rotation and moved to its offset (parent coordinates).
    misc::Poly<4> GetPoly() const;

    /// Calls the hidden- and disabled-changed hooks for the bits that change, then stores the word.
    void SetFlags(int flags);
    void AddFlags(int flags) { SetFlags(m_Flags | flags); }
    void RemFlags(int flags) { SetFlags(m_Flags & ~flags); }
    int GetFlags() const { return m_Flags; }

    /// A point of the parent (or of the virtual screen) in this widget's own coordinates.
    misc::Vector<int> AdaptPos(const misc::Vector<int>& point) const;

    /// Adds a child (null or present: nothing), keeping the list in descending layer order. A widget
    /// that CanTakeChild refuses is logged and not added.
    void AddWidget(const WidgetPtr& widget);
    /// False for a child that would close a loop: this widget, or one that draws this widget below
    /// itself (among its child widgets or any widget ListDrawnWidgets names).
    bool CanTakeChild(const CBaseWidget* child) const;
    /// Marks a child dead; it leaves the list at the next update. False when it is not a child.
    bool RemoveWidget(CWidget* widget);
    bool RemoveWidget(const WidgetPtr& widget) { return RemoveWidget(widget.get()); }
    /// Clears every child's parent, empties the list and drops the layout box.
    void RemoveAllWidgets();
    void RemoveDeadWidgets();
    /// The first direct child with that id; with deep, then searched below each child in order.
    WidgetPtr GetWidget(const std::wstring& id, bool deep);
    const WidgetPtr GetWidget(const std::wstring& id, bool deep) const;
    /// A cursor standing on the first child.
    WidgetIteratorT GetWidgets() { return WidgetIteratorT(m_Children); }
    ConstWidgetIteratorT GetWidgets() const { return ConstWidgetIteratorT(m_Children); }
    const WidgetList& GetChildren() const { return m_Children; }
    /// Moves a child whose layer changed to its place in the layer order.
    void OnChildLayerChanged(CWidget* child);

    /// Appends the effect (null: nothing) and runs its InitWidget with this widget.
    void AddEffect(const EffectPtr& effect);
    void RemoveAllEffects() { m_Effects.clear(); }
    const std::list<EffectPtr>& GetEffects() const { return m_Effects; }

    /// Per frame: dead children leave, dead effects leave, the other effects update this widget, the
    /// children update, then DoUpdate unless FlagDisabled.
    virtual void UpdateTree();
    virtual void DoUpdate() {}
    /// Draws this widget and its subtree whether hidden or not; the renderer may be null while there
    /// is none. The offset is rounded to whole pixels unless FlagDrawFloatRect.
    void Render(graphics::CRenderer* renderer);
    /// The effects' PreDraw, the children without FlagHidden (the last in the list first), the
    /// effects' PostDraw, then an outline when the settings value "debug_render" is "true".
    virtual void DoDraw(graphics::CRenderer* renderer);

    /// Replaces the layout box (null: none). The box keeps the order of the children added to it.
    void SetLayoutBox(std::unique_ptr<CLayoutBox> box);
    CLayoutBox* GetLayoutBox() const { return m_Layout.get(); }
    /// With a layout box: lays the boxed children out first, computes the box, takes its content size
    /// when it fits, and places the children. Nothing without a box.
    void UpdateLayout();
    /// With a layout box: places the children where the last computation put them.
    void UpdateLayoutOffsets();

    /// Reads the widget from its description element: "id", "x", "y", "width", "height", "color",
    /// the child "insets", the child "layout", then every child element whose name is a widget type,
    /// made through the widget factory, loaded with the same templates and added (and boxed).
    virtual void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates);

    // Input, in this widget's coordinates; true when handled. Broadcast events go to every child
    // whose broadcast mask has the event's bit, others to the enabled children under the point.
    virtual bool OnChar(wchar_t ch, int keys, int data, bool broadcast);
    virtual bool OnKeyDown(int key, int keys, int data, bool broadcast);
    virtual bool OnKeyUp(int key, int keys, int data, bool broadcast);
    virtual bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast);
    virtual bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast);
    virtual bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast);
    virtual bool OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast);
    virtual bool OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast);

    /// An event raised by a child; nothing in the base.
    virtual void OnChildAction(const std::wstring& event, CWidget* sender);
    virtual void SetChildFocused(CWidget* widget);

protected:
    /// Loads the child elements that name widget types; the others are the widget's own.
    void LoadChildren(const core::CSettingsGroup& description, const core::CSettingsGroup& templates);
    /// The child that took the last left press, while it may still take input; else null.
    CWidget* CapturedChild() const;

    /// Appends every widget this one draws besides its children (a window's child window, a closed
    /// window still drawn while it hides...): the edges the loop check follows. None in the base; an
    /// override appends its base class's too.
    virtual void ListDrawnWidgets(std::vector<const CBaseWidget*>& /*drawn*/) const {}
    /// Drawn after DoDraw inside the widget's transform; windows draw their child window here.
    virtual void RenderOverlay(graphics::CRenderer* /*renderer*/) {}
    virtual void OnHiddenChanged(bool /*hidden*/) {}
    virtual void OnDisabledChanged(bool /*disabled*/) {}
    /// Every child that may take input (neither disabled, dead nor hidden), top first.
    bool IsInputChild(const CWidget& child) const;
    /// The child under a point of this widget, top first; null when none.
    CWidget* ChildAt(const misc::Vector<int>& point) const;
    template <typename Call>
    bool RouteMouse(const misc::Vector<int>& point, int bit, bool broadcast, Call call);
    template <typename Call>
    bool RouteKey(int bit, bool broadcast, Call call);

    std::wstring m_Id;
    misc::Vector<float> m_Offset;
    misc::Vector<float> m_Size;
    misc::Matrix<float> m_Rotation = misc::MatrixIdentity();
    graphics::Color m_Color;
    Insets<float> m_Insets;
    int m_Flags = 0;
    WidgetList m_Children;
    std::list<EffectPtr> m_Effects;
    std::unique_ptr<CLayoutBox> m_Layout;
    /// The child that took the last left press until the release.
    WidgetPtr m_Captured;
};

}  // namespace brio::gui
