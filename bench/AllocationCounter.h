#pragma once
// Counts every heap allocation of a benchmark program: the global operator new and delete are replaced by
// a counting pair over malloc and free. Include it in exactly one file of a program (each bench program is
// one file); read the count with benchAllocations().
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_detail {
inline std::atomic<int64_t> allocations{0};
}  // namespace bench_detail

// Allocations made so far by the program.
inline int64_t benchAllocations() { return bench_detail::allocations.load(std::memory_order_relaxed); }

// GCC sees malloc's pointer reach free through the replaced operators and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench_detail::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
