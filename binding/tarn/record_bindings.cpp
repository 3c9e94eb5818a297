// Record tables, play statistics and the file checker as scripts see them: the two singletons with
// their records, the checker widget with its changed files, and the iterators over their lists.
#include <list>
#include <vector>

#include "binding/gui/gui_classes.h"
#include "binding/tarn/game_classes.h"
#include "binding/tarn/level_classes.h"
#include "engine/gui/widget.h"
#include "engine/misc/generic_iterator.h"
#include "game/gui/file_checker.h"
#include "game/player/player.h"
#include "game/player/profile.h"
#include "game/player/record_table.h"
#include "game/player/statistics.h"

namespace tarn::binding {

namespace {

using brio::gui::binding::DeclareListIterator;
using RecordIterator = brio::misc::CGenericIterator<std::vector<RecordInfo>>;
using ConstRecordIterator = brio::misc::CConstGenericIterator<std::vector<RecordInfo>>;
using StatisticsIterator = brio::misc::CGenericIterator<std::list<CStatistics::Record>>;
using FileIterator = CFileChecker::IterFileInfsT;

CRecordTable& RecordTable() { return CRecordTable::Instance(); }
CStatistics& Statistics() { return CStatistics::Instance(); }

/// At its end at once when either id names no list.
RecordIterator GetRecords(CRecordTable& table, const std::wstring& tableId, const std::wstring& difficultyId) {
    // The table singleton is not const; only its lookup is.
    auto* records = const_cast<std::vector<RecordInfo>*>(table.GetRecords(tableId, difficultyId));
    return records ? RecordIterator(*records) : RecordIterator();
}
StatisticsIterator GetStatisticsRecords(CStatistics& statistics) {
    return StatisticsIterator(statistics.GetRecords());
}
/// Bound non-const, as scripts know it.
int GetLastRecordPos(CRecordTable& table, const std::wstring& tableId, const std::wstring& difficultyId) {
    return table.GetLastRecordPos(tableId, difficultyId);
}
void AddStatisticsRecord(CStatistics& statistics, const CPlayer& player) { statistics.AddRecord(player); }
/// A copy the script owns (Clear frees the list's records), or nil.
CStatistics::Record* CurrentRecordCopy(CStatistics& statistics) {
    const CStatistics::Record* current = statistics.GetCurrentRecord();
    return current ? new CStatistics::Record(*current) : nullptr;
}

}  // namespace

void DeclareRecords(ci::DeclaratedNamespace& tarn) {
    auto* info = new ci::CustomClass<RecordInfo>("RecordInfo");
    info->DeclareMember("Name", &RecordInfo::Name)
        .DeclareMember("Gems", &RecordInfo::Gems)
        .DeclareMember("Score", &RecordInfo::Score)
        .DeclareMember("CampName", &RecordInfo::CampName);
    tarn.AddClass(info);
    AddUnnamedClass(tarn, DeclareListIterator<RecordIterator>(""));
    AddUnnamedClass(tarn, DeclareListIterator<ConstRecordIterator>(""));
    using T = CRecordTable;
    auto* table = new ci::CustomClass<T>("CRecordTable");
    table->DeclareMethod("GetRecords", &GetRecords)
        .DeclareMethod("ClearTable", &T::ClearTable)
        .DeclareMethod("GetLastRecordPos", &GetLastRecordPos)
        .DeclareMethod("AddRecord", &T::AddRecord);
    tarn.AddClass(table)->AddNamespace(
        corvid::Namespace("g_RecordTable")->AddFunction(corvid::Function("Instance", &RecordTable)));
}

void DeclareFileChecker(ci::DeclaratedNamespace& tarn) {
    using F = CFileChecker;
    using I = F::FileInfo;
    auto* cls = new ci::CustomClass<F>("CFileChecker");
    cls->DeclareBase<brio::gui::CWidget>()
        .DeclareConstructor<const std::wstring&>()
        .AddEnumConstant("StateChecking", F::StateChecking)
        .AddEnumConstant("StateCheckingEnded", F::StateCheckingEnded)
        .DeclareMethod("Run", &F::Run)
        .DeclareMethod("GetState", &F::GetState)
        .DeclareMethod("GetProgress", &F::GetProgress)
        .DeclareMethod("Abort", &F::Abort)
        .DeclareMethod("Pause", &F::Pause)
        .DeclareMethod("EnumChangedFiles", &F::EnumChangedFiles)
        .DeclareMethod("GetChangedFiles", &F::GetChangedFiles);
    auto* info = new ci::CustomClass<I>("FileInfo");
    info->DeclareConstructor<>()
        .DeclareMember("Location", &I::Location)
        .DeclareMember("Name", &I::Name)
        .DeclareMember("Size", &I::Size)
        .DeclareMember("Zip", &I::Zip);
    tarn.AddClass(cls)->AddNamespace(
        corvid::Namespace("CFileChecker")->AddClass(info)->AddClass(DeclareListIterator<FileIterator>("IterFileInfsT")));
}

void DeclareStatistics(ci::DeclaratedNamespace& tarn) {
    using S = CStatistics;
    using R = S::Record;
    auto* cls = new ci::CustomClass<S>("CStatistics");
    cls->AddEnumConstant("Unknown", S::Unknown)
        .AddEnumConstant("LevelComplete", S::LevelComplete)
        .AddEnumConstant("LevelCompleteWarpLevel", S::LevelCompleteWarpLevel)
        .AddEnumConstant("AbortByMainMenu", S::AbortByMainMenu)
        .AddEnumConstant("AbortByCloseButton", S::AbortByCloseButton)
        .AddEnumConstant("LostAllLives", S::LostAllLives)
        .DeclareMethod("GetCurrentRecord", &CurrentRecordCopy, ci::NewAdoptPolicy(-1))
        .DeclareMethod("AddRecord", &AddStatisticsRecord)
        .DeclareMethod("GetRecords", &GetStatisticsRecords)
        .DeclareMethod("GetCountNoSendedRecords", +[](S& statistics) { return statistics.GetCountNoSendedRecords(); })
        .DeclareMethod("Save", &S::Save)
        .DeclareMethod("Clear", &S::Clear);
    auto* record = new ci::CustomClass<R>("Record");
    record->DeclareMember("PlayerName", &R::PlayerName)
        .DeclareMember("PlayerGUID", &R::PlayerGUID)
        .DeclareMember("Difficulty", &R::Difficulty)
        .DeclareMember("CampaignName", &R::CampaignName)
        .DeclareMember("LevelNumber", &R::LevelNumber)
        .DeclareMember("LevelTime", &R::LevelTime)
        .DeclareMember("LivesStart", &R::LivesStart)
        .DeclareMember("LivesEnd", &R::LivesEnd)
        .DeclareMember("ScoresStart", &R::ScoresStart)
        .DeclareMember("ScoresEnd", &R::ScoresEnd)
        .DeclareMember("GemsStart", &R::GemsStart)
        .DeclareMember("GemsEnd", &R::GemsEnd)
        .DeclareMember("StopReason", &R::StopReason)
        .DeclareMember("Rating", &R::Rating)
        .DeclareMember("Opinion", &R::Opinion);
    tarn.AddClass(cls)
        ->AddNamespace(corvid::Namespace("CStatistics")
                           ->AddClass(record)
                           ->AddClass(DeclareListIterator<StatisticsIterator>("IterRecordsT")))
        ->AddNamespace(corvid::Namespace("g_Statistics")->AddFunction(corvid::Function("Instance", &Statistics)));
}

}  // namespace tarn::binding
