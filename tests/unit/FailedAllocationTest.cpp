// Every member under failed allocations: the global operator new (and, outside AddressSanitizer
// builds, malloc, which Qt's strings and lists use) fails at the N-th allocation of a call, for
// every N until the call no longer allocates that many times. Each time std::bad_alloc must
// reach the caller unchanged, nothing may stay allocated, and the object must stay usable.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <QString>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "MallocInterposition.h"
#include "ReplacedOperatorNew.h"

#define TESKURL_INJECT_MALLOC TESKURL_INTERPOSE_MALLOC

// On Windows the DLLs (TeskUrl.dll, Qt5Core.dll) allocate through the C++ runtime DLL's own
// operator new: replacing it in this executable does not reach them, so nothing could fail.
#if defined(_WIN32)
#define TESKURL_SKIP_UNLESS_ALLOCATIONS_REACHABLE() \
    GTEST_SKIP() << "operator new replaced in the executable does not reach the DLLs on Windows"
#else
#define TESKURL_SKIP_UNLESS_ALLOCATIONS_REACHABLE() static_cast<void>(0)
#endif

namespace {

// Allocations still to succeed before one fails; negative when no failure is armed.
long allocationsBeforeFailure = -1;
// Successful allocations minus frees.
long liveAllocations = 0;

bool allocationShouldFail() {
    if (allocationsBeforeFailure < 0) {
        return false;
    }
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;  // one failure per trial
        return true;
    }
    --allocationsBeforeFailure;
    return false;
}

}  // namespace

#if TESKURL_INJECT_MALLOC
extern "C" {
void* malloc(std::size_t size) {
    if (allocationShouldFail()) {
        return nullptr;
    }
    void* memory = __libc_malloc(size);
    liveAllocations += memory != nullptr;
    return memory;
}

void* calloc(std::size_t count, std::size_t size) {
    if (allocationShouldFail()) {
        return nullptr;
    }
    void* memory = __libc_calloc(count, size);
    liveAllocations += memory != nullptr;
    return memory;
}

void* realloc(void* old, std::size_t size) {
    if (old == nullptr) {
        return malloc(size);
    }
    if (allocationShouldFail()) {
        return nullptr;
    }
    return __libc_realloc(old, size);
}

void free(void* memory) {
    liveAllocations -= memory != nullptr;
    __libc_free(memory);
}
}
#endif

// Every form of operator new comes here (ReplacedOperatorNew.h).
void* teskurl_test::allocate(std::size_t size) noexcept {
#if TESKURL_INJECT_MALLOC
    return std::malloc(size);  // the replaced malloc fails and counts
#else
    if (allocationShouldFail()) {
        return nullptr;
    }
    void* memory = std::malloc(size);
    liveAllocations += memory != nullptr;
    return memory;
#endif
}

void teskurl_test::release(void* memory) noexcept {
#if !TESKURL_INJECT_MALLOC
    liveAllocations -= memory != nullptr;
#endif
    std::free(memory);
}

