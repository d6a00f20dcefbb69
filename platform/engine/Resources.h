#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class GameObject;

// A named object template: a builder that fills a freshly made root object with its behaviours,
// configured fields and children. Creation callbacks run after the builder has finished.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& Name() const { return name_; }
    void Build(GameObject& root) const { builder_(root); }

private:
    std::string name_;
    Builder builder_;
};

// The templates of the running engine, found by name.
class Resources {
public:
    static void Register(std::string name, Template::Builder builder);
    // None when no template has that name.
    static const Template* Load(std::string_view name);
};

class TemplateRegistry {
public:
    void Register(std::string name, Template::Builder builder);
    const Template* Find(std::string_view name) const;

private:
    std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace platform
