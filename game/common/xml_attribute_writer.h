// Attribute writers of the game's save files and the editors' files. Each appends a blank, the name,
// "=", the value in double quotes and a blank (" name=\"value\" "), so two blanks separate attributes.
// Documents are built in memory and written whole (save_file.h); lines end with kXmlLineEnd.
#pragma once

#include <cstdint>
#include <string>

namespace tarn {

/// Line end of every game document, whatever the system.
constexpr const char* kXmlLineEnd = "\r\n";

/// Decimal ("%d").
void WriteXmlInt(std::string& file, const char* name, int value);
/// A checksum, written through the signed form: 2^31 and above print negative (2^32 - 1 as -1).
void WriteXmlInt(std::string& file, const char* name, std::uint32_t value);
/// Three decimals when the fraction shows in them, else none ("75", "62.500", "-1").
void WriteXmlFloat(std::string& file, const char* name, float value);
/// "true" or "false".
void WriteXmlBool(std::string& file, const char* name, bool value);
/// The text as UTF-8, XML-escaped (the five entities, bytes below 32 as "&#xHH;").
void WriteXmlString(std::string& file, const char* name, const std::wstring& value);
void WriteXmlCString(std::string& file, const char* name, const wchar_t* value);
/// A value already in its written form (ASCII), copied unescaped.
void WriteXmlRaw(std::string& file, const char* name, const std::string& value);

/// The three-decimal text of the editors' edit boxes ("7.000", "-0.000").
std::wstring FloatToWString(double value);

/// Appends the text and a line end.
void WriteXmlLine(std::string& file, const char* text);

}  // namespace tarn
