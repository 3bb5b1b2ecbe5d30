/*
 * Tests a name search in a transform tree, a loop helper that takes an action, and a dictionary
 * that is saved as two parallel lists. The search tests share one tree with two nodes of the same
 * name at different depths. The dictionary tests fill or read the key and value lists directly and
 * call the serialization hooks by hand, in the order a save and a load would.
 */
#include "fixtures/HeadlessApp.h"
#include "game/frame/SerializableDictionary.h"
#include "game/frame/Utils.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Ragdolls::Utils::FindDeepChild;
using Ragdolls::Utils::SerializableDictionary;
using runtime::Object;
using runtime::Transform;

namespace {

// root ─┬─ a ─── deep ─── target (depth 3)
//       └─ b ─┬─ target (depth 2)
//             └─ c
class DeepChild : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    Transform& Add(const char* name, Transform* parent) { return Object::Create(name, parent).GetTransform(); }
    // The members are initialized in the order of declaration, so a parent has to be declared
    // above its children.
    Transform& root = Add("root", nullptr);
    Transform& a = Add("a", &root);
    Transform& deep = Add("deep", &a);
    Transform& deepTarget = Add("target", &deep);
    Transform& b = Add("b", &root);
    Transform& shallowTarget = Add("target", &b);
    Transform& c = Add("c", &b);
};

TEST_F(DeepChild, TheStartNodeItselfCounts) { EXPECT_EQ(FindDeepChild(&root, "root"), &root); }

// The branch under a was added first and also holds a target, so a depth-first search would return
// the one at depth 3. The one at depth 2 is expected.
TEST_F(DeepChild, TheShallowestMatchWins) { EXPECT_EQ(FindDeepChild(&root, "target"), &shallowTarget); }

TEST_F(DeepChild, SearchStaysInsideTheSubtreeAndIsCaseSensitive) {
    // Starting from a, the nearer target under b is out of reach.
    EXPECT_EQ(FindDeepChild(&a, "target"), &deepTarget);
    EXPECT_EQ(FindDeepChild(&root, "Target"), nullptr);
    EXPECT_EQ(FindDeepChild(&root, "missing"), nullptr);
    // A null start gives null instead of failing.
    EXPECT_EQ(FindDeepChild(nullptr, "root"), nullptr);
}

TEST(ForEach, PassesTheActionsExceptionOnAfterTheElementsBeforeIt) {
    std::vector<int> seen;
    const std::vector<int> source{1, 2, 3, 4};
    EXPECT_THROW(Ragdolls::Utils::ForEach(source,
                                          [&](int v) {
                                              // Thrown before the push, so 3 is not recorded, and
                                              // 4 is never visited.
                                              if (v == 3) throw std::runtime_error("stop");
                                              seen.push_back(v);
                                          }),
                 std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(SerializableDictionary, RoundTripKeepsEntriesInEnumerationOrder) {
    SerializableDictionary<std::string, int> dict;
    dict["RightHand"] = 2;
    dict["LeftHand"] = 1;
    // Copies the entries into keys and values. Later changes to the dictionary would need another
    // call to show up there.
    dict.OnBeforeSerialize();
    // Enumeration is in the order the entries were added, not by key.
    EXPECT_EQ(dict.keys, (std::vector<std::string>{"RightHand", "LeftHand"}));
    EXPECT_EQ(dict.values, (std::vector<int>{2, 1}));
    SerializableDictionary<std::string, int> copy;
    copy.keys = dict.keys;
    copy.values = dict.values;
    copy.OnAfterDeserialize();
    EXPECT_EQ(copy, dict);
}

TEST(SerializableDictionary, LengthMismatchNamesBothCountsAndLeavesItEmpty) {
    SerializableDictionary<std::string, int> dict;
    // Present before the load, to show that the old content is dropped even when the load fails.
    dict["stale"] = 9;
    dict.keys = {"a", "b", "c"};
    dict.values = {1, 2};
    try {
        dict.OnAfterDeserialize();
        // Records a failure and returns without throwing, so the handler below sees errors from
        // the dictionary alone.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "there are 3 keys and 2 values after deserialization. Make sure that both key and value types "
                     "are serializable.");
    }
    EXPECT_TRUE(dict.empty());
}

TEST(SerializableDictionary, DuplicateKeyStopsWithTheEarlierEntriesKept) {
    SerializableDictionary<std::string, int> dict;
    dict.keys = {"a", "b", "a", "c"};
    dict.values = {1, 2, 3, 4};
    // The pairs are added in order until the second "a": a = 1 and b = 2 are in by then, the value
    // 3 does not replace 1, and "c" is not reached.
    EXPECT_THROW(dict.OnAfterDeserialize(), std::runtime_error);
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.at("a"), 1);
    EXPECT_FALSE(dict.contains("c"));
}

}  // namespace
