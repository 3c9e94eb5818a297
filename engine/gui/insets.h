// Margins inside a widget's rectangle: the layout box and the widgets that draw a frame keep their
// content inside them.
#pragma once

namespace brio::gui {

template <typename T>
struct Insets {
    /// All zero.
    Insets() = default;
    /// Note the order: top second, right third.
    Insets(T left, T top, T right, T bottom) : Left(left), Right(right), Top(top), Bottom(bottom) {}

    bool operator==(const Insets& o) const {
        return Left == o.Left && Right == o.Right && Top == o.Top && Bottom == o.Bottom;
    }
    bool operator!=(const Insets& o) const { return !(*this == o); }

    T Left = T();
    T Right = T();
    T Top = T();
    T Bottom = T();
};

}  // namespace brio::gui
