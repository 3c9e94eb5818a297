#include "engine/core/resource_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/base/number_text.h"
#include "engine/base/rect.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/font_description.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture_buffer.h"
#include "platform/processors.h"

namespace brio::core {
namespace {

using graphics::CAnimatedTexture;
using graphics::CSurface;
using graphics::CTexture;

std::atomic<CResourceManager*> g_Current{nullptr};

/// More cells than this in one sheet are taken for a data error.
constexpr unsigned int kMaxCells = 65536;

std::uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

/// Pieces between the commas; an empty text gives none.
std::vector<std::wstring> SplitCommas(const std::wstring& text) {
    std::vector<std::wstring> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        out.push_back(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return out;
}

std::int32_t LenientInt(const std::wstring& text) {
    const long v = std::wcstol(text.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

/// cols and rows: 0, empty and numbers below 1 become 1.
unsigned int CellCount(const CSettingsGroup& element, const wchar_t* name) {
    const int v = element.GetIntValue(name);
    return v < 1 ? 1u : static_cast<unsigned int>(v);
}

std::wstring CurrentDirectory() {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::current_path(error);
    return error ? std::wstring() : dir.wstring();
}

const std::wstring& EmptyString() {
    static const std::wstring empty;
    return empty;
}

/// The flags an image element takes from its group: "mipmaps" and "load_on_demand".
void ReadGroupFlags(const CSettingsGroup& element, bool& mipmaps, bool& loadOnDemand) {
    mipmaps = loadOnDemand = false;
    if (const CSettingsGroup* parent = element.GetParent(); parent && parent->GetId() == L"group") {
        const std::wstring& flags = parent->GetValue(L"flags");
        mipmaps = flags.find(L"mipmaps") != std::wstring::npos;
        loadOnDemand = flags.find(L"load_on_demand") != std::wstring::npos;
    }
}

int SurfaceFlags(bool mipmaps, bool loadOnDemand) {
    int flags = mipmaps ? CSurface::FlagMipMaps : 0;
    if (loadOnDemand) flags |= CSurface::FlagLoadOnDemand | CSurface::FlagNotLoaded;
    return flags;
}

/// The files an image element draws from, as its loading opens them: "file", else every "file" child's
/// "path", below the folder.
std::vector<std::wstring> ImageFiles(const CSettingsGroup& element, const std::wstring& folder) {
    std::vector<std::wstring> files;
    const std::wstring& file = element.GetValue(L"file");
    if (!file.empty()) {
        files.push_back(folder + file);
        return files;
    }
    for (const auto& child : element.GetChildren())
        if (child->GetId() == L"file") files.push_back(folder + child->GetValue(L"path"));
    return files;
}

/// A frame of the parts whose rectangle is the whole cell, even where the parts do not reach its edges.
CTexture MakeFrame(std::vector<CTexture::Part> parts, int width, int height, float time) {
    CTexture frame(parts);
    const misc::Rect<int> reached = frame.GetRect();
    frame.SetRect(misc::Rect<int>(0, 0, std::max(width, reached.width), std::max(height, reached.height)));
    frame.SetTime(time);
    return frame;
}

}  // namespace

// ---- lifetime ----

CResourceManager::CResourceManager() : m_Clock(&SteadyMilliseconds) {
    g_Current.store(this);
    graphics::SetSurfaceOwner(this);
}

CResourceManager::~CResourceManager() {
    CResourceManager* self = this;
    g_Current.compare_exchange_strong(self, nullptr);
    if (graphics::GetSurfaceOwner() == this) graphics::SetSurfaceOwner(nullptr);
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Fonts.clear();
    m_RemovedFonts.clear();
    m_Textures.clear();
    m_RemovedTextures.clear();
    m_Surfaces.clear();
    m_Store.clear();
}

CResourceManager* CResourceManager::GetCurrent() {
    return g_Current.load();
}

void CResourceManager::SetRenderer(graphics::CRenderer* renderer) {
    m_Renderer.store(renderer);
}

graphics::CRenderer* CResourceManager::GetRenderer() const {
    if (graphics::CRenderer* renderer = m_Renderer.load()) return renderer;
    // The frame makes its renderer after the resource manager, so it is looked up when needed.
    CApplication* application = GetApplication();
    CFrameRenderer* frame = application ? application->GetRenderer() : nullptr;
    return frame ? frame->GetRenderer() : nullptr;
}

void CResourceManager::SetClock(Clock clock) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Clock = clock ? std::move(clock) : Clock(&SteadyMilliseconds);
}

// ---- surfaces ----

CSurface* CResourceManager::AddToStore(std::unique_ptr<CSurface> surface) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Store.push_back(std::move(surface));
    return m_Store.back().get();
}

CSurface* CResourceManager::Register(const CSettingsConstString& key, std::unique_ptr<CSurface> surface,
                                     bool pin) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    CSurface* result;
    auto it = m_Surfaces.find(key);
    if (it != m_Surfaces.end()) {
        result = it->second;  // another thread loaded the same path meanwhile: the first one stays
        m_Store.push_back(std::move(surface));
    } else {
        m_Store.push_back(std::move(surface));
        result = m_Store.back().get();
        m_Surfaces.emplace(key, result);
    }
    if (pin) result->AddUse();
    return result;
}

CSurface* CResourceManager::LoadSurface(const std::wstring& path, bool mipmaps, bool loadOnDemand) {
    return LoadSurface(path, mipmaps, loadOnDemand, false);
}

CSurface* CResourceManager::LoadSurface(const std::wstring& path, bool mipmaps, bool loadOnDemand, bool pin) {
    const CSettingsConstString key(path);
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        auto it = m_Surfaces.find(key);
        if (it != m_Surfaces.end()) {
            CSurface* existing = it->second;
            if (mipmaps && existing->GetMipCount() == 0)
                GetLog().LogFormat(
                    Warning, L"Surface '%ls' was load without mipmaps first, asked to load with them next",
                    path.c_str());
            else if (loadOnDemand && !(existing->GetFlags() & CSurface::FlagLoadOnDemand))
                GetLog().LogFormat(
                    Warning,
                    L"Surface '%ls' was load without 'load_on_demand' first, asked to load with it next",
                    path.c_str());
            if (pin) existing->AddUse();
            return existing;
        }
    }

