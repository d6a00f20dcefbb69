#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The physics layers the game puts its objects on. data/physics.json names and numbers them; the
// program checks at start-up that the file and this list agree, so code names a layer, never its
// number.
enum class Layer : int {
    Default = 0,
    IgnoreQueries = 2,
    Death = 9,
    Fighter = 10,
    T1 = 12,
    T2 = 13,
    Copy = 16,
    LobbyShot = 18,
    Dead = 19,
    Translucent = 20,
    T1Shot = 21,
    T2Shot = 22,
    NoTeamShot = 23,
    LocalShot = 24,
    RemoteShot = 25,
    Teleport = 27,
    PipeJump = 30,
};

struct LayerEntry {
    Layer layer;
    std::string_view name;
};

// clang-format off
inline constexpr LayerEntry kLayers[] = {
    {Layer::Default, "Default"},         {Layer::IgnoreQueries, "IgnoreQueries"},
    {Layer::Death, "Death"},             {Layer::Fighter, "Fighter"},
    {Layer::T1, "T1"},                   {Layer::T2, "T2"},
    {Layer::Copy, "Copy"},               {Layer::LobbyShot, "LobbyShot"},
    {Layer::Dead, "Dead"},               {Layer::Translucent, "Translucent"},
    {Layer::T1Shot, "T1Shot"},           {Layer::T2Shot, "T2Shot"},
    {Layer::NoTeamShot, "NoTeamShot"},   {Layer::LocalShot, "LocalShot"},
    {Layer::RemoteShot, "RemoteShot"},   {Layer::Teleport, "Teleport"},
    {Layer::PipeJump, "PipeJump"},
};
// clang-format on

// The layer's number, as objects and colliders carry it.
constexpr int LayerNumber(Layer layer) {
    return static_cast<int>(layer);
}
// The layer's bit in a layer mask.
constexpr uint32_t LayerBit(Layer layer) {
    return 1u << static_cast<int>(layer);
}
constexpr std::string_view LayerName(Layer layer) {
    for (const LayerEntry& entry : kLayers)
        if (entry.layer == layer) return entry.name;
    return {};
}
// The layer of that name; none for a name no layer has.
constexpr std::optional<Layer> LayerNamed(std::string_view name) {
    for (const LayerEntry& entry : kLayers)
        if (entry.name == name) return entry.layer;
    return std::nullopt;
}
