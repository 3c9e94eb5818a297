// Reading and writing of the game's XML save files. A save is written whole through a temporary file
// beside the target, so a failed write leaves the previous file as it was. A file that exists but does
// not parse is moved aside to "<name>.bad" before anything can write over it.
#pragma once

#include <string>

namespace brio::core {
class CSettings;
}

namespace tarn {

/// Replaces the file by the bytes; false, with "Cannot open file %s" on "lua" at level 30, when the
/// file cannot be written (the old one then stays).
bool WriteSaveFile(const std::wstring& path, const std::string& bytes);

/// Empties the tree and parses the file into it. A missing file leaves it empty; a file that does
/// not parse as a whole document is renamed to "<path>.bad" (logged on "lua") and the tree stays
/// empty. True when read.
bool LoadSaveFile(brio::core::CSettings& tree, const std::wstring& path);

/// Makes the folder with every missing parent unless a file or folder of that path exists.
void CreateSaveFolder(const std::wstring& folder);

}  // namespace tarn
