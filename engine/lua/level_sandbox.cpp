#include "engine/lua/level_sandbox.h"

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/text_conversion.h"
#include "platform/path.h"

namespace brio::lua {

namespace {

/// Instructions between two calls of the budget hook.
constexpr int HookInterval = 1000;
/// The clock is read once this much work was counted since it was last read, or at the latest
/// after this many calls of the budget hook and bound calls.
constexpr std::uint64_t ClockWork = 2000;
constexpr int ClockEvents = 8;
/// A block at least this long makes single instructions long (a comparison of long strings): while
/// the state holds such blocks the hook comes sooner, after an instruction per BytesPerHookInstruction
/// of them, so that the clock is read about as often in time.
constexpr std::size_t BigBlock = std::size_t{64} << 10;
constexpr std::size_t BytesPerHookInstruction = std::size_t{8} << 20;
/// The budget hook's events: instruction counts, and calls.
constexpr int BudgetHookMask = LUA_MASKCOUNT | LUA_MASKCALL;
/// Resumes' worth of budget one script call from the program may run in all, coroutines included.
constexpr std::uint64_t CallBudgetResumes = 10;
/// Memory a state past its limit may still take, so that the failed call's error can be reported.
constexpr std::size_t MemoryReserve = 4u << 20;
/// The first byte of a precompiled chunk; sandboxes load source text only.
constexpr char BinaryChunkMark = '\033';
/// The longest module name require looks for (a path's length the file system takes).
constexpr std::size_t MaxModuleNameBytes = 255;
/// Registry key of a sandbox: the modules require has loaded.
constexpr const char* LoadedModulesKey = "brio.lua.sandbox.loaded";
/// Registry key of a limited state: the coroutine that runs now, kept from the collector so that the
/// watchdog never hooks a thread gone.
constexpr const char* RunningThreadKey = "brio.lua.running";
/// How often the watchdog reads the processor clocks of the calls it watches, in real time.
constexpr std::chrono::milliseconds WatchPeriod{1};

// The work of the library's C code, in instructions' worth (about one instruction's time each).
/// The work of one function call, beyond its instructions.
constexpr std::uint64_t CallWork = 50;
/// The work of raising and catching one error.
constexpr std::uint64_t ErrorWork = 1000;
/// The work of one report, and of each byte of its text.
constexpr std::uint64_t ReportBaseWork = 10000;
constexpr std::uint64_t ReportWorkPerByte = 16;
/// Bytes a script's allocations may grow by for the work of one instruction (the collector's
/// work on them included).
constexpr std::size_t BytesPerInstruction = 2;
/// Bytes of the heap a full garbage collection goes through for the work of one instruction.
constexpr std::size_t CollectedBytesPerInstruction = 16;
/// Bytes copied (a replacement, a formatted text) or read (a number's text) for one instruction.
constexpr std::size_t CopiedBytesPerInstruction = 8;
/// Bytes of two strings compared for one instruction (the library compares them in pieces between
/// their zero bytes, a piece a call of the C library).
constexpr std::size_t ComparedBytesPerInstruction = 4;
/// Bytes a text is copied by for one instruction a character at a time (string.upper, reverse).
constexpr std::size_t CopiedCharactersPerInstruction = 2;
/// table.concat: each element beyond its bytes (a number's conversion, the buffer's work).
constexpr std::uint64_t ConcatItemWork = 64;
/// table.insert and table.remove: each element moved is read and written again.
constexpr std::uint64_t MovedElementWork = 2;
/// string.rep: repetitions of a text for one instruction, however short the text.
constexpr std::size_t RepetitionsPerInstruction = 4;
/// The compiler: the work of each byte of source text (a numeral's or a long string's), and pairs
/// of jump words it walks for one instruction.
constexpr std::uint64_t CompileWorkPerByte = 8;
constexpr std::uint64_t JumpPairsPerInstruction = 4;
/// os.date: each byte of its format may be a conversion of the C library's own.
constexpr std::uint64_t DateWorkPerByte = 64;
/// string.format: one item beyond the bytes it writes; a number's conversion (a huge one written
/// with "%f" takes the C library microseconds).
constexpr std::uint64_t FormatItemWork = 32;
constexpr std::uint64_t FormatNumberWork = 1000;

// ---- the account and the allocator ----

ScriptLimits& LimitsFrom(void* data) {
    return *static_cast<ScriptLimits*>(data);
}

/// Counts work of the running script call that runs no instructions (the library's C code).
void Count(ScriptLimits& limits, std::uint64_t work) {
    if (limits.callDepth == 0 || !limits.budget) return;
    limits.callCount += work;
    limits.resumeCount += work;
    limits.updateCount += work;
    limits.workSinceClock += work;
}

/// The most the state may hold: its limit, and once an allocation was refused the reserve too.
std::size_t Cap(const ScriptLimits& limits) {
    return limits.overLimit ? limits.limit + MemoryReserve : limits.limit;
}

/// Closes the reserve once the state is back under its limit.
void Released(ScriptLimits& limits) {
    if (limits.overLimit && HeldMemory(limits) < limits.limit) limits.overLimit = false;
}

void BudgetHook(lua_State* L, lua_Debug* event);

/// The hook's interval while the state holds that many bytes in big blocks.
int HookIntervalFor(std::size_t bigBytes) {
    if (bigBytes == 0) return HookInterval;
    return static_cast<int>(std::clamp<std::size_t>(BytesPerHookInstruction / bigBytes, 1, HookInterval));
}

/// Keeps the account of big blocks; with more of them the main thread's hook comes sooner at once,
/// a coroutine's at its next call of the hook or resume.
void CountBigBlocks(ScriptLimits& limits, std::size_t oldSize, std::size_t newSize) {
    if (oldSize < BigBlock && newSize < BigBlock) return;
    const int before = HookIntervalFor(limits.bigBytes);
    if (oldSize >= BigBlock) limits.bigBytes -= oldSize;
    if (newSize >= BigBlock) limits.bigBytes += newSize;
    const int now = HookIntervalFor(limits.bigBytes);
    if (now < before && limits.main && limits.callDepth > 0 && limits.budget &&
        lua_gethookcount(limits.main) > now)
        lua_sethook(limits.main, &BudgetHook, LUA_MASKCOUNT | LUA_MASKCALL, now);
}

void* Allocate(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
    ScriptLimits& limits = LimitsFrom(data);
    if (newSize == 0) {
        std::free(block);
        limits.used -= oldSize;
        CountBigBlocks(limits, oldSize, 0);
        Released(limits);
        return nullptr;
    }
    if (limits.limit && newSize > oldSize) {
        if (HeldMemory(limits) - oldSize + newSize > Cap(limits)) {
            limits.overLimit = true;
            return nullptr;
        }
    }
    void* grown = std::realloc(block, newSize);
    if (!grown) return nullptr;
    limits.used = limits.used - oldSize + newSize;
    CountBigBlocks(limits, block ? oldSize : 0, newSize);
    // Filling the bytes is work the hook sees at its next call.
    if (newSize > oldSize) Count(limits, (newSize - oldSize) / BytesPerInstruction);
    return grown;
}

int Panic(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", text ? text : "?");
    return 0;
}

/// Whether the state holds more than it may (its limit, or with the reserve open the reserve too),
/// once the garbage is collected: garbage may hold what the collector does not know of.
bool OverMemory(lua_State* L, ScriptLimits& limits, std::size_t room = 0) {
    if (HeldMemory(limits) + room <= Cap(limits)) return false;
    Count(limits, limits.used / CollectedBytesPerInstruction);  // the collection is work of the call
    lua_gc(L, LUA_GCCOLLECT, 0);
    if (HeldMemory(limits) + room <= Cap(limits)) return false;
    limits.overLimit = true;
    return true;
}

// ---- the budgets and the clock ----

/// Script time: the processor time of the thread that runs the scripts, which a busy machine does
/// not lengthen.
std::chrono::nanoseconds Now(const ScriptLimits& limits) {
    if (limits.clock) return limits.clock();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Whether the clock is due: every few thousand instructions' worth of work, or every few events,
/// and at once after the watchdog found the deadline passed.
bool ClockDue(ScriptLimits& limits) {
    if (++limits.clockEvents < ClockEvents && limits.workSinceClock < ClockWork &&
        !limits.deadlinePassed.load())
        return false;
    limits.clockEvents = 0;
    limits.workSinceClock = 0;
    return true;
}

/// One thread for every limited state: it reads the processor clock of each running script call it
/// watches and, once the clock passes the call's deadline, sets the hooks of the state's main thread
/// and of its running coroutine to come at the next instruction. Lua's hook is made to be set from
/// outside the running code (the interpreter sets it from its interrupt handler); what the two
/// threads share besides is under the lock, or the atomic flag.
class Watchdog {
public:
    static Watchdog& Instance() {
        static Watchdog watchdog;
        return watchdog;
    }
    void Watch(ScriptLimits& limits, clockid_t clock, std::chrono::nanoseconds deadline) {
        const std::lock_guard<std::mutex> lock(m_Guard);
        limits.running = nullptr;
        m_Watches.push_back({&limits, clock, deadline, false});
        if (m_Idle) {
            m_Idle = false;
            m_Wake.notify_one();
        }
    }
    void Unwatch(ScriptLimits& limits) {
        const std::lock_guard<std::mutex> lock(m_Guard);
        limits.running = nullptr;
        m_Watches.erase(std::remove_if(m_Watches.begin(), m_Watches.end(),
                                       [&limits](const Entry& entry) { return entry.limits == &limits; }),
                        m_Watches.end());
    }
    /// The thread that runs the state's instructions now (null: its main thread).
    void SetRunning(ScriptLimits& limits, lua_State* thread) {
        const std::lock_guard<std::mutex> lock(m_Guard);
        limits.running = thread;
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    struct Entry {
        ScriptLimits* limits;
        clockid_t clock;
        std::chrono::nanoseconds deadline;
        bool fired;
    };

    Watchdog() : m_Thread([this] { Run(); }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(m_Guard);
            m_Quit = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
    void Run() {
        std::unique_lock<std::mutex> lock(m_Guard);
        while (!m_Quit) {
            if (m_Watches.empty()) {
                m_Idle = true;
                m_Wake.wait(lock, [this] { return m_Quit || !m_Idle; });
                continue;
            }
            for (Entry& entry : m_Watches) {
                timespec now{};
                if (entry.fired || clock_gettime(entry.clock, &now) != 0) continue;
                if (std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) <=
                    entry.deadline)
                    continue;
                entry.fired = true;
                ScriptLimits& limits = *entry.limits;
                limits.deadlinePassed.store(true);
                lua_sethook(limits.main, &BudgetHook, BudgetHookMask, 1);
                if (limits.running) lua_sethook(limits.running, &BudgetHook, BudgetHookMask, 1);
            }
            m_Wake.wait_for(lock, WatchPeriod);
        }
    }

    std::mutex m_Guard;
    std::condition_variable m_Wake;
    std::vector<Entry> m_Watches;
    bool m_Idle = false;
    bool m_Quit = false;
    std::thread m_Thread;  // last: it starts once the rest is made
};

/// Makes the thread at index of L's stack (L itself for 0) the one the watchdog hooks beside the
/// main thread, and keeps it from the collector until another takes its place.
void SetRunningThread(ScriptLimits& limits, lua_State* L, int index = 0) {
    lua_State* const thread = index ? lua_tothread(L, index) : L;
    lua_State* const running = thread == limits.main ? nullptr : thread;
    if (running == limits.running || limits.updateTimeLimit.count() == 0 || limits.clock) return;
    if (index)
        lua_pushvalue(L, index);
    else
        lua_pushthread(L);
    lua_setfield(L, LUA_REGISTRYINDEX, RunningThreadKey);
    Watchdog::Instance().SetRunning(limits, running);
}

/// Whether the update's script time, the running call's included, passed its limit.
bool OverTime(const ScriptLimits& limits) {
    return limits.updateTimeLimit.count() > 0 && limits.callDepth > 0 &&
           limits.updateTime + (Now(limits) - limits.callStart) > limits.updateTimeLimit;
}

/// Whether the running call, resume or update has spent its budget; an update past its own budget
/// or time stops the state.
bool OverBudget(ScriptLimits& limits, bool readClock) {
    if (limits.updateBudget && limits.updateCount > limits.updateBudget) limits.stopped = true;
    if (readClock && !limits.stopped && limits.updateTimeLimit.count() > 0 && ClockDue(limits) &&
        OverTime(limits))
        limits.stopped = limits.timeStopped = true;
    return limits.stopped || limits.resumeCount > limits.budget ||
           limits.callCount > limits.budget * CallBudgetResumes;
}

/// From here every instruction of this thread fails, so that no pcall loop outlives the budget.
void FailEveryInstruction(lua_State* L) {
    lua_sethook(L, &BudgetHook, BudgetHookMask, 1);
}

/// Raises the budget's error.
void RaiseBudgetError(lua_State* L) {
    const ScriptLimits& limits = LimitsOf(L);
    FailEveryInstruction(L);
    luaL_where(L, 0);  // the running function: a hook has no frame of its own
    if (limits.timeStopped)
        lua_pushfstring(
            L, "scripts stopped: one update ran past their time of %d ms",
            static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(limits.updateTimeLimit).count()));
    else if (limits.stopped)
        lua_pushfstring(L, "scripts stopped: one update ran past their budget of %s instructions",
                        std::to_string(limits.updateBudget).c_str());
    else
        lua_pushfstring(L, "script stopped: it ran past its budget of %s instructions",
                        std::to_string(limits.budget).c_str());
    lua_concat(L, 2);
    lua_error(L);
}

/// Raises the budget's error if the budget is spent.
void CheckBudget(lua_State* L) {
    if (OverBudget(LimitsOf(L), false)) RaiseBudgetError(L);
}

void BudgetHook(lua_State* L, lua_Debug* event) {
    ScriptLimits& limits = LimitsOf(L);
    if (limits.callDepth == 0) {
        // Code run outside a script call (a callback the program makes directly) is not counted.
        if (lua_gethookcount(L) != HookInterval) lua_sethook(L, &BudgetHook, BudgetHookMask, HookInterval);
        return;
    }
    // A call's own work is no instruction; the work the program counted meanwhile is checked at
    // the next call too. The clock is read when due: what no count saw (a library call, a bound
    // call, an instruction on long strings) is seen by its time.
    const bool count = event->event == LUA_HOOKCOUNT;
    Count(limits, count ? static_cast<std::uint64_t>(lua_gethookcount(L)) : CallWork);
    // A coroutine the library's resume did not start (a wrapped one) is watched from its first hook.
    SetRunningThread(limits, L);
    if (!OverBudget(limits, true)) {
        const int interval = HookIntervalFor(limits.bigBytes);
        if (lua_gethookcount(L) != interval) lua_sethook(L, &BudgetHook, BudgetHookMask, interval);
        // The watchdog's hook may have come while the interval was set.
        if (limits.deadlinePassed.load()) lua_sethook(L, &BudgetHook, BudgetHookMask, 1);
        return;
    }
    // A C function called past the budget still runs (the program's report of the failure is one);
    // the next instruction fails.
    if (!count && lua_getinfo(L, "S", event) && event->what[0] == 'C') return FailEveryInstruction(L);
    RaiseBudgetError(L);
}

std::uint64_t ResumeBudget(lua_State* L) {
    return LimitsOf(L).budget;
}

/// Counts work a library function is about to do, failing first if it goes past the budget.
void Spend(lua_State* L, std::uint64_t work) {
    ScriptLimits& limits = LimitsOf(L);
    if (limits.callDepth == 0 || !limits.budget) return;
    Count(limits, work);
    CheckBudget(L);
}

/// Refuses, with that error, a single call whose work would pass a resume's budget before it
/// starts; else spends the work. what names the call and its cause.
void SpendOnce(lua_State* L, std::uint64_t work, const char* what) {
    const std::uint64_t budget = ResumeBudget(L);
    if (budget && work > budget) luaL_error(L, "%s is more work than a script's budget allows", what);
    Spend(L, work);
}

/// Calls upvalue 1 with the arguments and returns its results.
int CallUpvalue(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/// Multiplies, saturating at the largest value.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}

// ---- patterns ----

/// The most nested calls one pattern may make the string library's matcher do; its recursion has no
/// bound of its own and a deep pattern would overflow the C stack.
constexpr int MaxPatternRecursion = 200;

/// After a single-character item: a quantifier makes the matcher recurse once for the rest.
const char* SkipQuantifier(const char* p, const char* end, int& depth) {
    if (p < end && (*p == '?' || *p == '*' || *p == '+' || *p == '-')) {
        ++depth;
        ++p;
    }
    return p;
}

/// Past a set "[...]" starting at p (on '['), as the matcher reads it: the first character after
/// '[' or "[^" never ends it, and '%' takes the next character.
const char* SkipSet(const char* p, const char* end) {
    ++p;
    if (p < end && *p == '^') ++p;
    do {
        if (p >= end) return end;
        p += *p == '%' ? 2 : 1;
    } while (p < end && *p != ']');
    return p < end ? p + 1 : end;
}

/// The deepest recursion the pattern can cause: each capture bracket and each quantified item nests
/// one call for the rest of the pattern, and every nested call starts further on in it.
int PatternRecursion(const char* p, std::size_t length) {
    const char* end = p + length;
    int depth = 0;
    while (p < end) {
        if (*p == '(' || *p == ')') {
            ++depth;
            ++p;
        } else if (*p == '%' && p + 1 < end && p[1] == 'b') {
            p += 4;
        } else if (*p == '%' && p + 1 < end && p[1] == 'f') {
            p = p + 2 < end && p[2] == '[' ? SkipSet(p + 2, end) : p + 2;
        } else if (*p == '%' && p + 1 < end && p[1] >= '0' && p[1] <= '9') {
            p += 2;  // a back reference is never quantified
        } else {
            p = *p == '[' ? SkipSet(p, end) : p + (*p == '%' ? 2 : 1);
            p = SkipQuantifier(p, end, depth);
        }
    }
    return depth;
}

/// A bound of the matcher's steps for a pattern over a subject of n characters: every start it
/// tries (one when anchored), times every length each quantified item, balance "%b" and back
/// reference may try, times the work of matching the pattern's items once, where a set "[...]"
/// costs its length (the matcher reads it whole for each character). An item quantified at the very
/// end of the pattern only ends a match, so it adds no factor.
std::uint64_t PatternCost(const char* p, std::size_t length, std::size_t n, bool mayAnchor) {
    const char* end = p + length;
    const std::uint64_t reach = n + 1;
    std::uint64_t cost = mayAnchor && p < end && *p == '^' ? 1 : reach;
    std::uint64_t items = 1;
    auto atEnd = [end](const char* q) {
        while (q < end && *q == ')') ++q;
        return q == end;
    };
    while (p < end) {
        const char* item = p;
        if (*p == '(' || *p == ')') {
            ++p;
        } else if (*p == '%' && p + 1 < end && p[1] == 'b') {
            p += 4;
            cost = SaturatingProduct(cost, reach);
        } else if (*p == '%' && p + 1 < end && p[1] == 'f') {
            p = p + 2 < end && p[2] == '[' ? SkipSet(p + 2, end) : p + 2;
        } else if (*p == '%' && p + 1 < end && p[1] >= '0' && p[1] <= '9') {
            p += 2;
            cost = SaturatingProduct(cost, reach);
        } else {
            p = *p == '[' ? SkipSet(p, end) : p + (*p == '%' ? 2 : 1);
            if (p < end && (*p == '*' || *p == '+' || *p == '-' || *p == '?')) {
                const bool optional = *p == '?';
                ++p;
                if (!atEnd(p)) cost = SaturatingProduct(cost, optional ? 2 : reach);
            }
        }
        items += static_cast<std::uint64_t>(std::min(p, end) - item);
    }
    return SaturatingProduct(cost, items);
}

/// string.find, match, gmatch and gsub: refuses a pattern that could recurse past the bound, or, in
/// a state with a budget, whose work on the subject could exceed a resume's budget; the work is
/// spent from the budget before the library's function (upvalue 1) runs. With upvalue 2 set a true
/// fourth argument is find's plain search; with upvalue 3 set a leading '^' anchors the pattern;
/// with upvalue 4 set the third argument is gsub's replacement, a text copied at every match.
int BoundedPatternCall(lua_State* L) {
    std::size_t length = 0, subject = 0;
    const bool find = lua_toboolean(L, lua_upvalueindex(2));
    const bool plain = find && lua_toboolean(L, 4);
    // A number is a pattern too: the library reads it as its text.
    const char* pattern = lua_isstring(L, 2) ? lua_tolstring(L, 2, &length) : nullptr;
    if (pattern && !plain && PatternRecursion(pattern, length) > MaxPatternRecursion)
        return luaL_error(L, "pattern too complex (it nests more than %d items)", MaxPatternRecursion);
    if (pattern && lua_isstring(L, 1) && ResumeBudget(L)) {
        lua_tolstring(L, 1, &subject);
        // gmatch reads '^' as a character; a plain search compares the pattern at every start.
        std::uint64_t cost =
            plain ? SaturatingProduct(subject + 1, length / 16 + 1)
                  : PatternCost(pattern, length, subject, lua_toboolean(L, lua_upvalueindex(3)));
        std::uint64_t copies = 0;
        if (lua_toboolean(L, lua_upvalueindex(4)) && lua_type(L, 3) == LUA_TSTRING) {
            std::size_t replacement = 0;
            lua_tolstring(L, 3, &replacement);
            // Every start may match, up to the count asked for.
            std::uint64_t matches = subject + 1;
            if (lua_isnumber(L, 4) && lua_tonumber(L, 4) >= 0 &&
                lua_tonumber(L, 4) < static_cast<double>(matches))
                matches = static_cast<std::uint64_t>(lua_tonumber(L, 4));
            copies = SaturatingProduct(matches, replacement / CopiedBytesPerInstruction + 1);
        }
        if (cost > ResumeBudget(L) || copies > ResumeBudget(L) - cost)
            return luaL_error(L,
                              cost > copies
                                  ? "pattern too complex for a subject of %d characters"
                                  : "pattern and replacement too costly for a subject of %d characters",
                              static_cast<int>(subject));
        Spend(L, cost + copies);
    }
    return CallUpvalue(L);
}

// ---- the library's other costly calls ----

/// The length of the shorter of the two longest strings among the elements 1 to n of the table at
/// index: what one comparison of two of them reads at most.
std::size_t SecondLongestString(lua_State* L, int index, std::uint64_t n) {
    std::size_t longest = 0, second = 0;
    for (std::uint64_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, index, static_cast<int>(i));
        std::size_t length = 0;
        if (lua_type(L, -1) == LUA_TSTRING) lua_tolstring(L, -1, &length);
        lua_pop(L, 1);
        if (length > longest)
            second = std::exchange(longest, length);
        else if (length > second)
            second = length;
    }
    return second;
}

/// table.sort of a sandbox: the comparisons are spent from the budget before the sort; without a
/// comparison function (whose calls the hook counts) each comparison of strings is spent by the
/// bytes it may read, which the library compares in C.
int BudgetedSort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const std::uint64_t n = lua_objlen(L, 1);
    std::uint64_t depth = 1;
    while ((std::uint64_t{1} << depth) < n && depth < 63) ++depth;
    const std::uint64_t comparisons = SaturatingProduct(n, 2 * depth);
    const std::uint64_t budget = ResumeBudget(L);
    if (comparisons > budget && budget)
        return luaL_error(L, "table.sort: %d elements are more than a script's budget sorts",
                          static_cast<int>(n));
    std::uint64_t work = comparisons;
    if (budget && lua_isnoneornil(L, 2)) {
        const std::size_t compared = SecondLongestString(L, 1, n);
        work = SaturatingProduct(comparisons, compared / ComparedBytesPerInstruction + 1);
        if (work > budget)
            return luaL_error(L, "table.sort: %d strings of %s bytes are more than a script's budget sorts",
                              static_cast<int>(n), std::to_string(compared).c_str());
    }
    Spend(L, work);
    return CallUpvalue(L);
}

/// string.upper, lower and reverse of a sandbox: the text, copied a character at a time, is spent
/// first; upvalue 3 names the call.
int BudgetedCopy(lua_State* L) {
    std::size_t length = 0;
    luaL_checklstring(L, 1, &length);
    SpendOnce(L, length / CopiedCharactersPerInstruction, lua_tostring(L, lua_upvalueindex(3)));
    return CallUpvalue(L);
}

/// string.sub of a sandbox: the part it copies is spent first (its bounds read as the library
/// reads them).
int BudgetedSub(lua_State* L) {
    std::size_t length = 0;
    luaL_checklstring(L, 1, &length);
    const double size = static_cast<double>(length);
    const auto position = [size](double at) { return at < 0 ? size + at + 1 : at; };
    const double first = std::max(1.0, position(luaL_optnumber(L, 2, 1)));
    const double last = std::min(size, position(luaL_optnumber(L, 3, -1)));
    const double copied = std::max(0.0, last - first + 1);
    SpendOnce(L, static_cast<std::uint64_t>(copied) / CopiedBytesPerInstruction, "string.sub: the part");
    return CallUpvalue(L);
}

/// table.concat of a sandbox: each element of the range, and the separator between them, is spent
/// first (the elements' own bytes are counted as the result is made; the separator's are copied
/// again as the library's buffer grows).
int BudgetedConcat(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    std::size_t separator = 0;
    if (lua_type(L, 2) == LUA_TSTRING) lua_tolstring(L, 2, &separator);
    const double first = luaL_optnumber(L, 3, 1);
    const double last =
        lua_isnoneornil(L, 4) ? static_cast<double>(lua_objlen(L, 1)) : luaL_checknumber(L, 4);
    const double items = std::min(std::max(0.0, last - first + 1), 1e15);
    SpendOnce(L,
              SaturatingProduct(static_cast<std::uint64_t>(items),
                                ConcatItemWork + separator / CopiedCharactersPerInstruction),
              "table.concat: joining the elements");
    return CallUpvalue(L);
}

/// table.insert and table.remove of a sandbox: the elements moved up or down are spent first.
int BudgetedShift(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const double n = static_cast<double>(lua_objlen(L, 1));
    const bool insert = lua_toboolean(L, lua_upvalueindex(2));
    // insert(t, pos, value) moves the elements from pos up; remove(t, pos) those after pos down.
    const int positionIndex = insert ? (lua_gettop(L) >= 3 ? 2 : 0) : (lua_gettop(L) >= 2 ? 2 : 0);
    if (positionIndex && lua_isnumber(L, positionIndex)) {
        const double moved = std::max(0.0, n - lua_tonumber(L, positionIndex) + 1);
        SpendOnce(L, static_cast<std::uint64_t>(std::min(moved, 1e18)) * MovedElementWork,
                  insert ? "table.insert: moving the elements" : "table.remove: moving the elements");
    }
    return CallUpvalue(L);
}

/// string.rep of a sandbox: a result of more bytes, or more repetitions, than a resume's budget is
/// refused before it is built (the library builds it in pieces it copies again and again, and
/// repeats even an empty text).
int BudgetedRep(lua_State* L) {
    std::size_t length = 0;
    luaL_checklstring(L, 1, &length);
    const lua_Number count = luaL_checknumber(L, 2);
    const std::uint64_t budget = ResumeBudget(L);
    const double bytes = static_cast<double>(length) * count;
    if (budget && bytes > static_cast<double>(budget))
        return luaL_error(L, "string.rep: a result of %s bytes is more than a script's budget makes",
                          std::to_string(static_cast<std::uint64_t>(std::min(bytes, 1e19))).c_str());
    const double repetitions = count / static_cast<double>(RepetitionsPerInstruction);  // of empty texts too
    if (budget && repetitions > static_cast<double>(budget))
        return luaL_error(L, "string.rep: %s repetitions are more than a script's budget makes",
                          std::to_string(static_cast<std::uint64_t>(std::min(count, 1e19))).c_str());
    if (count > 0) Spend(L, static_cast<std::uint64_t>(repetitions));
    return CallUpvalue(L);
}

/// os.date of a sandbox: each byte of the format may be a conversion of its own.
int BudgetedDate(lua_State* L) {
    std::size_t length = 0;
    if (lua_type(L, 1) == LUA_TSTRING) lua_tolstring(L, 1, &length);
    SpendOnce(L, SaturatingProduct(length, DateWorkPerByte), "os.date: the format");
    return CallUpvalue(L);
}

/// string.format of a sandbox: the bytes each item may write are spent before the text is made.
int BudgetedFormat(lua_State* L) {
    std::size_t length = 0;
    const char* format = luaL_checklstring(L, 1, &length);
    const char* end = format + length;
    std::uint64_t bytes = length;
    std::uint64_t items = 0;
    int argument = 1;
    for (const char* p = format; p < end; ++p) {
        if (*p != '%') continue;
        if (++p < end && *p == '%') continue;
        ++argument;
        ++items;
        while (p < end && std::strchr("-+ #0", *p)) ++p;
        std::uint64_t width = 0;
        while (p < end && std::isdigit(static_cast<unsigned char>(*p))) width = width * 10 + (*p++ - '0');
        if (p < end && *p == '.') {
            ++p;
            std::uint64_t precision = 0;
            while (p < end && std::isdigit(static_cast<unsigned char>(*p)))
                precision = precision * 10 + (*p++ - '0');
            width += precision;
        }
        std::size_t text = 0;
        if (p < end && (*p == 's' || *p == 'q') && lua_type(L, argument) == LUA_TSTRING)
            lua_tolstring(L, argument, &text);
        else if (p < end && *p != 's' && *p != 'q')
            items += FormatNumberWork / FormatItemWork;
        // "%q" may write each byte as an escape of up to four.
        bytes += std::min<std::uint64_t>(width, UINT32_MAX) + (p < end && *p == 'q' ? 4 * text : text);
        if (p >= end) break;
    }
    // The format's own bytes are copied a character at a time, what the items write in pieces.
    SpendOnce(L,
              SaturatingProduct(items, FormatItemWork) + length / CopiedCharactersPerInstruction +
                  (bytes - length) / CopiedBytesPerInstruction,
              "string.format: the text");
    return CallUpvalue(L);
}

/// tonumber of a sandbox: the text it reads is spent first.
int BudgetedToNumber(lua_State* L) {
    std::size_t length = 0;
    if (lua_type(L, 1) == LUA_TSTRING) lua_tolstring(L, 1, &length);
    SpendOnce(L, length / CopiedBytesPerInstruction, "tonumber: the text");
    return CallUpvalue(L);
}

/// collectgarbage of a sandbox: a collection is spent from the budget by the heap it goes
/// through; the collector's pace stays the library's.
int BudgetedCollect(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "setpause") == 0 || std::strcmp(option, "setstepmul") == 0)
        return luaL_error(L, "collectgarbage: option '%s' is not available", option);
    if (std::strcmp(option, "count") != 0) Spend(L, LimitsOf(L).used / CollectedBytesPerInstruction);
    return CallUpvalue(L);
}

