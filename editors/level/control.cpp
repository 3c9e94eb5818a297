#include "editors/level/control.h"

#include <cmath>
#include <map>

#include "editors/level/light_control.h"
#include "engine/core/resource_manager.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/level_data/light.h"

namespace tarn::le {

bool g_ShowBrickIcons = false;

namespace {

/// How far a requested position may lie from the path point before a snapped control moves along.
constexpr float SnapTolerance = 0.01f;

}  // namespace

const brio::graphics::CImage& EditorIcon(const std::wstring& textureId) {
    static std::map<std::wstring, brio::graphics::CImage> icons;
    brio::graphics::CImage& icon = icons[textureId];
    const brio::core::CResourceManager* manager = brio::core::CResourceManager::GetCurrent();
    const brio::graphics::CAnimatedTexture* texture = manager ? manager->GetTexture(textureId) : nullptr;
    if (icon.GetTexture() != texture) icon.SetTexture(texture, true);
    return icon;
}

CControl::CControl(TreeNode* node) : CLayerObject(node) {}

CControl::CControl(const CControl& other)
    : CLayerObject(other),
      CAnimatedObject(),
      m_Pos(other.m_Pos),
      m_Size(other.m_Size),
      m_Angle(other.m_Angle),
      m_Color(other.m_Color),
      m_Selected(other.m_Selected),
      m_PathEditor(other.m_PathEditor),
      m_ParentGroup(other.m_ParentGroup) {
    CopyAnimation(other);
    if (m_PathEditor)
        for (PathPosition* position : PathPositions()) m_PathEditor->Attach(position);
}

CControl& CControl::operator=(const CControl& other) {
    if (this == &other) return *this;
    if (m_PathEditor)
        for (PathPosition* position : PathPositions()) m_PathEditor->Detach(position);
    CLayerObject::operator=(other);
    CopyAnimation(other);
    m_Pos = other.m_Pos;
    m_Size = other.m_Size;
    m_Angle = other.m_Angle;
    m_Color = other.m_Color;
    m_Selected = other.m_Selected;
    m_PathEditor = other.m_PathEditor;
    m_ParentGroup = other.m_ParentGroup;
    if (m_PathEditor)
        for (PathPosition* position : PathPositions()) m_PathEditor->Attach(position);
    return *this;
}

CControl::~CControl() {
    // The editor keeps the addresses of the positions, which die with the control.
    if (m_PathEditor)
        for (PathPosition* position : PathPositions()) m_PathEditor->Detach(position);
}

void CControl::CopyAnimation(const CControl& other) {
    GetAnimation() = other.GetAnimation();
    CAnimatedObject::SetSnap(other.IsSnap());
    SetPath(other.GetPath());
    SetPathPosition(other.GetPathPosition());
    ResetAppliedTime();
}

std::vector<PathPosition*> CControl::PathPositions() {
    std::vector<PathPosition*> positions;
    for (const auto& state : GetKeyStates()) positions.push_back(&state->GetPathPosition());
    // The own position is the base's; its address is stable for the object's life.
    positions.push_back(const_cast<PathPosition*>(&GetPathPosition()));
    return positions;
}

void CControl::SetPos(float x, float y) {
    CPath* path = GetPath();
    if (IsSnap() && path) {
        const Vector<float> requested(x, y);
        if ((path->GetPoint(GetPathPosition()) - requested).ModSqr() > SnapTolerance * SnapTolerance)
            SetPathPosition(path->FindNearestPosition(requested));
        m_Pos = path->GetPoint(GetPathPosition());
    } else {
        m_Pos = {x, y};
    }
}

void CControl::PlaceOnPath(const PathPosition& position) {
    const CPath* path = GetPath();
    if (!path) return;
    const PathPosition start = path->GetPositionAtDistance(0);
    const float shift = path->GetDistance(GetPathPosition(), position);
    for (const auto& state : GetKeyStates()) {
        const float along = path->GetDistance(start, state->GetPathPosition()) + shift;
        state->SetPathPosition(path->GetPositionAtDistance(along));
        if (auto* own = dynamic_cast<CControlState*>(state.get()))
            own->SetPosition(path->GetPoint(own->GetPathPosition()));
    }
    SetPathPosition(position);
    const Vector<float> point = path->GetPoint(position);
    SetPos(point.x, point.y);
}

void CControl::SetSize(float width, float height) {
    m_Size = {width, height};
}

Vector<float> CControl::GetPivot() const {
    return {m_Size.x / 2.0f, m_Size.y / 2.0f};
}

void CControl::SetAngle(float angle) {
    m_Angle = angle;
}

void CControl::SetColor(const brio::graphics::Color& color) {
    m_Color = color;
    m_Color.Clamp();
}

bool CControl::IsIntersects(const brio::misc::Rect<float>& rect) const {
    const Vector<float> pivot = GetPivot();
    const Vector<float> origin = m_Pos - pivot;
    const brio::misc::Rect<float> own(origin, origin + m_Size);
    if (rect.x >= own.x + own.width || rect.y >= own.y + own.height || rect.x + rect.width <= own.x)
        return false;
    return rect.y + rect.height > own.y;
}

brio::misc::Poly<4> CControl::GetPoly() const {
    const brio::misc::Matrix<float> transform = GetTransform();
    brio::misc::Poly<4> poly;
    const Vector<float> corners[] = {{0, 0}, {m_Size.x, 0}, {m_Size.x, m_Size.y}, {0, m_Size.y}};
    for (unsigned int i = 0; i < 4; ++i) poly.Point(i) = corners[i] * transform;
    return poly;
}

void CControl::Draw(brio::graphics::CRenderer& renderer, const LightControls&, const CDirectionalLight&) {
    renderer.ApplyMatrix(GetTransform());
    renderer.SetColor(renderer.GetColor() * m_Color);
}

ControlPtr CControl::Clone(TreeNode*) const {
    return ControlPtr(new CControl(*this));
}

bool CControl::AddKeyState(float time) {
    std::unique_ptr<CAnimatedObjectState> state = CreateState();
    if (!state) return false;
    state->SetTime(time);
    CaptureState(state.get());
    return GetAnimation().AddKeyState(std::move(state));
}

bool CControl::RemoveKeyState(CAnimatedObjectState* state) {
    if (m_PathEditor && state) m_PathEditor->Detach(&state->GetPathPosition());
    return CAnimatedObject::RemoveKeyState(state);
}

void CControl::ClearKeyStates() {
    if (m_PathEditor)
        for (const auto& state : GetKeyStates()) m_PathEditor->Detach(&state->GetPathPosition());
    CAnimatedObject::ClearKeyStates();
}

void CControl::CaptureState(CAnimatedObjectState* state) {
    CAnimatedObject::CaptureState(state);
    auto* own = dynamic_cast<CControlState*>(state);
    if (!own) return;
    own->SetSize(m_Size);
    own->SetPosition(m_Pos);
    own->SetAngle(m_Angle);
    own->SetColor(m_Color);
}

bool CControl::ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) {
    const auto* a = dynamic_cast<const CControlState*>(from);
    if (!a) return false;
    const auto* b = dynamic_cast<const CControlState*>(to);
    if (!b || k == 0.0f) {
        SetSize(a->GetSize().x, a->GetSize().y);
        const Vector<float> pos = KeyPosition(*a, a->GetPosition(), nullptr, a->GetPosition(), 0.0f);
        SetPos(pos.x, pos.y);
        SetAngle(a->GetAngle());
        SetColor(a->GetColor());
        return true;
    }
    const Vector<float> size = a->GetSize() + (b->GetSize() - a->GetSize()) * k;
    SetSize(size.x, size.y);
    const Vector<float> pos = KeyPosition(*a, a->GetPosition(), b, b->GetPosition(), k);
    SetPos(pos.x, pos.y);
    SetAngle(a->GetAngle() + k * (b->GetAngle() - a->GetAngle()));
    SetColor(LerpKeyColor(a->GetColor(), b->GetColor(), k));
    return true;
}

