#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Integers as the INI files write them: decimal with an optional sign, or hexadecimal after
// "0x" (up to eight digits, taken as an unsigned 32-bit pattern, so 0xFFFFFFFF is -1).
// Surrounding blanks are allowed; anything else makes the text not a number.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but a text that is not a number throws EConvertError.
std::int32_t StrToInt(std::string_view text);
