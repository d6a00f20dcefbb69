#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class RectTransform;
class Template;
}  // namespace platform

// The kind an element template is authored with; the dialog picks elements by class, never by it.
enum class FlexibleObjectType { Text = 0, Input = 1, Image = 2 };

class IFlexibleObject {
public:
    virtual ~IFlexibleObject() = default;
    virtual FlexibleObjectType Type() const = 0;
    virtual platform::RectTransform* RectTransform() const = 0;
    virtual bool Enabled() const = 0;
    virtual void Clear() = 0;
    virtual void Reset() = 0;
};

// An element configured from its request record; the second form also takes the template of its
// inner element of class Y (the theme's template for Y, none when the theme has none).
template <class T, class Y = void>
class IFlexibleElement {
public:
    virtual ~IFlexibleElement() = default;
    virtual void Configure(const T& data, const platform::Template* inner) = 0;
};

template <class T>
class IFlexibleElement<T, void> {
public:
    virtual ~IFlexibleElement() = default;
    virtual void Configure(const T& data) = 0;
};

// One element of the dialog: free (hidden, `Enabled` false) or in use. Elements are made from the
// theme's templates and handed out again while free. `Enabled` is the in-use flag, not the
// component's switch (which stays SetEnabled).
class BaseFlexibleElement : public platform::Behaviour, public IFlexibleObject {
public:
    FlexibleObjectType type = FlexibleObjectType::Text;
    bool isEnabled = false;
    platform::Handle<platform::RectTransform> rectTransform;
    platform::Handle<platform::GameObject> objectReference;

    FlexibleObjectType Type() const override { return type; }
    platform::RectTransform* RectTransform() const override { return rectTransform.Get(); }
    bool Enabled() const override { return isEnabled; }
    void Enabled(bool value) { isEnabled = value; }
    platform::GameObject* ObjectReference() const { return objectReference.Get(); }

    // Clear, then free and hidden.
    void Reset() override;

protected:
    // In use and shown.
    void Show();
};
