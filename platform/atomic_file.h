// Whole-file replacement that never leaves a half-written file: bytes go to a temporary file beside
// the target, which is synced and renamed over it on Commit. Without a successful Commit (a failed
// write, or destruction first) the temporary file is removed and the old target stays as it was.
#pragma once

#include <cstddef>
#include <string>

namespace brio::platform {

class CAtomicFile {
public:
    CAtomicFile() = default;
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;
    ~CAtomicFile();

    /// Creates the temporary file for the target (a system file name); false when it cannot, or when
    /// the target exists and is not a regular file. A symbolic link is written through: the file it
    /// names is replaced and the link stays.
    bool Open(const std::wstring& target);
    /// Writes all bytes; a failure is remembered and makes Commit fail.
    bool Write(const void* data, std::size_t size);
    /// Syncs, closes and renames over the target; false (temporary removed) when anything failed.
    bool Commit();
    /// True when the last failure was in Commit's rename rather than in a write.
    bool IsRenameFailed() const { return m_RenameFailed; }
    /// The errno of the last failure (0 when none).
    int GetError() const { return m_Error; }

    /// Tests: every file written from now on fails with EIO once that many of its bytes are in the
    /// temporary file (the bytes before the limit are written). FaultNone switches the fault off.
    static constexpr std::size_t FaultNone = static_cast<std::size_t>(-1);
    static void SetWriteFault(std::size_t bytesBeforeFailure);

private:
    void Abandon();

    int m_Fd = -1;
    bool m_Failed = false;
    bool m_RenameFailed = false;
    int m_Error = 0;
    std::size_t m_Written = 0;
    std::string m_Target;
    std::string m_Temporary;
};

}  // namespace brio::platform
