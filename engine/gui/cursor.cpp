#include "engine/gui/cursor.h"

#include "engine/core/log.h"
#include "engine/base/matrix.h"
#include "engine/base/rect.h"
#include "platform/window.h"

namespace brio::gui {

namespace {

/// The system cursor of each requested kind.
constexpr platform::SystemCursor kSystemCursors[] = {
    platform::SystemCursor::Pointer, platform::SystemCursor::Hand, platform::SystemCursor::Text,
    platform::SystemCursor::None};
constexpr int kSystemCursorCount = static_cast<int>(sizeof(kSystemCursors) / sizeof(kSystemCursors[0]));

struct SpriteSource {
    std::int32_t kind;
    const wchar_t* textureId;
};
constexpr SpriteSource kSpriteSources[] = {{CCursor::Pointer, kCursorPointerTextureId},
                                           {CCursor::Hand, kCursorHandTextureId},
                                           {CCursor::Text, kCursorTextTextureId}};

}  // namespace

CCursor& CCursor::Instance() {
    static CCursor cursor;
    return cursor;
}

void CCursor::EnableCustomCursors(bool enable) {
    m_CustomCursors = enable;
    if (enable) BuildSprites();
}

void CCursor::SetPosition(const misc::Vector<int>& point) {
    m_Position = point;
    m_Requested = Pointer;
}

const graphics::CImage* CCursor::GetSprite(int kind) const {
    auto it = m_Sprites.find(kind);
    return it == m_Sprites.end() ? nullptr : &it->second;
}

void CCursor::Apply() {
    if (m_CustomCursors) {
        platform::GetWindowSystem().SetSystemCursor(platform::SystemCursor::None);
        m_CurrentSprite = GetSprite(m_Requested);
        return;
    }
    if (m_Requested < 0 || m_Requested >= kSystemCursorCount) return;
    platform::GetWindowSystem().SetSystemCursor(kSystemCursors[m_Requested]);
}

void CCursor::Draw(graphics::CRenderer* renderer) {
    if (!m_CustomCursors || !m_CurrentSprite || !renderer) return;
    const misc::Rect<float> rect(static_cast<float>(m_Position.x), static_cast<float>(m_Position.y), 0.0f,
                                 0.0f);
    m_CurrentSprite->Draw(renderer, rect);
}

void CCursor::BuildSprites() {
    // The current sprite lives in the table about to be emptied: remember its kind and point it at the
    // new table's sprite of that kind, so nothing ever draws from a freed entry.
    bool hadSprite = false;
    std::int32_t currentKind = None;
    for (const auto& entry : m_Sprites) {
        if (&entry.second == m_CurrentSprite) {
            hadSprite = true;
            currentKind = entry.first;
        }
    }
    m_CurrentSprite = nullptr;
    m_Sprites.clear();

    for (const SpriteSource& source : kSpriteSources) {
        graphics::CImage& image = m_Sprites.try_emplace(source.kind, source.textureId).first->second;
        if (!image.GetTexture())
            GetLog().LogFormat(core::Warning, L"Cursor texture \"%ls\" not found", source.textureId);
        const misc::Rect<float>& rect = image.GetRect();
        image.SetTransformationMatrix(misc::MatrixTranslation(-rect.width / 2.0f, -rect.height / 2.0f));
    }
    if (hadSprite) m_CurrentSprite = GetSprite(currentKind);
}

}  // namespace brio::gui
