#include "engine/misc/system_utils.h"

#include <pwd.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/base/text_conversion.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "platform/window.h"

namespace brio::misc {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CopyBlockSize = 32768;

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

fs::path ToFsPath(const std::wstring& path) {
    return fs::path(platform::NativePath(path));
}

/// A relative path joined to the current folder.
std::wstring MakeAbsolute(const std::wstring& path) {
    if (!path.empty() && IsSeparator(path[0])) return path;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) return path;
    return AppendPath(Utf8ToWide(cwd.string()), path);
}

}  // namespace

std::pair<int, int> ClassifyOSVersion(unsigned int platform, unsigned int major, unsigned int minor,
                                      const std::wstring& servicePack) {
    int code = OSVersionOther;
    if (platform == 0) {
        code = 1;
    } else if (platform == 1) {
        if (major == 4 && minor == 0)
            code = 2;
        else if (major == 4 && minor == 10)
            code = 3;
        else if (major == 4 && minor == 90)
            code = 4;
    } else if (platform == 2) {
        if (major <= 4)
            code = 5;
        else if (major == 5 && minor == 0)
            code = 6;
        else if (major == 5 && minor == 1)
            code = 7;
        else if (major == 5 && minor == 2)
            code = 8;
        else if (major == 6 && minor == 0)
            code = 9;
        else if (major > 6 || (major == 6 && minor >= 1))
            code = 10;
    }
    long pack = 0;
    if (!servicePack.empty() && std::swscanf(servicePack.c_str(), L"Service Pack %ld", &pack) != 1) pack = 0;
    return {code, static_cast<int>(pack)};
}

std::pair<int, int> GetOSVersion() {
    return {OSVersionNewest, 0};
}

graphics::Color ShowColorDialog(const graphics::Color& color) {
    return color;
}

void SetNamedFullAccess(const std::wstring&, bool) {}

bool CheckExistPath(const std::wstring& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::exists(ToFsPath(path), ec);
}

long CalcFileCRC(const std::wstring& path) {
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file) return -1;
    std::vector<unsigned char> bytes;
    unsigned char block[CopyBlockSize];
    bool failed = false;
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof(block), file);
        bytes.insert(bytes.end(), block, block + n);
        if (n < sizeof(block)) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed) {
        std::printf("crc: file \"%s\" was not read properly\n", WideToUtf8(path).c_str());
        return -1;
    }
    const z_crc_t* table = get_crc_table();
    std::uint32_t c = 0;
    for (unsigned char b : bytes) c = (c >> 8) ^ static_cast<std::uint32_t>(table[(c ^ b) & 0xFF]);
    return static_cast<long>(static_cast<std::int32_t>(c));
}

bool SetClipboardText(const std::wstring& text) {
    return platform::GetWindowSystem().SetClipboardText(WideToUtf8(text));
}

bool GetClipboardText(std::wstring& out) {
    out.clear();
    std::string text;
    if (!platform::GetWindowSystem().GetClipboardText(text)) return false;
    out = Utf8ToWide(text);
    return true;
}

std::wstring AppendPath(const std::wstring& path, const std::wstring& more) {
    std::wstring out = path;
    std::size_t i = 0;
    while (i < more.size() && IsSeparator(more[i])) ++i;
    // The part of out that ".." may not climb above: a leading separator (the root).
    const std::size_t floor = !out.empty() && IsSeparator(out[0]) ? 1 : 0;
    while (i < more.size()) {
        std::size_t end = i;
        while (end < more.size() && !IsSeparator(more[end])) ++end;
        const std::wstring segment = more.substr(i, end - i);
        i = end < more.size() ? end + 1 : end;
        if (segment.empty() || segment == L".") continue;
        if (segment == L"..") {
            while (out.size() > floor && IsSeparator(out.back())) out.pop_back();
            while (out.size() > floor && !IsSeparator(out.back())) out.pop_back();
            continue;
        }
        if (!out.empty() && !IsSeparator(out.back())) out += L'/';
        out += segment;
    }
    return out;
}