brio::misc::Matrix<float> CControl::GetTransform() const {
    const Vector<float> pivot = GetPivot();
    return brio::misc::MatrixRotation(m_Angle, pivot.x, pivot.y) *
           brio::misc::MatrixTranslation(m_Pos.x - pivot.x, m_Pos.y - pivot.y);
}

bool CControl::SetPathEditor(const boost::intrusive_ptr<CPathEditor>& editor) {
    if (editor == m_PathEditor) return false;
    if (m_PathEditor) {
        for (PathPosition* position : PathPositions()) m_PathEditor->Detach(position);
        SetPath(nullptr);
    }
    m_PathEditor = editor;
    const bool changed = SetPath(editor ? &editor->GetPath() : nullptr);
    if (editor) {
        for (PathPosition* position : PathPositions()) editor->Attach(position);
        SetPath(&editor->GetPath());
        SetPos(m_Pos.x, m_Pos.y);
    }
    return changed;
}

void CControl::ApplyLights(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                           const LightControls& lights, const CDirectionalLight& directional,
                           const brio::misc::Matrix<float>& worldToImage, float k) const {
    brio::graphics::Color sum(0, 0, 0, 0);
    directional.Apply(renderer, image, worldToImage, k, &sum);
    for (const CLightControl* light : lights)
        if (light) light->LightImage(renderer, image, worldToImage, k, sum);
}

CControlState* CControl::GetKeyState(std::size_t index) const {
    const auto& states = GetKeyStates();
    return index < states.size() ? dynamic_cast<CControlState*>(states[index].get()) : nullptr;
}

void FillAnimationBlock(AnimationData& block, const CAnimatedObject& object, const CAnimation& animation) {
    block.Behavior = object.GetAnimationBehavior();
    block.IsSnap = object.IsSnap();
    block.Path = object.GetPath() ? object.GetPath()->GetName() : std::wstring();
    block.PathPos = object.GetPathPosition();
    block.States.clear();
    for (const auto& state : animation.GetKeyStates())
        if (const auto* own = dynamic_cast<const CControlState*>(state.get()))
            block.States.push_back(ControlStatePtr(new CControlState(*own)));
}

}  // namespace tarn::le
