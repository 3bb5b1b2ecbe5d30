// The match's fighters take each part's tuning from the character file: how it takes and deals
// blows, how it is braked, how it grips and how it bounces.
#include "MatchKit.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/CharacterDefinition.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/RigidBody.h"

#include <gtest/gtest.h>

namespace {

using Ragdolls::Engine::Physics::CharacterDefinition;

TEST(FighterTuning, EachPartTakesItsTuningFromTheCharacterFile) {
    const CharacterDefinition character = CharacterDefinition::Load(CharacterDefinition::Bundled("wrestler"));
    match_tests::LiveMatch match;
    ASSERT_TRUE(match.WaitForRound());
    for (const char* name : {"Red", "Blue"}) {
        const auto& parts = match.Fighter(name)->BodyParts->BodyParts;
        ASSERT_EQ(parts.size(), character.Parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(std::string(name) + " " + parts[i]->Name);
            const CharacterDefinition::Physique& tuning = character.Parts[i].Tuning;
            EXPECT_FLOAT_EQ(parts[i]->DamageSensitivity, tuning.DamageSensitivity);
            EXPECT_FLOAT_EQ(parts[i]->Body->Drag(), tuning.Drag);
            EXPECT_FLOAT_EQ(parts[i]->Body->MaxAngularVelocity(), tuning.MaxSpin);
            for (const auto& collider : parts[i]->Colliders) {
                EXPECT_FLOAT_EQ(collider->Friction(), tuning.Friction);
                EXPECT_FLOAT_EQ(collider->Bounciness(), tuning.Bounciness);
            }
        }
    }
}

}  // namespace
