#include "binding/tarn/safe_bricks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "binding/tarn/level_classes.h"

#include "engine/base/text_conversion.h"
#include "game/level_data/level_object.h"
#include "game/world/brick.h"
#include "game/level_data/brick_template_sets.h"
#include "game/world/script_thread_manager.h"

namespace tarn {

namespace {

constexpr const char* DestroyedBrickMessage = "Trying to use destroyed or invalid brick!";

/// The first brick in play whose id is the text (null text: none); priced by the bricks and the text.
CBrick* FindBrick(const CLevel& level, const char* id) {
    if (!id) return nullptr;
    binding::PriceLevelCall(binding::LookupWork(level.GetBricks().size(), std::strlen(id)),
                            "Looking a brick up by its id");
    const std::wstring wide = brio::misc::ToWideString(id);
    for (const CLevel::BrickPtr& brick : level.GetBricks())
        if (brick->GetId() == wide) return brick.get();
    return nullptr;
}

}  // namespace

// ---- CSafeBrick ----

CSafeBrick::CSafeBrick(CBrick* brick, CLevel* level)
    : m_Level(level), m_Brick(brick), m_Serial(brick && IsAlive(brick, brick->GetSerial()) ? brick->GetSerial() : 0) {
    m_Id = CheckBrick(L"", brick, m_Serial, level).GetId();
}

bool CSafeBrick::IsAlive(const CBrick* brick, std::uint64_t serial) {
    // The address is looked up before the brick is touched: a freed brick is never read.
    return brick && CBrick::LiveBricks.count(brick) != 0 && brick->GetSerial() == serial;
}

bool CSafeBrick::IsExists() const { return IsAlive(m_Brick, m_Serial); }

CBrick& CSafeBrick::Get() const { return CheckBrick(m_Id, m_Brick, m_Serial, m_Level); }

CBrick& CSafeBrick::CheckBrick(const std::wstring& id, const CBrick* brick, std::uint64_t serial,
                               CLevel* level) {
    if (IsAlive(brick, serial)) return *const_cast<CBrick*>(brick);
    std::string message = DestroyedBrickMessage;
    if (!id.empty()) message += " Brick id = \"" + brio::misc::ToNarrowString(id) + "\"";
    CScriptThreadManager::Instance().ReportError(message);
    return GetFallbackBrick(level);
}

// ---- CSafeBrickIterator ----

CSafeBrickIterator::CSafeBrickIterator(CLevel& level)
    : CSafeBrickIterator(&level, CLevelListPosition<CBrick>(level, std::as_const(level).GetBricks())) {}

CSafeBrickIterator::CSafeBrickIterator(CLevel* level, const CLevelListPosition<CBrick>& at)
    : m_Level(level), m_At(at) {
    Load();
}

void CSafeBrickIterator::Load(bool checked) {
    if ((checked || m_At.Check()) && !m_At.IsEnd()) {
        // The list holds a count of the brick, so the brick at a checked position lives.
        CBrick* brick = m_At.Current()->get();
        m_Serial = brick->GetSerial();
        m_Brick = brick;
        m_Id = brick->GetId();
    } else {
        m_Brick = nullptr;
        m_Serial = 0;
        m_Id.clear();
    }
}

bool CSafeBrickIterator::IsGone() const {
    return m_Brick && (!CSafeBrick::IsAlive(m_Brick, m_Serial) || !m_At.Check());
}

bool CSafeBrickIterator::IsEnd() const {
    // The brick was checked when loaded; from then on its weak reference tells that it still lives.
    if (m_Brick && !m_At.IsElementAlive()) return true;
    return !m_At.Check() || m_At.IsEnd();
}

void CSafeBrickIterator::Next() {
    if (IsEnd()) return;
    m_At.Advance();
    Load(true);  // IsEnd checked the position, and advancing keeps it checked
}

CBrick& CSafeBrickIterator::Get() const {
    // Not at the end, the current brick was just found alive.
    if (!IsEnd() && m_Brick) return *m_Brick;
    return CSafeBrick::CheckBrick(m_Id, nullptr, m_Serial, m_Level);
}

CSafeBrickIterator CSafeBrickIterator::operator+(int n) const {
    // A gone brick or a lost position only yields an iterator at no position.
    if (IsGone() || !m_At.Check()) return CSafeBrickIterator(m_Level, CLevelListPosition<CBrick>());
    binding::PriceLevelCall(std::min<std::size_t>(std::max(n, 0), m_At.GetList().size()),
                            "Moving a brick iterator on");
    auto at = m_At.Current();
    for (int i = 0; i < n && at != m_At.GetList().end(); ++i) ++at;
    return CSafeBrickIterator(m_Level, CLevelListPosition<CBrick>(m_At, at));
}

// ---- level members ----

bool IsBrickExists(const CLevel&, const CBrick* brick) {
    return brick && CBrick::LiveBricks.count(brick) != 0;
}

bool IsBrickExists(const CLevel& level, const char* id) { return FindBrick(level, id) != nullptr; }

CSafeBrick GetBrick(CLevel& level, const char* id) { return CSafeBrick(FindBrick(level, id), &level); }

CBrick* GetBrickTest(CLevel& level, const char* id) { return FindBrick(level, id); }

CSafeBrick CreateBrick(CLevel& level, const char* id, const char* templateId, float x, float y) {
    if (!id || !templateId) return CSafeBrick(nullptr, &level);
    // Both texts are read into wide ones, the template's id looked up among the templates.
    binding::PriceLevelCall(binding::LookupWork(1, std::strlen(templateId)) + binding::LookupWork(0, std::strlen(id)),
                            "CreateBrick: the ids");
    const BrickTemplatePtr brickTemplate =
        CBrickTemplateSets::Instance().FindTemplate(brio::misc::ToWideString(templateId));
    if (!brickTemplate) return CSafeBrick(nullptr, &level);
    le::Brick record;
    record.SetTemplate(*brickTemplate);
    record.Id = brio::misc::ToWideString(id);
    record.Pos = {x, y};
    // The bounds first: past them no call searches the level's bricks for the id.
    if (!level.GetScriptBounds().MayAddBrick(level, record)) return CSafeBrick();  // reported once
    if (FindBrick(level, id)) return CSafeBrick(nullptr, &level);
    const boost::intrusive_ptr<CBrick> brick(new CBrick(&level));
    if (!brick->InitFromTemplate(record)) return CSafeBrick(nullptr, &level);
    level.AddBrick(brick);
    return CSafeBrick(brick.get(), &level);
}

CSafeBrickIterator GetAllBricks(CLevel& level) { return CSafeBrickIterator(level); }

SafeBricks PrivateGetBrickUnion(CLevel& level, const char* name) {
    SafeBricks result;
    if (name) binding::PriceLevelCall(binding::LookupWork(1, std::strlen(name)), "PrivateGetBrickUnion");
    const CLevel::Bricks* bricks = name ? level.FindBrickUnion(name) : nullptr;
    if (bricks) binding::PriceLevelCall(bricks->size(), "PrivateGetBrickUnion: the union's bricks");
    if (bricks)
        for (const CLevel::BrickPtr& brick : *bricks) result.emplace_back(brick.get(), &level);
    return result;
}

}  // namespace tarn
