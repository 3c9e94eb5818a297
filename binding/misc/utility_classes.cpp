#include "binding/misc/utility_classes.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "binding/corvid/corvid.h"
#include "binding/std/container_binding.h"
#include "engine/misc/file_watcher.h"
#include "engine/misc/ref_counted_obj.h"
#include "engine/misc/string_table.h"
#include "engine/misc/system_utils.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc {

namespace {

namespace ci = corvid::impl;

ProxySettings* NewProxySettings() {
    auto* settings = new ProxySettings();
    settings->Port = 80;
    return settings;
}

CXmlWriter* NewXmlWriter() {
    return new CXmlWriter(true);
}
CXmlWriter* NewXmlWriterWith(bool withDeclaration) {
    return new CXmlWriter(withDeclaration);
}
CXmlWriter* NewXmlWriterWithTwo(bool withDeclaration, bool /*unused*/) {
    return new CXmlWriter(withDeclaration);
}

void SaveXmlToFile(const CXmlWriter& writer, const std::wstring& fileName) {
    writer.SaveToFile(fileName);
}
/// A script string is terminated: a length beyond it, or a negative one, writes the whole text.
void WriteXmlBytes(CXmlWriter& writer, const char* text, int length) {
    if (!text) return;
    const std::size_t size = std::strlen(text);
    if (length < 0 || static_cast<std::size_t>(length) > size) length = static_cast<int>(size);
    writer.Write(text, length);
}
void WriteXmlText(CXmlWriter& writer, const wchar_t* text) {
    writer.Write(text);
}

/// Elements keep their name's pointer until they close, longer than a script string may live; names
/// from scripts are kept for the run (tag names are few).
const char* KeepElementName(const char* name) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    return names.insert(name ? name : "").first->c_str();
}
CXmlElement* NewChildElement(CXmlElement& parent, const char* name) {
    return new CXmlElement(parent, KeepElementName(name));
}
CXmlElement* NewTopElement(CXmlWriter& writer, const char* name) {
    return new CXmlElement(writer, KeepElementName(name));
}
void ElementAttr(CXmlElement& element, const char* name, const char* value) {
    element.Attr(name ? name : "", value ? value : "");
}

}  // namespace

ci::GenericClass* DeclareProxySettingsClass() {
    auto* cls = new ci::CustomClass<ProxySettings>("ProxySettings");
    cls->DeclareFactoryConstructor<&NewProxySettings>()
        .DeclareMember("Enable", &ProxySettings::Enable)
        .DeclareMember("Host", &ProxySettings::Host)
        .DeclareMember("Port", &ProxySettings::Port);
    return cls;
}

ci::GenericClass* DeclareFileWatcherClass() {
    auto* cls = new ci::CustomClass<CFileWatcher>("CFileWatcher");
    cls->DeclareConstructor<bool, unsigned int>()
        .DeclareMethod("WatchFile", &CFileWatcher::WatchFile)
        .DeclareMethod("ClearWatches", &CFileWatcher::ClearWatches)
        .DeclareMethod("IsFilesChanged", &CFileWatcher::IsFilesChanged)
        .DeclareMethod("GetChangedFiles", &CFileWatcher::GetChangedFiles)
        .DeclareMethod("ResetChanges", &CFileWatcher::ResetChanges);
    return cls;
}

namespace {

/// A copy: a reload of the table frees its texts.
std::wstring StringCopy(const CStringTable& table, int id) {
    return table.GetString(id);
}

}  // namespace

ci::GenericClass* DeclareStringTableClass() {
    auto* cls = new ci::CustomClass<CStringTable>("CStringTable");
    cls->DeclareConstructor<>()
        .DeclareMethod("SetFileName", &CStringTable::SetFileName)
        .DeclareMethod("CheckChanges", &CStringTable::CheckChanges)
        .DeclareMethod("GetString", &StringCopy)
        .DeclareMethod("FormatByStringsID", &CStringTable::FormatByStringsID);
    return cls;
}

ci::GenericFunction* DeclareStringTableInstance() {
    return corvid::Function("Instance", &CStringTable::Instance);
}

std::size_t LocalStringFootprint(const CLocalString& text) {
    return ci::ContainerFootprint(text.GetSource()) + ci::ContainerFootprint(text.GetResolved());
}

ci::GenericClass* DeclareLocalStringClass() {
    auto* cls = new ci::CustomClass<CLocalString>("CLocalString");
    cls->DeclareFootprint<&LocalStringFootprint>()
        .DeclareConstructor<>()
        .DeclareConstructor<const std::wstring&>()
        .DeclareExplicitConstructor<const CLocalString&>()
        .DeclareMethod("c_str", &CLocalString::c_str);
    return cls;
}

ci::GenericClass* DeclareRefCountedObjClass() {
    return new ci::CustomClass<CRefCountedObj>("CRefCountedObj");
}

/// The writer's blocks.
std::size_t XmlWriterFootprint(const CXmlWriter& writer) {
    return (writer.GetSize() + CXmlWriter::BlockSize - 1) / CXmlWriter::BlockSize * CXmlWriter::BlockSize;
}

ci::GenericClass* DeclareXmlWriterClass() {
    auto* cls = new ci::CustomClass<CXmlWriter>("CXmlWriter");
    cls->DeclareFootprint<&XmlWriterFootprint>()
        .DeclareFactoryConstructor<&NewXmlWriter>()
        .DeclareFactoryConstructor<&NewXmlWriterWith>(nullptr, true)
        .DeclareFactoryConstructor<&NewXmlWriterWithTwo>()
        .DeclareMethod("SaveToFile", &SaveXmlToFile)
        .DeclareMethod("Write", &WriteXmlBytes)
        .DeclareMethod("Write", &WriteXmlText);
    return cls;
}

ci::GenericClass* DeclareXmlElementClass() {
    auto* cls = new ci::CustomClass<CXmlElement>("CXmlElement");
    cls->DeclareFactoryConstructor<&NewChildElement>()
        .DeclareFactoryConstructor<&NewTopElement>()
        .DeclareMethod("Flush", &CXmlElement::Flush)
        .DeclareMethod("Attr", &ElementAttr);
    return cls;
}

}  // namespace brio::misc
