// Code page 437, the program's bytes, and the UTF-16 of the wide Win32 API.
#pragma once

#include <string>
#include <string_view>

namespace corvenda {

// Every byte has its character; control bytes stay control characters.
// Never fails: should the host lack the code page, each byte is taken as
// the character of the same number.
std::wstring WideFromCp437(std::string_view bytes);

// Characters that code page 437 lacks become `missing`; `lacked`, when
// given, tells whether there was one.
std::string Cp437FromWide(std::wstring_view text, char missing, bool* lacked = nullptr);

}  // namespace corvenda
