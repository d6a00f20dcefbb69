#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace platform {

// The pixel size of sprites, for layouts that follow a picture's proportions. A sprite drawn from
// its image file has that image's size (read from the PNG header, once); a size registered here
// (a stand-in of a known size, a test) wins over the file. A sprite with neither has no size.
class SpriteMetrics : public System {
public:
    static SpriteMetrics& Get();

    // Where the sprite files are: sprite "hud/frame" is <folder>/hud/frame.png.
    void SetFolder(std::filesystem::path folder);
    void Register(std::string name, Vector2 pixels);
    // False when the size is not known.
    bool PixelSize(std::string_view name, Vector2& out);

private:
    std::filesystem::path folder_;
    std::map<std::string, Vector2, std::less<>> registered_;
    // Read from the files; a zero size marks a sprite without a readable file.
    std::map<std::string, Vector2, std::less<>> read_;
};

}  // namespace platform