/// pcall of a sandbox: a caught error is counted as the work of raising it.
int BudgetedPcall(lua_State* L) {
    luaL_checkany(L, 1);
    if (lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0) != 0) {
        Count(LimitsOf(L), ErrorWork);
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    return lua_gettop(L);
}

/// xpcall of a sandbox: the handler runs after the failed call has unwound, as script code under
/// the budget; the library's runs with the hook off when the error came from the hook.
int BudgetedXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    if (lua_pcall(L, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(L, 1);
        lua_insert(L, 3);
        return lua_gettop(L) - 2;
    }
    Count(LimitsOf(L), ErrorWork);
    lua_pushvalue(L, 2);
    lua_insert(L, 3);
    lua_pcall(L, 1, 1, 0);  // the handler's result, or its own error
    lua_pushboolean(L, 0);
    lua_insert(L, 3);
    return 2;
}

/// coroutine.resume of a sandbox: each resume has a budget of its own within the call's.
int BudgetedResume(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTHREAD);  // past it the library's resume raises no error
    ScriptLimits& limits = LimitsOf(L);
    const std::uint64_t saved = limits.resumeCount;
    limits.resumeCount = 0;
    lua_State* thread = lua_tothread(L, 1);
    const int interval = limits.deadlinePassed.load() ? 1 : HookIntervalFor(limits.bigBytes);
    if (limits.budget && lua_gethookcount(thread) > interval)
        lua_sethook(thread, &BudgetHook, BudgetHookMask, interval);
    SetRunningThread(limits, L, 1);
    const int results = CallUpvalue(L);
    SetRunningThread(limits, L);
    limits.resumeCount = saved;
    if (!lua_toboolean(L, 1)) Count(limits, ErrorWork);  // the thread died of an error
    // A stopped state fails in the resuming thread at once, before it runs anything else.
    if (limits.stopped) CheckBudget(L);
    return results;
}

