// Guarded brick handles of the level scripts. A handle keeps a brick's address, serial number, id and
// level but no count; every use as a brick first checks that the brick still lives (its address in
// CBrick::LiveBricks with the serial it had), and a brick that is gone is reported and replaced by the
// hidden fallback brick, so the script goes on without touching freed memory:
//   CSafeBrick handle(brick, &level);
//   handle.Get().SetHp(2);   // reports and acts on the fallback brick once the brick is gone
// Main thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <list>
#include <string>

#include "game/world/fallback_brick.h"
#include "binding/tarn/level_list_position.h"
#include "game/world/level.h"

namespace tarn {

class CBrick;

class CSafeBrick {
public:
    /// A handle to no brick (the list members that make elements without a value).
    CSafeBrick() = default;
    /// Checks the brick at once (a null or gone brick is reported) and takes the id of the brick the
    /// check gave.
    CSafeBrick(CBrick* brick, CLevel* level);

    /// True while the brick lives; reports nothing.
    bool IsExists() const;
    /// The brick, or after a report the fallback brick.
    CBrick& Get() const;

    CBrick* GetBrickPointer() const { return m_Brick; }
    /// The brick's id when the handle was made.
    const std::wstring& GetId() const { return m_Id; }
    CLevel* GetLevel() const { return m_Level; }

    /// The check: the brick when it lives with that serial, else "Trying to use destroyed or invalid
    /// brick!" (with " Brick id = " and the quoted id when the id is not empty) and the fallback brick
    /// of the level.
    static CBrick& CheckBrick(const std::wstring& id, const CBrick* brick, std::uint64_t serial, CLevel* level);
    static bool IsAlive(const CBrick* brick, std::uint64_t serial);

private:
    CLevel* m_Level = nullptr;
    CBrick* m_Brick = nullptr;
    std::uint64_t m_Serial = 0;
    std::wstring m_Id;  // narrowed only for a report
};

/// A cursor over the level's brick list that hands out checked bricks; it stops when its current
/// brick is gone or has left the list.
class CSafeBrickIterator {
public:
    CSafeBrickIterator() = default;
    /// At the list's first brick.
    explicit CSafeBrickIterator(CLevel& level);

    bool IsEnd() const;
    /// Nothing at the end or on a gone brick.
    void Next();
    /// The current brick after the check; at the end or on a gone brick the fallback brick, reported.
    CBrick& Get() const;
    /// A new iterator up to n bricks further, stopping at the end; this one is unchanged.
    CSafeBrickIterator operator+(int n) const;

private:
    CSafeBrickIterator(CLevel* level, const CLevelListPosition<CBrick>& at);
    /// Takes the brick at the position; checked: the position needs no check first.
    void Load(bool checked = false);
    bool IsGone() const;

    CLevel* m_Level = nullptr;
    mutable CLevelListPosition<CBrick> m_At;
    CBrick* m_Brick = nullptr;
    std::uint64_t m_Serial = 0;
    std::wstring m_Id;
};

using SafeBricks = std::list<CSafeBrick>;

// The brick members of the level script class.
bool IsBrickExists(const CLevel& level, const CBrick* brick);
bool IsBrickExists(const CLevel& level, const char* id);
CSafeBrick GetBrick(CLevel& level, const char* id);
/// Null, without a report, when no brick in play has the id.
CBrick* GetBrickTest(CLevel& level, const char* id);
/// A new brick of the template in play at (x, y); a handle to no brick (reported) when the id is
/// taken, the template is unknown or the set-up fails, or when the brick would take the level past
/// its bounds (CLevelScriptBounds, which reports).
CSafeBrick CreateBrick(CLevel& level, const char* id, const char* templateId, float x, float y);
CSafeBrickIterator GetAllBricks(CLevel& level);
/// Handles of the named union's bricks, in a new list of the calling script's own.
SafeBricks PrivateGetBrickUnion(CLevel& level, const char* name);

}  // namespace tarn
