/*
 * Converts between UTF-8 bytes and code points and counts UTF-16 units. The length of a string is
 * the decoder run to its end, so each malformed byte counts as one unit, that of the U+FFFD it
 * reads as.
 */
#include "platform/engine/Utf8.h"

namespace platform {

char32_t DecodeUtf8(std::string_view text, size_t& i) {
    unsigned char first = static_cast<unsigned char>(text[i]);
    if (first < 0x80) {
        ++i;
        return first;
    }
    int extra = (first >> 5) == 0x6 ? 1 : (first >> 4) == 0xE ? 2 : (first >> 3) == 0x1E ? 3 : -1;
    // The whole sequence must fit in what is left: with `extra` 2, at least 3 bytes from `i` on.
    if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) {
        ++i;
        return U'\uFFFD';
    }
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
    // bytes.
    char32_t cp = first & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next >> 6) != 0x2) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length. Overlong forms fall below it: C0 80 decodes
    // to 0, under the 0x80 of two bytes.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return U'\uFFFD';
    }
    i += extra + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Utf16Length(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) units += Utf16Length(DecodeUtf8(text, i));
    return units;
}

}  // namespace platform