/// Loads source text as a chunk within the compiler's bounds; false leaves the message on the stack.
bool LoadSourceText(lua_State* L, const char* text, std::size_t size, const char* chunkName) {
    return LoadBoundedText(L, text, size, chunkName) == 0;
}

/// load and loadstring of a sandbox: a string of source text and an optional chunk name.
int LoadStringOnly(lua_State* L) {
    std::size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    const char* chunkName = luaL_optstring(L, 2, text);
    if (LoadSourceText(L, text, size, chunkName)) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

/// A module name of letters, digits and "_" in parts joined by "." (each a folder).
bool IsModuleName(const char* name) {
    bool partEmpty = true;
    for (const char* p = name;; ++p) {
        if (*p == '.' || *p == '\0') {
            if (partEmpty) return false;
            if (*p == '\0') return true;
            partEmpty = true;
        } else if (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') {
            partEmpty = false;
        } else {
            return false;
        }
    }
}

/// require of a sandbox: a Lua file of the scripts folder, run once; C modules are never loaded.
int RequireScript(lua_State* L) {
    std::size_t nameLength = 0;
    const char* name = luaL_checklstring(L, 1, &nameLength);
    lua_settop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, LoadedModulesKey);
    lua_getfield(L, 2, name);
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);
    if (nameLength > MaxModuleNameBytes)
        return luaL_error(L, "module not found: its name is longer than %d bytes", static_cast<int>(MaxModuleNameBytes));
    if (!IsModuleName(name)) return luaL_error(L, "module '%s' not found: not a module name", name);
    std::string path = LimitsOf(L).scriptsFolder + "/" + name + ".lua";
    for (std::size_t i = LimitsOf(L).scriptsFolder.size() + 1; i + 4 < path.size(); ++i)
        if (path[i] == '.') path[i] = '/';
    // Only a regular file is opened: the open of a FIFO there would wait for a writer, a device's read
    // would never end.
    if (!platform::IsRegularFile(misc::Utf8ToWide(path)))
        return luaL_error(L, "module '%s' not found in the scripts folder", name);
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (size < 0) return luaL_error(L, "module '%s' not found in the scripts folder", name);
    // A text the compiler would refuse is not read; the read of the rest is spent as a copy and its
    // text held by the state's allocator, both before a byte is read.
    if (static_cast<std::uint64_t>(size) > MaxCompiledBytes)
        return luaL_error(L, "module '%s' is not read: it is %d bytes long, more than the compiler takes (%d)",
                          name, static_cast<int>(std::min<std::streamoff>(size, INT_MAX)),
                          static_cast<int>(MaxCompiledBytes));
    SpendOnce(L, static_cast<std::uint64_t>(size) / CopiedBytesPerInstruction, "require: reading the module");
    char* text = static_cast<char*>(lua_newuserdata(L, static_cast<std::size_t>(size)));
    file.seekg(0);
    file.read(text, size);
    if (!LoadSourceText(L, text, static_cast<std::size_t>(file.gcount()), ("@" + path).c_str()))
        return lua_error(L);
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

