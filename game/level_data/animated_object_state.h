// A key state of a key-frame animated object: its time, whether the segment that starts here is
// interpolated (begin_anim), and the object's position on its path. Derived objects add what they
// animate (tarn::CBackgroundObjectState). Key states are read from and written to "state" elements.
#pragma once

#include <memory>

#include "game/level_data/path.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::misc {
class CXmlElement;
}

namespace tarn {

class CAnimatedObjectState {
public:
    CAnimatedObjectState() = default;
    CAnimatedObjectState(const CAnimatedObjectState&) = default;
    CAnimatedObjectState& operator=(const CAnimatedObjectState&) = default;
    virtual ~CAnimatedObjectState() = default;

    /// A copy of the same kind.
    virtual std::unique_ptr<CAnimatedObjectState> Clone() const;
    /// Copies the values of other (the kinds both have).
    virtual void CopyFrom(const CAnimatedObjectState& other);
    /// The long keys "time", "begin_anim", "path_point", "path_coefficient" when "time" is present,
    /// else the short keys "t", "ba", "pp", "pc"; the coefficient is clamped to 0..1.
    virtual void Load(const brio::core::CSettingsGroup& group);
    /// Writes the short keys as attributes of element.
    virtual void Save(brio::misc::CXmlElement& element) const;

    /// Seconds.
    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    bool IsBeginAnim() const { return m_BeginAnim; }
    void SetBeginAnim(bool begin) { m_BeginAnim = begin; }
    const PathPosition& GetPathPosition() const { return m_PathPosition; }
    /// Editors attach this record to the path they edit.
    PathPosition& GetPathPosition() { return m_PathPosition; }
    void SetPathPosition(const PathPosition& position) { m_PathPosition = position; }

private:
    float m_Time = 0.0f;
    bool m_BeginAnim = false;
    PathPosition m_PathPosition;
};

}  // namespace tarn
