// The rules a state for scripts from anyone (a level's) runs under, in one place: its memory account
// and allocator, the instruction budgets of a call, a resume and an update, the clock behind them,
// the cost of the library's single calls (bounded before they start), and the libraries it offers.
// CLua makes its state with NewLimitedState and brackets every script call with BeginScriptCall and
// EndScriptCall; the allocator and the budget hook find the account through the state.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <lua.hpp>
#include <string>

namespace brio::lua {

/// The clock of a state's script time, in nanoseconds: by default the processor time of the thread
/// running the scripts.
using ScriptClock = std::function<std::chrono::nanoseconds()>;

/// What a state for untrusted scripts is refused; the defaults refuse nothing.
struct StateOptions {
    /// Of the libraries only base (without dofile, loadfile and newproxy; load and loadstring of
    /// source text only; xpcall's handler runs after the call has unwound), string, table, math,
    /// coroutine and os.time, os.clock, os.date, os.difftime;
    /// require loads Lua files of scriptsFolder only.
    bool sandbox = false;
    std::wstring scriptsFolder = L"scripts";
    /// Instructions one script call from the program, or one resume of a coroutine, may run
    /// before it ends with an error; 0 for no limit. A single library call whose work would pass
    /// it is refused before it starts.
    std::uint64_t instructionBudget = 0;
    /// Bytes the state may hold; an allocation past it fails with Lua's memory error. 0 for none.
    std::size_t memoryLimit = 0;
    /// With a budget: the work all script calls between two BeginUpdate calls may do; past it the
    /// running call fails and the state is stopped. 0 for no limit. Work is instructions, and for
    /// the library's C code (patterns, sorts, copies, allocations) a count of the same scale.
    std::uint64_t updateBudget = 0;
    /// With a budget: the script time all script calls between two BeginUpdate calls may take;
    /// past it the running call fails and the state is stopped, as past the update budget. The
    /// clock is read between instructions, so it stops what the counts missed. 0 for no limit.
    std::chrono::milliseconds updateTime{0};
    /// The clock of updateTime; the running thread's processor time when empty.
    ScriptClock clock;
};

/// The account of a limited state: the allocator's user data, read by the budget hook and the
/// library's bounded calls. Made by NewLimitedState; its owner deletes it after closing the state.
struct ScriptLimits {
    std::size_t used = 0;
    std::size_t engine = 0;  ///< heap bytes of the state's script objects
    std::size_t limit = 0;
    bool overLimit = false;  ///< an allocation was refused; the reserve stays open until usage falls
    std::uint64_t budget = 0;
    std::uint64_t updateBudget = 0;
    std::uint64_t callCount = 0;    ///< work since the outermost script call began
    std::uint64_t resumeCount = 0;  ///< work since the running call or resume began
    std::uint64_t updateCount = 0;  ///< work since the update began
    std::chrono::nanoseconds updateTimeLimit{0};
    ScriptClock clock;
    std::chrono::nanoseconds callStart{0};   ///< when the outermost script call began
    std::chrono::nanoseconds updateTime{0};  ///< script time of the update's finished calls
    std::uint64_t workSinceClock = 0;        ///< work counted since the clock was last read
    /// The watchdog found the running call past the update's time and made the hook come at the
    /// next instruction; cleared when the next outermost call begins.
    std::atomic<bool> deadlinePassed{false};
    /// The thread whose instructions run now: the main thread, or a coroutine the running call
    /// resumed (changed under the watchdog's lock, so that it never hooks a thread gone).
    lua_State* running = nullptr;
    int clockEvents = 0;                     ///< hook calls and bound calls since then
    bool stopped = false;      ///< an update ran past its budget or time: no script code runs any more
    bool timeStopped = false;  ///< stopped by the clock
    int callDepth = 0;
    std::size_t bigBytes = 0;   ///< held in blocks of BigBlock bytes or more (long strings, arrays)
    lua_State* main = nullptr;  ///< the state's main thread
    std::string scriptsFolder;
};

/// A state under the options' memory limit, budgets and clock (no libraries opened yet); null when
/// Lua cannot make one. The account is the allocator's data (LimitsOf).
lua_State* NewLimitedState(const StateOptions& options);
ScriptLimits& LimitsOf(lua_State* L);

/// The compiler's bounds of a text from a level (its script texts, load, loadstring, require): the
/// parser's work grows with a text's bytes and with the square of its jump words ("and", "or",
/// "elseif", "break": each one walks the list of jumps before it), and it runs no instruction, so no
/// hook or clock sees it. A text past either bound is refused uncompiled. At both bounds at once a
/// text compiles in about 15 ms of processor time, 33 ms in the AddressSanitizer build (the worst
/// measured: one chain of 2,000 "or" and colliding string constants filling the rest).
constexpr std::size_t MaxCompiledBytes = std::size_t{64} << 10;
constexpr std::size_t MaxCompiledJumps = 2000;
/// The work of compiling the text, in instructions' worth (as a bound call's work is counted).
std::uint64_t CompileWork(const char* text, std::size_t size);
/// Empty when the text is within the compiler's bounds; else what it passes, as "is 70000 bytes
/// long, more than the compiler takes (65536)".
std::string CompileBoundPast(const char* text, std::size_t size);
/// Empty when the source text (never a precompiled chunk) is within the compiler's bounds and its
/// work within a resume's budget, which is then spent (checked at the next instruction); else why
/// it is refused. Raises no error.
std::string CompileRefusal(lua_State* L, const char* text, std::size_t size);
/// Compiles source text when CompileRefusal takes it; 0, or lua_load's error with the message on the
/// stack.
int LoadBoundedText(lua_State* L, const char* text, std::size_t size, const char* chunkName);

/// The libraries of a sandbox (StateOptions::sandbox), their costly calls bounded.
void OpenSandboxLibraries(lua_State* L);
/// Whether the C function at index is one of the sandbox's library calls whose work is spent from
/// the budget, or refused, before it runs (or, for pcall, xpcall and resume, whose own work is
/// counted and whose calls run under the budget).
bool IsPricedCall(lua_State* L, int index);
/// The sandbox's library calls that are neither priced nor costly: each does bounded work whatever
/// its arguments (a call of a function it is given is counted by the budget hook). Of the functions
/// the library returns, "ipairs()", "string.gmatch()" and "coroutine.wrap()" name the iterator and
/// the wrapper those make.
const char* const* SandboxBoundedCalls();
/// For every state: the pattern functions refuse a pattern whose recursion could overflow the C
/// stack; with a budget their work is counted and refused past it. Starts the budget hook.
void BoundLibraryCalls(lua_State* L);

/// Opens a script call from the program: the outermost one starts the call's budget afresh and, with
/// an update time on the thread's own clock, has the watchdog watch it: once the thread's processor
/// time passes what is left of the update's, another thread sets the hook of the thread running
/// the scripts to come at the next instruction (as Lua's own interpreter stops a script on an
/// interrupt), so no instruction, however long, runs past the deadline's next.
void BeginScriptCall(lua_State* L);
/// Closes it; the outermost one ends the watch, adds its time to the update's and, after a refused
/// allocation, collects what the call left.
void EndScriptCall(lua_State* L);
/// Raises the budget's error on L when the running script call, resume or update is past its budget
/// or its time (the clock is read); nothing outside a script call.
void CheckCallBudget(lua_State* L);
/// Counts work of the running script call that runs no instructions; nothing outside a script call.
void CountWork(ScriptLimits& limits, std::uint64_t work);
/// Prices a bound call before it runs: counts its work, or, when that alone passes a resume's budget,
/// counts nothing and answers false (the call is refused). True outside a script call.
bool SpendBoundWork(lua_State* L, std::uint64_t work);
/// The work of reporting a text of that length.
std::uint64_t ReportWork(std::size_t length);
/// Starts the update's budget and time afresh.
void BeginUpdate(ScriptLimits& limits);

/// What the state holds: Lua's own bytes and its script objects' heap memory.
std::size_t HeldMemory(const ScriptLimits& limits);
/// Counts script objects' heap memory (less when negative); past the limit, with mayRaise, garbage
/// is collected and what is still over raises Lua's memory error on L.
void CountObjectMemory(lua_State* L, std::ptrdiff_t delta, bool mayRaise);
/// Raises Lua's memory error unless the state has room bytes left (after collecting garbage).
void CheckObjectMemory(lua_State* L, std::size_t room);

}  // namespace brio::lua
