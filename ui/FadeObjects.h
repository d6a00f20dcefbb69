#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

// A part an authored fade event drives: 0 invisible to 1 visible.
class IFadeObject {
public:
    virtual ~IFadeObject() = default;
    virtual void onFade(float amount) = 0;
};

// Fades the text on its own object (white at that alpha).
class TextFadeObject : public platform::Behaviour, public IFadeObject {
public:
    platform::Handle<platform::Text> text;
    void onFade(float amount) override;

protected:
    void Awake() override;
};

// Fades the image on its own object (white at that alpha).
class ImageFadeObject : public platform::Behaviour, public IFadeObject {
public:
    platform::Handle<platform::Image> image;
    void onFade(float amount) override;

protected:
    void Awake() override;
};
