// The brick-template editor's working copy of a template: the template's values plus the current hp,
// the hit-point level whose picture the editor shows, moves, replaces or removes. The copy answers the
// renderer's picture query with that picture, so a renderer made with CreateRenderer(true) shows it.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "game/level_data/brick_template.h"

namespace tarn::be {

class CEditorBrickTemplate : public CBrickTemplate {
public:
    /// Every value of the source (effects cloned); the current hp is the source's max hp.
    explicit CEditorBrickTemplate(const CBrickTemplate& source);
    CEditorBrickTemplate(const CEditorBrickTemplate& other) = default;
    ~CEditorBrickTemplate() override;

    /// A new editor copy with the same current hp and clones of the effects.
    boost::intrusive_ptr<CBrickTemplate> Clone() const override;
    /// The current picture (GetCurrentImage).
    const Image* GetMaxHpImage() const override { return GetCurrentImage(); }

    int GetCurrentHp() const { return m_CurrentHp; }
    /// Clamped to 0..max hp.
    void SetCurrentHp(int hp);
    /// Max hp at least 1; a current hp above it comes down to it.
    void SetMaxHp(int maxHp);

    /// -1 without images; else how many image keys lie below hp.
    int GetHpImageIndex(int hp) const;
    /// The key at that position from the lowest; max hp for a position outside the keys.
    int GetHpAtIndex(int index) const;
    /// At least two images and a key above the current hp up to max hp.
    bool HasNextHpImage() const;
    /// At least two images and the two lowest keys at or below the current hp.
    bool HasPrevHpImage() const;
    /// The current hp moves to the next key above it (clamped); nothing with fewer than two images.
    void SelectNextHpImage();
    /// The current hp moves to the key below it, or to the lowest key when it lies at or below that
    /// (clamped); nothing with fewer than two images or when every key lies below it.
    void SelectPrevHpImage();

    /// The picture of that key, else of the greatest key below it, else of the lowest key; null
    /// without images.
    const Image* FindHpImage(int hp) const;
    /// FindHpImage of the current hp: the shown picture.
    const Image* GetCurrentImage() const { return FindHpImage(m_CurrentHp); }
    /// The shown picture leaves the template.
    void RemoveCurrentHpImage();
    /// The image takes the shown picture's place at hp; when another picture holds hp, that one
    /// moves to the shown picture's hp instead of being lost. Nothing without images; the current
    /// hp stays.
    void ReplaceCurrentHpImage(const Image& image, int hp);
    /// Stores the image at hp (not clamped) unless hp holds a picture already.
    void AddHpImage(const Image& image, int hp);
    /// The shown picture changes places with the one a level below it; the keys stay.
    void SwapWithPrevHpImage();
    /// The shown picture changes places with the one a level above it; the keys stay.
    void SwapWithNextHpImage();

    /// The designer typed the id: it stays when the top picture changes.
    bool IsIdTyped() const { return m_IdTyped; }
    void SetIdTyped() { m_IdTyped = true; }

private:
    ImageMap::iterator FindShown();
    int ClampHp(int hp) const;

    int m_CurrentHp;
    bool m_IdTyped = false;
};

using EditorBrickTemplatePtr = boost::intrusive_ptr<CEditorBrickTemplate>;

}  // namespace tarn::be
