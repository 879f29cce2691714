// Preloaded into a run of corvenda (LD_PRELOAD) by the tests of running out
// of memory: malloc succeeds until CORVENDA_TEST_ALLOCATION_BUDGET bytes
// have been asked for in all, and fails from then on, every time, as it
// does once memory is gone for good. operator new takes its memory from
// malloc, whether the C++ runtime is linked into the program or shared, so
// it fails with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The C library's own allocator, which the replacement hands on to.
extern "C" void* __libc_malloc(std::size_t size);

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

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (!exhausted && size <= Budget() - spent) {
    spent += size;
    if (void* memory = __libc_malloc(size)) return memory;
  }
  exhausted = true;
  return nullptr;
}
