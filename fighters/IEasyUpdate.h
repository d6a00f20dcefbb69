#pragma once

// Per-frame work run by a ControllerUpdate while registered with it.
class IEasyUpdate {
public:
    virtual ~IEasyUpdate() = default;
    virtual void EasyUpdate() = 0;
};
