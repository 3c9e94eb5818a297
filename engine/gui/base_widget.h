// Root of the widget classes: position, size, rotation and flags, an ordered list of child widgets
// (descending layer, always-on-top first), the per-frame tree update, drawing and the input handlers
// that route events to the children. Widgets are counted objects held by boost::intrusive_ptr.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <list>
#include <string>

#include "engine/base/matrix.h"
#include "engine/misc/ref_counted_obj.h"
#include "engine/base/vector.h"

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

    explicit CBaseWidget(const std::wstring& id = std::wstring());
    ~CBaseWidget() override;

    const std::wstring& GetId() const { return m_Id; }

    virtual void SetOffset(float x, float y);
    const misc::Vector<float>& GetOffset() const { return m_Offset; }
    /// Stores the size, lays the children out again and tells them the old size when it changed.
    virtual void SetSize(float width, float height);
    const misc::Vector<float>& GetSize() const { return m_Size; }
    virtual void SetRotation(const misc::Matrix<float>& rotation);
    const misc::Matrix<float>& GetRotation() const { return m_Rotation; }

    /// Calls the hidden- and disabled-changed hooks for the bits that change, then stores the word.
    void SetFlags(int flags);
    void AddFlags(int flags) { SetFlags(m_Flags | flags); }
    void RemFlags(int flags) { SetFlags(m_Flags & ~flags); }
    int GetFlags() const { return m_Flags; }

    /// A point of the parent (or of the virtual screen) in this widget's own coordinates.
    misc::Vector<int> AdaptPos(const misc::Vector<int>& point) const;

    /// Adds a child (null or present: nothing), keeping the list in descending layer order.
    void AddWidget(const WidgetPtr& widget);
    /// Marks a child dead; it leaves the list at the next update. False when it is not a child.
    bool RemoveWidget(CWidget* widget);
    void RemoveAllWidgets();
    void RemoveDeadWidgets();
    /// The first direct child with that id; with deep, then searched below each child in order.
    WidgetPtr GetWidget(const std::wstring& id, bool deep) const;
    const WidgetList& GetWidgets() const { return m_Children; }
    /// Moves a child whose layer changed to its place in the layer order.
    void OnChildLayerChanged(CWidget* child);

    /// Per frame: dead children leave, the children update, then DoUpdate unless FlagDisabled.
    void UpdateTree();
    virtual void DoUpdate() {}
    /// Draws this widget and its subtree; the renderer may be null while there is none.
    void Render(graphics::CRenderer* renderer);
    /// Draws the children without FlagHidden, the last in the list first.
    virtual void DoDraw(graphics::CRenderer* renderer);
    /// Places the children by the layout box; nothing without one.
    virtual void UpdateLayout() {}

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
    int m_Flags = 0;
    WidgetList m_Children;
};

}  // namespace brio::gui
