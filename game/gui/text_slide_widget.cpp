#include "game/gui/text_slide_widget.h"

#include <cwchar>

#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "game/common/game_utils.h"
#include "game/common/gui_helpers.h"
#include "game/render/widget_effects.h"

namespace tarn {

namespace {

constexpr const wchar_t* MarkCharacters = L"[]<>{}";
constexpr float DefaultSlideTime = 10000.0f;

bool IsMark(wchar_t c) {
    return std::wcschr(MarkCharacters, c) != nullptr && c != 0;
}

}  // namespace

CTextSlideWidget::CTextSlideWidget() : CWidget(std::wstring(), 0, 0) {
    RemFlags(brio::gui::FlagClipDraw);
}

bool CTextSlideWidget::GatherTag() {
    while (m_Position < m_Text.size() && !IsMark(m_Text[m_Position])) m_Token += m_Text[m_Position++];
    return m_Position < m_Text.size();
}

void CTextSlideWidget::ExpectClosing(wchar_t closing, const wchar_t* message) {
    if (m_Text[m_Position] == closing) {
        ++m_Position;
        return;
    }
    brio::core::GetLog().LogString(brio::core::Error, message);
}

void CTextSlideWidget::Detect(const std::wstring& text, const std::wstring& font) {
    m_CursorY = 0.0f;
    m_Text = text;
    m_FontName = font;
    m_Position = 0;
    while (m_Position < m_Text.size()) {
        m_Token.clear();
        const wchar_t c = m_Text[m_Position];
        if (c == L'[') {
            ++m_Position;
            if (!GatherTag()) break;
            AddPicture();
            ExpectClosing(L']',
                          L"Не правильное завершение определения image'а необходими завершать символом ']'");
        } else if (c == L'<') {
            ++m_Position;
            if (!GatherTag()) break;
            int a = 255, r = 255, g = 255, b = 255;
            std::swscanf(m_Token.c_str(), L"%i %i %i %i", &a, &r, &g, &b);
            m_Color = brio::graphics::Color(r, g, b, a);
            ExpectClosing(L'>',
                          L"Не правильное завершение определения color'а необходими завершать символом '>'");
        } else if (c == L'{') {
            ++m_Position;
            const bool gap = m_Position < m_Text.size() && m_Text[m_Position] == L'{';
            if (gap) ++m_Position;
            if (!GatherTag()) break;
            const float number = std::wcstof(m_Token.c_str(), nullptr);
            if (gap) {
                m_CursorY += number;
                ExpectClosing(
                    L'}', L"Не правильное завершение определения shift'а необходими завершать символом '}'");
            } else {
                m_Scale = number;
                ExpectClosing(
                    L'}', L"Не правильное завершение определения scale'а необходими завершать символом '}'");
            }
        } else if (IsMark(c)) {
            ++m_Position;  // a stray closing mark starts nothing
        } else {
            while (m_Position < m_Text.size() && !IsMark(m_Text[m_Position]) && m_Text[m_Position] != L'\n')
                m_Token += m_Text[m_Position++];
            if (m_Position < m_Text.size() && m_Text[m_Position] == L'\n') {
                if (m_Token.empty()) m_Token = L"\n";
                ++m_Position;
            }
            AddLabel();
        }
    }
    const float speed = TemplateFloat(GetConstantsSettings().GetChild(L"credits"), L"speed");
    m_SlideTime = speed == 0.0f ? DefaultSlideTime : m_CursorY / speed * 1000.0f;
    for (const WidgetPtr& child : GetChildren())
        child->AddEffect(new CPositionChangeEffect({child->GetOffset().x, child->GetOffset().y - m_CursorY},
                                                   m_SlideTime, 0.0f));
}

void CTextSlideWidget::AddLabel() {
    const brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    boost::intrusive_ptr<brio::gui::CLabelWidget> label(new brio::gui::CLabelWidget(
        resources ? resources->GetFont(m_FontName) : nullptr, m_Token, std::wstring(), 0, 0));
    label->SetInsets(brio::gui::Insets<float>());
    label->SetColor(m_Color);
    label->SetFontScale(m_Scale);
    const brio::misc::Vector<float> size = label->GetPreferredSize();  // at the font scale
    label->SetOffset((m_Size.x - size.x) / 2.0f, m_CursorY);
    label->SetSize(size.x, size.y);
    m_CursorY += size.y;
    AddWidget(label);
}

void CTextSlideWidget::AddPicture() {
    boost::intrusive_ptr<brio::gui::CImageWidget> picture(
        new brio::gui::CImageWidget(m_Token, std::wstring(), 0, 0));
    const brio::misc::Vector<float> size = picture->GetPreferredSize();
    picture->SetSize(size.x, size.y);
    picture->SetOffset((m_Size.x - size.x) / 2.0f, m_CursorY);
    m_CursorY += size.y;
    AddWidget(picture);
}

void CTextSlideWidget::DoUpdate() {
    for (const WidgetPtr& child : GetChildren())
        if (child->GetOffset().y + child->GetSize().y <= 0.0f) child->AddFlags(brio::gui::FlagDead);
    if (GetChildren().empty()) Detect(m_Text, m_FontName);
}

}  // namespace tarn
