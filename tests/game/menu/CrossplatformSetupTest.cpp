/*
 * Checks what a CrossplatformSetup entry does to its objects when the applied platform is in the
 * entry's list and when it is not. Both switching tests start from the same three objects, apply
 * one entry, run a frame and look at what is left. The last test pins down that the build under
 * test does not report a phone platform.
 */
#include "fixtures/HeadlessApp.h"
#include "game/match/CrossplatformSetup.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

using Assets::Scripts::CrossplatformSetup;
using Assets::Scripts::RuntimePlatform;
using runtime::Object;

namespace {

struct Switched {
    Object& exclusive = Inactive("exclusive");
    Object& activate = Inactive("activate");
    Object& destroy = Object::Create("destroy");
    // These turn false once their object is destroyed, so they are what a test asks about removal;
    // the plain references above must not be read after that.
    runtime::Ref<Object> exclusiveRef{&exclusive}, activateRef{&activate}, destroyRef{&destroy};
    static Object& Inactive(const char* name) {
        Object& o = Object::Create(name);
        o.SetActive(false);
        return o;
    }
};

TEST(CrossplatformSetup, MatchingPlatformSwitchesOnAndRemoves) {
    fixtures::HeadlessApp app;
    Switched objects;
    auto& setup = Object::Create("setup").AddComponent<CrossplatformSetup>();
    // Android stands beside the running platform: one match in the list is enough.
    setup.Platforms.push_back({{RuntimePlatform::Android, CrossplatformSetup::Current()}, {&objects.exclusive},
                               {&objects.activate}, {&objects.destroy}});
    setup.Apply(CrossplatformSetup::Current());
    app.Frames(1);
    EXPECT_TRUE(objects.exclusive.ActiveSelf());
    EXPECT_TRUE(objects.activate.ActiveSelf());
    EXPECT_FALSE(objects.destroyRef);
}

TEST(CrossplatformSetup, OtherPlatformRemovesOnlyItsExclusiveObjects) {
    fixtures::HeadlessApp app;
    Switched objects;
    auto& setup = Object::Create("setup").AddComponent<CrossplatformSetup>();
    setup.Platforms.push_back({{RuntimePlatform::Android}, {&objects.exclusive}, {&objects.activate}, {&objects.destroy}});
    // Linux is not in the list, so the entry's activate and destroy objects must stay as they
    // were.
    setup.Apply(RuntimePlatform::LinuxPlayer);
    app.Frames(1);
    EXPECT_FALSE(objects.exclusiveRef);
    ASSERT_TRUE(objects.activateRef);
    EXPECT_FALSE(objects.activate.ActiveSelf());
    EXPECT_TRUE(objects.destroyRef);
}

TEST(CrossplatformSetup, ThisBuildIsADesktop) {
    EXPECT_NE(CrossplatformSetup::Current(), RuntimePlatform::Android);
    EXPECT_NE(CrossplatformSetup::Current(), RuntimePlatform::IPhonePlayer);
}

}  // namespace
