#include "game/common/save_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <tinyxml.h>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/misc/system_utils.h"
#include "platform/atomic_file.h"
#include "platform/path.h"

namespace tarn {

namespace {

/// The settings reader takes what it can of a cut-off document; a save must be whole to be trusted.
bool IsWellFormed(const std::string& nativePath) {
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file) return false;
    TiXmlDocument document;
    const bool loaded = document.LoadFile(file, TIXML_ENCODING_UTF8);
    std::fclose(file);
    return loaded && !document.Error() && document.RootElement() != nullptr;
}

}  // namespace

bool WriteSaveFile(const std::wstring& path, const std::string& bytes) {
    brio::platform::CAtomicFile file;
    if (!file.Open(path) || !file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Cannot open file %s",
                                      brio::misc::ToNarrowString(path).c_str());
        return false;
    }
    brio::misc::SetNamedFullAccess(path, false);
    return true;
}

bool LoadSaveFile(brio::core::CSettings& tree, const std::wstring& path) {
    while (brio::core::CSettingsGroup* child = tree.GetFirstChildRef()) tree.RemoveChild(*child);
    if (!brio::misc::CheckExistPath(path)) return false;
    const std::string native = brio::platform::NativePath(path);
    if (IsWellFormed(native) && tree.LoadXml(path)) return true;
    while (brio::core::CSettingsGroup* child = tree.GetFirstChildRef()) tree.RemoveChild(*child);
    const std::string aside = native + ".bad";
    if (std::rename(native.c_str(), aside.c_str()) == 0) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Save file %s does not parse; kept as %s",
                                      native.c_str(), aside.c_str());
    } else {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Save file %s does not parse and cannot be moved aside",
                                      native.c_str());
    }
    return false;
}

void CreateSaveFolder(const std::wstring& folder) {
    if (folder.empty() || brio::misc::CheckExistPath(folder)) return;
    std::error_code error;
    std::filesystem::create_directories(brio::platform::NativePath(folder), error);
}

}  // namespace tarn
