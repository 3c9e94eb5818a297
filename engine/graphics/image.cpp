#include "engine/graphics/image.h"

#include <atomic>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"

namespace brio::graphics {
namespace {

core::CTimeManager* g_TimeManager = nullptr;

/// center_x or center_y of this value mean half the texture's width or height.
constexpr float kCenterOfTexture = 1000000.0f;

const CAnimatedTexture* FindTexture(const std::wstring& id) {
    core::CResourceManager* manager = core::CResourceManager::GetCurrent();
    return manager ? manager->GetTexture(id) : nullptr;
}

}  // namespace

void CImage::SetTimeManager(core::CTimeManager* manager) {
    g_TimeManager = manager;
}

core::CTimeManager* CImage::GetTimeManager() {
    if (g_TimeManager) return g_TimeManager;
    core::CApplication* application = core::GetApplication();
    return application ? &application->GetTimeManager() : nullptr;
}

CImage::CImage() = default;

CImage::CImage(const std::wstring& textureId) : m_Texture(FindTexture(textureId)) {
    Init();
}

CImage::CImage(const CAnimatedTexture* texture) : m_Texture(texture) {
    Init();
}

CImage::CImage(const CImage& o)
    : m_Timer(o.m_Timer ? o.m_Timer->Clone() : nullptr),
      m_Texture(o.m_Texture),
      m_Rect(o.m_Rect),
      m_SourceRect(o.m_SourceRect),
      m_Matrix(o.m_Matrix),
      m_Scale(o.m_Scale),
      m_Color(o.m_Color),
      m_Flags(o.m_Flags) {}

CImage& CImage::operator=(const CImage& o) {
    if (this == &o) return *this;
    DestroyTimer();
    m_Timer = o.m_Timer ? o.m_Timer->Clone() : nullptr;
    m_Texture = o.m_Texture;
    m_Rect = o.m_Rect;
    m_SourceRect = o.m_SourceRect;
    m_Matrix = o.m_Matrix;
    m_Scale = o.m_Scale;
    m_Color = o.m_Color;
    m_Flags = o.m_Flags;
    return *this;
}

CImage::~CImage() {
    DestroyTimer();
}

void CImage::TakeTimer() {
    if (m_Timer) return;
    if (core::CTimeManager* manager = GetTimeManager()) m_Timer = manager->AttachTimer(std::wstring());
}

void CImage::DestroyTimer() {
    // Once the time manager is gone (its application destroyed, or cleared before it is destroyed) it
    // has freed every timer itself.
    if (m_Timer && GetTimeManager()) m_Timer->Destroy();
    m_Timer = nullptr;
}

void CImage::ResetTimer(core::CTimer* timer) {
    if (timer == m_Timer) return;
    DestroyTimer();
    m_Timer = timer;
}

void CImage::Init() {
    if (IsAnimated()) {
        if (m_Timer) {
            m_Timer->SetTime(0.0f);
            m_Timer->SetK(1.0f);
        } else {
            TakeTimer();
        }
    } else {
        DestroyTimer();
    }
    if (!m_Texture) return;
    m_Matrix = misc::MatrixIdentity();
    m_Scale = 1.0f;
    m_Color = Color(255, 255, 255, 255);
    m_Rect = misc::Rect<float>(0.0f, 0.0f, static_cast<float>(m_Texture->GetWidth()),
                               static_cast<float>(m_Texture->GetHeight()));
    SetSourceRect(misc::Rect<int>(0, 0, -1, -1));
    m_Flags = 0;
}

void CImage::SetTexture(const CAnimatedTexture* texture, bool reset) {
    m_Texture = texture;
    if (reset)
        Init();
    else if (IsAnimated())
        TakeTimer();
}

void CImage::SetTexture(const std::wstring& textureId, bool reset) {
    SetTexture(FindTexture(textureId), reset);
}

misc::Vector<int> CImage::GetTextureSize() const {
    if (!m_Texture) return misc::Vector<int>(0, 0);
    return misc::Vector<int>(m_Texture->GetWidth(), m_Texture->GetHeight());
}

bool CImage::Load(const core::CSettingsGroup& group) {
    m_Texture = FindTexture(group.GetValue(L"image_id"));
    Init();
    if (!m_Texture) return false;

    SetRect(misc::Rect<float>(group.GetFloatValue(L"x"), group.GetFloatValue(L"y"),
                              group.GetFloatValue(L"width"), group.GetFloatValue(L"height")));
    if (group.IsValue(L"src_rect")) {
        misc::Rect<int> source;
        group.ReadValue(L"src_rect", source);
        SetSourceRect(source);
    }
    const float angle = group.GetFloatValue(L"angle");
    if (angle != 0.0f) m_Matrix = misc::MatrixRotation(angle);
    group.ReadValue(L"scale", m_Scale);
    group.ReadValue(L"color", m_Color);
    if (group.IsValue(L"center_x") && group.IsValue(L"center_y")) {
        float cx = group.GetFloatValue(L"center_x");
        float cy = group.GetFloatValue(L"center_y");
        if (cx == kCenterOfTexture) cx = m_Texture->GetWidth() / 2.0f;
        if (cy == kCenterOfTexture) cy = m_Texture->GetHeight() / 2.0f;
        if (angle != 0.0f && (cx != 0.0f || cy != 0.0f)) m_Matrix = misc::MatrixRotation(angle, cx, cy);
    }
    return true;
}

void CImage::SetRect(const misc::Rect<float>& rect) {
    m_Rect = rect;
    if (!m_Texture) return;
    if (m_Rect.width == 0.0f) m_Rect.width = static_cast<float>(m_Texture->GetWidth());
    if (m_Rect.height == 0.0f) m_Rect.height = static_cast<float>(m_Texture->GetHeight());
}

void CImage::SetSourceRect(const misc::Rect<int>& rect) {
    if (IsAnimated()) {
        m_SourceRect = misc::Rect<int>(0, 0, 0, 0);  // animated images always draw whole frames
        return;
    }
    m_SourceRect = rect;
    if ((rect.width == -1 || rect.height == -1) && m_Texture) {
        m_SourceRect.width = m_Texture->GetWidth();
        m_SourceRect.height = m_Texture->GetHeight();
        if (const CTexture* frame = GetCurrentFrame())
            m_SourceRect = m_SourceRect.GetIntersection(frame->GetRect());
    }
}

bool CImage::IsAnimated() const {
    return m_Texture && m_Texture->IsAnimated();
}

unsigned int CImage::GetFrameCount() const {
    return m_Texture ? static_cast<unsigned int>(m_Texture->GetFrameMap().size()) : 0;
}

void CImage::PauseAnimation(bool pause) {
    if (m_Timer) m_Timer->Pause(pause);
}

void CImage::SetAnimationK(float k) {
    if (m_Timer) m_Timer->SetK(k);
}

float CImage::GetAnimationK() const {
    return m_Timer ? m_Timer->GetK() : 1.0f;
}

void CImage::SetTime(float time) {
    if (m_Timer) m_Timer->SetTime(time);
}

float CImage::GetTime() const {
    return m_Timer ? m_Timer->GetTime() : 0.0f;
}

void CImage::SetFrame(unsigned int n) {
    if (m_Timer && m_Texture) m_Timer->SetTime(m_Texture->GetFrameTime(n));
}

const CTexture* CImage::GetCurrentFrame() const {
    if (!m_Texture) return nullptr;
    return m_Texture->GetTexture(GetTime());
}

void CImage::Draw(CRenderer* renderer) const {
    DrawTransformed(renderer, m_Rect, m_Matrix);
}

void CImage::Draw(CRenderer* renderer, const misc::Rect<float>& rect) const {
    DrawTransformed(renderer, rect, m_Matrix);
}

void CImage::DrawTransformed(CRenderer* renderer, const misc::Matrix<float>& matrix) const {
    DrawTransformed(renderer, m_Rect, matrix);
}

void CImage::DrawTransformed(CRenderer* renderer, const misc::Rect<float>& rect,
                             const misc::Matrix<float>& matrix) const {
    const CTexture* frame = GetCurrentFrame();
    if (!renderer || !frame) return;
    const misc::Rect<int>& f = frame->GetRect();
    const bool naturalSize =
        (rect.width == 0.0f && rect.height == 0.0f) ||
        (rect.width == static_cast<float>(f.width) && rect.height == static_cast<float>(f.height));
    const bool wholeFrame = m_SourceRect == misc::Rect<int>(0, 0, 0, 0) || m_SourceRect == f;
    const bool simple = m_Scale == 1.0f && naturalSize && wholeFrame;

    misc::Rect<float> dest(rect.x, rect.y, rect.width * m_Scale, rect.height * m_Scale);
    renderer->PushState();
    CRendererStateGuard guard(renderer);
    renderer->ApplyMatrix(matrix);
    if (m_Flags & FlagIntDest)
        dest = misc::Rect<float>(std::trunc(dest.x), std::trunc(dest.y), std::trunc(dest.width),
                                 std::trunc(dest.height));
    if (m_Flags & FlagBoxImage)
        renderer->RenderTextureBox(frame, dest, m_SourceRect, m_Color);
    else if (simple)
        renderer->RenderTexture(frame, dest.x, dest.y, m_Color);
    else
        renderer->RenderTexture(frame, dest, m_SourceRect, m_Color);
}

bool CImage::BuildVertices(CRenderer* renderer, std::vector<std::vector<Vertex>>& lists) const {
    if (!renderer || !GetCurrentFrame() || (m_Flags & FlagBoxImage)) return false;
    renderer->SetVertexCapture(&lists);
    DrawTransformed(renderer, m_Rect, m_Matrix);
    renderer->SetVertexCapture(nullptr);
    return true;
}

}  // namespace brio::graphics
