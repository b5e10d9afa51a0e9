#pragma once
// Counts heap allocations by replacing the global operator new. Every test program links
// tests/Support/AllocationCounting.cpp, the one file that defines MERGECAMP_COUNT_ALLOCATIONS
// before including this header; tests include it plainly and measure with AllocationScope.

#include <atomic>
#include <cstdint>

namespace Support {

std::atomic<std::uint64_t>& AllocationCount();

// Allocations made while it was alive.
class AllocationScope {
 public:
  AllocationScope() : start(AllocationCount().load(std::memory_order_relaxed)) {}
  std::uint64_t Count() const { return AllocationCount().load(std::memory_order_relaxed) - start; }

 private:
  std::uint64_t start;
};

}  // namespace Support

#ifdef MERGECAMP_COUNT_ALLOCATIONS
#include <cstdlib>
#include <new>

// Kept out of line: inlined into library code, the compiler would see free() meet new.
#define MERGECAMP_REPLACEMENT [[gnu::noinline]]

std::atomic<std::uint64_t>& Support::AllocationCount() {
  static std::atomic<std::uint64_t> count{0};
  return count;
}

MERGECAMP_REPLACEMENT void* operator new(std::size_t size) {
  Support::AllocationCount().fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
MERGECAMP_REPLACEMENT void* operator new[](std::size_t size) { return operator new(size); }
MERGECAMP_REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Support::AllocationCount().fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
MERGECAMP_REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
MERGECAMP_REPLACEMENT void operator delete(void* p) noexcept { std::free(p); }
MERGECAMP_REPLACEMENT void operator delete[](void* p) noexcept { std::free(p); }
MERGECAMP_REPLACEMENT void operator delete(void* p, std::size_t) noexcept { std::free(p); }
MERGECAMP_REPLACEMENT void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
MERGECAMP_REPLACEMENT void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
MERGECAMP_REPLACEMENT void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#undef MERGECAMP_REPLACEMENT
#endif
