#include "game/common/xml_attribute_writer.h"

#include <cstdio>
#include <cwchar>

#include "engine/core/settings_value.h"
#include "engine/misc/xml_writer.h"

namespace tarn {

void WriteXmlRaw(std::string& file, const char* name, const std::string& value) {
    file += ' ';
    file += name;
    file += "=\"";
    file += value;
    file += "\" ";
}

void WriteXmlInt(std::string& file, const char* name, int value) {
    WriteXmlRaw(file, name, std::to_string(value));
}

void WriteXmlInt(std::string& file, const char* name, std::uint32_t value) {
    WriteXmlInt(file, name, static_cast<int>(value));
}

void WriteXmlFloat(std::string& file, const char* name, float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", brio::core::FloatDecimals(value), static_cast<double>(value));
    WriteXmlRaw(file, name, text);
}

void WriteXmlBool(std::string& file, const char* name, bool value) {
    WriteXmlRaw(file, name, value ? "true" : "false");
}

void WriteXmlString(std::string& file, const char* name, const std::wstring& value) {
    WriteXmlRaw(file, name, brio::misc::XmlEscapeWide(value));
}

void WriteXmlCString(std::string& file, const char* name, const wchar_t* value) {
    WriteXmlString(file, name, value ? std::wstring(value) : std::wstring());
}

std::wstring FloatToWString(double value) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%.3f", value);
    return text;
}

void WriteXmlLine(std::string& file, const char* text) {
    file += text;
    file += kXmlLineEnd;
}

}  // namespace tarn
