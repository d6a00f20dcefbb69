#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

namespace platform {

// What every drawn thing has: a sorting layer by name, an order within it, the enabled flag.
class Renderer : public Behaviour {
public:
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    // A name that is not authored draws in "Default" (logged).
    void SetSortingLayerName(std::string name);
    // Drawing position of the layer (that of "Default" for an unknown name).
    int SortingLayerIndex() const;
    int sortingOrder = 0;

    // Drawn now: enabled and on an active object.
    bool IsVisible() const { return IsActiveAndEnabled(); }

protected:
    Renderer();

private:
    std::string sortingLayerName_ = "Default";
};

}  // namespace platform
