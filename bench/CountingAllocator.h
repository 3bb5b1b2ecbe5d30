#pragma once
// Counting replacements of the global allocation functions, for the benches that report heap
// allocations. Include it in the one source file of a bench program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> Allocations{0};  ///< calls of operator new so far
}  // namespace bench

// GCC sees the malloc inside the replaced new and the free inside the replaced delete and calls
// them mismatched; they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
