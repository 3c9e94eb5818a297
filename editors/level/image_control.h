// The level's images and special objects on the level editor's canvas: a picture stretched over the
// control's rectangle and lit by the level's lights, with its outline when selected. A special
// object also shows its particle effect; its record carries the parameters the game reads.
#pragma once

#include <memory>

#include "editors/level/control.h"
#include "game/render/resource_image.h"

namespace tarn {
class CCompositeParticleSystem;
}

namespace tarn::le {

class CImageControl : public CGenericControl<CImageControl, Image> {
public:
    CImageControl(TreeNode* node, const Image& record, const CPathEditorControl* paths);

    void Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
              const CDirectionalLight& directional) override;

    /// The common part and the picture, then the animation block.
    void WriteRecord(Image& record) const;
    /// A new record at the end of the list, numbered counter (which then counts on).
    void AppendImageRecord(std::vector<Image>& list, int& counter) const;
};

class CSpecialObjectControl : public CGenericControl<CSpecialObjectControl, CSpecialObject> {
public:
    /// The picture of the record's image id and the effect of its particle id ("effect" below
    /// "Effects"; none when missing).
    CSpecialObjectControl(TreeNode* node, const CSpecialObject& record, const CPathEditorControl* paths);
    CSpecialObjectControl(const CSpecialObjectControl& other);
    CSpecialObjectControl& operator=(const CSpecialObjectControl& other);
    ~CSpecialObjectControl() override;

    void Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
              const CDirectionalLight& directional) override;

    /// A copy of the record; without an animation the record's own animation block stays.
    void WriteRecord(CSpecialObject& record) const;
    /// The node's special-object control writes a new record at the end of the list, numbered counter.
    static void AppendSpecialObjectRecord(const TreeNode& node, std::vector<CSpecialObject>& list,
                                          int& counter);

private:
    CResourceImage m_Image;
    std::unique_ptr<CCompositeParticleSystem> m_Particles;
};

}  // namespace tarn::le
