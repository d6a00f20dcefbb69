/*
 * Answers how large a sprite is in pixels, from registered sizes first and PNG headers second.
 * PixelSize reads a file on the first request for a name and keeps the outcome, failures included,
 * until SetFolder changes where files are looked up.
 */
#include "platform/content/SpriteMetrics.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace platform {
namespace {

// The size a PNG file declares in its header chunk; zero when the file is not a PNG.
Vector2 ReadPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // The 24 bytes cover the signature (0-7), the first chunk's length (8-11) and type (12-15),
    // then width (16-19) and height (20-23). A shorter file fails here.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (size_t i = 0; i < sizeof kSignature; ++i)
        if (head[i] != kSignature[i]) return {};
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return {};
    // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256.
    auto word = [&](size_t at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
               (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]};
    };
    uint32_t w = word(16), h = word(20);
    // Sides above 1048576 count as unreadable; a float holds the accepted ones exactly.
    if (w == 0 || h == 0 || w > (1u << 20) || h > (1u << 20)) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

SpriteMetrics& SpriteMetrics::Get() {
    return *Engine::Require().GetOrAddSystem<SpriteMetrics>();
}

void SpriteMetrics::SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    // Sizes read so far came from the old folder; registered ones stay.
    read_.clear();
}

void SpriteMetrics::Register(std::string name, Vector2 pixels) {
    registered_[std::move(name)] = pixels;
}

bool SpriteMetrics::PixelSize(std::string_view name, Vector2& out) {
    if (name.empty()) return false;
    if (auto it = registered_.find(name); it != registered_.end()) {
        out = it->second;
        return true;
    }
    auto it = read_.find(name);
    if (it == read_.end()) {
        Vector2 size{};
        // Names come from checked data, but a name must not reach outside the sprite folder.
        if (!folder_.empty() && name.find("..") == std::string_view::npos && name.front() != '/')
            size = ReadPngSize(folder_ / (std::string(name) + ".png"));
        // A failed read is kept as a zero size, so the file is not opened again for each query.
        it = read_.emplace(std::string(name), size).first;
    }
    if (it->second.x <= 0 || it->second.y <= 0) return false;
    out = it->second;
    return true;
}

}  // namespace platform
