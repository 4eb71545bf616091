/*
 * Replaces the program's ordinary operator new and delete so that a request first raises a shared
 * record of the largest size asked for and is then turned down with std::bad_alloc if it exceeds a
 * shared limit. Both numbers are atomics, so threads need no lock.
 */
#include "allocation_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> largest{0};
std::atomic<std::size_t> limit{0};

void* allocate(std::size_t size) {
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // A failed exchange puts the current record into seen, so the loop ends once that is at least
    // size.
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    const std::size_t refused_above = limit.load(std::memory_order_relaxed);
    if (refused_above != 0 && size > refused_above) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void reset_largest_allocation() { largest.store(0, std::memory_order_relaxed); }
std::size_t largest_allocation() { return largest.load(std::memory_order_relaxed); }
void refuse_allocations_above(std::size_t size) { limit.store(size, std::memory_order_relaxed); }

// The nothrow forms of the library call these, so they are watched too.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
