// Overload choice shared by the three dispatchers: score every overload, keep the cheapest (ties up to
// a limit), call the single winner inside a temporaries scope with C++ exceptions stopped at the
// boundary, or build the failure report.
#pragma once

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

/// Runs call() inside a temporaries scope (none when Scoped is false: the call makes no temporaries).
/// A C++ exception thrown by bound code is reported through ReportError (never thrown through Lua's
/// frames) and the call returns no values. Lua errors pass.
/// The report of a C++ exception thrown by the bound code described by where.
inline void ReportCppException(CHost* host, const std::string& where, const char* what) {
    host->ReportError("C++ exception in '%s': %s\n", where.c_str(), what);
}

template <bool Scoped = true, class Call, class Describe>
int GuardedCall(CHost* host, Call call, Describe describe) {
    std::string failure;
    try {
        if constexpr (Scoped) {
            ImplicitCreatedHolderScope scope(host);
            return call();
        } else {
            return call();
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    ReportCppException(host, describe(), failure.c_str());
    return 0;
}

}  // namespace corvid::impl