/// Replaces the pattern functions of the string table (also what strings' methods find) by bounded ones.
void BoundPatternCalls(lua_State* L) {
    lua_getglobal(L, "string");
    if (lua_istable(L, -1)) {
        for (const char* name : {"find", "match", "gmatch", "gsub"}) {
            lua_getfield(L, -1, name);
            lua_pushboolean(L, name[0] == 'f');
            lua_pushboolean(L, std::strcmp(name, "gmatch") != 0);  // '^' anchors the pattern
            lua_pushboolean(L, std::strcmp(name, "gsub") == 0);
            lua_pushcclosure(L, &BoundedPatternCall, 4);
            lua_setfield(L, -2, name);
        }
        // The library's older name of gmatch, where it has one, is the bounded gmatch too.
        lua_getfield(L, -1, "gfind");
        const bool hasOldName = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (hasOldName) {
            lua_getfield(L, -1, "gmatch");
            lua_setfield(L, -2, "gfind");
        }
    }
    lua_pop(L, 1);
}

/// Every priced call's C function.
constexpr lua_CFunction PricedCalls[] = {
    &BoundedPatternCall, &BudgetedSort,     &BudgetedShift,   &BudgetedConcat,
    &BudgetedRep,        &BudgetedFormat,   &BudgetedSub,     &BudgetedCopy,
    &BudgetedDate,       &BudgetedToNumber, &BudgetedCollect, &BudgetedPcall,
    &BudgetedXpcall,     &BudgetedResume,   &LoadStringOnly,  &RequireScript,
};

