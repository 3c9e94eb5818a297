#include "editors/common/effect_list_dialogs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cwchar>
#include <cwctype>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/gui/base_widget.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/list_widget.h"
#include "game/common/game_utils.h"
#include "game/render/info_panel.h"

namespace tarn {

namespace {

constexpr const wchar_t* Pressed = L"pressed";
constexpr const wchar_t* LineSelected = L"line_selected";

bool Contains(const CDialogEffectEditBase::EffectList& list, const EffectDataPtr& effect) {
    return std::find(list.begin(), list.end(), effect) != list.end();
}

/// A "max_amount": a whole decimal integer; empty counts as 0, anything else is logged and counts 0.
int ReadMaxAmount(const std::wstring& type, const std::wstring& text) {
    if (text.empty()) return 0;
    wchar_t* end = nullptr;
    errno = 0;
    const long value = std::wcstol(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE || value < INT_MIN || value > INT_MAX ||
        std::iswspace(text.front())) {
        GetLuaLogChannel().LogString(brio::core::Error, L"Effect type \"" + type +
                                                            L"\" has a max_amount that is no integer: \"" +
                                                            text + L"\"; it counts as 0");
        return 0;
    }
    return static_cast<int>(value);
}

}  // namespace

bool IsOfferedEffect(const EffectDataPtr& effect) {
    return effect && !effect->GetId().empty() && !effect->GetType().empty();
}

std::vector<EffectDataPtr> WithUnofferedEffects(const std::vector<EffectDataPtr>& original,
                                                const std::vector<EffectDataPtr>& chosen) {
    std::vector<EffectDataPtr> result;
    for (const EffectDataPtr& effect : chosen) result.push_back(effect->Clone());
    for (std::size_t i = 0; i < original.size(); ++i)
        if (original[i] && !IsOfferedEffect(original[i]))
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(std::min(i, result.size())),
                          original[i]->Clone());
    return result;
}

// ---- base ----

CDialogEffectEditBase::CDialogEffectEditBase() = default;
CDialogEffectEditBase::~CDialogEffectEditBase() = default;

void CDialogEffectEditBase::Load(const brio::core::CSettingsGroup& description,
                                 const brio::core::CSettingsGroup& templates) {
    CPropDialog::Load(description, templates);
    GetChildWidget(m_ChosenList, *this, L"brick_effect_list", false);
    GetChildWidget(m_AddButton, *this, L"add_effect_to_brick_button", false);
    GetChildWidget(m_RemoveButton, *this, L"remove_effect_from_brick_button", false);
    GetChildWidget(m_FreeList, *this, L"free_effect_list", false);
    GetChildWidget(m_EditButton, *this, L"edit_effect_button", false);
    LoadPossibleEffects();
    for (const EffectDataPtr& edited : GetEditedEffects())
        if (edited) ChooseEffect(FindPossibleEffect(edited->GetId()));
    RebuildFreeEffects();
    SetCurrentEffect(nullptr);
    CDialogEffectEditBase::UpdateLists();
}

void CDialogEffectEditBase::LoadPossibleEffects() {
    const brio::core::CSettingsGroup* all = GetSettingsRoot().GetChildRef(L"AllPossibleEffect");
    const brio::core::CSettingsGroup* types = all ? all->GetChildRef(L"BrickPossibleEffects") : nullptr;
    if (!types) {
        GetLuaLogChannel().LogString(
            brio::core::Error, L"No AllPossibleEffect/BrickPossibleEffects settings: no effects to offer");
        return;
    }
    for (const brio::core::CSettingsGroup::Ptr& type : types->GetChildren()) {
        const std::wstring& id = type->GetValue(L"id");
        const auto known = m_TypeLimits.find(id);
        if (known == m_TypeLimits.end())
            m_TypeLimits[id] = ReadMaxAmount(id, type->GetValue(L"max_amount"));
        else if (type->IsValue(L"max_amount"))
            known->second = ReadMaxAmount(id, type->GetValue(L"max_amount"));
        for (const brio::core::CSettingsGroup::Ptr& element : type->GetChildren()) {
            AddPossibleEffect(CreateEffectData(*element));
        }
    }
}