    const int flags = SurfaceFlags(mipmaps, loadOnDemand);
    if (loadOnDemand) {
        std::int32_t width = 0, height = 0;
        if (!graphics::GetImageSize(path, width, height) || width <= 0 || height <= 0) return nullptr;
        GetLog().LogFormat(Trace, L"Load surface '%ls' on demand, size %ix%i.", path.c_str(), width, height);
        return Register(key, std::make_unique<CSurface>(width, height, CSurface::PF_A8R8G8B8, flags), pin);
    }

    if (std::unique_ptr<CSurface> prepared; TakePrepared(path, flags, prepared))
        return prepared ? Register(key, std::move(prepared), pin) : nullptr;  // a failed file is reported

    graphics::ImageBuffer image;
    if (!graphics::LoadImage(path, true, image)) return nullptr;
    auto surface = std::make_unique<CSurface>(image.width, image.height, CSurface::PF_A8R8G8B8, flags);
    graphics::CRenderer* renderer = GetRenderer();
    // The device work runs without the manager's lock: the main thread may hold the device while it
    // draws and asks the manager for a load-on-demand restore.
    const bool made = renderer && renderer->CreateSurface(*surface, true) && surface->PeekDeviceSurface() &&
                      CopyImageToSurface(image, *surface);
    if (!made) {
        GetLog().LogFormat(Error, L"Cannot load surface '%ls'", path.c_str());
        AddToStore(std::move(surface));  // unused: the next collection destroys it
        return nullptr;
    }
    return Register(key, std::move(surface), pin);
}

