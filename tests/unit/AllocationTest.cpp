// Heap allocations of the value operations, counted by replacing the global operator new and,
// where the process allows it, malloc: Qt allocates its strings and lists with malloc, so a
// copy that parsed the text again instead of sharing Qt's data would show only there.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

#include "MallocInterposition.h"

namespace {

std::atomic<long> allocations{0};

void count() { allocations.fetch_add(1, std::memory_order_relaxed); }

void* countedAllocate(std::size_t size) {
#if !TESKURL_INTERPOSE_MALLOC
    count();  // otherwise malloc counts it
#endif
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Counts the allocations made by one call.
template <typename Operation>
long allocationsOf(Operation&& operation) {
    const long before = allocations.load();
    operation();
    return allocations.load() - before;
}

}  // namespace

#if TESKURL_INTERPOSE_MALLOC
extern "C" {
void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t number, std::size_t size) {
    count();
    return __libc_calloc(number, size);
}
void* realloc(void* old, std::size_t size) {
    count();
    return __libc_realloc(old, size);
}
void free(void* memory) { __libc_free(memory); }
}
#endif

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using tesk::format::url::Url;

class Allocations : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        // TeskUrl.dll allocates through the C++ runtime DLL's operator new, which a replacement
        // in this executable does not reach: every count would read 0.
        GTEST_SKIP() << "operator new replaced in the executable does not reach the DLL on Windows";
#endif
    }

    Url source{"https://example.com/a/b?x=1&y=2#f"};
    Url target{"http://other.example/"};
};

TEST_F(Allocations, CountingSeesTheLibrary) {
    // Guards the other tests: a counter that missed the library would pass them all.
    EXPECT_GE(allocationsOf([&] { Url parsed("http://example.com/"); }), 1);
#if TESKURL_INTERPOSE_MALLOC
    // ... or that missed Qt's own allocations, which a parse makes several of.
    EXPECT_GE(allocationsOf([&] { Url parsed("http://example.com/"); }), 3);
#endif
}

TEST_F(Allocations, MoveConstructionAllocatesNothing) {
    EXPECT_EQ(allocationsOf([&] { Url moved(std::move(source)); }), 0);
}

TEST_F(Allocations, MoveAssignmentAllocatesNothing) {
    EXPECT_EQ(allocationsOf([&] { target = std::move(source); }), 0);
}

// The one QUrl; its data is shared with the source's, which a second parse would not be.
TEST_F(Allocations, CopyConstructionAllocatesOnce) {
    EXPECT_EQ(allocationsOf([&] { Url copy(source); }), 1);
}

TEST_F(Allocations, CopyAssignmentAllocatesNothing) {
    EXPECT_EQ(allocationsOf([&] { target = source; }), 0);
    Url emptied(std::move(source));
    EXPECT_EQ(allocationsOf([&] { target = source; }), 0) << "from a moved-from object";
}

TEST_F(Allocations, DecodeWithoutQueryAllocatesNothing) {
    const Url noQuery("https://example.com/path");
    EXPECT_EQ(allocationsOf([&] { (void)noQuery.decodeQueryParameters(); }), 0);
    EXPECT_GT(allocationsOf([&] { (void)source.decodeQueryParameters(); }), 0);
}

}  // namespace
