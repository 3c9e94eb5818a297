// Reading window and widget descriptions (docs/gui-descriptions.md): the lookup of windows in the
// group "GUI" and of templates in "GUITemplates", a widget's template named by its "<kind>_template"
// key, and value readers that log a bad value once on the "gui" channel, naming the element and its
// id, and keep the value they were given.
#pragma once

#include <string>

#include "engine/gui/insets.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
struct Color;
class CFont;
class CImage;
}  // namespace brio::graphics

namespace brio::gui::description {

/// The "window" element with that "id" at any depth below the group "GUI" of the settings root; the
/// empty group when there is none.
const core::CSettingsGroup& FindWindow(const core::CSettingsGroup& settings, const std::wstring& id);
/// The group "GUITemplates" of the settings root (the empty group when there is none).
const core::CSettingsGroup& GetTemplates(const core::CSettingsGroup& settings);

/// The direct child "<kind>_template" of templates whose "id" is the description's value
/// "<kind>_template". No key: the empty group. A key naming no template: logged, the empty group.
const core::CSettingsGroup& FindTemplate(const core::CSettingsGroup& description,
                                         const core::CSettingsGroup& templates, const std::wstring& kind);

/// One "gui" warning: the element's name and id, then the text.
void LogProblem(const core::CSettingsGroup& element, const std::wstring& text);

// Each reader: false and out unchanged when the key is missing; a value that is not entirely of the
// form is logged and leaves out unchanged (false).
bool ReadFloat(const core::CSettingsGroup& element, const std::wstring& key, float& out);
bool ReadInt(const core::CSettingsGroup& element, const std::wstring& key, int& out);
bool ReadUnsigned(const core::CSettingsGroup& element, const std::wstring& key, unsigned int& out);
/// True when present; out becomes (value == "true").
bool ReadBool(const core::CSettingsGroup& element, const std::wstring& key, bool& out);
/// The colour text form (StringToColor); not checked further.
bool ReadColor(const core::CSettingsGroup& element, const std::wstring& key, graphics::Color& out);
bool ReadString(const core::CSettingsGroup& element, const std::wstring& key, std::wstring& out);

/// The picture of that texture id; an id naming no texture gives a picture without texture, logged.
bool ReadPicture(const core::CSettingsGroup& element, const std::wstring& key, graphics::CImage& out);
/// The font of that id in the current resources; an unknown id gives null, logged.
bool ReadFont(const core::CSettingsGroup& element, const std::wstring& key, const graphics::CFont*& out);

/// "left", "top", "right" and "bottom" of an "insets" element; 0 when missing.
Insets<float> ReadInsets(const core::CSettingsGroup& insets);

}  // namespace brio::gui::description
