// XML output: text is streamed into a CXmlWriter (large fixed blocks, nothing already written moves)
// by short-lived CXmlElement objects that open a start tag when made and close the element when
// flushed or destroyed. The document is UTF-8; it is saved to a file or taken out as one buffer.
// An element that outlives its writer writes nothing more.
//
//   CXmlWriter writer(true);
//   {
//       CXmlElement level(writer, "level");
//       level.Attr("name", "First");       // escaped by the element
//       CXmlElement brick(level, "brick");
//       brick.Attr("hp", 3);
//   }
//   writer.SaveToFile(L"levels\\first.xml");
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/tracked_object.h"

namespace brio::misc {

/// Escapes an 8-bit text for attribute values and character data: control bytes 0x00 to 0x1F as
/// "&#xHH;", and & < > " ' as named references; every other byte is copied.
std::string XmlEscape(const std::string& text);
/// Wide text as UTF-8, escaped.
std::string XmlEscapeWide(const std::wstring& text);
/// Text of the ANSI code page as UTF-8, escaped.
std::string ToXmlUtf8(const std::string& text);

class CXmlWriter : public CTrackedObject {
public:
    /// Bytes per block.
    static constexpr std::size_t BlockSize = 0x40000;

    /// With the flag set the document starts with the UTF-8 XML declaration and a line feed.
    explicit CXmlWriter(bool withDeclaration = true);
    CXmlWriter(const CXmlWriter&) = delete;
    CXmlWriter& operator=(const CXmlWriter&) = delete;
    ~CXmlWriter();

    /// Appends the bytes unchanged; a negative length means the text is zero-terminated.
    void Write(const char* text, int length = -1);
    /// Appends the text as UTF-8, escaped.
    void Write(const wchar_t* text);

    /// A malloc'ed copy of the document (not terminated), which the caller frees with free();
    /// false when the writer holds no block.
    bool GetBuffer(char*& buffer, std::size_t& size) const;
    /// Saves the document with CR LF line ends. The text goes to a temporary file beside the target
    /// that then replaces it, so a failed save leaves the old file whole. False (logged on "misc")
    /// when the file cannot be written.
    bool SaveToFile(const std::wstring& path) const;

    /// Bytes written so far.
    std::size_t GetSize() const;

private:
    std::vector<char*> m_Blocks;
    std::size_t m_Fill = 0;
};

class CXmlElement {
public:
    /// A top-level element: writes "<", the name and a blank. The name is not copied.
    CXmlElement(CXmlWriter& writer, const char* name);
    /// A child element; the first child ends the parent's start tag.
    CXmlElement(CXmlElement& parent, const char* name);
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;
    ~CXmlElement() { Flush(); }

    /// Writes name="value" and a blank. The value is UTF-8 text and is escaped here: pass it raw,
    /// never already escaped. Attributes go before the first child.
    void Attr(const char* name, const char* value);
    void Attr(const char* name, const std::string& value) { Attr(name, value.c_str()); }
    /// Wide text, written as UTF-8.
    void Attr(const char* name, const std::wstring& value);
    /// Signed decimal.
    void Attr(const char* name, int value);
    /// Closes the element ("/>" or the end tag) the first time; later calls do nothing.
    void Flush();

private:
    void OpenTag();

    /// The writer, while it exists.
    CXmlWriter* Writer() const { return m_WriterAlive ? m_Writer : nullptr; }

    const char* m_Name;
    bool m_HasChildren = false;
    bool m_Closed = false;
    CXmlWriter* m_Writer;
    CWeakRef m_WriterAlive;
};

}  // namespace brio::misc
