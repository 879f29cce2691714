// Preloaded into a run of corvenda (LD_PRELOAD) by the tests of running out
// of memory: operator new succeeds until CORVENDA_TEST_ALLOCATION_BUDGET
// bytes have been asked for in all, and fails from then on, every time, as
// it does once memory is gone for good.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t Budget() {
  static const std::size_t budget = [] {
    const char* value = std::getenv("CORVENDA_TEST_ALLOCATION_BUDGET");
    return value != nullptr ? static_cast<std::size_t>(std::strtoull(value, nullptr, 10))
                            : SIZE_MAX;
  }();
  return budget;
}

std::size_t spent = 0;
bool exhausted = false;

void* Allocate(std::size_t size) {
  if (!exhausted && size <= Budget() - spent) {
    spent += size;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  }
  exhausted = true;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
