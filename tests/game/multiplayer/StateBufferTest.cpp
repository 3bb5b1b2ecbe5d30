// The client's state buffer on simulated links: a body part moving steadily at 1 m/s, its
// states sent every 0.03 s, shown at 100 frames a second. Whatever the link does, the shown part
// never jumps: no frame moves it much more than its speed would, it never goes backwards, and it
// stays a bounded time behind.
#include "game/multiplayer/StateBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using Assets::Scripts::StateBuffer;

namespace {

constexpr float Interval = 0.03f;  // s between states
constexpr double Speed = 1;        // m/s
constexpr double Frame = 0.01;     // s

struct Link {
    const char* Name;
    double LossShare = 0;
    double Jitter = 0;      // s either side of a 20 ms delay
    double StallFrom = -1;  // s: nothing arrives from then...
    double StallFor = 0;    // ...for this long, then all at once
};

struct Shown {
    double WorstJumpOverSpeed = 0;  // a frame's move against the speed's
    double WorstStepBack = 0;       // m
    double WorstLag = 0;            // s behind the part's true place, after the first second
};

Shown Play(const Link& link) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Sent {
        double Arrival, SentAt;
    };
    std::vector<Sent> states;
    for (double t = 0; t < 10; t += Interval) {
        if (unit(random) < link.LossShare) continue;
        double arrival = t + 0.02 + (unit(random) * 2 - 1) * link.Jitter;
        if (link.StallFrom >= 0 && arrival >= link.StallFrom && arrival < link.StallFrom + link.StallFor)
            arrival = link.StallFrom + link.StallFor;
        states.push_back({arrival, t});
    }
    std::stable_sort(states.begin(), states.end(), [](const Sent& a, const Sent& b) { return a.Arrival < b.Arrival; });

    StateBuffer buffer(Interval);
    Shown shown;
    std::size_t next = 0;
    double newestSent = -1, last = 0;
    bool first = true;
    for (double now = 0; now < 10; now += Frame) {
        for (; next < states.size() && states[next].Arrival <= now; ++next) {
            if (states[next].SentAt <= newestSent) continue;  // the sequenced channel drops it
            newestSent = states[next].SentAt;
            buffer.Push(states[next].Arrival, {runtime::Vector3(float(Speed * newestSent), 0, 0)}, {runtime::Quaternion(1, 0, 0, 0)});
        }
        if (buffer.Empty()) continue;
        buffer.Advance(now);
        const double x = buffer.Position(0).x;
        if (!first) {
            shown.WorstJumpOverSpeed = std::max(shown.WorstJumpOverSpeed, std::abs(x - last) / (Speed * Frame));
            shown.WorstStepBack = std::max(shown.WorstStepBack, last - x);
        }
        if (now > 1) shown.WorstLag = std::max(shown.WorstLag, now - x / Speed);
        last = x;
        first = false;
    }
    return shown;
}

TEST(StateBuffer, TheShownBodyNeverJumpsWhateverTheLinkDoes) {
    const struct {
        Link link;
        double maxJump;  // times the speed's move in a frame
        double maxLag;   // s
    } cases[] = {
        {{"steady"}, 1.2, 0.08},
        {{"5 % loss", 0.05}, 1.3, 0.12},
        {{"20 % loss", 0.2}, 1.5, 0.2},
        {{"jitter ±10 ms", 0, 0.01}, 1.6, 0.12},
        {{"jitter ±20 ms and 5 % loss", 0.05, 0.02}, 2.6, 0.15},
        // Everything held back for 0.3 s, then delivered at once: the body holds, then catches up.
        {{"stall", 0, 0, 5, 0.3}, 2, 0.45},
    };
    for (const auto& [link, maxJump, maxLag] : cases) {
        const Shown shown = Play(link);
        EXPECT_LE(shown.WorstJumpOverSpeed, maxJump) << link.Name;
        EXPECT_LT(shown.WorstStepBack, 1e-6) << link.Name << ": went backwards";
        EXPECT_LE(shown.WorstLag, maxLag) << link.Name;
    }
}

TEST(StateBuffer, TheDelayFollowsTheJitter) {
    StateBuffer steady(Interval), jittery(Interval);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> spread(-0.015, 0.015);
    for (int k = 0; k < 200; ++k) {
        steady.Push(k * Interval, {{0, 0, 0}}, {{1, 0, 0, 0}});
        jittery.Push(k * Interval + spread(random), {{0, 0, 0}}, {{1, 0, 0, 0}});
    }
    EXPECT_NEAR(steady.TargetDelay(), Interval, 1e-4f) << "one interval: two states";
    EXPECT_GT(jittery.TargetDelay(), 1.3f * Interval);
    EXPECT_LE(jittery.TargetDelay(), 2 * Interval) << "at most two intervals: three states";
}

}  // namespace
