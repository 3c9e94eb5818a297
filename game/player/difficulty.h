// The difficulty level of the run (Easy, Normal, Hard, Expert) and the values that depend on it: each
// is an element of Constants/difficulty_levels named by its key, with one attribute per level
// ("easy" ... "expert"). The level's name files profiles, records and statistics.
#pragma once

#include <string>

namespace tarn {

class CDifficulty {
public:
    enum Level { DifficultyEasy = 0, DifficultyNormal = 1, DifficultyHard = 2, DifficultyExpert = 3 };

    /// The one difficulty of the process, Normal at first; never destroyed.
    static CDifficulty& Instance();

    CDifficulty() = default;

    int GetDifficultyLevel() const { return m_Level; }
    /// Stored as given; a level outside 0 to 3 is named, and read, as Normal.
    void SetDifficultyLevel(int level) { m_Level = level; }

    /// "Easy", "Normal", "Hard" or "Expert".
    std::wstring GetName() const;
    /// The current level's attribute ("easy" ...) of Constants/difficulty_levels/<key>; empty when missing.
    std::wstring GetValue(const std::wstring& key) const;
    /// The same as a number; 0 when missing, empty or not a number (logged).
    int GetIntValue(const std::wstring& key) const;
    float GetFloatValue(const std::wstring& key) const;

private:
    /// Index into the name tables; Normal for a level outside them.
    int TableIndex() const;

    int m_Level = DifficultyNormal;
};

}  // namespace tarn