void CDialogEffectEditBase::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (IsClosed()) return;  // kept past its run: what it edits may be gone
    CPropDialog::OnChildAction(event, sender);
    if (!sender) return;
    if (event == Pressed) {
        const EffectDataPtr current = GetCurrentEffect();
        if (sender == m_AddButton.get()) {
            // Only a free effect can be added, so no type goes past its limit.
            if (current && Contains(m_Free, current)) {
                ChooseEffect(current);
                OnEffectsChanged();
            }
            RebuildFreeEffects();
        } else if (sender == m_RemoveButton.get()) {
            if (current && Contains(m_Chosen, current)) {
                UnchooseEffect(current);
                OnEffectsChanged();
            }
            RebuildFreeEffects();
        } else if (sender == m_EditButton.get()) {
            EditCurrentEffect();
        }
    } else if (event == LineSelected) {
        if (sender == m_ChosenList.get())
            OnEffectLineSelected(m_ChosenList.get(), m_FreeList.get());
        else if (sender == m_FreeList.get())
            OnEffectLineSelected(m_FreeList.get(), m_ChosenList.get());
    }
}

void CDialogEffectEditBase::AddPossibleEffect(const EffectDataPtr& effect) {
    if (!IsOfferedEffect(effect) || FindPossibleEffect(effect->GetId())) return;
    m_Possible.push_back(effect);
    m_TypeLimits.emplace(effect->GetType(), 0);
}

EffectDataPtr CDialogEffectEditBase::FindPossibleEffect(const std::wstring& id) const {
    for (const EffectDataPtr& effect : m_Possible)
        if (effect->GetId() == id) return effect;
    return nullptr;
}

void CDialogEffectEditBase::ChooseEffect(const EffectDataPtr& effect) {
    if (!effect) return;
    const auto limit = m_TypeLimits.find(effect->GetType());
    if (limit == m_TypeLimits.end() || Contains(m_Chosen, effect)) return;
    m_Chosen.push_back(effect);
    --limit->second;
}

void CDialogEffectEditBase::UnchooseEffect(const EffectDataPtr& effect) {
    if (!effect) return;
    const auto chosen = std::find(m_Chosen.begin(), m_Chosen.end(), effect);
    if (chosen == m_Chosen.end()) return;
    m_Chosen.erase(chosen);
    const auto limit = m_TypeLimits.find(effect->GetType());
    if (limit != m_TypeLimits.end()) ++limit->second;
}

void CDialogEffectEditBase::RebuildFreeEffects() {
    m_Free.clear();
    for (const EffectDataPtr& effect : m_Possible) {
        const auto limit = m_TypeLimits.find(effect->GetType());
        if (limit != m_TypeLimits.end() && limit->second > 0 && !Contains(m_Chosen, effect))
            m_Free.push_back(effect);
    }
    UpdateLists();
}

void CDialogEffectEditBase::UpdateLists() {
    const std::pair<brio::gui::CListWidget*, const EffectList*> lists[] = {{m_ChosenList.get(), &m_Chosen},
                                                                           {m_FreeList.get(), &m_Free}};
    for (const auto& [list, effects] : lists) {
        if (!list) continue;
        list->ClearLines();
        for (const EffectDataPtr& effect : *effects) list->AddLine(effect->GetId());
    }
    RestoreSelection();
}