CSurface* CResourceManager::GetSurface(const std::wstring& path) const {
    const CSettingsConstString key(path);
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto it = m_Surfaces.find(key);
    return it == m_Surfaces.end() ? nullptr : it->second;
}

const std::wstring* CResourceManager::FindPath(const CSurface* surface) const {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (const auto& entry : m_Surfaces)
        if (entry.second == surface) return &entry.first.Get();
    return nullptr;
}

const std::wstring& CResourceManager::GetSurfacePath(const CSurface& surface) const {
    // Interned names live for the whole run, so the reference stays valid.
    const std::wstring* path = FindPath(&surface);
    return path ? *path : EmptyString();
}

void CResourceManager::RemoveSurface(const std::wstring& path) {
    const CSettingsConstString key(path);
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Surfaces.erase(key);
}

void CResourceManager::RemoveSurface(const CSurface* surface) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto it = m_Surfaces.begin(); it != m_Surfaces.end(); ++it) {
        if (it->second == surface) {
            m_Surfaces.erase(it);
            return;
        }
    }
}

CSurface* CResourceManager::CreateSurface(int width, int height, int format, bool mipmaps) {
    auto surface = std::make_unique<CSurface>(width, height, format, mipmaps ? CSurface::FlagMipMaps : 0);
    graphics::CRenderer* renderer = GetRenderer();
    const bool made = renderer && renderer->CreateSurface(*surface, false);
    CSurface* stored = AddToStore(std::move(surface));
    return made ? stored : nullptr;
}

CSurface* CResourceManager::CreateSurfaceCopy(const CSurface& source) {
    auto surface = std::make_unique<CSurface>(source.GetWidth(), source.GetHeight(), source.GetFormat(),
                                              source.GetFlags());
    graphics::CRenderer* renderer = GetRenderer();
    const bool made = renderer && renderer->CreateSurfaceCopy(source, *surface);
    CSurface* stored = AddToStore(std::move(surface));
    return made ? stored : nullptr;
}

bool CResourceManager::CopyImageToSurface(const graphics::ImageBuffer& image, CSurface& surface) {
    if (!surface.PeekDeviceSurface()) return false;
    if (!surface.GetPixels() && surface.GetMipCount() == 0 && image.pixels &&
        image.width == surface.GetWidth() && image.height == surface.GetHeight()) {
        // Straight into the device surface: no buffer to fill first, and no mipmap levels to build.
        graphics::WritePixels(surface.PeekDeviceSurface(), surface.GetFormat(), image.pixels.get(),
                              image.width, image.height, image.width * 4);
        return true;
    }
    const bool madeBuffer = surface.GetPixels() == nullptr;
    if (madeBuffer) surface.CreateBuffer();
    std::uint32_t* target = surface.GetPixels();
    if (target && image.pixels) {
        // Row by row within both sizes: the file may have changed since the surface was sized.
        const int width = std::min(image.width, surface.GetWidth());
        const int height = std::min(image.height, surface.GetHeight());
        for (int y = 0; y < height; ++y)
            std::copy_n(image.pixels.get() + static_cast<std::size_t>(y) * image.width, width,
                        target + static_cast<std::size_t>(y) * surface.GetWidth());
    }
    surface.CommitBits();
    if (madeBuffer) surface.DropBuffer();
    return true;
}

bool CResourceManager::RestoreSurface(CSurface& surface) {
    graphics::CRenderer* renderer = GetRenderer();
    if (!surface.PeekDeviceSurface() && renderer) renderer->CreateSurface(surface, false);
    if (surface.GetPixels()) {
        if (!surface.PeekDeviceSurface()) return false;
        surface.CommitBits();
        return true;
    }
    const std::wstring* path = FindPath(&surface);
    if (!path) return false;  // an anonymous surface without kept pixels cannot be refilled
    graphics::ImageBuffer image;
    graphics::LoadImage(*path, true, image);
    const bool copied = CopyImageToSurface(image, surface);
    GetLog().LogFormat(Trace, L"Restoring surface \"%ls\"", path->c_str());
    return copied;
}