// Library calls of bounded work; dump, maxn and print are left out of every level's state (a dump's,
// a maxn's and a write's work is unbounded and nothing a level needs).
constexpr const char* const BoundedCalls[] = {
    "assert",
    "error",
    "gcinfo",
    "getfenv",
    "getmetatable",
    "ipairs",
    "ipairs()",
    "next",
    "pairs",
    "rawequal",
    "rawget",
    "rawset",
    "select",
    "setfenv",
    "setmetatable",
    "tostring",
    "type",
    "unpack",  // at most the stack's limit of values
    "coroutine.create",
    "coroutine.running",
    "coroutine.status",
    "coroutine.wrap",
    "coroutine.wrap()",
    "coroutine.yield",
    // Each element is a call of the function given, counted by the hook.
    "table.foreach",
    "table.foreachi",
    "table.getn",
    "table.setn",
    "string.byte",
    "string.char",
    "string.len",
    "string.gmatch()",  // its matches were spent by gmatch
    "os.clock",
    "os.difftime",
    "os.time",
    "math.abs",
    "math.acos",
    "math.asin",
    "math.atan",
    "math.atan2",
    "math.ceil",
    "math.cos",
    "math.cosh",
    "math.deg",
    "math.exp",
    "math.floor",
    "math.fmod",
    "math.frexp",
    "math.ldexp",
    "math.log",
    "math.log10",
    "math.max",
    "math.min",
    "math.mod",
    "math.modf",
    "math.pow",
    "math.rad",
    "math.random",
    "math.randomseed",
    "math.sin",
    "math.sinh",
    "math.sqrt",
    "math.tan",
    "math.tanh",
    nullptr,
};

