// The tree widget of brio.gui with its counted-pointer class and the namespace CTreeWidget (CNode,
// SelectedNodesT and its iterators).
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::gui::binding {

void DeclareTreeWidget(corvid::impl::DeclaratedNamespace& gui);

}  // namespace brio::gui::binding
