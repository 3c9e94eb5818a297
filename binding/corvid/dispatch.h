// Overload choice shared by the three dispatchers: score every overload, keep the cheapest (ties up to
// a limit), call the single winner inside a temporaries scope with C++ exceptions stopped at the
// boundary, or build the failure report.
#pragma once

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "binding/corvid/host.h"
#include "binding/corvid/record.h"
#include "binding/corvid/type_names.h"

namespace corvid::impl {

constexpr int MethodTieLimit = 49;
constexpr int FunctionTieLimit = 19;
constexpr std::size_t MethodCandidateTextLimit = 65536;
constexpr std::size_t FunctionCandidateTextLimit = 4096;

template <class Item>
struct OverloadChoice {
    int best = CostNoMatch;
    int tieCount = 0;
    Item* ties[MethodTieLimit > FunctionTieLimit ? MethodTieLimit : FunctionTieLimit];

    template <class Score>
    void Run(const std::vector<Item*>& items, int limit, Score score) {
        for (Item* item : items) {
            const int cost = score(item);
            if (cost < best) {
                best = cost;
                ties[0] = item;
                tieCount = 1;
            } else if (cost == best && tieCount < limit) {
                ties[tieCount++] = item;
            }
        }
    }
    bool IsChosen() const { return best < CostNoMatch && tieCount == 1; }
    const char* Cause() const { return best >= CostNoMatch ? "no one can be used" : "ambiguity"; }

    /// Each tied overload's signature and "\n", cut to limit - 1 characters.
    template <class Signature>
    std::string Candidates(std::size_t limit, Signature signature) const {
        std::string text;
        for (int i = 0; i < tieCount; ++i) {
            text += signature(ties[i]).c_str();
            text += '\n';
        }
        if (text.size() >= limit) text.resize(limit - 1);
        return text;
    }
};

/// The report of a C++ exception thrown by bound code described by where.
inline void ReportCppException(CHost* host, const std::string& where, const char* what) {
    host->ReportError("C++ exception in '%s': %s\n", where.c_str(), what);
}

/// The guard of every bound call a script makes in a host that guards its calls: measures the
/// objects with a footprint among the call's arguments (and the object of a method) before the call,
/// refuses it first unless the state has room for those the call may change to grow by their size,
/// and after it (also when it fails with a Lua error) counts what every one of them grew or shrank
/// by; then the host may end the call past its memory, budget or time (CHost::SettleBoundCall).
class FootprintWatch {
public:
    /// self: the object of a method call when it is not among the arguments, or null.
    FootprintWatch(CHost* host, lua_State* L, UserdataRecord* self, ChangeMask changes);
    ~FootprintWatch();
    FootprintWatch(const FootprintWatch&) = delete;
    FootprintWatch& operator=(const FootprintWatch&) = delete;
    /// Counts the changes once; with mayRaise the host may then raise its error.
    void Settle(bool mayRaise);

private:
    /// More than a bound call's arguments and its object.
    static constexpr int Slots = 16;
    struct Watched {
        int index;  ///< on the stack, or 0 for self
        UserdataRecord* record;
        std::size_t size;
    };
    CHost* m_Host;
    lua_State* m_L;
    std::array<Watched, Slots> m_Watched;
    int m_Count = 0;
    bool m_Entered = false;
};

/// Runs call() inside a temporaries scope (none when Scoped is false: the call makes no temporaries).
template <bool Scoped, class Call>
int RunScoped(CHost* host, Call& call) {
    if constexpr (Scoped) {
        ImplicitCreatedHolderScope scope(host);
        return call();
    } else {
        (void)host;
        return call();
    }
}

/// GuardedCall in a host that guards its calls: behind the footprint watch, out of line (the callables
/// copied only here) so that unguarded calls keep a small frame.
template <bool Scoped, class Call, class Describe>
__attribute__((noinline)) int WatchedCall(CHost* host, lua_State* L, UserdataRecord* self, ChangeMask changes,
                                          Call call, Describe describe) {
    FootprintWatch watch(host, L, self, changes);
    try {
        const int results = RunScoped<Scoped>(host, call);
        watch.Settle(true);
        return results;
    } catch (const std::exception& e) {
        watch.Settle(true);
        ReportCppException(host, describe(), e.what());
    } catch (...) {
        watch.Settle(false);  // a Lua error: counted, then passed on
        throw;
    }
    return 0;
}

/// Every bound call a script makes runs here: call() inside a temporaries scope (none when Scoped is
/// false: the call makes no temporaries), behind the guard (FootprintWatch) in a host that guards
/// its calls. A C++ exception thrown by bound code is reported through ReportError (never thrown
/// through Lua's frames; the report's Lua error leaves the handler) and the call returns no values.
/// Lua errors pass, after what the call changed is counted. describe() runs only for a report.
template <bool Scoped = true, class Call, class Describe>
int GuardedCall(CHost* host, lua_State* L, UserdataRecord* self, ChangeMask changes, Call call,
                Describe describe) {
    if (host->GuardsCalls()) return WatchedCall<Scoped>(host, L, self, changes, call, describe);
    try {
        return RunScoped<Scoped>(host, call);
    } catch (const std::exception& e) {
        ReportCppException(host, describe(), e.what());
    }
    return 0;
}

}  // namespace corvid::impl