std::size_t CountJumpWords(const char* text, std::size_t size) {
    // Every word is counted, in strings and comments too: what no text needs is refused, never less.
    std::size_t jumps = 0;
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t i = 0; i < size;) {
        if (!isWord(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < size && isWord(text[i])) ++i;
        const std::string_view word(text + start, i - start);
        if (word == "and" || word == "or" || word == "elseif" || word == "break") ++jumps;
    }
    return jumps;
}

}  // namespace

std::uint64_t CompileWork(const char* text, std::size_t size) {
    const std::uint64_t jumps = CountJumpWords(text, size);
    return SaturatingProduct(size, CompileWorkPerByte) +
           SaturatingProduct(jumps, jumps) / JumpPairsPerInstruction;
}

std::string CompileBoundPast(const char* text, std::size_t size) {
    if (size > MaxCompiledBytes)
        return "is " + std::to_string(size) + " bytes long, more than the compiler takes (" +
               std::to_string(MaxCompiledBytes) + ")";
    if (const std::size_t jumps = CountJumpWords(text, size); jumps > MaxCompiledJumps)
        return "has " + std::to_string(jumps) +
               " of the words and, or, elseif and break, more than the compiler takes (" +
               std::to_string(MaxCompiledJumps) + ")";
    return std::string();
}

