/*
 * Checks the order in which an event calls its handlers, what happens when the list changes during
 * a raise, and adding and removing from several threads.
 */
#include "runtime/core/Event.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using runtime::Event;
using runtime::EventHandle;

namespace {

TEST(Event, HandlersRunInTheOrderAdded) {
    Event<int> e;
    std::vector<int> calls;
    e.Add([&](int v) { calls.push_back(v * 1); });
    e.Add([&](int v) { calls.push_back(v * 10); });
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{3, 30}));
}

TEST(Event, ARaiseCallsTheListAsItStoodWhenItBegan) {
    Event<> e;
    std::vector<std::string> calls;
    // Captured by reference, because the first handler needs a handle that exists only after the
    // second has been added.
    EventHandle second = 0;
    e.Add([&] {
        calls.push_back("first");
        e.Remove(second);                              // removed mid-raise: still called this time
        e.Add([&] { calls.push_back("added"); });     // added mid-raise: not called this time
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Now the first handler and the one it added earlier run. The handler added during this raise
    // waits for the next, so "added" appears once.
    e.Raise();
    EXPECT_EQ(calls.front(), "first");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "added"), 1);
}

TEST(Event, RemovingUnknownHandlesIsHarmless) {
    Event<> e;
    e.Add([] {});
    e.Remove(0);
    e.Remove(123456);
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ConcurrentAddsAndRemovesLoseNothing) {
    Event<> e;
    constexpr int perThread = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread removes only the handle it was just given, so a handle shared between
            // threads would drop someone else's handler.
            for (int i = 0; i < perThread; ++i) e.Remove(e.Add([] {}));
            for (int i = 0; i < 10; ++i) e.Add([] {});
        });
    for (auto& t : threads) t.join();
    // The add and remove pairs cancel out, leaving 4 threads × 10 handlers.
    EXPECT_EQ(e.Count(), 40u);
}

}  // namespace
