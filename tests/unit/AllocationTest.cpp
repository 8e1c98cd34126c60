// Heap allocations of the value operations, counted by replacing the global operator new and,
// where the process allows it, malloc: Qt allocates its strings and lists with malloc, so a
// copy that parsed the text again instead of sharing Qt's data would show only there.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "MallocInterposition.h"
#include "ReplacedOperatorNew.h"

namespace {

std::atomic<long> allocations{0};

void count() { allocations.fetch_add(1, std::memory_order_relaxed); }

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

// Every form of operator new comes here (ReplacedOperatorNew.h).
void* teskurl_test::allocate(std::size_t size) noexcept {
#if !TESKURL_INTERPOSE_MALLOC
    count();  // otherwise malloc counts it
#endif
    return std::malloc(size);
}
void teskurl_test::release(void* memory) noexcept { std::free(memory); }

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

// The C++ library and GoogleTest use more forms than plain new; one left to the runtime's own
// operator new would go uncounted, and under AddressSanitizer its delete would abort the run.
TEST_F(Allocations, CountingSeesEveryFormOfNew) {
    struct alignas(64) Wide {
        char bytes[64];
    };
    // Kept out of the optimiser's reach, which may drop a new whose result is never used.
    static void* volatile seen = nullptr;
    auto isAligned = [](const void* memory) {
        return reinterpret_cast<std::uintptr_t>(memory) % 64 == 0;
    };
    EXPECT_EQ(allocationsOf([] { delete static_cast<int*>(seen = new int); }), 1);
    EXPECT_EQ(allocationsOf([] { delete[] static_cast<int*>(seen = new int[3]); }), 1);
    EXPECT_EQ(allocationsOf([] { delete static_cast<int*>(seen = new (std::nothrow) int); }), 1);
    EXPECT_EQ(allocationsOf([] { delete[] static_cast<int*>(seen = new (std::nothrow) int[3]); }),
              1);
    EXPECT_EQ(allocationsOf([&] {
                  Wide* wide = new Wide;
                  EXPECT_TRUE(isAligned(seen = wide));
                  delete wide;
              }),
              1);
    EXPECT_EQ(allocationsOf([&] {
                  Wide* wide = new Wide[3];
                  EXPECT_TRUE(isAligned(seen = wide));
                  delete[] wide;
              }),
              1);
    EXPECT_EQ(allocationsOf([&] {
                  Wide* wide = new (std::nothrow) Wide;
                  EXPECT_TRUE(isAligned(seen = wide));
                  delete wide;
              }),
              1);
    EXPECT_EQ(allocationsOf([] {
                  ::operator delete(seen = ::operator new(8, std::nothrow), std::nothrow);
                  ::operator delete[](seen = ::operator new[](8, std::nothrow), std::nothrow);
                  const auto align = std::align_val_t{64};
                  ::operator delete(seen = ::operator new(8, align), align);
                  ::operator delete[](seen = ::operator new[](8, align, std::nothrow), align,
                                      std::nothrow);
              }),
              4);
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
