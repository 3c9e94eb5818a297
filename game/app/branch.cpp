#include "game/app/branch.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/image_widget.h"
#include "game/common/gui_helpers.h"
#include "platform/path.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;

CBranch::UrlOpener g_Opener;

void OpenUrl(const std::string& url) {
    if (g_Opener)
        g_Opener(url);
    else
        SDL_OpenURL(url.c_str());
}

int ReadInt(const CSettingsGroup& group, const wchar_t* key, int fallback) {
    int value = fallback;
    group.ReadValue(key, value);
    return value;
}

/// Makes the folder current for its lifetime and puts the old one back.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::wstring& folder) {
        std::error_code ec;
        m_Old = std::filesystem::current_path(ec);
        if (!folder.empty()) std::filesystem::current_path(brio::platform::NativePath(folder), ec);
    }
    ~CurrentFolder() {
        std::error_code ec;
        if (!m_Old.empty()) std::filesystem::current_path(m_Old, ec);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_Old;
};

}  // namespace

int SplashAlpha(float elapsed, int time, int showTime) {
    const float t = static_cast<float>(time);
    const float f = static_cast<float>(showTime);
    if (elapsed < f) return std::min(255, static_cast<int>(elapsed * 255 / f));
    if (elapsed <= t - f) return 255;
    return std::clamp(static_cast<int>(255 - (elapsed - (t - f)) * 255 / f), 0, 255);
}

CBranch::CBranch(const std::wstring& folder, const std::wstring& file, const std::wstring& id)
    : CWidget(L"branch", 0), m_SplashWidget(new brio::gui::CImageWidget(std::wstring(), std::wstring(), 0, 0)) {
    {
        CurrentFolder current(folder);
        brio::core::CSettings tree;
        tree.LoadXml(brio::misc::ToWideString(brio::platform::NativePath(file)));
        if (const CSettingsGroup* resources = tree.GetChildRef(L"Resources", true))
            brio::core::LoadResourceGroups(*resources);
        if (const CSettingsGroup* branch = tree.GetChildByAttributeRef(L"Branch", L"id", id, true)) {
            for (const CSettingsGroup::Ptr& child : branch->GetChildren()) {
                if (child->GetId() == L"LogosGroup") {
                    LayOutGroup(*child);
                } else if (child->GetId() == L"Logo") {
                    m_DeferredLogos.push_back(MakeLogo(*child));
                } else if (child->GetId() == L"Splash") {
                    Splash splash;
                    splash.image = child->GetValue(L"image");
                    splash.time = ReadInt(*child, L"time", splash.time);
                    splash.showTime = ReadInt(*child, L"show_time", splash.showTime);
                    m_Splashes.push_back(splash);
                }
            }
        }
        AddWidget(m_SplashWidget);
    }
    StartNextSplash();
}

CBranch::~CBranch() = default;

void CBranch::SetUrlOpener(UrlOpener opener) { g_Opener = std::move(opener); }

CBranch::WidgetPtr CBranch::MakeLogo(const CSettingsGroup& element) {
    const std::wstring image = element.GetValue(L"image");
    const std::string url = brio::misc::ToNarrowString(element.GetValue(L"url"));
    WidgetPtr logo;
    if (url.empty()) {
        logo = new brio::gui::CImageWidget(image, std::wstring(), 0, 0);
    } else {
        logo = new brio::gui::CButtonWidget(brio::graphics::CImage(image), nullptr, std::wstring(), 0, 0);
        m_Links[logo.get()] = url;
    }
    logo->SetLayer(static_cast<unsigned int>(ReadInt(element, L"layer", 0)));
    logo->SetOffset(static_cast<float>(ReadInt(element, L"x", -1)), static_cast<float>(ReadInt(element, L"y", -1)));
    return logo;
}

