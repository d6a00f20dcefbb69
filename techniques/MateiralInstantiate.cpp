/*
 * Caches the sprite renderer at start, so each Update writes the colour without a lookup.
 */
#include "techniques/MateiralInstantiate.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void MateiralInstantiate::Start() {
    material = GetComponent<platform::SpriteRenderer>();
}

void MateiralInstantiate::Update() {
    if (material) material->color = color;
}
