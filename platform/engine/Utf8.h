#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Reads the code point at `i` and moves `i` past it; a malformed byte reads as U+FFFD and is
// skipped alone, so every input ends.
char32_t DecodeUtf8(std::string_view text, size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);
// Length in UTF-16 code units, the unit in which text fields count their limit.
size_t Utf16Length(std::string_view text);
size_t Utf16Length(char32_t codePoint);

}  // namespace platform
