// System services for the engine and for scripts: paths and files, file CRCs, gzip copies, the
// clipboard, proxy settings, the operating-system version, the shared data folder, the millisecond
// tick count and the engine's one pseudo-random generator. Wide-string paths; '\' and '/' both
// separate; failures are reported by the result alone. Main thread, except Rand and GetTickCount.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/color.h"

namespace brio::misc {

struct ProxySettings {
    bool Enable = false;
    std::wstring Host;
    int Port = 0;
};

/// Operating-system codes of GetOSVersion: 6 and above are Windows 2000 and later NT systems.
constexpr int OSVersionOther = 0;
constexpr int OSVersionWin2000 = 6;
constexpr int OSVersionNewest = 10;

/// (code, service pack). Linux counts as the newest system, (10, 0).
std::pair<int, int> GetOSVersion();
/// The code table: platform 0 Win32s, 1 the 95 family, 2 NT; servicePack is the system's text
/// ("Service Pack 2"); unknown combinations give code 0.
std::pair<int, int> ClassifyOSVersion(unsigned int platform, unsigned int major, unsigned int minor,
                                      const std::wstring& servicePack);

/// There is no system colour chooser: the given colour comes back unchanged, as on cancel.
graphics::Color ShowColorDialog(const graphics::Color& color);
/// Leaves the permissions as they are: the folders the engine makes keep the user's defaults, and
/// nothing is opened to every user of the machine.
void SetNamedFullAccess(const std::wstring& path, bool inherit);

/// True when a file or folder exists at the path.
bool CheckExistPath(const std::wstring& path);
/// CRC-32 (reflected polynomial 0xEDB88320, register starting at 0, no final inversion) of the
/// file's bytes as a signed 32-bit value; -1 when the file cannot be read.
long CalcFileCRC(const std::wstring& path);

/// Clipboard text (UTF-8 on the system clipboard).
bool SetClipboardText(const std::wstring& text);
/// out is emptied first; false when the clipboard holds no text.
bool GetClipboardText(std::wstring& out);

/// path and more joined by one separator ('/' unless path already ends in one); leading separators
/// of more are dropped and its "." and ".." segments resolved; an empty path gives more.
std::wstring AppendPath(const std::wstring& path, const std::wstring& more);

/// gzip copy of a file (level 6) and back; false when a file cannot be opened or a read fails.
bool Compress(const std::wstring& source, const std::wstring& target);
/// A source that is not gzip data is copied unchanged.
bool Uncompress(const std::wstring& source, const std::wstring& target);

/// Makes the folders of the path's folder part (with every missing parent); a bare file name does nothing.
void CreateFolderForFile(const std::wstring& path);
/// Writes text, after making the file's folder: unicode as UTF-16LE (FF FE first when the file is
/// replaced), else in the ANSI code page with line feeds kept as they are.
bool WriteFile(const std::wstring& path, const std::wstring& text, bool append, bool unicode);
bool WriteFile(const std::wstring& path, const char* bytes, unsigned int size, bool append);
/// Deletes a file or a folder tree (a relative path counts from the current folder); false when
/// nothing was there, on failure, and for the file-system root.
bool ShDeleteFile(const std::wstring& path);

/// The proxy from the environment (http_proxy, else HTTP_PROXY): "[scheme://]host[:port][/]";
/// false without one. Enable is set whenever the variable is set.
bool GetProxySettings(ProxySettings& out);
/// Splits "[protocol=]host[:port]"; port keeps its value without a ":" part. False for an empty host.
bool ParseProxyEntry(const std::wstring& entry, std::wstring& protocol, std::wstring& host, int& port);

/// The user's data folder shared by the engine's programs: $XDG_DATA_HOME, else ~/.local/share.
std::wstring GetCommonAppDataFolder();
/// Milliseconds of a monotonic clock, wrapping at 2^32.
std::uint32_t GetTickCount();

/// Largest value of Rand.
constexpr int RandMax = 32767;
/// The engine's pseudo-random generator, shared by all threads: 0 to RandMax.
int Rand();
void SRand(unsigned int seed);

}  // namespace brio::misc