void CResourceManager::InvalidateSurfaces() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto& surface : m_Store) surface->ReleaseDeviceSurface();
    m_Prepared.clear();  // their device surfaces go with the device; they load again the usual way
}

void CResourceManager::RestoreLostSurfaces() {
    std::vector<CSurface*> store;
    std::vector<std::pair<const std::wstring*, CSurface*>> named;
    Clock clock;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        clock = m_Clock;
        for (auto& surface : m_Store) store.push_back(surface.get());
        for (auto& entry : m_Surfaces) named.emplace_back(&entry.first.Get(), entry.second);
    }
    // Surfaces are destroyed only by the main thread's collection, so the snapshot stays valid here.
    const std::uint32_t start = clock();
    graphics::CRenderer* renderer = GetRenderer();
    for (CSurface* surface : store) {
        if (surface->GetFlags() & CSurface::FlagNotLoaded) continue;
        if (!surface->PeekDeviceSurface() && !(renderer && renderer->CreateSurface(*surface, false)))
            continue;
        if (surface->GetPixels()) surface->CommitBits();
    }
    for (const auto& [path, surface] : named) {
        if (surface->GetPixels() || (surface->GetFlags() & CSurface::FlagNotLoaded)) continue;
        graphics::ImageBuffer image;
        if (graphics::LoadImage(*path, true, image)) CopyImageToSurface(image, *surface);
    }
    GetLog().LogFormat(Info, "total surface restoring time: %u", static_cast<unsigned>(clock() - start));
}

void CResourceManager::CollectUnusedResources() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto it = m_Surfaces.begin(); it != m_Surfaces.end();) {
        if (it->second->GetUseCount() == 0) {
            GetLog().LogFormat(Trace, L"Collecting unused surface \"%ls\"", it->first.Get().c_str());
            it = m_Surfaces.erase(it);
        } else {
            ++it;
        }
    }
    m_Store.remove_if([](const std::unique_ptr<CSurface>& s) { return s->GetUseCount() == 0; });
}

void CResourceManager::UnloadOnDemandSurfaces() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto& surface : m_Store)
        if (surface->GetFlags() & CSurface::FlagLoadOnDemand) surface->Invalidate();
}

std::size_t CResourceManager::GetSurfaceCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Store.size();
}

// ---- resource descriptions ----

void CResourceManager::LoadResources(const CSettingsGroup& group) {
    PrepareResources(group);
    for (const auto& child : group.GetChildren()) {
        if (!child->GetChildren().empty()) LoadResources(*child);
        LoadResource(*child);
    }
    ForgetPrepared(group);
}

void CResourceManager::PrepareResources(const CSettingsGroup& group) {
    struct Job {
        std::wstring path;
        int flags = 0;
        graphics::ImageBuffer image;
        std::unique_ptr<CSurface> surface;  // null when the file failed
    };
    std::vector<Job> jobs;
    const std::wstring directory = CurrentDirectory() + L"\\";
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        std::set<std::wstring> seen;
        for (const auto& child : group.GetChildren()) {
            const std::wstring& id = child->GetValue(L"id");
            if (child->GetId() != L"image" || id.empty() || m_Textures.count(CSettingsConstString(id)))
                continue;
            bool mipmaps = false, loadOnDemand = false;
            ReadGroupFlags(*child, mipmaps, loadOnDemand);
            if (loadOnDemand) continue;  // sized from the header only, decoded when first drawn
            for (std::wstring& path : ImageFiles(*child, directory)) {
                if (m_Surfaces.count(CSettingsConstString(path)) || m_Prepared.count(path) ||
                    !seen.insert(path).second)
                    continue;
                Job job;
                job.path = std::move(path);
                job.flags = SurfaceFlags(mipmaps, false);
                jobs.push_back(std::move(job));
            }
        }
    }
    if (jobs.size() < 2) return;  // nothing to share out
    platform::RunInParallel(jobs.size(), [&jobs](std::size_t i) {
        Job& job = jobs[i];
        if (graphics::LoadImage(job.path, true, job.image))
            job.surface = std::make_unique<CSurface>(job.image.width, job.image.height, CSurface::PF_A8R8G8B8,
                                                     job.flags);
    });
    std::vector<CSurface*> surfaces;
    for (Job& job : jobs)
        if (job.surface) surfaces.push_back(job.surface.get());
    if (graphics::CRenderer* renderer = GetRenderer()) renderer->CreateSurfaces(surfaces);
    // Filled on this thread: device surfaces are not for several threads at once.
    for (Job& job : jobs) {
        // A surface without a device surface is left to LoadSurface, which waits for the device.
        if (job.surface && !(job.surface->PeekDeviceSurface() && CopyImageToSurface(job.image, *job.surface)))
            continue;
        job.image.pixels.reset();
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        m_Prepared[job.path] = Prepared{std::move(job.surface), job.flags};
    }
}

