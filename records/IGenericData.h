#pragma once

#include <string>

#include "platform/content/Assets.h"
#include "records/CustomRectData.h"

// A choice row of the slot wizard and the slot editor: icon, name and description keys, and the
// icon's placement in the row.
class IGenericData {
public:
    virtual ~IGenericData() = default;
    virtual const platform::Sprite& Icon() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::string& Description() const = 0;
    virtual const CustomRectData& RectData() const = 0;
};
