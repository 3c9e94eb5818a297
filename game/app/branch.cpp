#include "game/app/branch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/button_widget.h"
#include "platform/url_opener.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;
using brio::graphics::Color;

/// The first element of that name in the tree, the group itself included; null when none.
const CSettingsGroup* FindFirst(const CSettingsGroup& group, const std::wstring& name) {
    if (group.GetId() == name) return &group;
    for (const CSettingsGroup::Ptr& child : group.GetChildren())
        if (const CSettingsGroup* found = FindFirst(*child, name)) return found;
    return nullptr;
}

/// The first `Branch` of that id anywhere in the tree.
const CSettingsGroup* FindBranch(const CSettingsGroup& group, const std::wstring& id) {
    if (group.GetId() == L"Branch" && group.GetValue(L"id") == id) return &group;
    for (const CSettingsGroup::Ptr& child : group.GetChildren())
        if (const CSettingsGroup* found = FindBranch(*child, id)) return found;
    return nullptr;
}

float Now() {
    brio::core::CApplication* app = brio::core::GetApplication();
    return app ? app->GetTimeManager().GetTime() : 0.0f;
}

/// Makes a folder current for as long as it lives.
class FolderScope {
public:
    explicit FolderScope(const std::wstring& folder) {
        std::error_code ec;
        m_Previous = std::filesystem::current_path(ec);
        if (!folder.empty()) std::filesystem::current_path(std::filesystem::path(folder), ec);
    }
    ~FolderScope() {
        std::error_code ec;
        if (!m_Previous.empty()) std::filesystem::current_path(m_Previous, ec);
    }
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

private:
    std::filesystem::path m_Previous;
};

}  // namespace

CBranch::CBranch(const std::wstring& folder, const std::wstring& file, const std::wstring& id)
    : CWidget(L"branch"), m_SplashWidget(new brio::gui::CImageWidget()) {
    const FolderScope scope(folder);
    brio::core::CSettings tree;
    tree.LoadXml(file);  // a missing or broken file is logged by the reader and leaves the tree empty
    if (const CSettingsGroup* resources = FindFirst(tree, L"Resources"))
        if (brio::core::CResourceManager* manager = brio::core::CResourceManager::GetCurrent())
            manager->LoadResources(*resources);
    if (const CSettingsGroup* branch = FindBranch(tree, id)) {
        for (const CSettingsGroup::Ptr& child : branch->GetChildren()) {
            if (child->GetId() == L"LogosGroup") {
                LayOutGroup(*child);
            } else if (child->GetId() == L"Logo") {
                m_DeferredLogos.push_back(MakeLogo(*child));
            } else if (child->GetId() == L"Splash") {
                Splash splash;
                child->ReadValue(L"image", splash.image);
                child->ReadValue(L"time", splash.time);
                child->ReadValue(L"show_time", splash.showTime);
                m_Splashes.push_back(splash);
            }
        }
    }
    AddWidget(m_SplashWidget);
    StartNextSplash();
}

CBranch::WidgetPtr CBranch::MakeLogo(const CSettingsGroup& element) {
    std::wstring image, url;
    int x = -1, y = -1, layer = 0;
    element.ReadValue(L"image", image);
    element.ReadValue(L"x", x);
    element.ReadValue(L"y", y);
    element.ReadValue(L"layer", layer);
    element.ReadValue(L"url", url);
    WidgetPtr logo;
    if (url.empty()) {
        logo = new brio::gui::CImageWidget(image, std::wstring(), brio::gui::LayerTop, 0);
    } else {
        logo = new brio::gui::CButtonWidget(brio::graphics::CImage(image), nullptr, std::wstring(),
                                            brio::gui::LayerTop, 0);
        m_LogoLinks[logo.get()] = url;
    }
    logo->SetLayer(static_cast<unsigned int>(layer));
    logo->SetOffset(static_cast<float>(x), static_cast<float>(y));
    return logo;
}