void CResourceManager::ForgetPrepared(const CSettingsGroup& group) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (m_Prepared.empty()) return;
    const std::wstring directory = CurrentDirectory() + L"\\";
    for (const auto& child : group.GetChildren())
        if (child->GetId() == L"image")
            for (const std::wstring& path : ImageFiles(*child, directory)) m_Prepared.erase(path);
}

bool CResourceManager::TakePrepared(const std::wstring& path, int flags, std::unique_ptr<CSurface>& surface) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const auto found = m_Prepared.find(path);
    if (found == m_Prepared.end()) return false;
    Prepared prepared = std::move(found->second);
    m_Prepared.erase(found);
    if (prepared.flags != flags) return false;  // asked for otherwise: loaded the usual way
    surface = std::move(prepared.surface);
    return true;
}

void CResourceManager::LoadResource(const CSettingsGroup& element) {
    const std::wstring& id = element.GetValue(L"id");
    if (id.empty()) return;
    const std::wstring& name = element.GetId();
    if (name == L"image") {
        const CSettingsConstString key(id);
        {
            std::lock_guard<std::recursive_mutex> lock(m_Mutex);
            if (m_Textures.count(key)) {
                GetLog().LogFormat(Warning, L"Texture \"%ls\" already loaded.", id.c_str());
                return;
            }
        }
        CAnimatedTexture texture;
        if (!LoadImageDescription(element, texture)) return;
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        if (!m_Textures.emplace(key, std::move(texture)).second)  // loaded by another thread meanwhile
            GetLog().LogFormat(Warning, L"Texture \"%ls\" already loaded.", id.c_str());
    } else if (name == L"font") {
        FontLoader loader;
        {
            std::lock_guard<std::recursive_mutex> lock(m_Mutex);
            if (m_Fonts.count(id)) {
                GetLog().LogFormat(Warning, L"Font \"%ls\" already loaded.", id.c_str());
                return;
            }
            loader = m_FontLoader;
        }
        graphics::CFont font;
        if (loader ? loader(element) : LoadFontDescription(element, font)) {
            std::lock_guard<std::recursive_mutex> lock(m_Mutex);
            if (!m_Fonts.emplace(id, std::move(font)).second)  // loaded by another thread meanwhile
                GetLog().LogFormat(Warning, L"Font \"%ls\" already loaded.", id.c_str());
        }
    } else if (name == L"sound") {
        LoadSoundDescription(element);
    }
}

