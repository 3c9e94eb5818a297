#include "engine/core/settings_string.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "support/log_service.h"

namespace brio::core {
namespace {

using Counted = CSettingsRefCountedConstString;

std::wstring UniqueText(const wchar_t* tag, int i, std::size_t length) {
    std::wstring text = std::wstring(tag) + L"-" + std::to_wstring(i) + L"-";
    text.resize(length, L'x');
    return text;
}

TEST(SettingsConstString, InterningGivesOneCopyPerText) {
    const CSettingsConstString a(L"brick");
    const CSettingsConstString b(std::wstring(L"brick"));
    const CSettingsConstString c(L"ball");
    EXPECT_EQ(&a.Get(), &b.Get());
    EXPECT_NE(&a.Get(), &c.Get());
    EXPECT_EQ(&CSettingsConstString::FindOrInsert(L"brick"), &a.Get());
    EXPECT_EQ(CSettingsConstString().Get(), L"");
    EXPECT_EQ(&CSettingsConstString().Get(), &CSettingsConstString(L"").Get());
}

TEST(SettingsRefCountedConstString, LengthChoosesThePartition) {
    const std::size_t before15 = Counted::GetPartitionEntryCount(15);
    const std::size_t before16 = Counted::GetPartitionEntryCount(16);
    Counted fifteen(std::wstring(15, L'q'));
    EXPECT_EQ(Counted::GetPartitionEntryCount(15), before15 + 1);
    EXPECT_EQ(Counted::GetPartitionEntryCount(16), before16);
    Counted sixteen(std::wstring(16, L'q'));
    Counted longer(std::wstring(300, L'q'));
    EXPECT_EQ(Counted::GetPartitionEntryCount(16), before16 + 2);
    EXPECT_EQ(Counted::GetPartitionEntryCount(Counted::PartitionCount), 0u);
}

TEST(SettingsRefCountedConstString, CopiesShareOneCountedEntry) {
    Counted a(std::wstring(L"shared value"));
    Counted b = a;
    Counted c;
    c = b;
    EXPECT_EQ(&a.Get(), &c.Get());
    EXPECT_EQ(a.GetRefCount(), 3u);
    Counted moved(std::move(b));
    EXPECT_EQ(a.GetRefCount(), 3u);
    EXPECT_EQ(b.Get(), L"");  // a moved-from handle reads as empty and releases nothing
}

TEST(SettingsRefCountedConstString, ReleasedEntryIsReusedUntilCollected) {
    const std::wstring text = UniqueText(L"reuse", 0, 40);
    const std::uint32_t total0 = Counted::GetTotalCharacters();
    const std::uint32_t live0 = Counted::GetLiveCharacters();
    const std::wstring* address;
    {
        Counted value(text);
        address = &value.Get();
        EXPECT_EQ(Counted::GetTotalCharacters(), total0 + 41);
        EXPECT_EQ(Counted::GetLiveCharacters(), live0 + 41);
    }
    EXPECT_EQ(Counted::GetTotalCharacters(), total0 + 41);  // still pooled
    EXPECT_EQ(Counted::GetLiveCharacters(), live0);
    Counted again(text);
    EXPECT_EQ(&again.Get(), address);
    EXPECT_EQ(Counted::GetLiveCharacters(), live0 + 41);
}

TEST(SettingsRefCountedConstString, CollectsOnlyAboveThresholdAndTenPercent) {
    test::LogService& log = test::LogService::Instance();
    // The pool is the process's: releasing one value above the threshold collects what earlier tests
    // released, so only the values still held stay.
    { Counted large(UniqueText(L"collect", 0, Counted::CollectThreshold)); }
    log.Clear();
    const std::uint32_t total0 = Counted::GetTotalCharacters();
    ASSERT_EQ(total0, Counted::GetLiveCharacters());
    ASSERT_LT(total0, 900u);

    // At or below 4096 characters nothing is collected, however much is unreferenced.
    {
        std::vector<std::unique_ptr<Counted>> small;
        for (int i = 0; i < 30; ++i) small.push_back(std::make_unique<Counted>(UniqueText(L"small", i, 99)));
        small.clear();
    }
    EXPECT_EQ(Counted::GetTotalCharacters(), total0 + 3000);
    // Reacquiring brings them back to live without a collection having run.
    std::vector<std::unique_ptr<Counted>> held;
    for (int i = 0; i < 30; ++i) held.push_back(std::make_unique<Counted>(UniqueText(L"small", i, 99)));
    EXPECT_EQ(Counted::GetLiveCharacters(), total0 + 3000);

    // Bring the total to exactly 5000: ten more strings of 100 and a pad.
    for (int i = 0; i < 10; ++i) held.push_back(std::make_unique<Counted>(UniqueText(L"big", i, 99)));
    const std::uint32_t padWeight = 5000 - Counted::GetTotalCharacters();
    held.push_back(std::make_unique<Counted>(UniqueText(L"pad", 0, padWeight - 1)));
    ASSERT_EQ(Counted::GetTotalCharacters(), 5000u);

    // 500 of 5000 unreferenced is exactly 10 percent: no collection.
    for (int i = 0; i < 5; ++i) held[i].reset();
    EXPECT_EQ(Counted::GetTotalCharacters(), 5000u);
    EXPECT_FALSE(log.HasRecord(L"core", L"strings gc"));
    // One more goes above: the release collects all six.
    held[5].reset();
    EXPECT_EQ(Counted::GetTotalCharacters(), 4400u);
    EXPECT_EQ(Counted::GetLiveCharacters(), 4400u);
    EXPECT_TRUE(
        log.HasRecord(L"core", Trace, L"CSettingsRefCountedConstString strings gc start. bytes: 5000"));
    EXPECT_TRUE(log.HasRecord(L"core", Trace, L"CSettingsRefCountedConstString strings gc end. bytes: 4400"));
}

TEST(SettingsRefCountedConstString, CollectionsKeepTheOtherEntriesFound) {
    // Thousands of values of one length share a partition's index; collections take out every third
    // one, and each value still held must be found again: its own entry, no second one.
    constexpr int Count = 3000;
    constexpr std::size_t Length = 12;
    const std::size_t before = Counted::GetPartitionEntryCount(Length);
    std::vector<std::unique_ptr<Counted>> values;
    for (int i = 0; i < Count; ++i)
        values.push_back(std::make_unique<Counted>(UniqueText(L"run", i, Length)));
    for (int i = 0; i < Count; i += 3) values[i].reset();
    const std::size_t entries = Counted::GetPartitionEntryCount(Length);
    EXPECT_LT(entries, before + Count);  // collections ran
    for (int i = 0; i < Count; ++i) {
        if (!values[i]) continue;
        const Counted again(UniqueText(L"run", i, Length));
        EXPECT_EQ(&again.Get(), &values[i]->Get()) << i;
    }
    EXPECT_EQ(Counted::GetPartitionEntryCount(Length), entries);
}

TEST(SettingsRefCountedConstString, AssigningTheHeldTextKeepsItValid) {
    // Fill the pool so that a release-first assignment would collect the entry it still reads.
    const std::uint32_t total0 = Counted::GetTotalCharacters();
    std::vector<std::unique_ptr<Counted>> filler;
    for (int i = 0; total0 + 100u * i < 4200u; ++i)
        filler.push_back(std::make_unique<Counted>(UniqueText(L"fill", i, 99)));
    Counted only(UniqueText(L"self", 0, 700));
    only = only.Get();
    EXPECT_EQ(only.Get(), UniqueText(L"self", 0, 700));
    EXPECT_EQ(only.GetRefCount(), 1u);
    only = only;
    EXPECT_EQ(only.GetRefCount(), 1u);
}

TEST(SettingsRefCountedConstString, TwoThreadsShareThePools) {
    Counted held(std::wstring(L"threaded"));
    auto work = [](int seed) {
        for (int i = 0; i < 5000; ++i) {
            Counted a(std::wstring(L"threaded"));
            Counted b(UniqueText(L"t", seed * 100000 + i, 20));
            CSettingsConstString name(UniqueText(L"n", i % 50, 10));
            Counted c = a;
        }
    };
    std::thread one(work, 1);
    std::thread two(work, 2);
    one.join();
    two.join();
    EXPECT_EQ(held.GetRefCount(), 1u);
    EXPECT_LE(Counted::GetLiveCharacters(), Counted::GetTotalCharacters());
}

}  // namespace
}  // namespace brio::core