void CDialogEffectEditBase::RestoreSelection() {
    auto select = [](brio::gui::CListWidget* list, int line, brio::gui::CListWidget* other) {
        list->SelectLine(line, true);
        if (other) other->SelectLine(-1, true);
    };
    auto find = [](brio::gui::CListWidget* list, const std::wstring& id) {
        if (list)
            for (unsigned int i = 0; i < list->EnumLines(); ++i)
                if (list->GetLine(i) == id) return static_cast<int>(i);
        return -1;
    };
    if (const EffectDataPtr current = GetCurrentEffect()) {
        for (const auto& [list, other] : {std::pair(m_ChosenList.get(), m_FreeList.get()),
                                          std::pair(m_FreeList.get(), m_ChosenList.get())}) {
            const int line = find(list, current->GetId());
            if (line >= 0) {
                select(list, line, other);
                return;
            }
        }
    }
    if (m_ChosenList && m_ChosenList->EnumLines() > 0)
        select(m_ChosenList.get(), 0, m_FreeList.get());
    else if (m_FreeList && m_FreeList->EnumLines() > 0)
        select(m_FreeList.get(), 0, m_ChosenList.get());
}

void CDialogEffectEditBase::OnEffectLineSelected(brio::gui::CListWidget* list,
                                                 brio::gui::CListWidget* other) {
    if (!list || list->GetSelectedLine() < 0) return;
    const EffectDataPtr effect =
        FindPossibleEffect(list->GetLine(static_cast<unsigned int>(list->GetSelectedLine())));
    if (!effect) return;
    if (other) other->SelectLine(-1, true);
    SetCurrentEffect(effect);
    if (!m_EditButton) return;
    constexpr int Off = brio::gui::FlagHidden | brio::gui::FlagDisabled;
    if (effect->HasChangeWindow())
        m_EditButton->RemFlags(Off);
    else
        m_EditButton->AddFlags(Off);
}

bool CDialogEffectEditBase::EditCurrentEffect() {
    const EffectDataPtr current = GetCurrentEffect();
    if (!current) return false;
    const ChangeWindowPtr window = current->OpenChangeWindow();
    if (!window) return false;
    const brio::misc::Vector<float> room = GetSize(), size = window->GetSize();
    window->SetOffset((room.x - size.x) * 0.5f, (room.y - size.y) * 0.5f);
    const bool accepted = DoModal(window) == 1;
    if (accepted) OnEffectsChanged();
    UpdateLists();
    return accepted;
}

// ---- the bricks' dialog ----

CDialogEffectEdit::CDialogEffectEdit(const std::vector<EffectList*>& targets) : m_Targets(targets) {
    m_Targets.erase(std::remove(m_Targets.begin(), m_Targets.end(), nullptr), m_Targets.end());
    for (const EffectList* target : m_Targets) {
        EffectList saved;
        for (const EffectDataPtr& effect : *target)
            if (effect) saved.push_back(effect->Clone());
        m_Saved.push_back(std::move(saved));
    }
    if (m_Targets.empty()) return;
    for (const EffectDataPtr& first : *m_Targets.front()) {
        if (!first) continue;
        bool common = true, differ = false;
        for (const EffectList* target : m_Targets) {
            const auto match = std::find_if(target->begin(), target->end(), [&](const EffectDataPtr& effect) {
                return effect && effect->GetId() == first->GetId();
            });
            if (match == target->end()) {
                common = false;
                break;
            }
            if (!(*match)->IsEqual(*first)) differ = true;
        }
        if (!common) continue;
        const EffectDataPtr clone = first->Clone();
        if (differ) clone->ResetToDefaults();
        m_Common.push_back(clone);
        AddPossibleEffect(clone);
    }
}

CDialogEffectEdit::~CDialogEffectEdit() = default;

void CDialogEffectEdit::OnCancel() {
    CDialogEffectEditBase::OnCancel();
    for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        m_Targets[i]->clear();
        for (const EffectDataPtr& effect : m_Saved[i]) m_Targets[i]->push_back(effect->Clone());
    }
}

void CDialogEffectEdit::UpdateLists() {
    CDialogEffectEditBase::UpdateLists();
    if (!m_Changed) return;
    for (std::size_t i = 0; i < m_Targets.size(); ++i)
        *m_Targets[i] = WithUnofferedEffects(m_Saved[i], GetChosenEffects());
}

}  // namespace tarn
