// Loading a generated 5 MB property file into a settings tree, against TinyXML and pugixml parsing the
// same bytes into their own documents (each document made, filled and destroyed per iteration). Run
// with --benchmark_repetitions to get the fastest repetition ("min") beside the mean and median.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/settings.h"

namespace {

/// The fastest repetition: on a shared machine the least disturbed one.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

const std::string& PropertyFile() {
    static const std::string text = [] {
        std::string t =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- generated -->\n<level name=\"bench\">\n";
        const char* const kinds[] = {"brick", "bonus", "light", "special"};
        for (int i = 0; t.size() < 5 * 1024 * 1024; ++i) {
            t += "  <object type=\"" + std::string(kinds[i % 4]) + "\" id=\"obj" + std::to_string(i) +
                 "\" pos=\"" + std::to_string(i % 1024) + " " + std::to_string(i % 768) +
                 ".500\" angle=\"0\" layer=\"" + std::to_string(i % 8) + "\" color=\"-1\" template=\"t&amp;" +
                 std::to_string(i % 40) +
                 "\">\n"
                 "    <effect id=\"" +
                 std::to_string(i % 16) +
                 "\" time=\"1.250\" rect=\"0 0 64 32\"/>\n"
                 "    <script text=\"caf\xC3\xA9\"/>\n"
                 "  </object>\n";
        }
        return t + "</level>\n";
    }();
    return text;
}

void BM_SettingsParseXml(benchmark::State& state) {
    const std::string& text = PropertyFile();
    for (auto _ : state) {
        brio::core::CSettings settings;
        benchmark::DoNotOptimize(settings.ParseXml(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SettingsParseXml)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_TinyXmlParse(benchmark::State& state) {
    const std::string& text = PropertyFile();
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        benchmark::DoNotOptimize(document.Error());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_PugiXmlParse(benchmark::State& state) {
    const std::string& text = PropertyFile();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(
            document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PugiXmlParse)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

}  // namespace

namespace {
void BM_SettingsParseOnly(benchmark::State& state) {
    const std::string& text = PropertyFile();
    for (auto _ : state) {
        auto* settings = new brio::core::CSettings;
        benchmark::DoNotOptimize(settings->ParseXml(text.data(), text.size()));
        state.PauseTiming();
        delete settings;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SettingsParseOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
void BM_TinyParseOnly(benchmark::State& state) {
    const std::string& text = PropertyFile();
    for (auto _ : state) {
        auto* document = new TiXmlDocument;
        document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        state.PauseTiming();
        delete document;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TinyParseOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
}  // namespace
