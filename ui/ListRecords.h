#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"

// A titled icon with an action on an item of type T and its place.
template <class T>
struct DynamicGenericObject {
    std::string Tittle;
    platform::Sprite Icon;
    std::function<void(const T&, int)> OnClick;

    DynamicGenericObject() = default;
    DynamicGenericObject(std::string tittle, platform::Sprite icon,
                         std::function<void(const T&, int)> onClick)
        : Tittle(std::move(tittle)), Icon(std::move(icon)), OnClick(std::move(onClick)) {}
};

struct SimpleButtonData {
    std::string tittle;
    std::function<void()> onClick;
};

// Kept in the toolkit for authored scenes; they do nothing.
class TemplateHorizontalButton : public platform::Behaviour {};
class TemplateHorizontalButtonManager : public platform::Behaviour {};

// A value held for later.
template <class T>
class GenericClass {
public:
    T data{};

    GenericClass() = default;
    explicit GenericClass(T value) : data(std::move(value)) {}
    void Configure(T value) { data = std::move(value); }
    const T& GetT() const { return data; }
};
