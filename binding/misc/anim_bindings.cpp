#include "binding/misc/anim_bindings.h"

#include "binding/corvid/corvid.h"

namespace brio::misc {

corvid::impl::DeclaratedNamespace* DeclareAnimNamespace() { return corvid::Namespace("anim"); }

}  // namespace brio::misc
