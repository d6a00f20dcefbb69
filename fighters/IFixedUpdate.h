#pragma once

// Physics-step work run by a ControllerUpdate while registered with it.
class IFixedUpdate {
public:
    virtual ~IFixedUpdate() = default;
    virtual void DoFixedUpdate() = 0;
};
