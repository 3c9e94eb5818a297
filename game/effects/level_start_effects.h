// The two effects a level's load attaches to the level: the bricks' appearance and the board's
// arrival. The stage machine leaves its pre-creation stage once neither is attached. In their present
// form every object is visible from the load on and the board is made at the first update.
//
//   AddLevelStartEffects(level);   // after the level's objects exist
#pragma once

#include <string>

#include "game/effects/effect.h"

namespace tarn {

class CLevel;

/// Reveals the level's objects; finishes at its first update (the objects are visible already).
class CBricksCreationEffect : public CEffect {
public:
    /// templateId names the level's build-up template (random: one picked at random).
    CBricksCreationEffect(bool randomTemplate, const std::wstring& templateId, const std::wstring& name);

    void Update() override;

    const std::wstring& GetTemplateId() const { return m_TemplateId; }
    bool IsRandomTemplate() const { return m_RandomTemplate; }

private:
    bool m_RandomTemplate;
    std::wstring m_TemplateId;
};

/// Brings the player's board: CLevel::CreateBoard (the board and its start effect) at its first
/// update, then finished. Finished earlier (a click during the build-up), it makes the board as it
/// leaves, so a level never plays without one.
class CBoardCreationEffect : public CEffect {
public:
    explicit CBoardCreationEffect(const std::wstring& name);

    void Update() override;
    void OnDetach() override;

private:
    void CreateBoard();

    bool m_Created = false;
};

/// Attaches both to the back of the level's effects, bricks first, under the level's names and with
/// the record's change effect.
void AddLevelStartEffects(CLevel& level, const std::wstring& changeEffect, bool changeEffectRandom);

}  // namespace tarn
