/*
 * Parses a level-up reply into rows and finds a row by its level; a failed parse returns before
 * the earlier rows or the flag change.
 */
#include "core/APILevelUp.h"

#include "platform/content/Json.h"
#include "platform/content/ShownText.h"
#include "platform/engine/Log.h"

platform::Result<void> APILevelUp::Register(const std::string& reply) {
    // Logged before parsing, so a reply that fails to parse leaves a trace too.
    platform::Log::Info("level-up table: ", platform::ShownText(reply, 400));
    auto rows =
        platform::ReadWebReply<std::vector<LevelUPData>>(reply, "data", "the level-up table");
    if (!rows) return platform::Error{rows.ErrorMessage()};
    data = std::move(rows.Value());
    Initialized = true;
    return {};
}

const LevelUPData* APILevelUp::GetData(int level) const {
    for (const auto& row : data)
        if (row.level == level) return &row;
    return nullptr;
}
