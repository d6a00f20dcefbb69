#pragma once

#include "core/GameContent.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/AnimatorControllerData.h"

// The engine's own authored settings, which every subsystem draws and collides with: sorting
// layers and animator controllers, gravity and the layer-collision matrix.
struct EngineContent {
    platform::RenderContent render;
    platform::PhysicsSettings2D physics;
};

// Data files: render.json and physics.json.
ContentModule EngineContentModule();
