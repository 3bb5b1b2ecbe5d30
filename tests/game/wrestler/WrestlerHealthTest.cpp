/*
 * Checks that a fighter's health starts at 100 and that SetHealth stores and announces each value
 * as given: the repeated 0 is announced twice, and -12.5 is not raised to zero.
 */
#include "fixtures/HeadlessApp.h"
#include "game/wrestler/WrestlerHealth.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

#include <vector>

using Assets::Scripts::WrestlerHealth;

namespace {

TEST(WrestlerHealth, EveryWriteIsAnnouncedUnclamped) {
    fixtures::HeadlessApp app;
    auto& health = runtime::Object::Create("fighter").AddComponent<WrestlerHealth>();
    EXPECT_EQ(static_cast<float>(health), 100);
    std::vector<float> announced;
    health.OnHealthChanged.Add([&](float f) { announced.push_back(f); });
    health.SetHealth(0);
    health.SetHealth(0);
    health.SetHealth(-12.5f);
    EXPECT_EQ(announced, (std::vector<float>{0, 0, -12.5f}));
    EXPECT_EQ(health.Health(), -12.5f);
}

}  // namespace