bool CResourceManager::LoadImageDescription(const CSettingsGroup& element, CAnimatedTexture& texture) {
    bool mipmaps = false, loadOnDemand = false;
    ReadGroupFlags(element, mipmaps, loadOnDemand);
    const std::wstring directory = CurrentDirectory() + L"\\";

    std::vector<CSurface*> pinned;  // given back once the parts hold their uses
    std::vector<CTexture::Part> parts;
    const std::wstring& file = element.GetValue(L"file");
    if (!file.empty()) {
        CSurface* surface = LoadSurface(directory + file, mipmaps, loadOnDemand, true);
        if (!surface) return false;
        pinned.push_back(surface);
        parts.emplace_back(surface, 0, 0, surface->GetWidth(), surface->GetHeight());
    } else {
        parts.reserve(element.EnumChildren(L"file"));
        for (const auto& child : element.GetChildren()) {
            if (child->GetId() != L"file") continue;
            CSurface* surface =
                LoadSurface(directory + child->GetValue(L"path"), mipmaps, loadOnDemand, true);
            if (!surface) continue;
            pinned.push_back(surface);
            CTexture::Part part(surface, 0, 0, surface->GetWidth(), surface->GetHeight());
            if (child->IsValue(L"rect")) {
                misc::Rect<int> rect(0, 0, 0, 0);
                child->ReadValue(L"rect", rect);
                part.x = rect.x;
                part.y = rect.y;
                part.w = rect.width;
                part.h = rect.height;
            }
            if (child->IsValue(L"src_offset")) {
                int offset[2] = {0, 0};
                misc::ScanIntegers(child->GetValue(L"src_offset").c_str(), offset, 2);
                part.placementX = offset[0];
                part.placementY = offset[1];
            }
            parts.push_back(part);
        }
    }
    const CTexture working(parts);
    parts.clear();
    LoadAnimationDescription(element, working, texture);
    for (CSurface* surface : pinned) surface->ReleaseUse();
    return true;
}

void CResourceManager::LoadAnimationDescription(const CSettingsGroup& element, const CTexture& working,
                                                CAnimatedTexture& texture) const {
    const std::wstring& id = element.GetValue(L"id");
    unsigned int cols = CellCount(element, L"cols");
    unsigned int rows = CellCount(element, L"rows");
    if (static_cast<unsigned long long>(cols) * rows > kMaxCells) {
        GetLog().LogFormat(Error, L"Texture \"%ls\" has %u x %u cells, more than %u: loaded as one frame",
                           id.c_str(), cols, rows, kMaxCells);
        cols = rows = 1;
    }
    const int fullWidth = working.GetRect().width, fullHeight = working.GetRect().height;
    const int width = fullWidth / static_cast<int>(cols), height = fullHeight / static_cast<int>(rows);
    texture.SetSize(width, height);
    const std::wstring& animType = element.GetValue(L"anim_type");

    if ((rows <= 1 && cols <= 1) || animType == L"none") {
        texture.SetFrames({CTexture(working.GetParts())});
        texture.SetFrameMap({});
        texture.SetTotalTime(0.0f);
        return;
    }

    const unsigned int n = rows * cols;
    std::vector<std::wstring> delays = SplitCommas(element.GetValue(L"frame_delay"));
    if (delays.empty()) delays.assign(n, L"0");
    delays.resize(n, delays.back());

    std::vector<std::int32_t> frameMap;
    const std::wstring& mapText = element.GetValue(L"frame_map");
    if (mapText.empty()) {
        for (unsigned int k = 0; k < n; ++k) frameMap.push_back(static_cast<std::int32_t>(k));
    } else {
        for (const auto& entry : SplitCommas(mapText)) {
            const std::int32_t index = LenientInt(entry);
            if (index < 0 || static_cast<unsigned int>(index) >= n) {
                GetLog().LogFormat(
                    Warning, L"Texture \"%ls\": frame map entry %i is not one of its %u frames, dropped",
                    id.c_str(), index, n);
                continue;
            }
            frameMap.push_back(index);
        }
    }

    if (animType == L"once") {
        texture.SetOnce(true);
    } else {
        if (animType.find(L"backward") != std::wstring::npos) std::reverse(frameMap.begin(), frameMap.end());
        if (animType.find(L"pingpong") != std::wstring::npos && frameMap.size() > 2)
            for (std::size_t i = frameMap.size() - 2; i >= 1; --i) {
                const std::int32_t entry = frameMap[i];
                frameMap.push_back(entry);
            }
    }

    std::vector<CTexture> frames;
    frames.reserve(n);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned int c = 0; c < cols; ++c) {
            const unsigned int k = r * cols + c;
            const misc::Rect<int> cell(static_cast<int>(c) * width, static_cast<int>(r) * height, width,
                                       height);
            std::vector<CTexture::Part> parts;
            for (const auto& part : working.GetParts()) {
                const misc::Rect<int> placed(part.placementX, part.placementY, part.w, part.h);
                const misc::Rect<int> cut = placed.GetIntersection(cell);
                if (cut.width == 0 || cut.height == 0) continue;
                CTexture::Part piece(part);
                piece.x += cut.x - part.placementX;
                piece.y += cut.y - part.placementY;
                piece.w = cut.width;
                piece.h = cut.height;
                piece.placementX = cut.x - cell.x;
                piece.placementY = cut.y - cell.y;
                parts.push_back(piece);
            }
            frames.push_back(MakeFrame(std::move(parts), width, height, misc::LeadingFloat(delays[k])));
        }
    }
    texture.SetFrames(std::move(frames));
    texture.SetFrameMap(std::move(frameMap));
    texture.UpdateTotalTime();
}

