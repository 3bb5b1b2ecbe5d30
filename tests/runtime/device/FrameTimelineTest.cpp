/*
 * Feeds capture timestamps to FrameTimeline and compares the output slots it hands back, at 30
 * slots per second counted from the first frame, with no slot meaning that the frame is dropped.
 */
#include "runtime/device/FrameTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using runtime::device::FrameTimeline;

namespace {

// slots[i] is the answer expected for timestamps[i], so both lists need the same length.
struct TimelineCase {
    const char* name;
    std::vector<double> timestamps;      // s
    std::vector<std::optional<long>> slots;
};

TEST(FrameTimeline, PlacesFramesOnThirtyFramesPerSecond) {
    const double nan = std::nan("");
    const std::vector<TimelineCase> cases = {
        {"at the output rate every frame keeps its slot", {10.0, 10 + 1 / 30.0, 10 + 2 / 30.0}, {0, 1, 2}},
        {"at twice the rate every other frame is dropped", {0, 1 / 60.0, 2 / 60.0, 3 / 60.0, 4 / 60.0}, {0, std::nullopt, 1, std::nullopt, 2}},
        {"a slot shows the first frame at or after its moment", {0, 0.02, 0.03, 0.034, 0.05}, {0, std::nullopt, std::nullopt, 1, std::nullopt}},
        {"at half the rate slots are skipped for the encoder to repeat", {0, 1 / 15.0, 2 / 15.0}, {0, 2, 4}},
        {"a frame from the past is dropped", {1.0, 1.1, 1.05}, {0, 3, std::nullopt}},
        {"a long stall is closed up", {0, 1 / 30.0, 100.0, 100 + 1 / 30.0}, {0, 1, 2, 3}},
        {"a broken timestamp is dropped", {0, nan, 1 / 30.0}, {0, std::nullopt, 1}},
    };
    for (const TimelineCase& c : cases) {
        // A placement depends on the frames before it, so the cases do not share a timeline. With
        // a start at 1.0, the frame at 1.1 lands in slot 0.1 * 30 = 3, and 1.05 then comes too
        // late.
        FrameTimeline timeline(30);
        for (std::size_t i = 0; i < c.timestamps.size(); ++i)
            EXPECT_EQ(timeline.Place(c.timestamps[i]), c.slots[i]) << c.name << ", frame " << i;
    }
}

TEST(FrameTimeline, ResetStartsAgainAtSlotZero) {
    FrameTimeline timeline(30);
    timeline.Place(5.0);
    timeline.Place(6.0);
    timeline.Reset();
    EXPECT_EQ(timeline.Place(7.0), 0);
}

}  // namespace
