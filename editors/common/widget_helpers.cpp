#include "editors/common/widget_helpers.h"

#include <cerrno>
#include <cmath>
#include <cwchar>
#include <string>

#include "editors/common/label_text_window.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"

namespace tarn {

namespace {

/// The smallest change of a float field that counts.
constexpr double FloatChange = 0.001f;

template <class T>
bool StoreChanged(T& target, T value) {
    if (value == target) return false;
    target = value;
    return true;
}

}  // namespace

bool UpdateIntFromSlider(std::int32_t& target, const boost::intrusive_ptr<brio::gui::CSliderWidget>& slider,
                         std::int32_t factor) {
    if (!slider) return false;
    const double product = static_cast<double>(slider->GetValue()) * factor;
    // The slider holds 0..1; a product outside the int range cannot come from it, but stays defined.
    const double clamped = std::fmax(-2147483648.0, std::fmin(2147483647.0, std::trunc(product)));
    return StoreChanged(target, static_cast<std::int32_t>(clamped));
}

bool CheckTypedRange(brio::gui::CBaseWindow* parent, double value, double low, double high) {
    if (value >= low && value <= high) return true;
    if (parent) {
        wchar_t range[64];
        std::swprintf(range, 64, L"%.10g to %.10g", low, high);
        RunLabelTextWindow(NumberRangeWindowId, range, parent);
    }
    return false;
}

namespace {

/// The text as one decimal number and nothing else; nothing for any other text or a number beyond
/// the double range.
std::optional<double> ParseDecimal(const std::wstring& text) {
    const auto digits = [&text](std::size_t& at) {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') ++at;
        return at > from;
    };
    const auto sign = [&text](std::size_t& at) {
        if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) ++at;
    };
    std::size_t at = 0;
    sign(at);
    const bool whole = digits(at);
    bool fraction = false;
    if (at < text.size() && text[at] == L'.') fraction = digits(++at);
    if (!whole && !fraction) return std::nullopt;
    if (at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
        sign(++at);
        if (!digits(at)) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    errno = 0;
    const double read = std::wcstod(text.c_str(), nullptr);
    if (errno == ERANGE && std::fabs(read) > 1.0) return std::nullopt;  // beyond the double range
    if (!std::isfinite(read)) return std::nullopt;
    return read;
}

}  // namespace

std::optional<double> ReadNumberBox(const std::wstring& text, NumberKind kind, double low, double high,
                                    brio::gui::CBaseWindow* parent) {
    std::optional<double> read = ParseDecimal(text);
    if (read && kind == NumberKind::Whole && *read != std::trunc(*read)) read.reset();
    if (!CheckTypedRange(parent, read ? *read : std::nan(""), low, high)) return std::nullopt;
    return read;
}

namespace {

/// Whether the typed number gives the held value again; a held value outside low..high, shown with
/// seven digits, reads back within a millionth of itself.
bool GivesHeldValue(double value, double held, bool inRange) {
    const double off = std::fabs(value - held);
    return off < FloatChange || (!inRange && off <= 1e-6 * std::fabs(held));
}

}  // namespace

TypedNumber UpdateFloatInRange(float& target, const boost::intrusive_ptr<brio::gui::CEditWidget>& edit,
                               float factor, double low, double high, brio::gui::CBaseWindow* parent) {
    if (!edit) return TypedNumber::Same;
    const std::wstring text = edit->GetText();
    const std::optional<double> shown = ParseDecimal(text);
    if (shown && GivesHeldValue(*shown * factor, target, *shown >= low && *shown <= high))
        return TypedNumber::Same;
    const std::optional<double> typed = ReadNumberBox(text, NumberKind::Real, low, high, parent);
    if (!typed) return TypedNumber::Refused;
    target = static_cast<float>(*typed * factor);
    return TypedNumber::Stored;
}

TypedNumber UpdateIntInRange(std::int32_t& target, const boost::intrusive_ptr<brio::gui::CEditWidget>& edit,
                             double low, double high, brio::gui::CBaseWindow* parent) {
    if (!edit) return TypedNumber::Same;
    const std::wstring text = edit->GetText();
    if (ParseDecimal(text) == static_cast<double>(target)) return TypedNumber::Same;
    const std::optional<double> typed = ReadNumberBox(text, NumberKind::Whole, low, high, parent);
    if (!typed) return TypedNumber::Refused;
    target = static_cast<std::int32_t>(*typed);
    return TypedNumber::Stored;
}

bool CloseOpenDropDowns(brio::gui::CBaseWidget& root) {
    bool closed = false;
    const auto children = root.GetChildren();
    for (const auto& child : children) {
        if (auto* box = dynamic_cast<brio::gui::CComboBoxWidget*>(child.get()); box && box->IsListShown()) {
            box->ShowList(false);
            closed = true;
        }
        closed = CloseOpenDropDowns(*child) || closed;
    }
    return closed;
}

void SelectFirstLineIfNone(const boost::intrusive_ptr<brio::gui::CComboBoxWidget>& filter) {
    if (filter && filter->EnumLines() > 0 && filter->GetSelectedLine() < 0) filter->SelectLine(0, false);
}

}  // namespace tarn
