#pragma once

// Enumerations of the world's interactables; data files and the wire hold their numbers.

enum class InteractableType : int { Talk = 1, Interactable = 2, Youtube = 3, Heal = 4 };