void CBranch::LayOutGroup(const CSettingsGroup& group) {
    int x = -1, y = -1, dx = -1;
    std::wstring align = L"top", direction = L"right";
    group.ReadValue(L"x", x);
    group.ReadValue(L"y", y);
    group.ReadValue(L"dx", dx);
    group.ReadValue(L"align", align);
    group.ReadValue(L"direction", direction);
    const bool right = direction != L"left";
    const CSettingsGroup* first = FindFirst(group, L"Logo");
    if (first == &group) first = nullptr;
    int ref = 0, sum = 0;
    bool isFirst = true;
    for (const CSettingsGroup* element = first; element; element = element->GetNextSiblingRef()) {
        if (element->GetId() != L"Logo") continue;
        WidgetPtr logo = MakeLogo(*element);
        const brio::misc::Vector<float> size = logo->GetSize();
        const int width = static_cast<int>(size.x);
        if (isFirst) {
            logo->SetOffset(static_cast<float>(x), static_cast<float>(y));
            ref = static_cast<int>(size.y);
            if (right) sum += width;
            isFirst = false;
        } else {
            float left;
            if (right) {
                left = static_cast<float>(x + dx + sum);
                sum += width;
            } else {
                sum += width;
                left = static_cast<float>(x - dx - sum);
            }
            float top = static_cast<float>(y);
            if (align == L"center")
                top = (static_cast<float>(ref) - size.y) * 0.5f + static_cast<float>(y);
            else if (align == L"bottom")
                top = static_cast<float>(y + ref) - size.y;
            logo->SetOffset(left, top);
        }
        AddWidget(logo);
    }
}

void CBranch::StartNextSplash() {
    brio::core::CResourceManager* manager = brio::core::CResourceManager::GetCurrent();
    while (!m_Splashes.empty()) {
        const Splash& splash = m_Splashes.front();
        m_SplashWidget->SetImage(splash.image);
        m_SplashWidget->SetColor(Color(255, 255, 255, 0));
        const brio::graphics::CAnimatedTexture* texture = manager ? manager->GetTexture(splash.image) : nullptr;
        if (!texture) {
            m_Splashes.pop_front();
            continue;
        }
        const float width = static_cast<float>(texture->GetWidth());
        const float height = static_cast<float>(texture->GetHeight());
        m_SplashWidget->SetSize(width, height);
        brio::misc::Vector<int> screen(1024, 768);
        if (brio::core::CApplication* app = brio::core::GetApplication())
            if (app->GetRenderer()) screen = app->GetRenderer()->GetSourceResolution();
        m_SplashWidget->SetOffset((static_cast<float>(screen.x) - width) * 0.5f,
                                  (static_cast<float>(screen.y) - height) * 0.5f);
        m_SplashStart = Now();
        return;
    }
}

void CBranch::SetParent(brio::gui::CBaseWidget* parent) {
    CWidget::SetParent(parent);
    if (!parent) return;
    SetOffset(0.0f, 0.0f);
    const brio::misc::Vector<float> size = parent->GetSize();
    SetSize(size.x, size.y);
}

void CBranch::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (!sender || event != L"pressed") return;
    const auto link = m_LogoLinks.find(sender);
    if (link != m_LogoLinks.end()) brio::platform::OpenUrl(link->second);
}

void CBranch::DoDraw(brio::graphics::CRenderer* renderer) {
    if (!m_Finished && renderer) renderer->SetColor(Color(255, 255, 255, 255));
    CWidget::DoDraw(renderer);
}

void CBranch::DoUpdate() {
    if (m_Finished) return;
    if (m_Splashes.empty()) {
        for (const WidgetPtr& logo : m_DeferredLogos) AddWidget(logo);
        m_SplashWidget->SetColor(Color(0, 0, 0, 0));
        m_Finished = true;
        return;
    }
    const Splash& splash = m_Splashes.front();
    const float elapsed = Now() - m_SplashStart;
    const float time = static_cast<float>(splash.time);
    const float show = static_cast<float>(splash.showTime);
    if (elapsed >= time) {
        m_Splashes.pop_front();
        StartNextSplash();
        return;
    }
    int alpha;
    if (elapsed < show)
        alpha = std::min(255, static_cast<int>(elapsed * 255.0f / show));
    else if (elapsed <= time - show)
        alpha = 255;
    else
        alpha = std::clamp(static_cast<int>(255.0f - (elapsed - (time - show)) * 255.0f / show), 0, 255);
    m_SplashWidget->SetColor(Color(255, 255, 255, static_cast<std::uint8_t>(alpha)));
}

}  // namespace tarn
