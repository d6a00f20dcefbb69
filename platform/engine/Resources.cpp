/*
 * Keeps object templates by name and passes the static calls on to the running engine's registry.
 * Registering a name again replaces its template.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Engine.h"

namespace platform {

// ---- facades -----------------------------------------------------------------------------------

void Resources::Register(std::string name, Template::Builder builder) {
    Engine::Require().Templates().Register(std::move(name), std::move(builder));
}

const Template* Resources::Load(std::string_view name) {
    return Engine::Require().Templates().Find(name);
}

void TemplateRegistry::Register(std::string name, Template::Builder builder) {
    std::string key = name;
    // The key is a separate copy because `name` is moved into the template. Replacing assigns
    // within the same map entry, so pointers from Find stay valid.
    templates_.insert_or_assign(std::move(key), Template(std::move(name), std::move(builder)));
}

const Template* TemplateRegistry::Find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace platform
