// The clip library: every clip file of the folder "clips", arranged in the groups that
// "clips\groups.xml" describes, in one settings tree whose root holds the group "Clips". It is loaded
// on the first lookup, knows every live CClip and rebuilds them all when a clip file changes.
#pragma once

#include <map>
#include <string>

#include "engine/core/settings.h"
#include "engine/misc/file_watcher.h"

namespace brio::misc::anim {

class CClip;

class CClipLibrary {
public:
    /// The process's library.
    static CClipLibrary& Instance();

    CClipLibrary();
    CClipLibrary(const CClipLibrary&) = delete;
    CClipLibrary& operator=(const CClipLibrary&) = delete;

    /// Rebuilds the tree from the files (see LoadClipLibrary).
    void Load();
    bool IsLoaded() const { return m_Loaded; }
    core::CSettings& GetTree() { return m_Tree; }
    /// The first "Clip" group under the root whose `id` equals the id; the empty group when none.
    const core::CSettingsGroup& FindClip(const std::wstring& id);

    void Register(CClip* clip, const std::wstring& id) { m_Clips[clip] = id; }
    void Unregister(CClip* clip) { m_Clips.erase(clip); }
    bool IsRegistered(CClip* clip) const { return m_Clips.count(clip) != 0; }
    const std::wstring& GetRegisteredId(CClip* clip) const;
    /// Resets the watcher, rebuilds the tree and loads every live clip again (placement kept).
    void ReloadClips();

    CFileWatcher& GetWatcher() { return m_Watcher; }
    bool IsWatching() const { return m_Watching; }

    /// Kept by CClip::Update: only the outermost update reloads, never one inside a clip that the
    /// reload would destroy.
    int& UpdateDepth() { return m_UpdateDepth; }
    /// Kept by CClip::Load to stop clips that show themselves: the depth, the nested clips loaded in
    /// the current outermost load, and whether that load has reported hitting a limit.
    int& LoadDepth() { return m_LoadDepth; }
    int& NestedLoadCount() { return m_NestedLoadCount; }
    bool& NestingReported() { return m_NestingReported; }

private:
    std::map<CClip*, std::wstring> m_Clips;
    core::CSettings m_Tree;
    bool m_Loaded = false;
    CFileWatcher m_Watcher;
    bool m_Watching = true;
    int m_UpdateDepth = 0;
    int m_LoadDepth = 0;
    int m_NestedLoadCount = 0;
    bool m_NestingReported = false;
};

/// (Re)builds the library from "clips\*.xml" and "clips\groups.xml".
void LoadClipLibrary();
/// The settings group of the clip with that id (loading the library first when needed); the empty
/// group when none.
const core::CSettingsGroup& FindClip(const std::string& id);

}  // namespace brio::misc::anim

namespace brio::misc {

/// The library's tree, loaded first when needed.
const core::CSettings& GetClipsInfo();
/// Reloads the library and rebuilds every live clip from the new files.
void ReloadClips();

}  // namespace brio::misc
