/*
 * Checks that character files are read into a CharacterDefinition, and that bad ones are refused
 * with a message saying where the fault is. The good cases use the shared wrestler, an inline text
 * and a file written to disk. The bad ones run through a table of texts, each passed to
 * ExpectFailure with the message it should give. Parse takes the text together with a path that
 * serves to label errors, while Load reads the file itself. The order of the parts matters beyond
 * this reader, because the ragdoll's part ids follow it.
 */
#include "RagdollTestKit.h"
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/CharacterDefinition.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using Ragdolls::Engine::Physics::CharacterDefinition;

namespace {

// The path is only a label here and no such file is opened. The error has to start with it and
// contain the expected message somewhere after. Only a runtime_error is caught, so another kind of
// exception leaves this function and fails the calling test.
void ExpectFailure(const std::string& text, const std::string& message) {
    try {
        CharacterDefinition::Parse(text, "chars/bad.json");
        ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the text begins with the path.
        EXPECT_EQ(what.rfind("chars/bad.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(message), std::string::npos) << what;
    }
}

TEST(CharacterDefinition, WrestlerHasItsPartsInIdOrder) {
    const CharacterDefinition& wrestler = ragdoll_tests::Wrestler();
    // A part's index in this list becomes its id in a built ragdoll, so Hips is 0 and Hand_R is 9.
    // Moving an entry in the character file changes the ids of the parts after it.
    const char* const order[] = {"Hips",       "Spine",      "Chest",   "Head",       "UpperArm_L", "LowerArm_L",
                                 "Hand_L",     "UpperArm_R", "LowerArm_R", "Hand_R", "UpperLeg_L", "LowerLeg_L",
                                 "Foot_L",     "UpperLeg_R", "LowerLeg_R", "Foot_R"};
    // Stops the test on a different count, since the loop below would otherwise index past the end
    // of Parts.
    ASSERT_EQ(wrestler.Parts.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(wrestler.Parts[i].Name, order[i]);
    ASSERT_EQ(wrestler.Chains.size(), 4u);
    EXPECT_EQ(wrestler.Chains[0].Name, "LeftHand");
}

TEST(CharacterDefinition, WrestlerFollowsTheRigConventions) {
    const CharacterDefinition& wrestler = ragdoll_tests::Wrestler();
    // Feet rest 1.5 below the hips, 0.2 to either side (+x right).
    EXPECT_EQ(wrestler.Parts[wrestler.IndexOf("Foot_L")].Position, runtime::Vector3(-0.2f, 0, -1.5f));
    EXPECT_EQ(wrestler.Parts[wrestler.IndexOf("Foot_R")].Position, runtime::Vector3(0.2f, 0, -1.5f));
    // Left is negative x and up is positive z in the file's own space, so the left arm has x below
    // 0 and the head has z above 0.
    EXPECT_LT(wrestler.Parts[wrestler.IndexOf("UpperArm_L")].Position.x, 0);
    EXPECT_GT(wrestler.Parts[wrestler.IndexOf("Head")].Position.z, 0);
    // The feet are placed 1.5 below the hips and the soles lie another 0.05 lower, so the depth is
    // 1.55, not the foot position itself.
    EXPECT_NEAR(wrestler.SoleDepth(), 1.55f, 1e-4f);
}

TEST(CharacterDefinition, MissingFileIsNamed) {
    try {
        CharacterDefinition::Load("/nonexistent/robot.json");
        FAIL();
    } catch (const std::runtime_error& e) {
        // Compared as a whole, so both the path and the wording are fixed.
        EXPECT_STREQ(e.what(), "/nonexistent/robot.json: cannot open the character file");
    }
}

TEST(CharacterDefinition, MalformedFilesSayWhatIsWrong) {
    // Leaves the parts list open. Each case that starts with it adds its parts and closes the list
    // and the object itself, which leaves room to put a guard or ik entry after the list.
    const std::string head = R"({"format": "ringside-character", "version": 1, "name": "X", "parts": [)";
    const std::string root = R"({"name": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "box", "size": [1, 1, 1]}})";
    const std::string joint =
        R"("joint": {"axis": [1, 0, 0], "secondaryAxis": [0, 1, 0], "twist": [-1, 1], "swing": [1, 1], "spring": 1, "damper": 1, "maxForce": 1})";
    // Some texts have more than one gap, which also fixes the order of the checks. The version 2
    // text has an empty parts list but must be refused for its version, and the second Hips has no
    // parent or joint but must be refused for its name. Bounciness has a message for each end of
    // its range: -0.5 fails the lower bound and 1.5 the upper. In the last case Arm has just Hips
    // above it, so a chain length of 2 is outside the allowed 1 to 1.
    const struct {
        std::string text, message;
    } cases[] = {
        {"{ not json", "not JSON"},
        {R"({"format": "other", "version": 1})", "not a character file"},
        {R"({"format": "ringside-character", "version": 2, "name": "X", "parts": []})", "unsupported version"},
        {head + "]}", "parts: expected a non-empty list"},
        {head + R"({"name": "Hips", "position": [0, 0], "mass": 1, "shape": {"type": "box", "size": [1, 1, 1]}}]})",
         "parts[0].position: expected 3 numbers"},
        {head + R"({"name": "Hips", "position": [0, 0, 0], "mass": -1, "shape": {"type": "box", "size": [1, 1, 1]}}]})",
         "parts[0].mass: expected a positive number"},
        {head + R"({"name": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "cone"}}]})",
         "parts[0].shape.type: unknown shape \"cone\""},
        {head + root + R"(, {"name": "Arm", "parent": "Tail", "position": [0, 0, 0], "mass": 1, "shape": {"type": "sphere", "radius": 1}, )" +
             joint + "}]}",
         "parts[1].parent: \"Tail\" is not an earlier part"},
        {head + root + R"(, {"name": "Arm", "parent": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "sphere", "radius": 1}}]})",
         "parts[1]: missing \"joint\""},
        {head + root + "," + root + "]}", "parts[1].name: \"Hips\" is used twice"},
        {head + R"({"name": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "box", "size": [1, 1, 1]}, "sensitivity": 0}]})",
         "parts[0].sensitivity: expected a positive number"},
        {head + R"({"name": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "box", "size": [1, 1, 1]}, "friction": -0.1}]})",
         "parts[0].friction: expected a number of at least 0"},
        {head + R"({"name": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "box", "size": [1, 1, 1]}, "bounciness": 1.5}]})",
         "parts[0].bounciness: expected a number from 0 to 1"},
        {head + R"({"name": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "box", "size": [1, 1, 1]}, "bounciness": -0.5}]})",
         "parts[0].bounciness: expected a number of at least 0"},
        {head + root + R"(], "guard": [0, 1]})", "file.guard: expected 3 numbers"},
        {head + root + R"(], "ik": [{"name": "LeftHand", "end": "Hand_L", "length": 2, "pole": [0, 0, 0]}]})",
         "ik[0].end: no part is named \"Hand_L\""},
        {head + root + R"(, {"name": "Arm", "parent": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "sphere", "radius": 1}, )" +
             joint + R"(}], "ik": [{"name": "LeftHand", "end": "Arm", "length": 2, "pole": [0, 0, 0]}]})",
         "ik[0].length: expected 1 to 1 bones above \"Arm\""},
    };
    for (const auto& c : cases) {
        // Adds the expected message to a failure, which tells the table rows apart.
        SCOPED_TRACE(c.message);
        ExpectFailure(c.text, c.message);
    }
}

TEST(CharacterDefinition, MatchTuningIsReadPerPartWithTheEngineDefaultsForWhatIsLeftOut) {
    const CharacterDefinition c = CharacterDefinition::Parse(R"({"format": "ringside-character", "version": 1, "name": "X",
        "guard": [0, 0.1, -0.4], "parts": [
        {"name": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "box", "size": [1, 1, 1]},
         "sensitivity": 0.3, "drag": 0.5, "angularDrag": 2, "maxSpin": 20, "friction": 1.1, "bounciness": 0.4},
        {"name": "Arm", "parent": "Hips", "position": [0, 0, 0], "mass": 1, "shape": {"type": "sphere", "radius": 1},
         "joint": {"axis": [1, 0, 0], "secondaryAxis": [0, 1, 0], "twist": [-1, 1], "swing": [1, 1], "spring": 1, "damper": 1, "maxForce": 1}}]})",
                                                             "x.json");
    EXPECT_EQ(c.Guard, runtime::Vector3(0, 0.1f, -0.4f));
    using Physique = CharacterDefinition::Physique;
    // The first member refers to the tuning inside c, and the second holds the values to expect.
    // Hips sets all six fields to something other than the default, so a field that is skipped or
    // mixed up shows. Arm sets none of them, so its row is the list of defaults.
    const std::pair<const Physique&, Physique> cases[] = {
        {c.Parts[0].Tuning,
         {.DamageSensitivity = 0.3f, .Drag = 0.5f, .AngularDrag = 2, .MaxSpin = 20, .Friction = 1.1f, .Bounciness = 0.4f}},
        {c.Parts[1].Tuning, {.DamageSensitivity = 1, .Drag = 0, .AngularDrag = 0.05f, .MaxSpin = 7, .Friction = 0.6f, .Bounciness = 0}},
    };
    for (const auto& [read, expected] : cases) {
        EXPECT_FLOAT_EQ(read.DamageSensitivity, expected.DamageSensitivity);
        EXPECT_FLOAT_EQ(read.Drag, expected.Drag);
        EXPECT_FLOAT_EQ(read.AngularDrag, expected.AngularDrag);
        EXPECT_FLOAT_EQ(read.MaxSpin, expected.MaxSpin);
        EXPECT_FLOAT_EQ(read.Friction, expected.Friction);
        EXPECT_FLOAT_EQ(read.Bounciness, expected.Bounciness);
    }
}

TEST(CharacterDefinition, LoadsAFileFromDisk) {
    const auto folder = fixtures::MakeTempFolder();
    const auto file = folder / "tiny.json";
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // flushed and the file closed before Load opens it. A named stream would need closing first.
    std::ofstream(file) << R"({"format": "ringside-character", "version": 1, "name": "Tiny", "parts": [
        {"name": "Hips", "position": [0, 0, 0], "mass": 2, "shape": {"type": "capsule", "radius": 0.1, "height": 0.5, "direction": 0}}]})";
    const CharacterDefinition tiny = CharacterDefinition::Load(file);
    EXPECT_EQ(tiny.Name, "Tiny");
    ASSERT_EQ(tiny.Parts.size(), 1u);
    EXPECT_EQ(tiny.Parts[0].Collider.Kind, CharacterDefinition::ShapeKind::Capsule);
    EXPECT_EQ(tiny.Parts[0].Collider.Direction, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
