/*
 * Feeds registered handlers with payloads that start out valid and are then damaged zero to three
 * times. Every round goes through CallRegistry twice: once directly, where PayloadError is the
 * only exception tolerated and a refused message must not have reached its handler, and once
 * through PeerRecord::Receive, which must let nothing out. The handlers count their calls and the
 * elements they were given, and the test compares those counters before and after each direct
 * call.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/net/CallRegistry.h"
#include "runtime/net/NetworkBehaviour.h"
#include "runtime/net/PeerRecord.h"

#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include <random>

using namespace runtime;
using namespace runtime::net;

namespace {

// ValidPayload writes this as a packed int from 0 to 2; a mutated payload may carry other numbers,
// and the handler does not look at the value.
enum class WinState : std::int32_t { HostWon = 0, ClientWon = 1, Draw = 2 };

// One handler per payload shape the network player carries. Each records how many elements it
// was handed, so the test can hold decoding to the message's size.
class Shapes : public NetworkBehaviour {
public:
    // Both counters only grow, so the test works with differences and never resets them.
    std::size_t Calls = 0;
    std::size_t Elements = 0;
    void Bool(bool) { ++Calls; }
    void Int(std::int32_t) { ++Calls; }
    void Empty() { ++Calls; }
    void Update(float, std::optional<std::vector<Vector3>> p, std::optional<std::vector<Quaternion>> r,
                std::optional<std::vector<float>> pain, std::optional<std::vector<bool>> cut) {
        ++Calls;
        // Absent arrays count as zero. An element takes at least one byte in the payload, as a
        // bool does, so the sum cannot rightly exceed the message size.
        Elements += (p ? p->size() : 0) + (r ? r->size() : 0) + (pain ? pain->size() : 0) + (cut ? cut->size() : 0);
    }
    void Blood(float, Vector3, Vector3) { ++Calls; }
    void Sound(std::string name, bool, bool, float, float) {
        ++Calls;
        Elements += name.size();
    }
    void Winner(WinState) { ++Calls; }
};

// The position in this list is the shape number that ValidPayload switches on, so a new entry or a
// changed order needs the same change there.
const std::vector<CallId> ShapeCalls = {
    CallRegistry::RegisterCommand("Shapes", "Bool", &Shapes::Bool),
    CallRegistry::RegisterCommand("Shapes", "Int", &Shapes::Int),
    CallRegistry::RegisterCommand("Shapes", "Empty", &Shapes::Empty),
    CallRegistry::RegisterRpc("Shapes", "Update", &Shapes::Update),
    CallRegistry::RegisterRpc("Shapes", "Blood", &Shapes::Blood),
    CallRegistry::RegisterRpc("Shapes", "Sound", &Shapes::Sound),
    CallRegistry::RegisterRpc("Shapes", "Winner", &Shapes::Winner),
};

std::vector<std::uint8_t> ValidPayload(std::size_t shape, std::mt19937& rng) {
    // Gives 0 to n - 1; n must be above 0, because the remainder by zero is undefined.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto real = [&] { return std::uniform_real_distribution<float>(-1e3f, 1e3f)(rng); };
    PayloadWriter w;
    switch (shape) {
    case 0: w.WriteBool(pick(2)); break;
    case 1: w.WritePackedInt(static_cast<std::int32_t>(rng())); break;
    case 2: break;
    case 3: {
        // 0 to 19 parts, so empty arrays occur too. One time in eight the first array is absent
        // while the others keep their length.
        const int parts = pick(20);
        w.WriteFloat(real());
        if (pick(8) == 0) w.WriteAbsentArray();
        else w.WriteArray(std::vector<Vector3>(parts, Vector3(real(), real(), real())));
        w.WriteArray(std::vector<Quaternion>(parts, Quaternion(real(), real(), real(), real())));
        w.WriteArray(std::vector<float>(parts, real()));
        w.WriteArray(std::vector<bool>(parts, pick(2)));
        break;
    }
    // The comma operator runs the writes from left to right, in the order of Blood's parameters.
    case 4: w.WriteFloat(real()), w.WriteVector3({real(), 0, 1}), w.WriteVector3({0, real(), 1}); break;
    case 5:
        w.WriteString(std::string(pick(40), 'a'));
        w.WriteBool(pick(2)), w.WriteBool(pick(2)), w.WriteFloat(real()), w.WriteFloat(real());
        break;
    default: w.WritePackedInt(pick(3)); break;
    }
    return {w.Bytes().begin(), w.Bytes().end()};
}

// Applies one random change: flip a bit, overwrite a byte, cut the end, insert a byte, append a
// byte, or replace everything with 0 to 63 random bytes. Empty input has no byte to flip or
// overwrite and stays as it is.
void Mutate(std::vector<std::uint8_t>& bytes, std::mt19937& rng) {
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : rng() % n; };
    switch (rng() % 6) {
    case 0: if (!bytes.empty()) bytes[pick(bytes.size())] ^= static_cast<std::uint8_t>(1u << pick(8)); break;
    case 1: if (!bytes.empty()) bytes[pick(bytes.size())] = static_cast<std::uint8_t>(rng()); break;
    case 2: bytes.resize(pick(bytes.size() + 1)); break;
    case 3:
        bytes.insert(bytes.begin() + static_cast<long>(pick(bytes.size() + 1)), static_cast<std::uint8_t>(rng()));
        break;
    case 4: bytes.push_back(static_cast<std::uint8_t>(rng())); break;
    default:
        bytes.resize(pick(64));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        break;
    }
}

TEST(PayloadFuzz, RandomAndMutatedPayloadsNeverEscapeTheLayer) {
    fixtures::HeadlessApp app;
    Object& object = Object::Create("shapes");
    Shapes& shapes = object.AddComponent<Shapes>();
    PeerRecord peer("fuzz");
    // Each refused message logs a warning; a hundred thousand of them only slow the run.
    struct QuietLog {
        // Read before the constructor body lowers the level, and restored by the destructor even
        // when a failed ASSERT leaves the test early.
        spdlog::level::level_enum level = spdlog::get_level();
        QuietLog() { spdlog::set_level(spdlog::level::err); }
        ~QuietLog() { spdlog::set_level(level); }
    } quiet;
    // The fixed seed lets a failure be repeated with the same build.
    std::mt19937 rng(20261223);
    std::size_t accepted = 0, rejected = 0;
    for (int i = 0; i < 120000; ++i) {
        const std::size_t shape = i % ShapeCalls.size();
        std::vector<std::uint8_t> bytes = ValidPayload(shape, rng);
        // About a quarter of the payloads get no mutation and should be accepted.
        const int mutations = static_cast<int>(rng() % 4);
        for (int m = 0; m < mutations; ++m) Mutate(bytes, rng);

        const CallInfo& call = *CallRegistry::Find(ShapeCalls[shape]);
        const std::size_t callsBefore = shapes.Calls, elementsBefore = shapes.Elements;
        try {
            PayloadReader reader(bytes);
            call.Invoke(object, reader);
            ++accepted;
        } catch (const PayloadError&) {
            ++rejected;
            ASSERT_EQ(shapes.Calls, callsBefore) << "a refused message reached its handler";
        }
        ASSERT_LE(shapes.Elements - elementsBefore, bytes.size()) << "decoded more elements than bytes";
        // The same bytes through the layer's guard: nothing escapes, whatever they hold.
        ASSERT_NO_THROW(peer.Receive(bytes, 1 << 30, [&](PayloadReader& r) { call.Invoke(object, r); }));
    }
    // Both outcomes must be frequent, or the checks above would pass without having tested much.
    EXPECT_GT(accepted, 10000u);
    EXPECT_GT(rejected, 10000u);
}

}  // namespace
