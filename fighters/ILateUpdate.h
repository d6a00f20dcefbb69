#pragma once

// After-the-frame work run by a ControllerUpdate while registered with it.
class ILateUpdate {
public:
    virtual ~ILateUpdate() = default;
    virtual void DoLateUpdate() = 0;
};
