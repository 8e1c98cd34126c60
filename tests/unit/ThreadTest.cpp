// Url objects on several threads: readers of one shared const Url at the same time, and copies
// of it changed on each thread, give exactly what the same work gives on one thread, and the
// shared object stays unchanged. The tsan preset runs this under ThreadSanitizer.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using tesk::format::url::Url;

constexpr int threadCount = 16;
constexpr int roundsPerThread = 200;

// The work of one thread, as text, so that runs can be compared.
std::string work(const Url& shared, int thread) {
    std::string log;
    for (int round = 0; round < roundsPerThread; ++round) {
        Url copy(shared);
        copy.setScheme(round % 2 == 0 ? "https" : "ws");
        copy.setQueryParameter("thread", std::to_string(thread));
        copy.setQueryParameter("k", "round " + std::to_string(round));
        Url assigned;
        assigned = copy;
        log += assigned.toString();
        log += assigned.getHost();
        for (const auto& [key, value] : assigned.decodeQueryParameters()) {
            log += key + '=' + value + ';';
        }
        log += Url::percentEncode(log.substr(log.size() - 40));
        log += '\n';
    }
    return log;
}

TEST(Threads, CopiesOfASharedUrlWorkIndependently) {
    const Url shared(
        "http://b\xc3\xbc"
        "cher.de/a/b?k=1&x=%26&k=2#frag");
    const std::string sharedBefore = shared.toString();

    std::vector<std::string> expected(threadCount);
    for (int thread = 0; thread < threadCount; ++thread) {
        expected[thread] = work(shared, thread);
    }

    std::vector<std::string> results(threadCount);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([&, thread] { results[thread] = work(shared, thread); });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    for (int thread = 0; thread < threadCount; ++thread) {
        EXPECT_EQ(results[thread], expected[thread]) << "thread " << thread;
    }
    EXPECT_EQ(shared.toString(), sharedBefore);
}

// Every reader of the one object, as text.
std::string readings(const Url& url) {
    std::string log;
    for (int round = 0; round < roundsPerThread; ++round) {
        log += url.getScheme() + '|' + url.getHost() + '|' + url.toString() + '|';
        for (const auto& [key, value] : url.decodeQueryParameters()) {
            log += key + '=' + value + ';';
        }
        log += '\n';
    }
    return log;
}

TEST(Threads, ReadersOfOneSharedUrlRunAtTheSameTime) {
    const Url shared(
        "https://user@xn--bcher-kva.de:8443/p%20q/?k=1&x=%26&k=2&\xc3\xa4=%E2%82%AC#frag");
    const std::string expected = readings(shared);

    std::vector<std::string> results(threadCount);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([&, thread] { results[thread] = readings(shared); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int thread = 0; thread < threadCount; ++thread) {
        EXPECT_EQ(results[thread], expected) << "thread " << thread;
    }
}

}  // namespace
