// The point light on the level editor's canvas: a yellow circle of fixed size at the light's position
// that lights the images of the level as the game's point light does, with its record's circles and
// the control's colour. It neither turns nor resizes.
#pragma once

#include "editors/level/control.h"

namespace tarn::le {

class CLightControl : public CGenericControl<CLightControl, Light> {
public:
    /// The size of every light control.
    static constexpr float Size = 15.0f;

    CLightControl(TreeNode* node, const Light& record, const CPathEditorControl* paths);

    /// Always Size by Size, the record unchanged.
    void SetSize(float width, float height) override;
    /// The control only.
    void SetAngle(float angle) override;
    bool IsProportional() const override { return true; }
    bool IsResizable() const override { return false; }
    void Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
              const CDirectionalLight& directional) override;

    float GetInnerCircle() const { return m_Data.InnerCircle; }
    float GetOuterCircle() const { return m_Data.OuterCircle; }
    /// The game's point light at this control on an image just drawn.
    void LightImage(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                    const brio::misc::Matrix<float>& worldToImage, float k, brio::graphics::Color& sum) const;

    /// The common part and the circles, then the animation block.
    void WriteRecord(Light& record) const;
    /// A new record at the end of the list, numbered counter (which then counts on).
    void AppendLightRecord(std::vector<Light>& list, int& counter) const;
};

}  // namespace tarn::le
