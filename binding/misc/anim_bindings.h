// The script interface of the clip animation library (brio.misc.anim), declared for the misc
// registration, which appends it to brio.misc before anything else.
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::misc {

/// A new namespace declaration "anim" holding the clip and path classes in insertion order; the
/// caller appends it (AddNamespace takes it over).
corvid::impl::DeclaratedNamespace* DeclareAnimNamespace();

}  // namespace brio::misc
