// A clip object that shows a whole clip of the library: its quadrilateral is the nested clip's size,
// and position, angle, colour, blending and flips are the nested clip's placement.
#pragma once

#include <string>

#include "engine/anim/clip.h"
#include "engine/anim/clip_object.h"

namespace brio::misc::anim {

class CClipViewObject : public CClipObject {
public:
    /// An empty clip.
    CClipViewObject() = default;
    /// Loads the clip of that id with its placement reset.
    explicit CClipViewObject(const std::string& clipId);
    CClipViewObject(const CClipViewObject& other) = default;

    void Draw(graphics::CRenderer* renderer) const override;
    void Update() override { m_Clip.Update(); }
    std::string GetResourceId() const override { return m_ClipId; }
    Vector<float> GetPos() const override { return m_Clip.GetPos(); }
    void SetPoly(const Poly<4>& poly) override;
    Poly<4> GetPoly() const override;
    void ResetPoly() override;
    void SetAngle(float angle) override { m_Clip.SetAngle(angle); }
    float GetAngle() const override { return m_Clip.GetAngle(); }
    void SetColor(const graphics::Color& color) override { m_Clip.SetColor(color); }
    graphics::Color GetColor() const override { return m_Clip.GetColor(); }
    void SetAdditiveBlend(bool additive) override { m_Clip.SetAdditiveBlend(additive); }
    bool IsAdditiveBlend() const override { return m_Clip.IsAdditiveBlend(); }
    int GetFlipFlags() const override { return m_Clip.GetFlipFlags(); }
    void SetFlipFlags(int flags) override { m_Clip.SetFlipFlags(flags); }
    void Reload() override { m_Clip.Reload(); }
    void Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) override;
    const char* GetType() const override { return "clip"; }
    std::unique_ptr<CClipObject> Clone() const override;
    void SetPosition(const Vector<float>& pos) override { m_Clip.SetPos(pos); }
    void SaveAttributes(CXmlElement& element) const override;

    /// Stores the id and loads that clip with its placement reset.
    void SetClip(const std::string& clipId);
    const std::string& GetClipId() const { return m_ClipId; }
    CClip& GetClip() { return m_Clip; }
    const CClip& GetClip() const { return m_Clip; }

private:
    std::string m_ClipId;
    CClip m_Clip;
};

}  // namespace brio::misc::anim
