// Replaces every replaceable form of the global operator new and delete: single and array,
// throwing and nothrow, sized and aligned. A runtime that allocates through one form left out
// (GoogleTest uses new (std::nothrow)) would get its memory from the C++ library's or the
// sanitizer's operator new and free it through the replaced delete: AddressSanitizer aborts on
// that mismatch, and the counts would miss the allocation.
//
// Include it in one source file of an executable (replacements may not be inline), and define
// there, in namespace teskurl_test:
//   void* allocate(std::size_t size) noexcept;  // nullptr when the allocation fails
//   void release(void* memory) noexcept;        // memory from allocate, or nullptr
// Every form goes through these two; the aligned forms take a larger block from allocate and
// keep its address just before the aligned one.
#ifndef TESKURL_TESTS_REPLACED_OPERATOR_NEW_H
#define TESKURL_TESTS_REPLACED_OPERATOR_NEW_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace teskurl_test {

void* allocate(std::size_t size) noexcept;
void release(void* memory) noexcept;

namespace replaced_new {

// operator new must give a distinct address for size 0 too.
inline void* allocateSome(std::size_t size) noexcept { return allocate(size == 0 ? 1 : size); }

inline void* allocateOrThrow(std::size_t size) {
    if (void* memory = allocateSome(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

inline void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);  // a power of two
    const std::size_t extra = align + sizeof(void*);
    if (size > std::numeric_limits<std::size_t>::max() - extra) {
        return nullptr;
    }
    void* block = allocate(size + extra);
    if (block == nullptr) {
        return nullptr;
    }
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    void** aligned = reinterpret_cast<void**>((start + align - 1) & ~(align - 1));
    aligned[-1] = block;
    return aligned;
}

inline void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    if (void* memory = allocateAligned(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}

inline void releaseAligned(void* memory) noexcept {
    if (memory != nullptr) {
        release(static_cast<void**>(memory)[-1]);
    }
}

}  // namespace replaced_new
}  // namespace teskurl_test

void* operator new(std::size_t size) { return teskurl_test::replaced_new::allocateOrThrow(size); }
void* operator new[](std::size_t size) { return teskurl_test::replaced_new::allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return teskurl_test::replaced_new::allocateSome(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return teskurl_test::replaced_new::allocateSome(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return teskurl_test::replaced_new::allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return teskurl_test::replaced_new::allocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return teskurl_test::replaced_new::allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return teskurl_test::replaced_new::allocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept { teskurl_test::release(memory); }
void operator delete[](void* memory) noexcept { teskurl_test::release(memory); }
void operator delete(void* memory, std::size_t) noexcept { teskurl_test::release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { teskurl_test::release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    teskurl_test::release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    teskurl_test::release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    teskurl_test::replaced_new::releaseAligned(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    teskurl_test::replaced_new::releaseAligned(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    teskurl_test::replaced_new::releaseAligned(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    teskurl_test::replaced_new::releaseAligned(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    teskurl_test::replaced_new::releaseAligned(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    teskurl_test::replaced_new::releaseAligned(memory);
}

#endif  // TESKURL_TESTS_REPLACED_OPERATOR_NEW_H
