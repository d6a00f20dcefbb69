#pragma once

#include <filesystem>
#include <memory>

#include "core/GameContent.h"
#include "platform/engine/Result.h"

// Reads every subsystem's data files; the first problem found names its file and JSON path.
platform::Result<std::shared_ptr<const GameContent>> LoadGameContent(
    const std::filesystem::path& dataDir);

// Registers the templates, scenes and texts of the running engine. Fails when the content names a
// scene or a template that does not exist.
platform::Result<void> RegisterGameContent(std::shared_ptr<const GameContent> content);
