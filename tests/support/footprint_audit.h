// Recomputes what a script state's count of its objects' heap memory claims: after a full
// collection, the footprints of the objects the state owns, found by walking everything it can
// reach, plus what objects it gave up held then. A test asserts both sums are equal:
//   const test::FootprintAudit audit = test::AuditFootprints(lua);
//   EXPECT_EQ(audit.live + audit.givenUp, audit.counted);
#pragma once

#include <cstddef>

namespace brio::lua {
class CLua;
}

namespace brio::test {

struct FootprintAudit {
    std::size_t live = 0;     ///< footprints of the owned objects the state reaches now
    std::size_t givenUp = 0;  ///< held by objects when the state gave them up
    std::size_t counted = 0;  ///< the state's count
};

/// Collects the state's garbage, then walks it; runs no script code.
FootprintAudit AuditFootprints(lua::CLua& lua);

}  // namespace brio::test
