#include "editors/brick/editor_brick_template.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tarn::be {

CEditorBrickTemplate::CEditorBrickTemplate(const CBrickTemplate& source)
    : CBrickTemplate(source), m_CurrentHp(source.GetMaxHp()) {}

CEditorBrickTemplate::~CEditorBrickTemplate() = default;

boost::intrusive_ptr<CBrickTemplate> CEditorBrickTemplate::Clone() const {
    // The copy constructor clones the effects in order.
    return new CEditorBrickTemplate(*this);
}

int CEditorBrickTemplate::ClampHp(int hp) const {
    return hp < 0 ? 0 : std::min(hp, GetMaxHp());
}

void CEditorBrickTemplate::SetCurrentHp(int hp) {
    m_CurrentHp = ClampHp(hp);
}

void CEditorBrickTemplate::SetMaxHp(int maxHp) {
    CBrickTemplate::SetMaxHp(std::max(maxHp, 1));
    m_CurrentHp = std::min(m_CurrentHp, GetMaxHp());
}

int CEditorBrickTemplate::GetHpImageIndex(int hp) const {
    const ImageMap& images = GetImages();
    if (images.empty()) return -1;
    return static_cast<int>(std::distance(images.begin(), images.lower_bound(hp)));
}

int CEditorBrickTemplate::GetHpAtIndex(int index) const {
    const ImageMap& images = GetImages();
    if (index < 0 || index >= static_cast<int>(images.size())) return GetMaxHp();
    return std::next(images.begin(), index)->first;
}

bool CEditorBrickTemplate::HasNextHpImage() const {
    const ImageMap& images = GetImages();
    if (images.size() < 2) return false;
    const auto next = images.upper_bound(m_CurrentHp);
    return next != images.end() && next->first <= GetMaxHp();
}

bool CEditorBrickTemplate::HasPrevHpImage() const {
    const ImageMap& images = GetImages();
    return images.size() >= 2 && std::next(images.begin())->first <= m_CurrentHp;
}

void CEditorBrickTemplate::SelectNextHpImage() {
    const ImageMap& images = GetImages();
    if (images.size() < 2) return;
    const auto next = images.upper_bound(m_CurrentHp);
    if (next != images.end()) m_CurrentHp = ClampHp(next->first);
}

void CEditorBrickTemplate::SelectPrevHpImage() {
    const ImageMap& images = GetImages();
    if (images.size() < 2) return;
    const auto at = images.lower_bound(m_CurrentHp);
    if (at == images.end()) return;
    m_CurrentHp = ClampHp(at == images.begin() ? at->first : std::prev(at)->first);
}

const CBrickTemplate::Image* CEditorBrickTemplate::FindHpImage(int hp) const {
    const ImageMap& images = GetImages();
    if (images.empty()) return nullptr;
    const auto above = images.upper_bound(hp);
    return above == images.begin() ? &above->second : &std::prev(above)->second;
}

CBrickTemplate::ImageMap::iterator CEditorBrickTemplate::FindShown() {
    ImageMap& images = GetImageMap();
    const auto above = images.upper_bound(m_CurrentHp);
    return above == images.begin() ? above : std::prev(above);
}

void CEditorBrickTemplate::RemoveCurrentHpImage() {
    if (GetImages().empty()) return;
    GetImageMap().erase(FindShown());
}

void CEditorBrickTemplate::ReplaceCurrentHpImage(const Image& image, int hp) {
    if (GetImages().empty()) return;
    ImageMap& images = GetImageMap();
    const int from = FindShown()->first;
    const auto taken = images.find(hp);
    if (hp != from && taken != images.end()) {
        // The picture that held hp takes the shown picture's place: the two swap, none is dropped.
        images.insert_or_assign(from, taken->second);
        taken->second = image;
        return;
    }
    RemoveCurrentHpImage();
    images.emplace(hp, image);
}

void CEditorBrickTemplate::AddHpImage(const Image& image, int hp) {
    GetImageMap().emplace(hp, image);
}

void CEditorBrickTemplate::SwapWithPrevHpImage() {
    ImageMap& images = GetImageMap();
    if (images.size() < 2) return;
    auto j = images.lower_bound(m_CurrentHp);
    if (j == images.end()) return;
    auto i = j == images.begin() ? j : std::prev(j);
    if (j->first > m_CurrentHp) {
        // The shown picture is the one before j.
        if (i != images.begin()) --i;
        if (j != images.begin()) --j;
    }
    if (i != j) std::swap(i->second, j->second);
}

void CEditorBrickTemplate::SwapWithNextHpImage() {
    ImageMap& images = GetImageMap();
    if (images.size() < 2) return;
    const auto k = images.upper_bound(m_CurrentHp);
    if (k == images.end() || k == images.begin()) return;
    std::swap(std::prev(k)->second, k->second);
}

}  // namespace tarn::be
