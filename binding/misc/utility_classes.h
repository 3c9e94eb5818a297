// Script classes of the engine's utility types in brio.misc: proxy record, file watcher, string
// tables, local strings, the counted base and the XML writer with its elements.
#pragma once

namespace corvid::impl {
class GenericClass;
class GenericFunction;
}  // namespace corvid::impl

namespace brio::misc {

corvid::impl::GenericClass* DeclareProxySettingsClass();
corvid::impl::GenericClass* DeclareFileWatcherClass();
corvid::impl::GenericClass* DeclareStringTableClass();
/// Instance of the shared string table, for the namespace g_StringTable.
corvid::impl::GenericFunction* DeclareStringTableInstance();
corvid::impl::GenericClass* DeclareLocalStringClass();
corvid::impl::GenericClass* DeclareRefCountedObjClass();
corvid::impl::GenericClass* DeclareXmlWriterClass();
corvid::impl::GenericClass* DeclareXmlElementClass();

}  // namespace brio::misc