bool CResourceManager::LoadSoundDescription(const CSettingsGroup& element) {
    SoundDescription sound;
    sound.id = element.GetValue(L"id");
    if (sound.id.empty()) return false;
    sound.file = element.GetValue(L"file");
    sound.groupTemplate = element.GetValue(L"group_template");
    sound.maxConcurrentSoundPlay = element.GetIntValue(L"max_concurrent_sound_play");
    sound.balance = element.GetFloatValue(L"balance");
    sound.volume = element.GetFloatValue(L"volume");
    sound.priority = element.GetIntValue(L"priority");
    sound.repeat = element.GetIntValue(L"repeat");
    sound.concurrentSoundPlayDelay = element.GetFloatValue(L"concurrent_sound_play_delay");
    sound.speed = element.GetFloatValue(L"speed");
    SoundHandler handler;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        handler = m_SoundHandler;
    }
    if (handler) return handler(sound);
    if (CApplication* application = GetApplication()) return application->LoadSoundDescription(sound);
    GetLog().LogString(Error, L"Cannot load sound '" + sound.id + L"'");
    return false;
}

void CResourceManager::SetSoundHandler(SoundHandler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_SoundHandler = std::move(handler);
}

const CAnimatedTexture* CResourceManager::GetTexture(const std::wstring& id) const {
    const CSettingsConstString key(id);
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto it = m_Textures.find(key);
    return it == m_Textures.end() ? nullptr : &it->second;
}

bool CResourceManager::HoldsTexture(const CAnimatedTexture* texture) const {
    if (!texture) return false;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (const auto& entry : m_Textures)
        if (&entry.second == texture) return true;
    for (const auto& removed : m_RemovedTextures)
        if (&removed.mapped() == texture) return true;
    return false;
}

const std::wstring& CResourceManager::GetTextureId(const CAnimatedTexture* texture) const {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (const auto& entry : m_Textures)
        if (&entry.second == texture) return entry.first.Get();
    return EmptyString();
}

void CResourceManager::RemoveTexture(const std::wstring& id) {
    const CSettingsConstString key(id);
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto it = m_Textures.find(key);
    if (it != m_Textures.end()) m_RemovedTextures.push_back(m_Textures.extract(it));
}

void CResourceManager::RemoveTexture(const CAnimatedTexture* texture) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto it = m_Textures.begin(); it != m_Textures.end(); ++it) {
        if (&it->second == texture) {
            m_RemovedTextures.push_back(m_Textures.extract(it));
            return;
        }
    }
}

