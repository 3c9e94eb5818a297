#include "editors/background/backgrounds_file.h"

#include <algorithm>
#include <cwchar>

#include "editors/common/label_text_window.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "game/common/save_file.h"
#include "game/common/xml_attribute_writer.h"
#include "game/level_data/campaigns.h"
#include "platform/path.h"

namespace tarn::bge {

using brio::core::CSettingsGroup;

namespace {

const std::wstring kRoot = L"Backgrounds";
constexpr int kMaxNumberedNames = 999;

}  // namespace

std::string MakeBackgroundsDocument(const std::string& elements) {
    std::string file;
    WriteXmlLine(file, "<?xml version=\"1.0\"?>");
    WriteXmlLine(file, "<Backgrounds>");
    // The element writers end their lines with a bare line feed; the file's lines all end in CR LF.
    file.reserve(file.size() + elements.size() + elements.size() / 16);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i] == '\n' && (i == 0 || elements[i - 1] != '\r')) file += '\r';
        file += elements[i];
    }
    WriteXmlLine(file, "</Backgrounds>");
    return file;
}

CBackgroundsFile::CBackgroundsFile(std::wstring path) : m_Path(std::move(path)) {}

void CBackgroundsFile::Read(brio::core::CSettings& tree) {
    while (CSettingsGroup* child = tree.GetFirstChildRef()) tree.RemoveChild(*child);
    m_Damaged = false;
    std::string text;
    if (!ReadFileText(m_Path, text)) return;  // no file yet: the first save makes it
    tree.ParseXml(text.data(), text.size());  // keeps what it read before a fault
    if (IsWholeDocument(text, kRoot)) return;
    m_Damaged = true;
    brio::lua::GetLog().LogFormat(brio::core::Error,
                                  "%s is damaged: only what was read before the fault is edited; the file is "
                                  "kept aside at the next save",
                                  brio::platform::NativePath(m_Path).c_str());
}

bool CBackgroundsFile::KeepAside() {
    std::string old;
    if (!ReadFileText(m_Path, old)) return true;  // gone since it was read: nothing to keep
    const std::string aside = FreeAsideName(brio::platform::NativePath(m_Path));
    if (aside.empty() || !WriteSaveFile(brio::misc::Utf8ToWide(aside), old)) {
        brio::lua::GetLog().LogFormat(brio::core::Error,
                                      "The damaged %s cannot be kept aside; it is not replaced",
                                      brio::platform::NativePath(m_Path).c_str());
        return false;
    }
    brio::lua::GetLog().LogFormat(brio::core::Info, "The damaged %s is kept as %s",
                                  brio::platform::NativePath(m_Path).c_str(), aside.c_str());
    return true;
}

bool CBackgroundsFile::Write(const std::string& elements) {
    if (m_Damaged) {
        if (!KeepAside()) return false;
        m_Damaged = false;
    }
    return WriteSaveFile(m_Path, MakeBackgroundsDocument(elements));
}

std::vector<const CSettingsGroup*> FindBackgroundGroups(const CSettingsGroup& root) {
    std::vector<const CSettingsGroup*> groups;
    for (const CSettingsGroup* group = root.GetChildRef(L"background", true); group;
         group = group->GetNextSiblingRef())
        groups.push_back(group);
    return groups;
}

std::wstring MakeBackgroundName(const std::vector<std::wstring>& names) {
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        wchar_t candidate[32];
        std::swprintf(candidate, sizeof candidate / sizeof candidate[0], L"background%03d", n);
        if (std::find(names.begin(), names.end(), candidate) == names.end()) return candidate;
    }
    return L"background";
}

BackgroundPlacement ReadBackgroundPlacement(const CSettingsGroup& backgroundTemplate) {
    BackgroundPlacement placement;
    placement.x = backgroundTemplate.GetFloatValue(L"x");
    placement.y = backgroundTemplate.GetFloatValue(L"y");
    placement.width = backgroundTemplate.GetFloatValue(L"width");
    placement.height = backgroundTemplate.GetFloatValue(L"height");
    placement.layer = static_cast<unsigned int>(backgroundTemplate.GetFloatValue(L"layer"));
    placement.viewWidth = backgroundTemplate.GetFloatValue(L"view_width");
    return placement;
}

std::wstring FormatExitQuestion(const std::wstring& question, const std::wstring& name) {
    std::wstring text = question;
    const std::size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, name);
    return text;
}

void CSavedBackgrounds::Save(Source source, Writer writer) {
    for (Entry& entry : m_Entries)
        if (entry.source == source) {
            entry.writer = std::move(writer);
            return;
        }
    m_Entries.push_back({source, std::move(writer)});
}

bool CSavedBackgrounds::Remove(Source source) {
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                                 [source](const Entry& e) { return e.source == source; });
    if (it == m_Entries.end()) return false;
    m_Entries.erase(it);
    return true;
}

bool CSavedBackgrounds::Has(Source source) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [source](const Entry& e) { return e.source == source; });
}

std::string CSavedBackgrounds::WriteElements() const {
    return WriteElementsWithout(nullptr);
}

std::string CSavedBackgrounds::WriteElementsWith(Source source, const Writer& writer) const {
    std::string file;
    bool written = false;
    for (const Entry& entry : m_Entries) {
        const bool replaced = entry.source == source;
        (replaced ? writer : entry.writer)(file);
        written |= replaced;
    }
    if (!written) writer(file);
    return file;
}

std::string CSavedBackgrounds::WriteElementsWithout(Source source) const {
    std::string file;
    for (const Entry& entry : m_Entries)
        if (entry.source != source || !source) entry.writer(file);
    return file;
}

std::vector<std::wstring> FindLevelsUsingBackground(le::CCampaigns& campaigns, const std::wstring& background) {
    std::vector<std::wstring> levels;
    for (int c = 0; c < campaigns.EnumCampaigns(); ++c) {
        le::CCampaign* campaign = campaigns.GetCampaign(c);
        if (!campaign) continue;
        for (const le::Level& level : campaign->GetLevels())
            if (level.Background == background) levels.push_back(level.Name + L" (" + campaign->GetId() + L")");
    }
    return levels;
}

std::wstring JoinNames(const std::vector<std::wstring>& names, std::size_t shown) {
    return JoinCountedNames(names, shown);
}

bool WalkExit(const std::vector<bool>& modified, const ExitSteps& steps) {
    bool saveAll = false;
    for (std::size_t i = 0; i < modified.size(); ++i) {
        if (!modified[i]) continue;
        steps.select(i);
        int answer = ExitSave;
        if (!saveAll) answer = steps.ask(i);
        switch (answer) {
            case ExitCancel:
                return false;
            case ExitSaveAll:
                saveAll = true;
                [[fallthrough]];
            case ExitSave:
                if (!steps.save(i)) return false;
                break;
            case ExitSkipAll:
                return true;
            default:  // ExitSkip and any other answer: left unsaved
                break;
        }
    }
    return true;
}

}  // namespace tarn::bge