std::string CompileRefusal(lua_State* L, const char* text, std::size_t size) {
    if (size > 0 && text[0] == BinaryChunkMark) return "precompiled chunks are not loaded";
    if (const std::string past = CompileBoundPast(text, size); !past.empty())
        return "the text is not compiled: it " + past;
    if (!SpendBoundWork(L, CompileWork(text, size)))
        return "compiling the text is more work than a script's budget allows";
    return std::string();
}

int LoadBoundedText(lua_State* L, const char* text, std::size_t size, const char* chunkName) {
    if (const std::string refusal = CompileRefusal(L, text, size); !refusal.empty()) {
        lua_pushstring(L, refusal.c_str());
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, text, size, chunkName);
}

bool IsPricedCall(lua_State* L, int index) {
    const lua_CFunction function = lua_tocfunction(L, index);
    return function &&
           std::find(std::begin(PricedCalls), std::end(PricedCalls), function) != std::end(PricedCalls);
}

const char* const* SandboxBoundedCalls() {
    return BoundedCalls;
}

void OpenSandboxLibraries(lua_State* L) {
    OpenLibrary(L, luaopen_base, "");  // also opens coroutine
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, luaopen_os, LUA_OSLIBNAME);

    // Globals replaced, or left out (null). newproxy would give scripts userdata of their own, whose
    // finalizer runs outside the budget.
    const struct {
        const char* name;
        lua_CFunction function;
    } globals[] = {
        {"dofile", nullptr},       {"loadfile", nullptr},           {"newproxy", nullptr},
        {"load", &LoadStringOnly}, {"loadstring", &LoadStringOnly}, {"require", &RequireScript},
        {"pcall", &BudgetedPcall}, {"xpcall", &BudgetedXpcall},
    };
    for (const auto& global : globals) {
        if (global.function)
            lua_pushcfunction(L, global.function);
        else
            lua_pushnil(L);
        lua_setglobal(L, global.name);
    }
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, LoadedModulesKey);

    // os keeps its clock only.
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_newtable(L);
    for (const char* kept : {"time", "clock", "date", "difftime"}) {
        lua_getfield(L, -2, kept);
        lua_setfield(L, -2, kept);
    }
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);

    // Library functions whose C work is spent before it runs.
    const struct {
        const char* library;
        const char* name;
        lua_CFunction wrapper;
        bool flag = false;      ///< upvalue 2
        const char* what = "";  ///< upvalue 3: the call and what is spent, for its refusal
    } budgeted[] = {
        {LUA_COLIBNAME, "resume", &BudgetedResume},
        {LUA_TABLIBNAME, "sort", &BudgetedSort},
        {LUA_TABLIBNAME, "insert", &BudgetedShift, true},
        {LUA_TABLIBNAME, "remove", &BudgetedShift},
        {LUA_TABLIBNAME, "concat", &BudgetedConcat},
        {LUA_STRLIBNAME, "rep", &BudgetedRep},
        {LUA_STRLIBNAME, "format", &BudgetedFormat},
        {LUA_STRLIBNAME, "sub", &BudgetedSub},
        {LUA_STRLIBNAME, "upper", &BudgetedCopy, false, "string.upper: the text"},
        {LUA_STRLIBNAME, "lower", &BudgetedCopy, false, "string.lower: the text"},
        {LUA_STRLIBNAME, "reverse", &BudgetedCopy, false, "string.reverse: the text"},
        {LUA_OSLIBNAME, "date", &BudgetedDate},
        {"_G", "tonumber", &BudgetedToNumber},
        {"_G", "collectgarbage", &BudgetedCollect},
    };
    for (const auto& entry : budgeted) {
        lua_getglobal(L, entry.library);
        lua_getfield(L, -1, entry.name);
        lua_pushboolean(L, entry.flag);
        lua_pushstring(L, entry.what);
        lua_pushcclosure(L, entry.wrapper, 3);
        lua_setfield(L, -2, entry.name);
        lua_pop(L, 1);
    }
}