namespace {

constexpr int CompressLevel = 6;
constexpr int GzipWindowBits = 15 + 16;  // deflate with the gzip wrapper
constexpr int MemoryLevel = 8;

// Deflates everything the input gives into the output; false on any failure.
bool DeflateInto(std::FILE* in, platform::CAtomicFile& out) {
    z_stream stream{};
    if (deflateInit2(&stream, CompressLevel, Z_DEFLATED, GzipWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return false;
    std::vector<unsigned char> input(CopyBlockSize), output(CopyBlockSize);
    bool ok = true;
    for (int flush = Z_NO_FLUSH; ok && flush != Z_FINISH;) {
        const std::size_t n = std::fread(input.data(), 1, input.size(), in);
        if (n < input.size()) {
            if (std::ferror(in)) ok = false;
            flush = Z_FINISH;
        }
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(n);
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR) ok = false;
            const std::size_t produced = output.size() - stream.avail_out;
            if (ok && produced > 0 && !out.Write(output.data(), produced)) ok = false;
        } while (ok && stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return ok;
}

}  // namespace

// Both write to a temporary file beside the target and rename it over the target only after
// success, so the same file as source and target stays intact and a failure leaves no broken target.
bool Compress(const std::wstring& source, const std::wstring& target) {
    std::FILE* in = platform::OpenFile(source, "rb");
    if (!in) return false;
    platform::CAtomicFile out;
    const bool result = out.Open(target) && DeflateInto(in, out);
    std::fclose(in);
    return result && out.Commit();
}

bool Uncompress(const std::wstring& source, const std::wstring& target) {
    const int fd = platform::OpenRegularFile(platform::NativePath(source));
    if (fd < 0) return false;
    gzFile in = gzdopen(fd, "rb");
    if (!in) {
        ::close(fd);
        return false;
    }
    platform::CAtomicFile out;
    bool result = false;
    if (out.Open(target)) {
        std::vector<char> block(CopyBlockSize);
        for (;;) {
            const int n = gzread(in, block.data(), static_cast<unsigned>(block.size()));
            if (n < 0) break;
            if (n == 0) {
                result = true;
                break;
            }
            if (!out.Write(block.data(), static_cast<std::size_t>(n))) break;
        }
    }
    gzclose(in);
    return result && out.Commit();
}

void CreateFolderForFile(const std::wstring& path) {
    const std::size_t last = path.find_last_of(L"\\/");
    if (last == std::wstring::npos) return;
    const std::wstring absolute = MakeAbsolute(path);
    const std::size_t cut = absolute.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut == 0) return;
    std::error_code ec;
    fs::create_directories(ToFsPath(absolute.substr(0, cut)), ec);
}

bool WriteFile(const std::wstring& path, const std::wstring& text, bool append, bool unicode) {
    CreateFolderForFile(path);
    std::FILE* file = platform::OpenFile(path, append ? "ab" : "wb");
    if (!file) return false;
    std::string bytes;
    if (unicode) {
        if (!append) bytes = "\xFF\xFE";
        for (char16_t unit : ToUtf16(text)) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
    } else {
        bytes = WideToMultiByte(text, CodePageAnsi);
    }
    // A write that did not reach the file (a full disk) is a failure, not a half-written success.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool WriteFile(const std::wstring& path, const char* bytes, unsigned int size, bool append) {
    CreateFolderForFile(path);
    std::FILE* file = platform::OpenFile(path, append ? "ab" : "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool ShDeleteFile(const std::wstring& path) {
    if (path.empty()) return false;
    const fs::path target = ToFsPath(MakeAbsolute(path)).lexically_normal();
    if (target == target.root_path() || !target.has_relative_path()) return false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target, ec))) return false;
    fs::remove_all(target, ec);
    return !ec;
}

bool ParseProxyEntry(const std::wstring& entry, std::wstring& protocol, std::wstring& host, int& port) {
    std::size_t hostStart = 0;
    protocol.clear();
    const std::size_t equals = entry.find(L'=');
    if (equals != std::wstring::npos) {
        protocol = entry.substr(0, equals);
        hostStart = equals + 1;
    }
    std::size_t hostEnd = entry.size();
    const std::size_t colon = entry.find(L':');
    if (colon != std::wstring::npos) {
        hostEnd = colon;
        if (colon + 1 < entry.size()) {
            int value = 0;
            std::size_t i = colon + 1;
            // Too many digits saturate instead of overflowing.
            for (; i < entry.size() && entry[i] >= L'0' && entry[i] <= L'9'; ++i) {
                const int digit = entry[i] - L'0';
                value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
            }
            port = value;
        }
    }
    if (hostEnd <= hostStart) return false;
    host = entry.substr(hostStart, hostEnd - hostStart);
    return true;
}

bool GetProxySettings(ProxySettings& out) {
    const char* variable = std::getenv("http_proxy");
    if (!variable || !*variable) variable = std::getenv("HTTP_PROXY");
    if (!variable || !*variable) return false;
    out.Enable = true;
    std::wstring text = Utf8ToWide(variable);
    const std::size_t scheme = text.find(L"://");
    if (scheme != std::wstring::npos) text = text.substr(scheme + 3);
    const std::size_t slash = text.find(L'/');
    if (slash != std::wstring::npos) text = text.substr(0, slash);
    const std::size_t at = text.rfind(L'@');  // credentials stay out of the host
    if (at != std::wstring::npos) text = text.substr(at + 1);
    std::wstring protocol, host;
    int port = out.Port;
    if (!ParseProxyEntry(text, protocol, host, port)) return false;
    out.Host = host;
    out.Port = port;
    return true;
}

std::wstring GetCommonAppDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return Utf8ToWide(data);
    const char* home = std::getenv("HOME");
    std::string base = home && *home ? home : "";
    if (base.empty()) {
        if (const passwd* pw = getpwuid(getuid())) base = pw->pw_dir ? pw->pw_dir : "";
    }
    if (base.empty()) return std::wstring();
    return Utf8ToWide(base + "/.local/share");
}

std::uint32_t GetTickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

namespace {
std::atomic<std::uint32_t> g_RandState{1};
}  // namespace

int Rand() {
    // The classic linear congruential generator whose upper bits give 15-bit values.
    std::uint32_t state = g_RandState.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!g_RandState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void SRand(unsigned int seed) {
    g_RandState.store(seed, std::memory_order_relaxed);
}

}  // namespace brio::misc
