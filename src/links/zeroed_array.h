#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace wordlark {

struct FreeWithStd {
    void operator()(void* values) const { std::free(values); }
};

// An array of zeroes from calloc, so that the pages of a long one that are never written are never mapped.
template <typename T> using ZeroedArray = std::unique_ptr<T[], FreeWithStd>;

template <typename T> ZeroedArray<T> zeroed_array(std::size_t count) {
    static_assert(std::is_trivial_v<T>);
    auto* values = static_cast<T*>(std::calloc(count, sizeof(T)));
    if (!values && count != 0)
        throw std::bad_alloc();
    return ZeroedArray<T>(values);
}

} // namespace wordlark
