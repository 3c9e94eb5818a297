// A drawable instance of a texture resource: the shared CAnimatedTexture plus what differs per use
// (destination and source rectangles, transformation, scale, colour, flags) and, for an animated
// texture, its own timer that picks the frame. Held by value; copies get their own timer.
#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/graphics/primitive_batch.h"
#include "engine/base/matrix.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
class CTimeManager;
}  // namespace brio::core

namespace brio::graphics {

class CAnimatedTexture;
class CRenderer;
class CTexture;

class CImage {
public:
    enum Flags : int { FlagBoxImage = 1, FlagIntDest = 2 };

    /// The time manager that gives images their animation timers; without one set, the application's
    /// (while there is an application); without either images do not animate. Clear a manager set
    /// here before destroying it: images that outlive it then leave their (already freed) timers
    /// alone. Main thread.
    static void SetTimeManager(core::CTimeManager* manager);
    static core::CTimeManager* GetTimeManager();

    /// No texture.
    CImage();
    /// The current resource manager's texture of that id (none when the id names no texture).
    explicit CImage(const std::wstring& textureId);
    explicit CImage(const CAnimatedTexture* texture);
    CImage(const CImage& other);
    CImage& operator=(const CImage& other);
    ~CImage();

    /// Resets the timer (or takes one for an animated texture, or drops it otherwise) and, with a
    /// texture, every drawing member to its default.
    void Init();
    void SetTexture(const CAnimatedTexture* texture, bool reset);
    void SetTexture(const std::wstring& textureId, bool reset);
    /// Null when the image has no texture.
    const CAnimatedTexture* GetTexture() const { return m_Texture; }
    /// Texture width and height, (0, 0) without texture.
    misc::Vector<int> GetTextureSize() const;
    /// Reads image_id, x, y, width, height, src_rect, angle, scale, color, center_x and center_y;
    /// false when image_id names no texture.
    bool Load(const core::CSettingsGroup& group);

    /// A width or height of 0 becomes the texture's.
    void SetRect(const misc::Rect<float>& rect);
    misc::Rect<float>& GetRect() { return m_Rect; }
    const misc::Rect<float>& GetRect() const { return m_Rect; }
    /// Always all zero for an animated texture; a width or height of -1 means the whole frame.
    void SetSourceRect(const misc::Rect<int>& rect);
    const misc::Rect<int>& GetSourceRect() const { return m_SourceRect; }
    void SetTransformationMatrix(const misc::Matrix<float>& matrix) { m_Matrix = matrix; }
    const misc::Matrix<float>& GetTransformationMatrix() const { return m_Matrix; }
    void SetScale(float scale) { m_Scale = scale; }
    float GetScale() const { return m_Scale; }
    void SetColor(const Color& color) { m_Color = color; }
    const Color& GetColor() const { return m_Color; }
    void SetFlags(int flags) { m_Flags = flags; }
    int GetFlags() const { return m_Flags; }

    bool IsAnimated() const;
    /// Number of frame-map entries, 0 without texture.
    unsigned int GetFrameCount() const;
    /// Counted pause or resume of the animation; nothing without timer.
    void PauseAnimation(bool pause);
    /// Speed factor of the animation timer; 1 without timer.
    void SetAnimationK(float k);
    float GetAnimationK() const;
    /// Animation time in milliseconds; 0 without timer.
    void SetTime(float time);
    float GetTime() const;
    /// Jumps to the start of step n of the frame map.
    void SetFrame(unsigned int n);
    /// Replaces the animation timer; the image destroys it from then on.
    void ResetTimer(core::CTimer* timer);
    core::CTimer* GetTimer() const { return m_Timer; }
    /// The frame for the current time, null when there is none.
    const CTexture* GetCurrentFrame() const;

    void Draw(CRenderer* renderer) const;
    void Draw(CRenderer* renderer, const misc::Rect<float>& rect) const;
    /// The vertex lists Draw would hand to the renderer (window pixels, one list per texture part,
    /// each at most the renderer's staging size), appended to `lists` instead of drawn; false without
    /// a current frame or for box images.
    bool BuildVertices(CRenderer* renderer, std::vector<std::vector<Vertex>>& lists) const;
    void DrawTransformed(CRenderer* renderer, const misc::Matrix<float>& matrix) const;
    void DrawTransformed(CRenderer* renderer, const misc::Rect<float>& rect,
                         const misc::Matrix<float>& matrix) const;

private:
    void TakeTimer();
    void DestroyTimer();

    core::CTimer* m_Timer = nullptr;
    const CAnimatedTexture* m_Texture = nullptr;
    misc::Rect<float> m_Rect;
    misc::Rect<int> m_SourceRect;
    misc::Matrix<float> m_Matrix = misc::MatrixIdentity();
    float m_Scale = 1.0f;
    Color m_Color{255, 255, 255, 255};
    int m_Flags = 0;
};

}  // namespace brio::graphics
