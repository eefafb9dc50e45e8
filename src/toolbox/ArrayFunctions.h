// Map and filter over lists and keyed maps. A mapping function returns an optional: an absent result adds nothing,
// so later results move up in a list, and the key is left out of a map.
#pragma once

#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace toolbox {

namespace detail {
template <class T>
struct OptionalValue;
template <class T>
struct OptionalValue<std::optional<T>> {
    using type = T;
};
}  // namespace detail

template <class T, class F>
auto ArrayMap(const std::vector<T>& items, F callback) {
    using R = typename detail::OptionalValue<std::decay_t<std::invoke_result_t<F&, const T&>>>::type;
    std::vector<R> result;
    result.reserve(items.size());
    for (const T& item : items)
        if (auto mapped = callback(item)) result.push_back(std::move(*mapped));
    return result;
}

template <class K, class T, class C, class F>
auto KeyValueArrayMap(const std::map<K, T, C>& items, F callback) {
    using R = typename detail::OptionalValue<std::decay_t<std::invoke_result_t<F&, const T&>>>::type;
    std::map<K, R, C> result;
    for (const auto& [key, value] : items)
        if (auto mapped = callback(value)) result.emplace(key, std::move(*mapped));
    return result;
}

template <class T, class F>
std::vector<T> ArrayFilter(const std::vector<T>& items, F passes) {
    std::vector<T> result;
    for (const T& item : items)
        if (passes(item)) result.push_back(item);
    return result;
}

template <class K, class T, class C, class F>
std::map<K, T, C> KeyValueArrayFilter(const std::map<K, T, C>& items, F passes) {
    std::map<K, T, C> result;
    for (const auto& [key, value] : items)
        if (passes(value)) result.emplace(key, value);
    return result;
}

}  // namespace toolbox
