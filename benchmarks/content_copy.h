// A copy of our content for the benchmarks that run the whole game, made current for the copy's life,
// with every timed wait of the start at zero: the branding's splash times and fades, and the loading
// window's minimum time. Each run gets a new player's data folder.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace tarn::bench {

class ContentCopy {
public:
    explicit ContentCopy(const char* name)
        : m_Dir(std::filesystem::temp_directory_path() /
                (std::string(name) + "_" + std::to_string(getpid()))) {
        namespace fs = std::filesystem;
        m_Old = fs::current_path();
        fs::remove_all(m_Dir);
        fs::copy(TARN_CONTENT_DIR, m_Dir, fs::copy_options::recursive);
        for (const char* written : {"saves", "stat.txt", "properties/campaigns/misc.xml"})
            fs::remove_all(m_Dir / written);
        Edit("branch/branch.xml", std::regex("(show_)?time=\"[0-9]+\""), "$1time=\"0\"");
        Edit("properties/constants.xml", std::regex("<loading time=\"[0-9]+\""), "<loading time=\"0\"");
        fs::current_path(m_Dir);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::current_path(m_Old, ec);
        std::filesystem::remove_all(m_Dir, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    /// A new player's data folder: no options, no profiles.
    void FreshDataFolder() const {
        std::filesystem::remove_all(m_Dir / "data");
        setenv("XDG_DATA_HOME", (m_Dir / "data").c_str(), 1);
    }

private:
    void Edit(const char* name, const std::regex& pattern, const char* replacement) const {
        std::string text;
        {
            std::ifstream in(m_Dir / name);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::ofstream(m_Dir / name, std::ios::trunc) << std::regex_replace(text, pattern, replacement);
    }

    std::filesystem::path m_Dir;
    std::filesystem::path m_Old;
};

}  // namespace tarn::bench
