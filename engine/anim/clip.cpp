#include "engine/anim/clip.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_view_object.h"
#include "engine/anim/image_object.h"
#include "engine/anim/particle_object.h"
#include "engine/base/geometry.h"

namespace brio::misc::anim {

namespace {

/// Clips nested deeper than this (a clip showing itself) are left empty.
constexpr int MaxClipNesting = 16;
/// Nested clips one load may make in all (a clip showing itself twice grows as 2 to the depth);
/// those beyond are left empty.
constexpr int MaxNestedClips = 1024;

/// Index of the path object in paths, or -1.
int PathIndex(const CClip::PathList& paths, const CPathObject* path) {
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (&paths[i] == path) return static_cast<int>(i);
    return -1;
}

}  // namespace

CClip::CClip() {
    CClipLibrary::Instance().Register(this, std::wstring());
}

CClip::CClip(const CClip& other)
    : m_Paths(other.m_Paths),
      m_View(other.m_View),
      m_Pos(other.m_Pos),
      m_Size(other.m_Size),
      m_Angle(other.m_Angle),
      m_Color(other.m_Color),
      m_Additive(other.m_Additive),
      m_FlipFlags(other.m_FlipFlags) {
    // Copies follow this clip's own path objects, never the source's.
    auto relink = [&](CClipObject& object) {
        const int index = PathIndex(other.m_Paths, object.GetPath());
        if (index >= 0) object.SetPath(&m_Paths[index]);
    };
    for (CPathObject& path : m_Paths) relink(path);
    m_Objects.reserve(other.m_Objects.size());
    for (const auto& object : other.m_Objects) {
        m_Objects.push_back(object->Clone());
        relink(*m_Objects.back());
    }
    CClipLibrary& library = CClipLibrary::Instance();
    library.Register(this, library.GetRegisteredId(const_cast<CClip*>(&other)));
}

CClip::~CClip() {
    m_Objects.clear();
    CClipLibrary::Instance().Unregister(this);
    m_Paths.clear();
}

void CClip::Load(const core::CSettingsGroup& group, bool reset) {
    CClipLibrary& library = CClipLibrary::Instance();
    m_Objects.clear();
    m_Paths.clear();
    library.Register(this, group.GetValue(L"id"));
    group.ReadValue(L"x", m_View.x);
    group.ReadValue(L"y", m_View.y);
    group.ReadValue(L"w", m_View.width);
    group.ReadValue(L"h", m_View.height);

    if (library.LoadDepth() == 0) {
        library.NestedLoadCount() = 0;
        library.NestingReported() = false;
    } else {
        ++library.NestedLoadCount();
    }
    if (library.LoadDepth() >= MaxClipNesting || library.NestedLoadCount() > MaxNestedClips) {
        if (!library.NestingReported()) {
            library.NestingReported() = true;
            GetLog().LogFormat(core::Error,
                               L"Clip \"%ls\" is nested too deeply or too often (more than %d levels or %d "
                               L"clips in all); its objects are left out",
                               group.GetValue(L"id").c_str(), MaxClipNesting, MaxNestedClips);
        }
    } else {
        ++library.LoadDepth();
        m_Paths.resize(group.EnumChildren(L"path"));
        m_Objects.reserve(group.EnumChildren() - m_Paths.size());
        CPathArrayHelper paths(m_Paths);
        std::size_t nextPath = 0;
        for (const auto& child : group.GetChildren()) {
            const std::wstring& name = child->GetId();
            std::unique_ptr<CClipObject> object;
            if (name == L"path") {
                m_Paths[nextPath++].Load(*child, paths);
                continue;
            }
            if (name == L"image")
                object = std::make_unique<CImageObject>("");
            else if (name == L"particle")
                object = std::make_unique<CParticleObject>("");
            else if (name == L"clip")
                object = std::make_unique<CClipViewObject>();
            if (!object) continue;
            object->Load(*child, paths);
            m_Objects.push_back(std::move(object));
        }
        --library.LoadDepth();
    }

    if (reset) {
        m_Pos = Vector<float>(0.0f, 0.0f);
        m_Size = GetViewSize();
        m_Angle = 0.0f;
        m_Color = graphics::Color(255, 255, 255, 255);
        m_Additive = false;
        m_FlipFlags = 0;
    }
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if ((*it)->GetTimer()->IsPaused()) (*it)->GetTimer()->Pause(false);
}

void CClip::Load(const std::string& id, bool reset) {
    Load(FindClip(id), reset);
}

Matrix<float> CClip::GetTransform() const {
    const float sx = (m_FlipFlags & FlipHorizontal) ? -1.0f : 1.0f;
    const float sy = (m_FlipFlags & FlipVertical) ? -1.0f : 1.0f;
    const float kx = m_View.width != 0.0f ? m_Size.x / m_View.width * sx : 0.0f;
    const float ky = m_View.height != 0.0f ? m_Size.y / m_View.height * sy : 0.0f;
    return MatrixTranslation(-m_View.x - m_View.width / 2.0f, -m_View.y - m_View.height / 2.0f) *
           MatrixScale(kx, ky) * MatrixRotation(m_Angle) * MatrixTranslation(m_Pos.x, m_Pos.y);
}

void CClip::Draw(graphics::CRenderer* renderer) const {
    // An empty view shows nothing (and would scale by infinity).
    if (!renderer || m_View.width == 0.0f || m_View.height == 0.0f) return;
    renderer->PushState();
    graphics::CRendererStateGuard guard(renderer);
    renderer->ApplyMatrix(GetTransform());
    renderer->SetClipPoly(Poly4FromRect(m_View));
    renderer->SetColor(m_Color);
    if (m_Additive) renderer->SetBlendMode(graphics::CRenderer::BlendAdditive);
    for (const auto& object : m_Objects) object->Draw(renderer);
}

void CClip::Update() {
    CClipLibrary& library = CClipLibrary::Instance();
    if (library.UpdateDepth() == 0 && library.IsWatching() && library.GetWatcher().IsFilesChanged())
        library.ReloadClips();
    ++library.UpdateDepth();
    for (const auto& object : m_Objects) {
        object->Update();
        object->UpdateState();
    }
    --library.UpdateDepth();
}

void CClip::Reload() {
    for (const auto& object : m_Objects) object->Reload();
    for (CPathObject& path : m_Paths) path.Reload();
}

}  // namespace brio::misc::anim
