// Reading and writing of the game's XML save files. A save is written whole through a temporary file
// beside the target, so a failed write leaves the previous file as it was. A file that exists but is
// not a save is moved aside to a numbered "<name>.bad" before anything can write over it.
#pragma once

#include <string>

namespace brio::core {
class CSettings;
}

namespace tarn {

/// Replaces the file by the bytes (through a symbolic link, which stays); false when the file cannot
/// be written (the old one then stays): logged on "lua" at level 30 with the reason ("read-only",
/// "no space", ...), and one message box per folder and session names the folder.
bool WriteSaveFile(const std::wstring& path, const std::string& bytes);

/// Empties the tree and parses the file into it; true when read. Temporary files that a killed save
/// left beside it are removed first. A missing file leaves the tree empty; so does anything but a
/// regular file (a folder, a pipe, a device), logged and left alone without being opened. A file that
/// is no whole document, nests deeper than the settings reader or whose root element is not `root` is
/// moved aside to the first free name of "<path>.bad", "<path>.2.bad", ... (logged on "lua").
bool LoadSaveFile(brio::core::CSettings& tree, const std::wstring& path, const std::wstring& root);

/// Removes the temporary files that killed saves of the file left beside it ("<path>.tmp<pid>_<n>" of
/// this process or of one that is gone), for a file the start does not read.
void RemoveStaleTemporaries(const std::wstring& path);

/// Whether the text is one whole document, nesting no deeper than the settings reader, whose root
/// element is `root`: what the settings reader may take only part of is not.
bool IsWholeDocument(const std::string& text, const std::wstring& root);

/// The bytes of a regular file (a link is read through), without blocking on anything else; false
/// when it cannot be read whole.
bool ReadFileText(const std::wstring& path, std::string& text);

/// The first of "<native>.bad", "<native>.2.bad", ... that names nothing; empty when every one is taken.
std::string FreeAsideName(const std::string& native);

/// The reason a save failed with that errno: "read-only", "no space" or the system's text.
const char* DescribeSaveError(int error);

/// Makes the folder with every missing parent unless a file or folder of that path exists.
void CreateSaveFolder(const std::wstring& folder);

}  // namespace tarn
