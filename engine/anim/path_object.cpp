#include "engine/anim/path_object.h"

#include <cstdio>

#include "engine/base/number_text.h"
#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc::anim {

namespace {

constexpr float ContainsDistanceSqr = 9.0f;

Vector<float> ReadVector(const core::CSettingsGroup& group, const wchar_t* name) {
    float fields[2] = {};
    ScanFloats(group.GetValue(name).c_str(), fields, 2);
    return Vector<float>(fields[0], fields[1]);
}

}  // namespace

void CPathObject::Draw(graphics::CRenderer* renderer) const {
    if (IsVisible()) m_Path.Draw(renderer, graphics::Color(255, 255, 0, 255));
}

void CPathObject::SetPoly(const Poly<4>& poly) {
    Location location = m_Path.GetLocation();
    location.Contour = poly;
    m_Path.SetLocation(location);
}

void CPathObject::SetAngle(float angle) {
    Location location = m_Path.GetLocation();
    location.Angle = angle;
    m_Path.SetLocation(location);
}

void CPathObject::SetPosition(const Vector<float>& pos) {
    Location location = m_Path.GetLocation();
    location.Pos = pos;
    m_Path.SetLocation(location);
}

bool CPathObject::IsContains(const Vector<float>& point) const {
    if (m_Path.EnumSegments() == 0) return false;
    Vector<float> offset;
    m_Path.GetCoefByPos(point, offset);
    return offset.ModSqr() <= ContainsDistanceSqr;
}

void CPathObject::Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) {
    CClipObject::Load(group, paths);
    const core::CSettingsGroup* element = group.GetChildRef(L"path");
    if (!element) return;
    m_Path.SetClosed(element->GetIntValue(L"closed") != 0);
    for (const auto& child : element->GetChildren()) {
        CPath::Point point;
        point.a = ReadVector(*child, L"a");
        point.p1 = ReadVector(*child, L"p1");
        point.p2 = ReadVector(*child, L"p2");
        m_Path.AddLocalPoint(point);
    }
}

void CPathObject::Save(CXmlElement& parent) const {
    CXmlElement element(parent, GetType());
    SaveAttributes(element);
    SaveKeyStates(element);
    CXmlElement path(element, "path");
    path.Attr("closed", core::IntToString(m_Path.IsClosed() ? 1 : 0));
    for (const CPath::Point& point : m_Path.GetPoints()) {
        CXmlElement p(path, "p");
        p.Attr("a", core::VectorToString(point.a));
        p.Attr("p1", core::VectorToString(point.p1));
        p.Attr("p2", core::VectorToString(point.p2));
    }
}

std::unique_ptr<CClipObject> CPathObject::Clone() const {
    return std::make_unique<CPathObject>(*this);
}

CPathObject* CPathArrayHelper::FindPath(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (CPathObject& path : m_Paths)
        if (path.GetId() == id) return &path;
    return nullptr;
}

}  // namespace brio::misc::anim
