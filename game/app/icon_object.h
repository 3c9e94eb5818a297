// One bonus icon of the icons panel, in least form: the bonus it stands for and the value it shows
// (a time or a count). Its template and its drawing come with the icons panel's work.
#pragma once

#include <string>

#include <boost/intrusive_ptr.hpp>

#include "engine/misc/ref_counted_obj.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

class CIconObject : public brio::misc::CRefCountedObj {
public:
    /// Reads the bonus id of an effect element; true whatever the template.
    bool Load(const brio::core::CSettingsGroup& group);

    const std::wstring& GetBonusId() const { return m_BonusId; }
    void SetValue(float value) { m_Value = value; }
    float GetValue() const { return m_Value; }

private:
    std::wstring m_BonusId;
    float m_Value = 0;
};

using IconPtr = boost::intrusive_ptr<CIconObject>;

}  // namespace tarn
