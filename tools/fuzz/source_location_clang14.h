// Clang before 15 has no std::source_location with this standard library:
// the fuzz builds that reach the error layer get one with the library's own
// layout (a pointer to the place, here none), so the parts linked from the
// normal build read it as "no place known".
#pragma once
#if defined(__clang__) && __clang_major__ < 15
#include <version>
namespace std {
struct source_location {
    static constexpr source_location current() noexcept { return source_location(); }
    constexpr source_location() noexcept = default;
    constexpr unsigned line() const noexcept { return 0; }
    constexpr unsigned column() const noexcept { return 0; }
    constexpr const char* file_name() const noexcept { return ""; }
    constexpr const char* function_name() const noexcept { return ""; }
    const void* _M_impl = nullptr;
};
}  // namespace std
#endif
