/*
 * Counts bytes through AddressSanitizer's malloc and free hooks while a meter exists. Constructing
 * a meter clears the shared counters and turns counting on, and destroying it turns counting off.
 * The first call of Measures installs the hooks, so it must come before the first meter whose
 * figures matter, and not while a meter is running, as its probe clears the same counters. Without
 * the hooks the counters stay at zero and both Require checks pass.
 */
#include "fuzz/allocation_meter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define KANVIK_HAS_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KANVIK_HAS_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef KANVIK_HAS_ALLOCATION_HOOKS
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC ships the sanitizer runtime without its interface headers; these are two of its C calls.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif
#endif

namespace kanvik::fuzz {
namespace {

// The sanitizer calls plain function pointers, so the counters live here. One meter at a time.
std::atomic<bool> metering{false};
// Signed, since frees can take the count below zero.
std::atomic<long long> held{0};
std::atomic<long long> peak{0};
std::atomic<std::size_t> largest{0};

// A failed exchange reloads `seen`, so the loop ends once `value` is stored or another thread has
// stored one at least as large. With 100 stored, 80 changes nothing and 120 replaces it.
template <typename T>
void RaiseTo(std::atomic<T>& counter, T value) {
  T seen = counter.load(std::memory_order_relaxed);
  while (value > seen && !counter.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
  }
}

#ifdef KANVIK_HAS_ALLOCATION_HOOKS
void OnMalloc(const volatile void*, std::size_t size) {
  if (!metering.load(std::memory_order_relaxed)) return;
  // fetch_add returns the count before the addition, so the size is added again to get the total
  // this allocation reached.
  const long long now =
      held.fetch_add(static_cast<long long>(size), std::memory_order_relaxed) + static_cast<long long>(size);
  RaiseTo(peak, now);
  RaiseTo(largest, size);
}

// Freeing a block from before the meter started lowers the count below its true value; the
// code measured here frees only what it allocated itself.
void OnFree(const volatile void* pointer) {
  if (!metering.load(std::memory_order_relaxed) || pointer == nullptr) return;
  // The hook is given no size, so the sanitizer is asked for the block's.
  held.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(pointer)), std::memory_order_relaxed);
}

bool InstallHooks() {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  return true;
}
#endif

bool ProbeSeesAllocations() {
#ifdef KANVIK_HAS_ALLOCATION_HOOKS
  // Static, so the hooks go in once; a second pair would count each block twice.
  static const bool installed = InstallHooks();
  (void)installed;
  constexpr std::size_t kProbeBytes = 4096;
  std::size_t seen = 0;
  {
    const AllocationMeter meter;
    // The volatile element type and the write below keep the optimiser from removing the
    // allocation, which would make working hooks look absent.
    const auto probe = std::make_unique<volatile char[]>(kProbeBytes);
    probe[0] = 1;
    seen = meter.Peak();
  }
  return seen >= kProbeBytes;
#else
  return false;
#endif
}

}  // namespace

AllocationMeter::AllocationMeter() {
  held.store(0, std::memory_order_relaxed);
  peak.store(0, std::memory_order_relaxed);
  largest.store(0, std::memory_order_relaxed);
  metering.store(true, std::memory_order_relaxed);
}

AllocationMeter::~AllocationMeter() { metering.store(false, std::memory_order_relaxed); }

bool AllocationMeter::Measures() {
  // The answer is kept, so only the first call runs the probe and disturbs the counters.
  static const bool measures = ProbeSeesAllocations();
  return measures;
}

std::size_t AllocationMeter::Peak() const {
  return static_cast<std::size_t>(std::max(0LL, peak.load(std::memory_order_relaxed)));
}

std::size_t AllocationMeter::LargestBlock() const { return largest.load(std::memory_order_relaxed); }

void AllocationMeter::RequirePeakWithin(std::size_t budget, const char* what) const {
  if (Peak() <= budget) return;
  std::fprintf(stderr, "%s held %zu bytes at once, over its budget of %zu bytes\n", what, Peak(), budget);
  std::abort();
}

void AllocationMeter::RequireLargestBlockWithin(std::size_t limit, const char* what) const {
  if (LargestBlock() <= limit) return;
  std::fprintf(stderr, "%s allocated %zu bytes in one block, over its limit of %zu bytes\n", what, LargestBlock(),
               limit);
  std::abort();
}

}  // namespace kanvik::fuzz
