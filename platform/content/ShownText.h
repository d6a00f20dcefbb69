#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Values shown in errors are cut to this many bytes.
inline constexpr size_t kShownTextLength = 80;

// A value as an error shows it: cut to `limit` bytes (on a character boundary), with an ellipsis
// and the full length.
std::string ShownText(std::string_view text, size_t limit = kShownTextLength);

}  // namespace platform
