// The transformation widget and the time line of brio.gui with the namespace CTimeLineWidget (bars,
// animations, key points, their counted-pointer classes and iterators).
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::gui::binding {

void DeclareTimeLine(corvid::impl::DeclaratedNamespace& gui);

}  // namespace brio::gui::binding
