#include "game/common/save_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/xml_reader.h"
#include "engine/misc/system_utils.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/path.h"

namespace tarn {

namespace {

/// Numbered copies kept aside beside one save before the next damaged one is left in place.
constexpr int MaxAsideCopies = 1000;

/// True when no element of the text opens below XmlMaxDepth others: no save nests deeper, and the
/// document checker recurses once per level.
bool IsShallow(const std::string& text) {
    int depth = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '<') continue;
        const char next = text[i + 1];
        if (next == '/') {
            --depth;
        } else if (next != '!' && next != '?') {
            const std::size_t close = text.find('>', i);
            if (close == std::string::npos) break;  // no tag ends: the checker refuses the text
            const bool empty = text[close - 1] == '/';
            if (!empty && ++depth > brio::core::XmlMaxDepth) return false;
        }
    }
    return true;
}

/// Moves the damaged save to the first free name of "<path>.bad", "<path>.2.bad", ...; never over
/// an earlier copy. The link itself is moved, not what it names.
void SetAside(const std::string& native) {
    const std::string aside = FreeAsideName(native);
    if (!aside.empty() && std::rename(native.c_str(), aside.c_str()) == 0) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Save file %s is damaged; kept as %s",
                                      native.c_str(), aside.c_str());
        return;
    }
    brio::lua::GetLog().LogFormat(brio::core::Error, "Save file %s is damaged and cannot be moved aside",
                                  native.c_str());
}

/// Removes the temporary files that a killed save left beside the file: "<name>.tmp<pid>_<n>" of
/// this process (none is open while the file is read) or of a process that is gone.
void RemoveStaleTemporaries(const std::string& native) {
    const std::filesystem::path target(native);
    const std::string prefix = target.filename().string() + ".tmp";
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* rest = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &rest, 10);
        if (rest == name.c_str() + prefix.size() || *rest != '_' || pid <= 0) continue;
        if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
        std::error_code ignored;
        if (std::filesystem::remove(it->path(), ignored))
            brio::lua::GetLog().LogFormat(brio::core::Info, "Removed the stale temporary file %s",
                                          it->path().string().c_str());
    }
}

/// Tells the player once per folder that saves cannot be written there.
void ShowSaveFailure(const std::string& folder, const char* reason) {
    static std::mutex mutex;
    static std::set<std::string> shown;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!shown.insert(folder).second) return;
    }
    brio::platform::ShowMessageBox(
        L"Error!",
        brio::misc::Utf8ToWide("The game cannot be saved in the folder \"" + folder + "\": " + reason + "."));
}

}  // namespace

std::string FreeAsideName(const std::string& native) {
    for (int i = 1; i <= MaxAsideCopies; ++i) {
        const std::string aside = i == 1 ? native + ".bad" : native + "." + std::to_string(i) + ".bad";
        struct stat info;
        if (::lstat(aside.c_str(), &info) != 0) return aside;
    }
    return std::string();
}

bool IsWholeDocument(const std::string& text, const std::wstring& root) {
    if (!IsShallow(text)) return false;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* element = document.RootElement();
    return !document.Error() && element && element->ValueStr() == brio::misc::WideToUtf8(root);
}

bool ReadFileText(const std::wstring& path, std::string& text) {
    const int fd = brio::platform::OpenRegularFile(brio::platform::NativePath(path));
    if (fd < 0) return false;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return n == 0;
}

const char* DescribeSaveError(int error) {
    switch (error) {
        case EROFS:
        case EACCES:
        case EPERM:
            return "read-only";
        case ENOSPC:
        case EDQUOT:
            return "no space";
        default:
            return std::strerror(error);
    }
}

bool WriteSaveFile(const std::wstring& path, const std::string& bytes) {
    brio::platform::CAtomicFile file;
    if (file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit()) {
        brio::misc::SetNamedFullAccess(path, false);
        return true;
    }
    const std::string native = brio::platform::NativePath(path);
    const std::filesystem::path parent = std::filesystem::path(native).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const char* reason = DescribeSaveError(file.GetError());
    brio::lua::GetLog().LogFormat(brio::core::Error, "Cannot save file %s: %s", native.c_str(), reason);
    ShowSaveFailure(folder, reason);
    return false;
}

void RemoveStaleTemporaries(const std::wstring& path) {
    RemoveStaleTemporaries(brio::platform::NativePath(path));
}

bool LoadSaveFile(brio::core::CSettings& tree, const std::wstring& path, const std::wstring& root) {
    while (brio::core::CSettingsGroup* child = tree.GetFirstChildRef()) tree.RemoveChild(*child);
    const std::string native = brio::platform::NativePath(path);
    RemoveStaleTemporaries(native);
    struct stat info;
    if (::lstat(native.c_str(), &info) != 0) return false;  // no save yet
    if (!brio::platform::IsRegularFile(path)) {
        // A folder, a pipe, a device or a link to one of them: nothing is opened or moved.
        brio::lua::GetLog().LogFormat(brio::core::Error, "Save file %s is not a file; left as it is",
                                      native.c_str());
        return false;
    }
    std::string text;
    if (ReadFileText(path, text) && IsWholeDocument(text, root) && tree.ParseXml(text.data(), text.size()))
        return true;
    while (brio::core::CSettingsGroup* child = tree.GetFirstChildRef()) tree.RemoveChild(*child);
    SetAside(native);
    return false;
}

void CreateSaveFolder(const std::wstring& folder) {
    if (folder.empty() || brio::misc::CheckExistPath(folder)) return;
    std::error_code error;
    std::filesystem::create_directories(brio::platform::NativePath(folder), error);
}

}  // namespace tarn