void CBranch::LayOutGroup(const CSettingsGroup& group) {
    const int x = ReadInt(group, L"x", -1);
    const int y = ReadInt(group, L"y", -1);
    const int dx = ReadInt(group, L"dx", -1);
    const std::wstring align = group.IsValue(L"align") ? group.GetValue(L"align") : L"top";
    const bool left = group.GetValue(L"direction") == L"left";
    int ref = 0;
    int sum = 0;
    bool first = true;
    for (const CSettingsGroup* element = group.GetChildRef(L"Logo", true); element;
         element = element->GetNextSiblingRef()) {
        if (element->GetId() != L"Logo") continue;
        WidgetPtr logo = MakeLogo(*element);
        const float width = logo->GetSize().x;
        const float height = logo->GetSize().y;
        if (first) {
            logo->SetOffset(static_cast<float>(x), static_cast<float>(y));
            ref = static_cast<int>(height);
            if (!left) sum += static_cast<int>(width);
            first = false;
        } else {
            float offsetX;
            if (!left) {
                offsetX = static_cast<float>(x + dx + sum);
                sum += static_cast<int>(width);
            } else {
                sum += static_cast<int>(width);
                offsetX = static_cast<float>(x - dx - sum);
            }
            float offsetY = static_cast<float>(y);
            if (align == L"center")
                offsetY = (static_cast<float>(ref) - height) * 0.5f + static_cast<float>(y);
            else if (align == L"bottom")
                offsetY = static_cast<float>(y + ref) - height;
            logo->SetOffset(offsetX, offsetY);
        }
        AddWidget(logo);
    }
}

void CBranch::StartNextSplash() {
    while (!m_Splashes.empty()) {
        m_SplashWidget->SetImage(m_Splashes.front().image);
        m_SplashWidget->SetColor(brio::graphics::Color(255, 255, 255, 0));
        const brio::graphics::CImage& image = m_SplashWidget->GetImage();
        if (!image.GetTexture()) {
            m_Splashes.pop_front();
            continue;
        }
        const brio::misc::Vector<int> size = image.GetTextureSize();
        const brio::misc::Vector<int> screen = GuiSourceResolution();
        m_SplashWidget->SetSize(static_cast<float>(size.x), static_cast<float>(size.y));
        m_SplashWidget->SetOffset((screen.x - size.x) * 0.5f, (screen.y - size.y) * 0.5f);
        m_SplashStart = GuiTime();
        return;
    }
}

void CBranch::DoUpdate() {
    if (m_Finished) return;
    if (m_Splashes.empty()) {
        for (const WidgetPtr& logo : m_DeferredLogos) AddWidget(logo);
        m_SplashWidget->SetColor(brio::graphics::Color(0, 0, 0, 0));
        m_Finished = true;
        return;
    }
    const float elapsed = GuiTime() - m_SplashStart;
    const Splash& splash = m_Splashes.front();
    if (elapsed >= static_cast<float>(splash.time)) {
        m_Splashes.pop_front();
        StartNextSplash();
        return;
    }
    m_SplashWidget->SetColor(brio::graphics::Color(255, 255, 255, SplashAlpha(elapsed, splash.time, splash.showTime)));
}

void CBranch::SetParent(brio::gui::CBaseWidget* parent) {
    CWidget::SetParent(parent);
    if (!parent) return;
    SetOffset(0, 0);
    SetSize(parent->GetSize().x, parent->GetSize().y);
}

void CBranch::OnParentResized(const brio::misc::Vector<float>&) {
    if (brio::gui::CBaseWidget* parent = GetParent()) SetSize(parent->GetSize().x, parent->GetSize().y);
}

void CBranch::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (!sender || event != L"pressed") return;
    const auto link = m_Links.find(sender);
    if (link != m_Links.end()) OpenUrl(link->second);
}

void CBranch::DoDraw(brio::graphics::CRenderer* renderer) {
    if (!m_Finished && renderer) renderer->SetColor(brio::graphics::Color(255, 255, 255, 255));
    CWidget::DoDraw(renderer);
}

}  // namespace tarn
