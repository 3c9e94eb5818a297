// A position that a script keeps in one of the level's lists between calls. It never follows a list
// node the level may have freed: it remembers its element (weakly) and the level's list edition, and
// once the level has edited its lists it finds the element again from the list's start; an element
// that has left the list, or a level that is gone, leaves it with no position at all.
//   CLevelListPosition<CBrick> at(level, level.GetBricks());
//   if (at.Check() && !at.IsEnd()) Use(*at.Current()); at.Advance();
// Main thread only.
#pragma once

#include <algorithm>
#include <boost/intrusive_ptr.hpp>
#include <iterator>
#include <list>

#include "engine/base/tracked_object.h"
#include "game/world/level.h"

namespace tarn {

template <class T>
class CLevelListPosition {
public:
    using Ptr = boost::intrusive_ptr<T>;
    using List = std::list<Ptr>;
    using Position = typename List::const_iterator;

    CLevelListPosition() = default;
    /// At the first element of list, one of the level's own lists.
    CLevelListPosition(const CLevel& level, const List& list) : m_Level(&level), m_List(&list) {
        Set(list.begin());
    }
    /// At the given position of the same list as other (which has been checked).
    CLevelListPosition(const CLevelListPosition& other, Position at)
        : m_Level(other.m_Level), m_List(other.m_List) {
        if (m_List) Set(at);
    }

    /// True while the position designates its element or the list's end; false once it has lost its
    /// place (its element left the list, or the level is gone). Only a checked position is used.
    bool Check() {
        if (!m_List) return false;
        if (!CLevel::IsLive(m_Level)) return Lose();
        if (m_Level->GetListEdition() == m_Edition) return true;
        m_Edition = m_Level->GetListEdition();
        if (!m_Element) {
            m_Current = m_List->end();
            return true;
        }
        if (!m_Alive) return Lose();
        m_Current = std::find_if(m_List->begin(), m_List->end(), [this](const Ptr& p) { return p.get() == m_Element; });
        return m_Current != m_List->end() || Lose();
    }
    /// Of a checked position.
    bool IsEnd() const { return m_Current == m_List->end(); }
    Position Current() const { return m_Current; }
    /// True while the element last designated lives (false at the end and after a loss); no lookup.
    bool IsElementAlive() const { return static_cast<bool>(m_Alive); }
    const List& GetList() const { return *m_List; }
    /// To the next position (of a checked position not at the end).
    void Advance() { Set(std::next(m_Current)); }

private:
    void Set(Position at) {
        m_Current = at;
        m_Element = at == m_List->end() ? nullptr : at->get();
        m_Alive = m_Element ? brio::misc::CWeakRef(*m_Element) : brio::misc::CWeakRef();
        m_Edition = m_Level->GetListEdition();
    }
    bool Lose() {
        m_Level = nullptr;
        m_List = nullptr;
        m_Element = nullptr;
        m_Alive = brio::misc::CWeakRef();
        return false;
    }

    const CLevel* m_Level = nullptr;
    const List* m_List = nullptr;
    Position m_Current{};
    const T* m_Element = nullptr;  ///< only compared, never followed without m_Alive
    brio::misc::CWeakRef m_Alive;
    std::uint64_t m_Edition = 0;
};

}  // namespace tarn