namespace {

using tesk::format::url::Url;

const std::string sampleText =
    "https://user@B\xc3\xbc"
    "cher.de:8443/a/%E2%82%AC%20b?k=1&b=%26&k=2&K=3#frag%20x";

const std::string typedText =
    "b\xc3\xbc"
    "cher.de/x y";

std::string joined(const std::map<std::string, std::string>& parameters) {
    std::string text;
    for (const auto& [key, value] : parameters) {
        text += key + '=' + value + '&';
    }
    return text;
}

// One call under test. `call` runs with failures armed and returns what it produced, as text,
// so that a failure absorbed without an exception can be told from a correct result.
struct Operation {
    const char* name;
    std::function<std::string(Url& subject)> call;
    // True when a failed call must leave the subject exactly as it was.
    bool leavesSubjectUnchanged;
    // Leaks that Qt itself makes inside this call; see QtOwnLeak below.
    bool leaksInsideQt = false;
};

std::vector<Operation> operations() {
    return {
        {"Url(text)", [](Url&) { return Url(sampleText).toString(); }, true},
        {"fromUserInput", [](Url&) { return Url::fromUserInput(typedText).toString(); }, true,
         true},
        {"copy construction", [](Url& subject) { return Url(subject).toString(); }, true},
        {"copy assignment",
         [](Url& subject) {
             Url other("ftp://other.example/");
             other = subject;
             return other.toString();
         },
         true},
        {"copy assignment into the subject",
         [](Url& subject) {
             const Url other("ftp://other.example/?z=1");
             subject = other;
             return subject.toString();
         },
         false},
        {"getScheme", [](Url& subject) { return subject.getScheme(); }, true},
        {"getHost", [](Url& subject) { return subject.getHost(); }, true},
        {"toString", [](Url& subject) { return subject.toString(); }, true},
        {"decodeQueryParameters",
         [](Url& subject) { return joined(subject.decodeQueryParameters()); }, true},
        {"setScheme",
         [](Url& subject) {
             subject.setScheme("wss");
             return std::string();
         },
         false},
        {"setQueryParameter",
         [](Url& subject) {
             subject.setQueryParameter("k", "n\xc3\xa9w value");
             return std::string();
         },
         false},
        {"percentEncode", [](Url&) { return Url::percentEncode(sampleText + "\xff"); }, true},
    };
}

struct TrialResult {
    bool failed = false;          // std::bad_alloc reached the caller
    bool wrongException = false;  // anything else did
    long allocations = 0;         // allocations the call attempted
    long leaked = 0;
    std::string produced;
    std::string before;
    std::string after;
};

constexpr long unarmed = -1;
// Armed so far ahead that nothing fails: counts only. (long is 32 bits on Windows.)
constexpr long countOnly = std::numeric_limits<long>::max() / 2;

TrialResult runTrial(const Operation& operation, long failAt) {
    TrialResult result;
    // Room for the texts up front, so that recording them allocates nothing inside the count.
    result.produced.reserve(1024);
    result.before.reserve(256);
    result.after.reserve(256);
    const long liveBefore = liveAllocations;
    {
        Url subject(sampleText);
        result.before = subject.toString();
        allocationsBeforeFailure = failAt;
        try {
            const std::string produced = operation.call(subject);
            result.allocations = failAt - allocationsBeforeFailure;
            allocationsBeforeFailure = unarmed;
            result.produced = produced;
        } catch (const std::bad_alloc& error) {
            result.failed = true;
            result.wrongException = typeid(error) != typeid(std::bad_alloc);
        } catch (...) {
            result.wrongException = true;
        }
        allocationsBeforeFailure = unarmed;
        // Still usable: every reader works and a copy can be made and changed.
        result.after = subject.toString();
        (void)subject.getHost();
        (void)subject.decodeQueryParameters();
        Url copy(subject);
        copy.setQueryParameter("usable", "yes");
    }
    result.leaked = liveAllocations - liveBefore;
    return result;
}

// The sweep below is only as good as the failures it can cause: each form of operator new the
// runtime may call must fail when armed (throwing, or giving nullptr), and count what it keeps.
TEST(FailureInjection, ReachesEveryFormOfNew) {
    struct Form {
        const char* name;
        std::function<void*()> allocate;
        std::function<void(void*)> release;
        bool throws;  // on failure; the others give nullptr
    };
    const auto align = std::align_val_t{64};
    const std::vector<Form> forms = {
        {"new", [] { return ::operator new(8); }, [](void* m) { ::operator delete(m); }, true},
        {"new[]", [] { return ::operator new[](8); }, [](void* m) { ::operator delete[](m, 8); },
         true},
        {"aligned new", [&] { return ::operator new(8, align); },
         [&](void* m) { ::operator delete(m, 8, align); }, true},
        {"aligned new[]", [&] { return ::operator new[](8, align); },
         [&](void* m) { ::operator delete[](m, align); }, true},
        {"nothrow new", [] { return ::operator new(8, std::nothrow); },
         [](void* m) { ::operator delete(m, std::nothrow); }, false},
        {"nothrow new[]", [] { return ::operator new[](8, std::nothrow); },
         [](void* m) { ::operator delete[](m, std::nothrow); }, false},
        {"aligned nothrow new", [&] { return ::operator new(8, align, std::nothrow); },
         [&](void* m) { ::operator delete(m, align, std::nothrow); }, false},
        {"aligned nothrow new[]", [&] { return ::operator new[](8, align, std::nothrow); },
         [&](void* m) { ::operator delete[](m, 8, align); }, false},
    };
    for (const Form& form : forms) {
        const long liveBefore = liveAllocations;
        void* failed = nullptr;
        bool threw = false;
        allocationsBeforeFailure = 0;
        try {
            failed = form.allocate();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        allocationsBeforeFailure = unarmed;
        EXPECT_EQ(threw, form.throws) << form.name;
        EXPECT_EQ(failed, nullptr) << form.name;
        EXPECT_EQ(liveAllocations, liveBefore) << form.name;
        void* const memory = form.allocate();
        EXPECT_EQ(liveAllocations, liveBefore + 1) << form.name;
        form.release(memory);
        EXPECT_EQ(liveAllocations, liveBefore) << form.name;
    }
}

class FailedAllocation : public ::testing::TestWithParam<Operation> {};

TEST_P(FailedAllocation, PassesBadAllocFreesEverythingAndLeavesAUsableObject) {
    TESKURL_SKIP_UNLESS_ALLOCATIONS_REACHABLE();
    const Operation& operation = GetParam();
    runTrial(operation, countOnly);  // lets Qt build its lazily made tables first
    const TrialResult reference = runTrial(operation, countOnly);
    ASSERT_FALSE(reference.failed);
    ASSERT_EQ(reference.leaked, 0);
    if (reference.allocations == 0) {
        // Only possible where malloc is not replaced: Qt's strings use malloc, not new.
        ASSERT_FALSE(TESKURL_INJECT_MALLOC);
        GTEST_SKIP() << "no operator new allocation to fail in this build";
    }

    for (long failAt = 0; failAt < reference.allocations; ++failAt) {
        const TrialResult trial = runTrial(operation, failAt);
        EXPECT_FALSE(trial.wrongException) << "allocation " << failAt;
        if (!operation.leaksInsideQt) {
            EXPECT_EQ(trial.leaked, 0) << "allocation " << failAt;
        }
        if (!trial.failed) {
            // Qt absorbed the failure (a cache it could do without): the result must be right.
            EXPECT_EQ(trial.produced, reference.produced) << "allocation " << failAt;
            EXPECT_EQ(trial.after, reference.after) << "allocation " << failAt;
        } else if (operation.leavesSubjectUnchanged) {
            EXPECT_EQ(trial.after, trial.before) << "allocation " << failAt;
        } else {
            // A failed writer leaves either the old URL or the finished new one.
            EXPECT_TRUE(trial.after == trial.before || trial.after == reference.after)
                << "allocation " << failAt << " left " << trial.after;
        }
    }
}

void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

INSTANTIATE_TEST_SUITE_P(EveryMember, FailedAllocation, ::testing::ValuesIn(operations()),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// Qt's own leak. QUrl's parsing constructor, QUrl(const QString&, ParsingMode), allocates its
// private data and then parses; when the parse throws, the half-built QUrl is never destroyed and
// its data leaks. The library never uses that constructor (it parses into a finished QUrl with
// setUrl), but QUrl::fromUserInput does, internally. These tests pin the leak to those Qt calls:
// Url::fromUserInput leaks exactly what QUrl::fromUserInput leaks, at the same allocation.

// Allocations that `call` attempts.
long allocationsOf(const std::function<void()>& call) {
    allocationsBeforeFailure = countOnly;
    call();
    const long count = countOnly - allocationsBeforeFailure;
    allocationsBeforeFailure = unarmed;
    return count;
}

// Leaked allocations for each allocation of `call` made to fail.
std::vector<long> leaksPerFailedAllocation(const std::function<void()>& call) {
    call();  // warm-up, as in the sweep above
    std::vector<long> leaks(static_cast<std::size_t>(allocationsOf(call)));
    for (std::size_t failAt = 0; failAt < leaks.size(); ++failAt) {
        const long liveBefore = liveAllocations;
        allocationsBeforeFailure = static_cast<long>(failAt);
        try {
            call();
        } catch (const std::bad_alloc&) {
        }
        allocationsBeforeFailure = unarmed;
        leaks[failAt] = liveAllocations - liveBefore;
    }
    return leaks;
}

TEST(QtOwnLeak, ParsingConstructorLeaksWhereSetUrlDoesNot) {
    if (!TESKURL_INJECT_MALLOC) {
        GTEST_SKIP() << "the parse throws only when malloc fails, which this build cannot inject";
    }
    const QString text = QString::fromStdString(sampleText);
    const auto constructorLeaks =
        leaksPerFailedAllocation([&] { QUrl parsed(text, QUrl::TolerantMode); });
    const auto setUrlLeaks = leaksPerFailedAllocation([&] {
        QUrl parsed;
        parsed.setUrl(text, QUrl::TolerantMode);
    });
    EXPECT_EQ(std::count(setUrlLeaks.begin(), setUrlLeaks.end(), 0L),
              static_cast<long>(setUrlLeaks.size()));
    // A Qt that has mended its leak is good news, not a failure: say what can go.
    if (std::count(constructorLeaks.begin(), constructorLeaks.end(), 0L) ==
        static_cast<long>(constructorLeaks.size())) {
        GTEST_SKIP() << "this Qt's parsing constructor no longer leaks when an allocation fails: "
                        "the fromUserInput entry of tests/unit/lsan-qt-leaks.supp and the notes on "
                        "it in Url.h and README.md can go";
    }
}

TEST(QtOwnLeak, FromUserInputLeaksOnlyWhatQtLeaks) {
    TESKURL_SKIP_UNLESS_ALLOCATIONS_REACHABLE();
    const auto qtLeaks = leaksPerFailedAllocation(
        [] { QUrl typed = QUrl::fromUserInput(QString::fromStdString(typedText)); });
    const auto urlLeaks =
        leaksPerFailedAllocation([] { Url typed = Url::fromUserInput(typedText); });
    // The Url's own QUrl, and the check of a host with non-ASCII text against its ASCII form,
    // add allocations but no leak: the leaks, whichever allocation they follow, are Qt's own,
    // one for one, wherever the library makes its QUrl.
    const long ownAllocations = allocationsOf([] { Url result; });
    ASSERT_GE(urlLeaks.size(), qtLeaks.size() + static_cast<std::size_t>(ownAllocations));
    std::vector<long> urlNonZero;
    std::vector<long> qtNonZero;
    std::copy_if(urlLeaks.begin(), urlLeaks.end(), std::back_inserter(urlNonZero),
                 [](long leak) { return leak != 0; });
    std::copy_if(qtLeaks.begin(), qtLeaks.end(), std::back_inserter(qtNonZero),
                 [](long leak) { return leak != 0; });
    std::sort(urlNonZero.begin(), urlNonZero.end());
    std::sort(qtNonZero.begin(), qtNonZero.end());
    EXPECT_EQ(urlNonZero, qtNonZero);
}

}  // namespace
