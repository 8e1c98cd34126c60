// Whether a test executable can replace malloc, calloc, realloc and free for the whole process,
// Qt's allocations included: with glibc, whose own functions stay reachable as __libc_malloc and
// the like, and not under AddressSanitizer, which replaces them itself.
#ifndef TESKURL_TESTS_MALLOC_INTERPOSITION_H
#define TESKURL_TESTS_MALLOC_INTERPOSITION_H

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TESKURL_INTERPOSE_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESKURL_INTERPOSE_MALLOC 0
#endif
#endif
#if defined(__SANITIZE_THREAD__) && !defined(TESKURL_INTERPOSE_MALLOC)
#define TESKURL_INTERPOSE_MALLOC 0
#endif
#if !defined(TESKURL_INTERPOSE_MALLOC) && defined(__GLIBC__)
#define TESKURL_INTERPOSE_MALLOC 1
#endif
#if !defined(TESKURL_INTERPOSE_MALLOC)
#define TESKURL_INTERPOSE_MALLOC 0
#endif

#if TESKURL_INTERPOSE_MALLOC
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}
#endif

#endif  // TESKURL_TESTS_MALLOC_INTERPOSITION_H
