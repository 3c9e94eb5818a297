// The file checker: a widget that compares files on disk with a list of expected files on a worker
// thread and gathers the entries whose file is missing or whose CRC differs. It tells its parent about
// each change of state or progress with the event "changed" (coalesced to one per update), which
// Pause holds back. Scripts add it to a window, call Run with the list file, follow GetState and
// GetProgress and read the changed files once the check has ended.
//
// List file: a top element "files"; each child element is one entry with "location", "name" (the
// file compared, relative to the current folder), "crc" (signed 32-bit decimal of the engine's file
// CRC; empty or missing is 0), "size" and "zip" (exactly "true"), the last three only carried along.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "engine/gui/transfer_worker.h"
#include "engine/gui/widget.h"
#include "engine/misc/generic_iterator.h"

namespace tarn {

class CFileChecker : public brio::gui::CWidget {
public:
    enum State { StateChecking = 0, StateCheckingEnded = 1, StateAborted = 2 };

    /// One changed entry, as the list gives it.
    struct FileInfo {
        std::wstring Location;
        std::wstring Name;
        std::uint32_t Size = 0;
        bool Zip = false;
    };
    using FileInfoList = std::list<FileInfo>;
    using IterFileInfsT = brio::misc::CGenericIterator<FileInfoList>;

    explicit CFileChecker(const std::wstring& id);
    /// Stops a running check and waits for its worker.
    ~CFileChecker() override;

    /// Starts a check of the list file on a worker thread and returns at once. Refused, with a line
    /// on the "lua" channel, while a check runs.
    void Run(const std::wstring& path);
    int GetState() const { return m_Worker.GetState(); }
    /// 0..1: the share of the entries checked.
    float GetProgress() const { return m_Worker.GetProgress(); }
    /// Stops the check before its next entry and returns once the worker has left (state 2, the
    /// entries found so far kept); at once when none runs.
    void Abort() { m_Worker.Abort(); }
    /// True holds back "changed"; the check goes on.
    void Pause(bool pause) { m_Worker.Pause(pause); }
    /// The changed entries of the last check, in list order; none while a check runs.
    unsigned int EnumChangedFiles();
    IterFileInfsT GetChangedFiles();

    /// Sends "changed" to the parent when something changed and the checker is not paused.
    void DoUpdate() override;

protected:
    /// The CRC of the file (brio::misc::CalcFileCRC); -1 when it cannot be read. On the worker thread.
    virtual long CalcFileCRC(const std::wstring& name) const;
    bool IsAbortRequested() const { return m_Worker.IsAborted(); }

private:
    void CheckFiles();
    /// Takes the worker's list over once a check has ended; the worker never touches the copy.
    void TakeChangedFiles();

    std::wstring m_ListPath;
    FileInfoList m_WorkerFiles;   // written by the worker while the state is StateChecking
    FileInfoList m_ChangedFiles;  // main thread
    unsigned int m_RunCount = 0;
    unsigned int m_TakenRun = 0;
    brio::gui::CTransferWorker m_Worker;
};

}  // namespace tarn
