#include "engine/core/settings.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/word_hash.h"
#include "platform/file_map.h"

namespace brio::core {

namespace {

constexpr const char NamedObjectElement[] = "named_object";
constexpr const char NamedObjectNameAttribute[] = "name";
constexpr std::size_t ConversionBufferBytes = 1024;

std::uint64_t Load64(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

std::uint32_t Load32(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

// A multiplicative hash taking 8 bytes a step (the last word overlapping the one before), for the
// short names and values of the reader's caches; it reads only bytes of the text. The high bits are
// the well mixed ones: cache keys take them.
std::uint32_t HashBytes(const char* text, std::size_t length) {
    std::uint64_t word = 0;
    std::uint64_t hash = length;
    if (length >= 8) {
        for (std::size_t i = 0; i + 8 < length; i += 8) hash = detail::MixWord(hash, Load64(text + i));
        word = Load64(text + length - 8);
    } else if (length >= 4) {
        word = (static_cast<std::uint64_t>(Load32(text)) << 32) | Load32(text + length - 4);
    } else if (length > 0) {
        word = static_cast<unsigned char>(text[0]) | static_cast<unsigned char>(text[length / 2]) << 8 |
               static_cast<unsigned char>(text[length - 1]) << 16;
    }
    return static_cast<std::uint32_t>(detail::MixWord(hash, word) >> 32);
}

// Byte equality of two short texts of that length without a library call.
bool SameBytes(const char* a, const char* b, std::size_t length) {
    if (length > 16) return std::memcmp(a, b, length) == 0;
    if (length >= 8) return Load64(a) == Load64(b) && Load64(a + length - 8) == Load64(b + length - 8);
    if (length >= 4) return Load32(a) == Load32(b) && Load32(a + length - 4) == Load32(b + length - 4);
    for (std::size_t i = 0; i < length; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The caches have 2^CacheSlotBits slots, picked by the hash's high bits.
constexpr unsigned int CacheSlotBits = 8;
std::size_t CacheKey(const char* text, std::size_t length) {
    return HashBytes(text, length) >> (32 - CacheSlotBits);
}

// Recently seen element and attribute names, so that each is widened and interned once.
class NameCache {
public:
    const CSettingsConstString& Get(const char* text, std::size_t length, std::wstring& scratch) {
        Slot& slot = m_Slots[CacheKey(text, length)];
        if (slot.bytes.size() != length || !SameBytes(slot.bytes.data(), text, length)) {
            slot.bytes.assign(text, length);
            scratch.resize(length);
            for (std::size_t i = 0; i < length; ++i) scratch[i] = static_cast<unsigned char>(text[i]);
            slot.name = CSettingsConstString(scratch);
        }
        return slot.name;
    }

private:
    struct Slot {
        std::string bytes;
        CSettingsConstString name;
    };
    Slot m_Slots[std::size_t{1} << CacheSlotBits];
};

// Recently seen short attribute values with their pooled strings: a repeated value skips the
// conversion and the pool lookup. A value found again keeps its slot against one newcomer, so values
// met once (ids, positions) do not push out those that repeat.
class ValueCache {
public:
    static constexpr std::size_t MaxLength = 32;

    /// The cached value for the bytes, or null.
    const CSettingsRefCountedConstString* Find(const char* text, std::size_t length, std::size_t& key) {
        key = CacheKey(text, length);
        Slot& slot = m_Slots[key];
        if (slot.used && slot.length == length && SameBytes(slot.bytes, text, length)) {
            slot.hit = true;
            return &slot.value;
        }
        return nullptr;
    }
    void Store(std::size_t key, const char* text, std::size_t length,
               const CSettingsRefCountedConstString& value) {
        Slot& slot = m_Slots[key];
        if (slot.hit) {
            slot.hit = false;  // a second chance
            return;
        }
        slot.used = true;
        slot.length = length;
        std::memcpy(slot.bytes, text, length);
        slot.value = value;
    }

private:
    struct Slot {
        bool used = false;
        bool hit = false;
        std::size_t length = 0;
        char bytes[MaxLength];
        CSettingsRefCountedConstString value;
    };
    Slot m_Slots[std::size_t{1} << CacheSlotBits];
};

// Elements between two pauses of the parse's hold on the value pool.
constexpr std::size_t ElementsPerBatchPause = 1024;

struct ParseContext {
    CSettingsValueBatch* batch;
    detail::CSettingsArena* arena;
    std::size_t elements = 0;
    CSettingsGroup* root;
    const char* end;  // of the text
    bool ansiIsUtf8;
    std::wstring names;
    std::wstring values;
    NameCache cache;
    ValueCache valueCache;
    bool invalidUtf8Logged = false;
};

bool EqualsIgnoringCase(const char* text, std::size_t length, const char* word) {
    return std::strlen(word) == length && strncasecmp(text, word, length) == 0;
}

// Names hold ASCII letters, digits and '_' only, the same in every ANSI code page.
void WidenAscii(const char* text, std::size_t length, std::wstring& out) {
    out.resize(length);
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(text[i]);
}

// UTF-8 decoding in which every maximal invalid subsequence (a stray continuation byte, a cut or
// overlong sequence, a surrogate, a value beyond U+10FFFF) becomes one U+FFFD. False when any did.
bool DecodeUtf8(const char* text, std::size_t length, std::wstring& out) {
    out.resize(length);
    std::size_t n = 0;
    bool valid = true;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    while (p < end) {
        unsigned int c = *p++;
        if (c < 0x80) {
            out[n++] = static_cast<wchar_t>(c);
            continue;
        }
        int extra = 0;
        // Bounds of the first continuation byte, which rule out overlong forms, surrogates and
        // values beyond U+10FFFF.
        unsigned int low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            c &= 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
            c &= 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
            c &= 0x07;
        }
        int taken = 0;
        for (; taken < extra && p < end; ++taken, ++p) {
            const unsigned int next = *p;
            if (taken == 0 ? (next < low || next > high) : (next & 0xC0) != 0x80) break;
            c = (c << 6) | (next & 0x3F);
        }
        if (extra == 0 || taken < extra) {
            valid = false;
            out[n++] = static_cast<wchar_t>(0xFFFD);
            continue;
        }
        out[n++] = static_cast<wchar_t>(c);
    }
    out.resize(n);
    return valid;
}

// False when a UTF-8 text held invalid bytes (each became U+FFFD).
bool ConvertText(const char* text, std::size_t length, bool utf8, std::wstring& out) {
    if (utf8) return DecodeUtf8(text, length, out);
    bool ascii = true;
    for (std::size_t i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii)
        WidenAscii(text, length, out);
    else
        out = misc::MultiByteToWide(std::string(text, length), misc::CodePageAnsi);
    return true;
}

bool AnsiIsUtf8() {
    const std::string charset = misc::GetAnsiCodePage();
    return strcasecmp(charset.c_str(), "UTF-8") == 0 || strcasecmp(charset.c_str(), "UTF8") == 0;
}

}  // namespace

void CSettings::OnXmlElement(void* context, XmlStackEntry* stack, int depth) {
    ParseContext& parse = *static_cast<ParseContext*>(context);
    if (++parse.elements % ElementsPerBatchPause == 0) parse.batch->Pause();
    XmlStackEntry& entry = stack[depth];
    if (EqualsIgnoringCase(entry.name, entry.nameLength, NamedObjectElement)) {
        entry.group = nullptr;
        return;
    }
    Ptr group =
        detail::MakeArenaGroup(parse.cache.Get(entry.name, entry.nameLength, parse.names), parse.arena);
    entry.group = group.get();
    // One allocation for the attributes instead of the list's growth steps.
    group->ReserveAttributes(CountXmlAttributes(entry.name + entry.nameLength, parse.end));
    if (depth == 0) {
        parse.root->AppendChild(std::move(group));
    } else if (stack[depth - 1].group) {
        stack[depth - 1].group->AppendChild(std::move(group));
    } else {
        // Inside a named_object: the nearest enclosing group (the root at the top) gets the child.
        CSettingsGroup* parent = parse.root;
        for (int d = depth - 2; d >= 0; --d) {
            if (stack[d].group) {
                parent = stack[d].group;
                break;
            }
        }
        const std::string& indexName = stack[depth - 1].indexName;
        std::wstring wideIndexName;
        ConvertText(indexName.data(), indexName.size(), parse.ansiIsUtf8, wideIndexName);
        parent->AddChild(group, wideIndexName);
    }
}

void CSettings::OnXmlAttribute(void* context, XmlStackEntry* stack, int depth, const char* name,
                               std::size_t nameLength, const char* value, std::size_t valueLength,
                               bool utf8) {
    ParseContext& parse = *static_cast<ParseContext*>(context);
    XmlStackEntry& entry = stack[depth];
    if (entry.group) {
        const CSettingsConstString& interned = parse.cache.Get(name, nameLength, parse.names);
        std::size_t key = 0;
        if (valueLength <= ValueCache::MaxLength) {
            if (const CSettingsRefCountedConstString* cached =
                    parse.valueCache.Find(value, valueLength, key)) {
                entry.group->AddAttribute(interned, *cached);
                return;
            }
        }
        if (!ConvertText(value, valueLength, utf8 || parse.ansiIsUtf8, parse.values) &&
            !parse.invalidUtf8Logged) {
            parse.invalidUtf8Logged = true;
            GetLog().LogString(Warning,
                               "CSettings::ParseXml: invalid UTF-8 bytes in attribute values "
                               "were replaced with U+FFFD");
        }
        CSettingsRefCountedConstString pooled(parse.values.data(), parse.values.size());
        if (valueLength <= ValueCache::MaxLength) parse.valueCache.Store(key, value, valueLength, pooled);
        entry.group->AddAttribute(interned, std::move(pooled));
    } else if (EqualsIgnoringCase(name, nameLength, NamedObjectNameAttribute)) {
        entry.indexName.assign(value, valueLength);  // a copy: the value may sit in a reused buffer
    }
}

bool CSettings::ParseXml(const char* text, std::size_t length, bool* whole) {
    // Every value the parse makes or shares takes the pool's lock: once for a run of elements.
    CSettingsValueBatch batch;
    auto context = std::make_unique<ParseContext>();
    ParseContext& parse = *context;
    parse.batch = &batch;
    // The parsed groups and their lists come from one arena; each group keeps it alive.
    std::unique_ptr<detail::CSettingsArena, void (*)(detail::CSettingsArena*)> arena(detail::OpenArena(),
                                                                                     &detail::CloseArena);
    parse.arena = arena.get();
    parse.root = this;
    parse.end = text + length;
    parse.ansiIsUtf8 = AnsiIsUtf8();
    parse.names.reserve(ConversionBufferBytes / sizeof(wchar_t));
    parse.values.reserve(ConversionBufferBytes / sizeof(wchar_t));
    return ParseXmlText(text, length, &parse, &CSettings::OnXmlElement, &CSettings::OnXmlAttribute, whole) == 1;
}

bool CSettings::LoadXml(const std::wstring& fileName, bool* whole) {
    if (whole) *whole = false;
    const std::string printable = misc::ToNarrowString(fileName);
    GetLog().LogFormat(Trace, "CSettings::LoadXml loading %s", printable.c_str());
    platform::CFileMap file;
    const bool loaded = file.Open(ResolvePath(fileName)) && ParseXml(file.GetData(), file.GetSize(), whole);
    if (!loaded) GetLog().LogFormat(Error, "CSettings::LoadXml failed on file %s", printable.c_str());
    return loaded;
}

int CSettings::LoadXmlMask(const std::wstring& mask, const std::wstring& fallbackMask) {
    std::vector<std::wstring> files;
    FindFiles(files, mask);
    if (files.empty()) FindFiles(files, fallbackMask);
    for (const std::wstring& file : files) LoadXml(file);
    return static_cast<int>(files.size());
}

bool CSettings::LoadXmlFiles(CSettingsGroup& target, const std::wstring& maskA, const std::wstring& maskB,
                             const std::wstring& groupName, const std::wstring& elementName, bool swap) {
    CSettings local;
    if (swap)
        local.LoadXmlMask(maskA, maskB);
    else
        local.LoadXmlMask(maskB, maskA);
    Ptr merged(new CSettingsGroup(groupName));
    target.AddChild(merged);
    for (const Ptr& top : local.GetChildren()) {
        if (top->GetId() != elementName) continue;
        for (const Ptr& child : top->GetChildren()) {
            Ptr copy(new CSettingsGroup);
            child->CopyTo(*copy);
            merged->AddChild(copy);
        }
    }
    return true;
}

}  // namespace brio::core
