// The backgrounds file of the background editor, "properties/backgrounds.xml": read leniently into a
// private tree, and written whole from the elements of the backgrounds. Beside the file, what the
// editor keeps to write it: the saved snapshot of each background (written in their order when one
// background is saved or removed), the name of a new background, the placement of new canvases from
// the window's template, the question before leaving and the walk over unsaved backgrounds at exit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace brio::core {
class CSettings;
class CSettingsGroup;
}  // namespace brio::core
namespace tarn::le {
class CCampaigns;
}

namespace tarn::bge {

/// Relative to the working folder.
constexpr const wchar_t* kBackgroundsFilePath = L"properties/backgrounds.xml";

/// The whole file: the XML declaration, "<Backgrounds>", the elements as written, "</Backgrounds>";
/// every line ends with CR LF.
std::string MakeBackgroundsDocument(const std::string& elements);

class CBackgroundsFile {
public:
    explicit CBackgroundsFile(std::wstring path = kBackgroundsFilePath);

    /// Empties the tree and reads the file into it as far as it parses. A missing file leaves the tree
    /// empty; a damaged one gives what was read before the fault, is logged on "lua" and stays in
    /// place (the game reads what it can of it) until the next Write keeps it aside.
    void Read(brio::core::CSettings& tree);
    /// Replaces the file by the document of the elements. After reading a damaged file, that file is
    /// first copied to the first free "<path>.bad" ("<path>.2.bad", ...). False when the file was not
    /// written (the reason logged; the old file unchanged).
    bool Write(const std::string& elements);

    /// The last Read found a damaged file that no Write has kept aside yet.
    bool IsDamaged() const { return m_Damaged; }
    const std::wstring& GetPath() const { return m_Path; }

private:
    bool KeepAside();

    std::wstring m_Path;
    bool m_Damaged = false;
};

/// The groups that become backgrounds: the first "background" below the root (depth-first) and each
/// group that follows it among its siblings, whatever its name.
std::vector<const brio::core::CSettingsGroup*> FindBackgroundGroups(const brio::core::CSettingsGroup& root);

/// The first of background001 ... background999 that no name equals; "background" when all are.
std::wstring MakeBackgroundName(const std::vector<std::wstring>& names);

/// Where a new canvas lies: the values "x", "y", "width", "height", "layer" and "view_width" (the
/// width it is shown in, scaled down to it; 0 shows it at its own size) of the window's element
/// "background_widget"; an empty or missing value is 0, one that is no number 0 and logged.
struct BackgroundPlacement {
    float x = 0, y = 0, width = 0, height = 0, viewWidth = 0;
    unsigned int layer = 0;
};
BackgroundPlacement ReadBackgroundPlacement(const brio::core::CSettingsGroup& backgroundTemplate);

/// The question of "dialog_save_before_exit" with its first "%s" replaced by the name, as text only.
std::wstring FormatExitQuestion(const std::wstring& question, const std::wstring& name);

/// The levels of the campaigns that play on the background, each as "level name (campaign id)", in
/// campaign and level order.
std::vector<std::wstring> FindLevelsUsingBackground(le::CCampaigns& campaigns, const std::wstring& background);
/// The names joined by ", ", the first `shown` of them only and then "and n more".
std::wstring JoinNames(const std::vector<std::wstring>& names, std::size_t shown);

/// The saved snapshots: one entry per background that was read or saved, in the order they reach the
/// file. A background is known by its address; its entry's writer appends its element to the file.
class CSavedBackgrounds {
public:
    using Source = const void*;
    using Writer = std::function<void(std::string& file)>;

    /// Replaces the source's entry in its place (its old writer released) or appends one.
    void Save(Source source, Writer writer);
    /// False when the source has no entry.
    bool Remove(Source source);
    void Clear() { m_Entries.clear(); }
    bool Has(Source source) const;
    std::size_t GetCount() const { return m_Entries.size(); }

    /// Every entry's element, in order.
    std::string WriteElements() const;
    /// What saving the source with that writer writes: its entry replaced, or appended when it has none.
    std::string WriteElementsWith(Source source, const Writer& writer) const;
    /// What removing the source writes.
    std::string WriteElementsWithout(Source source) const;

private:
    struct Entry {
        Source source;
        Writer writer;
    };
    std::vector<Entry> m_Entries;
};

/// The answers of "dialog_save_before_exit".
enum ExitAnswer { ExitCancel = 0, ExitSave = 1, ExitSaveAll = 2, ExitSkip = 3, ExitSkipAll = 4 };

/// What leaving the editor does with background i of the list.
struct ExitSteps {
    /// Makes it the current background (its line selected).
    std::function<void(std::size_t)> select;
    /// Asks about the current background; the dialog's result.
    std::function<int(std::size_t)> ask;
    /// Saves the current background; false when the file was not written.
    std::function<bool(std::size_t)> save;
};

/// Walks the backgrounds flagged modified in list order: each is selected, then saved without a
/// question after an answer "save all", else asked about. True when the application is to shut down
/// (the walk ended, or "save none"); false when the user called the exit off or a save failed, so
/// that nothing unsaved is lost.
bool WalkExit(const std::vector<bool>& modified, const ExitSteps& steps);

}  // namespace tarn::bge
