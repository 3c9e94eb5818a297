// The background editor's resource lists: the combo box of image groups (those "bge_groups" names,
// then one line "particles" for the particle systems), the list of the chosen group's resource ids,
// the preview of the chosen resource, and the combo box of background settings. Lookups go to the
// settings tree the window passes (the application's, with "bge_groups.xml" loaded into it).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <functional>
#include <optional>
#include <string>

namespace brio::core {
class CSettingsGroup;
}
namespace brio::gui {
class CWidget;
class CComboBoxWidget;
class CListWidget;
class CImageBoxWidget;
}  // namespace brio::gui

namespace tarn::bge {

/// The last line of the group list, which stands for the particle systems.
constexpr const wchar_t* kParticlesLine = L"particles";

/// What a new object of the current background is made from.
struct ResourceSelection {
    bool particles;
    std::wstring resourceId;
};

class CResourceLists {
public:
    using WidgetPtr = boost::intrusive_ptr<brio::gui::CWidget>;
    /// Makes the preview of a resource: a particle system or an image object.
    using PreviewMaker = std::function<WidgetPtr(const std::wstring& resourceId, bool particles)>;

    explicit CResourceLists(PreviewMaker makePreview);

    /// The window's controls (not owned; null when its description lacks them).
    void SetControls(brio::gui::CComboBoxWidget* groups, brio::gui::CListWidget* images,
                     brio::gui::CImageBoxWidget* preview);

    /// Appends the ids of the children of the first "bge_groups" below the root, then "particles";
    /// selects line 0 with the event raised.
    void FillGroups(const brio::core::CSettingsGroup& root);
    /// Refills the id list for the selected group (the particle systems of "Particles" for the last
    /// line, else the images of the "group" element of that id) and selects line 0 with the event.
    void FillResources(const brio::core::CSettingsGroup& root);
    /// The "image" ids below the group, each element's descendants before the element.
    void AddImageIds(const brio::core::CSettingsGroup& group);
    /// The ids of the group's direct "particle" children.
    void AddParticleIds(const brio::core::CSettingsGroup& group);
    /// Replaces the preview by one of the selected id and shows it; without a selected id the box
    /// shows nothing and the old preview is kept.
    void ShowPreview();

    /// Whether the last group line is selected.
    bool IsParticlesSelected() const;
    /// Both lists with a selected line; nothing otherwise.
    std::optional<ResourceSelection> GetSelection() const;
    const WidgetPtr& GetPreview() const { return m_Preview; }

private:
    PreviewMaker m_MakePreview;
    brio::gui::CComboBoxWidget* m_Groups = nullptr;
    brio::gui::CListWidget* m_Images = nullptr;
    brio::gui::CImageBoxWidget* m_PreviewBox = nullptr;
    /// Only the lists hold it: a new preview releases the old one, and the box forgets a preview that
    /// is destroyed.
    WidgetPtr m_Preview;
};

/// Adds the ids of the "setting" children of the root's direct child "TarnSettings", then those of the
/// music groups and final effects of its "Constants" (the settings a background is played in), each id
/// once; selects nothing.
void FillSettings(brio::gui::CComboBoxWidget& settings, const brio::core::CSettingsGroup& root);

}  // namespace tarn::bge
