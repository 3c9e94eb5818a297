#include "engine/anim/clip_library.h"

#include <boost/make_shared.hpp>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/anim/clip.h"
#include "engine/base/text_conversion.h"
#include "platform/file_map.h"
#include "platform/path.h"

namespace brio::misc::anim {

namespace {

const wchar_t* const ClipsFolder = L"clips";
const wchar_t* const ClipsPrefix = L"clips\\";
const wchar_t* const GroupsFile = L"clips\\groups.xml";
const wchar_t* const ClipName = L"Clip";
const wchar_t* const GroupName = L"group";
const wchar_t* const ClipsGroupName = L"Clips";
constexpr std::uint32_t WatchPeriodMs = 1000;

using GuidMap = std::map<std::wstring, core::CSettingsGroup::Ptr>;

void CopyAttributes(const core::CSettingsGroup& source, core::CSettingsGroup& target) {
    for (unsigned int i = 0; i < source.EnumAttributes(); ++i) {
        const std::wstring& name = source.GetAttribute(i);
        target.AddAttribute(name, source.GetValue(name));
    }
}

/// Appends the attributes and deep copies of the children of source.
void AppendContent(const core::CSettingsGroup& source, core::CSettingsGroup& target) {
    CopyAttributes(source, target);
    for (const auto& child : source.GetChildren()) {
        auto copy = boost::make_shared<core::CSettingsGroup>();
        child->CopyTo(*copy);
        target.AddChild(copy);
    }
}

void WalkGroups(const core::CSettingsGroup& source, core::CSettingsGroup& target, const GuidMap& clips) {
    for (const auto& child : source.GetChildren()) {
        if (child->GetId() == GroupName) {
            auto group = boost::make_shared<core::CSettingsGroup>(GroupName);
            CopyAttributes(*child, *group);
            target.AddChild(group);
            WalkGroups(*child, *group, clips);
        } else if (child->GetId() == ClipName) {
            auto found = clips.find(child->GetValue(L"guid"));
            if (found == clips.end()) continue;
            auto clip = boost::make_shared<core::CSettingsGroup>(ClipName);
            CopyAttributes(*child, *clip);
            AppendContent(*found->second, *clip);
            target.AddChild(clip);
        }
    }
}

bool FileExists(const std::wstring& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(platform::NativePath(path), error);
}

}  // namespace

CClipLibrary& CClipLibrary::Instance() {
    static CClipLibrary library;
    return library;
}

CClipLibrary::CClipLibrary() : m_Watcher(true, WatchPeriodMs) {}

void CClipLibrary::Load() {
    m_Loaded = true;
    if (core::CSettingsGroup* old = m_Tree.GetChildRef(ClipsGroupName)) m_Tree.RemoveChild(*old);
    auto clips = boost::make_shared<core::CSettingsGroup>(ClipsGroupName);
    m_Tree.AddChild(clips);

    GuidMap files;
    for (const std::wstring& name : platform::ListFiles(ClipsFolder, L"*.xml")) {
        const std::wstring path = ClipsPrefix + name;
        core::CSettings file;
        if (!file.LoadXml(path)) continue;
        const core::CSettingsGroup* root = file.GetFirstChildRef();
        if (!root || root->GetId() != ClipName) continue;
        auto group = boost::make_shared<core::CSettingsGroup>();
        root->CopyTo(*group);
        files[name.substr(0, name.size() >= 4 ? name.size() - 4 : 0)] = group;
        m_Watcher.WatchFile(path, false);
    }

    if (FileExists(GroupsFile)) {
        core::CSettings groups;
        if (groups.LoadXml(GroupsFile)) {
            if (const core::CSettingsGroup* root = groups.GetFirstChildRef())
                WalkGroups(*root, *clips, files);
        }
    }

    for (const auto& [guid, group] : files) {
        if (clips->GetChildByAttributeRef(ClipName, L"guid", guid, true)) continue;
        auto clip = boost::make_shared<core::CSettingsGroup>(ClipName);
        clip->AddAttribute(std::wstring(L"guid"), guid);
        AppendContent(*group, *clip);
        clips->AddChild(clip);
    }

    m_Watcher.WatchFile(GroupsFile, false);
}

const core::CSettingsGroup& CClipLibrary::FindClip(const std::wstring& id) {
    if (!m_Loaded) Load();
    return m_Tree.GetChildByAttribute(ClipName, L"id", id, true);
}

const std::wstring& CClipLibrary::GetRegisteredId(CClip* clip) const {
    static const std::wstring empty;
    auto found = m_Clips.find(clip);
    return found == m_Clips.end() ? empty : found->second;
}

void CClipLibrary::ReloadClips() {
    m_Watcher.ResetChanges();
    Load();
    // Loading a clip makes and destroys nested clips, so walk a snapshot and skip clips gone since.
    const std::vector<std::pair<CClip*, std::wstring>> clips(m_Clips.begin(), m_Clips.end());
    for (const auto& [clip, id] : clips) {
        if (!IsRegistered(clip)) continue;
        clip->Load(FindClip(GetRegisteredId(clip)), false);
    }
}

void LoadClipLibrary() {
    CClipLibrary::Instance().Load();
}

const core::CSettingsGroup& FindClip(const std::string& id) {
    return CClipLibrary::Instance().FindClip(ToWideString(id));
}

}  // namespace brio::misc::anim

namespace brio::misc {

const core::CSettings& GetClipsInfo() {
    anim::CClipLibrary& library = anim::CClipLibrary::Instance();
    if (!library.IsLoaded()) library.Load();
    return library.GetTree();
}

void ReloadClips() {
    anim::CClipLibrary::Instance().ReloadClips();
}

}  // namespace brio::misc
