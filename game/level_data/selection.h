// A named selection of the level editor: the ids of the selected objects, kept in the level file as
//   <selection id="walls"><o id="brick 1"/><o id="brick 2"/></selection>
#pragma once

#include <string>
#include <vector>

namespace brio::core {
class CSettingsGroup;
}
namespace brio::misc {
class CXmlElement;
}

namespace tarn::le {

struct Selection {
    std::wstring Name;
    std::vector<std::wstring> Ids;

    /// id when present, then the id of every child element whatever its name (empty when absent).
    void Load(const brio::core::CSettingsGroup& element);
    /// Writes the element "selection" below parent.
    void Write(brio::misc::CXmlElement& parent) const;
};

}  // namespace tarn::le
