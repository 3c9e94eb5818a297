// Guarded commits of typed values from the editors' edit boxes and sliders: each reads the control,
// compares with the value held and stores only a change, so the caller clamps, stores and refills its
// form only when something changed; a filter's start on its first line. The lookup of a window's
// controls by id is tarn::GetChildWidget.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace brio::gui {
class CBaseWidget;
class CBaseWindow;
class CComboBoxWidget;
class CEditWidget;
class CSliderWidget;
}  // namespace brio::gui

namespace tarn {

/// The message windows the editors show for a refused id or name: empty, with a character ids do not
/// take, or held by another object of its kind.
constexpr const wchar_t* IdEmptyMessage = L"dialog_object_id_empty";
constexpr const wchar_t* IncorrectCharactersMessage = L"dialog_incorrect_characters";
constexpr const wchar_t* IdUsedMessage = L"dialog_object_id_already_used";

/// The slider's value (0..1) times the factor, truncated toward zero, stored when it differs.
bool UpdateIntFromSlider(std::int32_t& target, const boost::intrusive_ptr<brio::gui::CSliderWidget>& slider,
                         std::int32_t factor);
/// The farthest from the origin an object may be placed, either way, and its largest side, in level
/// or background units (about ten screens).
constexpr double MaxPlacement = 10000.0;
/// The largest turn a box takes either way, in degrees.
constexpr double MaxTypedAngle = 36000.0;
/// The largest score and mass a brick or a brick template takes.
constexpr double MaxScore = 1000000.0, MaxMass = 10000.0;
/// The window that says which numbers a box takes; its label "text" shows the range for its "%s".
constexpr const wchar_t* NumberRangeWindowId = L"dialog_number_out_of_range";
/// True for a typed value within low..high; false after showing the range window over parent (no
/// window without a parent). The editors' dialogs check their bounded numbers here.
bool CheckTypedRange(brio::gui::CBaseWindow* parent, double value, double low, double high);

/// What a number box takes: any finite number, or a whole one.
enum class NumberKind { Real, Whole };
/// The one reader of the editors' number boxes. The whole text (an optional sign, decimal digits with
/// an optional fraction and exponent, no blank before or after) as a finite number of the box's kind
/// within low..high; anything else (also an empty text) is refused through CheckTypedRange over
/// parent, which names the range, and gives nothing: the caller keeps the value and shows it again.
std::optional<double> ReadNumberBox(const std::wstring& text, NumberKind kind, double low, double high,
                                    brio::gui::CBaseWindow* parent);
/// What a typed number did to the value its box edits.
enum class TypedNumber { Same, Stored, Refused };
/// The edit's number (ReadNumberBox, the range as typed, before the factor) times the factor, stored
/// in target when it differs from it by 0.001 or more. Same for a null edit or a number that gives
/// target again (also a held value outside the range, as the box shows it). Refused after the range
/// window over parent; target then stays.
TypedNumber UpdateFloatInRange(float& target, const boost::intrusive_ptr<brio::gui::CEditWidget>& edit,
                               float factor, double low, double high, brio::gui::CBaseWindow* parent);
/// The same for a whole number, which a fraction is not.
TypedNumber UpdateIntInRange(std::int32_t& target, const boost::intrusive_ptr<brio::gui::CEditWidget>& edit,
                             double low, double high, brio::gui::CBaseWindow* parent);

/// Closes every open drop-down list below the widget; true when one was open. The editors' Escape
/// asks this first, so that it closes the list instead of the window.
bool CloseOpenDropDowns(brio::gui::CBaseWidget& root);

/// A drop-down filter with lines but none chosen (which would pass nothing) starts on its first line,
/// without an event; a null one is left.
void SelectFirstLineIfNone(const boost::intrusive_ptr<brio::gui::CComboBoxWidget>& filter);

}  // namespace tarn
