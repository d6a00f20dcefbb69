#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// Shapes of member types that the record walkers (JSON mapping, data checks) treat alike.
namespace platform::traits {

template <class U>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <class U>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <class U>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

template <class U>
struct IsStringMap : std::false_type {};
template <class U, class C>
struct IsStringMap<std::map<std::string, U, C>> : std::true_type {};

}  // namespace platform::traits
