// The level's script interface, bound at the root of each level's own script state: the class of the
// running level, which scripts reach as g_Level.
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace tarn {

/// A new root namespace declaration (empty name) holding the level's classes; nothing is registered
/// until the caller inserts it into a host, which takes it over.
corvid::impl::DeclaratedNamespace* DeclareLevelBindings();

}  // namespace tarn