bool CResourceManager::CreateTextureCopy(const CAnimatedTexture& source, CAnimatedTexture& target) {
    if (&source == &target) return true;
    std::unordered_map<const CSurface*, CSurface*> copies;
    std::vector<CTexture> frames;
    frames.reserve(source.GetFrames().size());
    for (const CTexture& frame : source.GetFrames()) {
        std::vector<CTexture::Part> parts = frame.GetParts();
        for (auto& part : parts) {
            if (!part.surface) continue;
            auto it = copies.find(part.surface);
            if (it == copies.end()) {
                auto copy = std::make_unique<CSurface>(part.surface->GetWidth(), part.surface->GetHeight(),
                                                       part.surface->GetFormat(), part.surface->GetFlags());
                if (graphics::CRenderer* renderer = GetRenderer())
                    renderer->CreateSurfaceCopy(*part.surface, *copy);
                it = copies.emplace(part.surface, AddToStore(std::move(copy))).first;
            }
            part.SetSurface(it->second);
        }
        CTexture copy(parts);
        copy.SetRect(frame.GetRect());  // a cell may be larger than its parts reach
        copy.SetTime(frame.GetTime());
        frames.push_back(std::move(copy));
    }
    target.SetFrames(std::move(frames));
    target.SetFrameMap(source.GetFrameMap());
    target.SetTotalTime(source.GetTotalTime());
    target.SetOnce(source.IsOnce());
    target.SetSize(source.GetWidth(), source.GetHeight());
    return true;
}

void CResourceManager::SetFontLoader(FontLoader loader) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_FontLoader = std::move(loader);
}

bool CResourceManager::IsFontLoaded(const std::wstring& id) const {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Fonts.count(id) != 0;
}

bool CResourceManager::LoadFontDescription(const CSettingsGroup& element, graphics::CFont& font) const {
    return graphics::LoadFontDescription(element, font,
                                         [this](const std::wstring& imageId) { return GetTexture(imageId); });
}

const graphics::CFont* CResourceManager::GetFont(const std::wstring& id) const {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const auto it = m_Fonts.find(id);
    return it == m_Fonts.end() ? nullptr : &it->second;
}

void CResourceManager::RemoveFont(const std::wstring& id) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto it = m_Fonts.find(id);
    if (it != m_Fonts.end()) m_RemovedFonts.push_back(m_Fonts.extract(it));
}

void CResourceManager::RemoveFont(const graphics::CFont* font) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto it = m_Fonts.begin(); it != m_Fonts.end(); ++it) {
        if (&it->second == font) {
            m_RemovedFonts.push_back(m_Fonts.extract(it));
            return;
        }
    }
}

// ---- loader walk ----

static_assert(LoaderStatePaused == StateLoadingPaused && LoaderStateShuttingDown == StateShuttingDown &&
                  LoaderStateLoading == StateLoading && LoaderStateLoaded == StateLoaded,
              "the loader walk reads the application's state word");

namespace {

/// Waits while paused; false once the state says shutting down.
bool WaitWhilePaused(const LoaderStateReader& state) {
    int s;
    while ((s = state()) == LoaderStatePaused)
        std::this_thread::sleep_for(std::chrono::milliseconds(kLoaderPauseSleepMs));
    return s != LoaderStateShuttingDown;
}

}  // namespace

bool LoadResourceGroups(CResourceManager& manager, const CSettingsGroup& group,
                        const LoaderStateReader& state) {
    if (!group.GetChildren().empty() && !WaitWhilePaused(state)) return false;  // before decoding ahead
    manager.PrepareResources(group);
    bool whole = true;
    for (const auto& child : group.GetChildren()) {
        if (!WaitWhilePaused(state) ||
            (!child->GetChildren().empty() && !LoadResourceGroups(manager, *child, state)) ||
            !WaitWhilePaused(state)) {
            whole = false;
            break;
        }
        manager.LoadResource(*child);
    }
    manager.ForgetPrepared(group);
    return whole;
}

bool LoadResourceGroups(CResourceManager& manager, const CSettingsGroup& group,
                        const std::atomic<int>& state) {
    return LoadResourceGroups(manager, group, LoaderStateReader([&state] { return state.load(); }));
}

}  // namespace brio::core