lua_State* NewLimitedState(const StateOptions& options) {
    auto* limits = new ScriptLimits;  // adopted by the state's owner right after
    limits->limit = options.memoryLimit;
    limits->budget = options.instructionBudget;
    limits->updateBudget = options.updateBudget;
    limits->updateTimeLimit = options.updateTime;
    limits->clock = options.clock;
    limits->scriptsFolder = platform::NativePath(options.scriptsFolder);
    lua_State* L = lua_newstate(&Allocate, limits);
    if (!L) {
        delete limits;
        return nullptr;
    }
    lua_atpanic(L, &Panic);
    limits->main = L;
    return L;
}

ScriptLimits& LimitsOf(lua_State* L) {
    void* data = nullptr;
    lua_getallocf(L, &data);
    return LimitsFrom(data);
}

void BoundLibraryCalls(lua_State* L) {
    BoundPatternCalls(L);
    if (LimitsOf(L).budget) lua_sethook(L, &BudgetHook, BudgetHookMask, HookInterval);
}

void BeginScriptCall(lua_State* L) {
    ScriptLimits& limits = LimitsOf(L);
    if (limits.callDepth++ > 0) return;
    limits.callCount = 0;
    limits.resumeCount = 0;
    if (limits.updateTimeLimit.count() > 0) limits.callStart = Now(limits);
    // A call that ran past the budget left the main thread failing at every instruction; a stopped
    // state keeps failing.
    if (limits.budget && !limits.stopped)
        lua_sethook(L, &BudgetHook, BudgetHookMask, HookIntervalFor(limits.bigBytes));
    limits.deadlinePassed.store(false);
    // The watchdog reads the thread's own processor clock, which Now reads unless a clock is given.
    clockid_t clock{};
    if (limits.budget && limits.updateTimeLimit.count() > 0 && !limits.clock &&
        pthread_getcpuclockid(pthread_self(), &clock) == 0)
        Watchdog::Instance().Watch(limits, clock,
                                   limits.callStart + limits.updateTimeLimit - limits.updateTime);
}

void EndScriptCall(lua_State* L) {
    ScriptLimits& limits = LimitsOf(L);
    if (--limits.callDepth > 0) return;
    if (limits.budget && limits.updateTimeLimit.count() > 0 && !limits.clock)
        Watchdog::Instance().Unwatch(limits);
    if (limits.updateTimeLimit.count() > 0) limits.updateTime += Now(limits) - limits.callStart;
    if (!limits.overLimit) return;
    // What the refused call held is garbage now or after the threads' next pass; the reserve closes
    // once it is collected.
    lua_cpcall(
        L, [](lua_State* state) { return lua_gc(state, LUA_GCCOLLECT, 0), 0; }, nullptr);
}

void CheckCallBudget(lua_State* L) {
    ScriptLimits& limits = LimitsOf(L);
    if (limits.callDepth > 0 && limits.budget && OverBudget(limits, true)) RaiseBudgetError(L);
}

void CountWork(ScriptLimits& limits, std::uint64_t work) {
    Count(limits, work);
}

bool SpendBoundWork(lua_State* L, std::uint64_t work) {
    ScriptLimits& limits = LimitsOf(L);
    if (limits.callDepth > 0 && limits.budget && work > limits.budget) return false;
    Count(limits, work);
    return true;
}

std::uint64_t ReportWork(std::size_t length) {
    return ReportBaseWork + ReportWorkPerByte * length;
}

void BeginUpdate(ScriptLimits& limits) {
    limits.updateCount = 0;
    limits.updateTime = std::chrono::nanoseconds{0};
}

std::size_t HeldMemory(const ScriptLimits& limits) {
    return limits.used + limits.engine;
}

void CountObjectMemory(lua_State* L, std::ptrdiff_t delta, bool mayRaise) {
    ScriptLimits& limits = LimitsOf(L);
    if (delta < 0) {
        limits.engine -= std::min(limits.engine, static_cast<std::size_t>(-delta));
        Released(limits);
        return;
    }
    limits.engine += static_cast<std::size_t>(delta);
    Count(limits, static_cast<std::size_t>(delta) / CollectedBytesPerInstruction);  // made by copying
    if (mayRaise && limits.limit && OverMemory(L, limits)) luaL_error(L, "not enough memory");
}

void CheckObjectMemory(lua_State* L, std::size_t room) {
    ScriptLimits& limits = LimitsOf(L);
    if (limits.limit && OverMemory(L, limits, room)) luaL_error(L, "not enough memory");
}

}  // namespace brio::lua
