// Replay files: a recorded fight survives a save and a load, a finished round lands in the
// replays folder by date, and damaged or foreign files are refused with their reason.
#include "ReplayKit.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/replay/ReplayFile.h"
#include "runtime/core/SceneManager.h"
#include "runtime/storage/Compression.h"
#include "launch/HeadlessMatch.h"
#include "scenes/Scenes.h"

#include <fmt/format.h>

#include <gtest/gtest.h>
#include <zstd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

using Assets::Scripts::Replay;
using Assets::Scripts::ReplayFile;
using Assets::Scripts::ReplayFileError;
using replaytest::ReplayKit;

namespace {

// The ASSERT macros return from this function only, so the calling test goes on to its cleanup.
// Each count is asserted before it is used as an index into both replays. Time and health must
// agree to float precision, while pain, position and rotation get a wider tolerance that lets
// small rounding in the stored limbs pass.
void ExpectSameReplay(const Replay& a, const Replay& b) {
    ASSERT_EQ(a.FrameCount(), b.FrameCount());
    for (std::size_t f = 0; f < a.FrameCount(); ++f) {
        ASSERT_FLOAT_EQ(a.Time(f), b.Time(f));
        const auto sa = a.ActorStates(f);
        const auto sb = b.ActorStates(f);
        ASSERT_EQ(sa.size(), sb.size());
        for (std::size_t k = 0; k < sa.size(); ++k) {
            ASSERT_EQ(sa[k].ActorId, sb[k].ActorId);
            ASSERT_FLOAT_EQ(sa[k].Health, sb[k].Health);
            // Must come before the limb loop, which uses a's count to index b's limbs as well.
            ASSERT_EQ(sa[k].LimbCount, sb[k].LimbCount);
            for (std::size_t j = 0; j < sa[k].LimbCount; ++j) {
                const auto la = a.Limb(sa[k], j);
                const auto lb = b.Limb(sb[k], j);
                ASSERT_EQ(la.IsCut, lb.IsCut);
                ASSERT_NEAR(la.Pain, lb.Pain, 1e-3f);
                ASSERT_LT(glm::distance(la.Position, lb.Position), 1e-3f) << "frame " << f << " limb " << j;
                ASSERT_LT(replaytest::AngleBetween(la.Rotation, lb.Rotation), 0.1f) << "frame " << f << " limb " << j;
            }
        }
        ASSERT_EQ(a.SoundEvents(f).size(), b.SoundEvents(f).size());
        for (std::size_t i = 0; i < a.SoundEvents(f).size(); ++i) {
            EXPECT_EQ(a.SoundEvents(f)[i].Sound, b.SoundEvents(f)[i].Sound);
            EXPECT_EQ(a.SoundEvents(f)[i].OneShot, b.SoundEvents(f)[i].OneShot);
            EXPECT_FLOAT_EQ(a.SoundEvents(f)[i].Pitch, b.SoundEvents(f)[i].Pitch);
        }
        ASSERT_EQ(a.BloodEvents(f).size(), b.BloodEvents(f).size());
        for (std::size_t i = 0; i < a.BloodEvents(f).size(); ++i)
            EXPECT_EQ(a.BloodEvents(f)[i].Point, b.BloodEvents(f)[i].Point);
    }
}

// One recorded fight with a sound and a splash, shared by the file tests.
class ReplayFiles : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, not per test, so the costly recording is shared. The
    // sound and the splash fall between two runs of 60 frames, which puts them inside the
    // recording and not at its edge. The kit is local, so the replay is copied to the heap before
    // the kit and its manager go away.
    static void SetUpTestSuite() {
        ReplayKit kit;
        kit.Manager().StartRecording();
        kit.Frames(60);
        Assets::Scripts::AudioManager::PlayAudioEffect("Punch", false, true, 0.8f, 1.1f);
        Assets::Scripts::BloodManager::StartBloodOneShot(40, {0.1f, 1.2f, 0}, {0, 0, 1});
        kit.Frames(60);
        kit.Manager().StopRecording();
        kit.Frames(1);
        recorded = new Replay(kit.Manager().ActiveReplay);
        // Encoded once; the damage cases each work on their own copy of these bytes.
        bytes = new std::vector<std::uint8_t>(ReplayFile::Encode(*recorded));
    }
    // The pointers are left as they are, since the next suite built on this fixture assigns new
    // ones in its own setup before it reads them.
    static void TearDownTestSuite() {
        delete recorded;
        delete bytes;
    }
    static Replay* recorded;
    static std::vector<std::uint8_t>* bytes;
};
Replay* ReplayFiles::recorded = nullptr;
std::vector<std::uint8_t>* ReplayFiles::bytes = nullptr;

TEST_F(ReplayFiles, SavedAndLoadedAgainTheRecordingIsTheSame) {
    const auto folder = fixtures::MakeTempFolder();
    const auto path = folder / "round.rsreplay";
    ReplayFile::Save(*recorded, path);
    ExpectSameReplay(*recorded, ReplayFile::Load(path));
    std::filesystem::remove_all(folder);
}

TEST_F(ReplayFiles, ASavePlantedWithLinksWritesNothingThroughThem) {
    const auto folder = fixtures::MakeTempFolder();
    const auto path = folder / "round.rsreplay", victim = folder / "victim";
    std::ofstream(victim) << "precious";
    // Links stand at both names, the final one and the one with .part appended, and both lead to
    // the same victim. Writing through either would replace "precious".
    std::filesystem::create_symlink(victim, folder / "round.rsreplay.part");
    std::filesystem::create_symlink(victim, path);
    ReplayFile::Save(*recorded, path);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    // The path must now be a file of its own: the save has to replace the link, not follow it.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    ExpectSameReplay(*recorded, ReplayFile::Load(path));
    std::filesystem::remove_all(folder);
}

TEST_F(ReplayFiles, AFinishedRoundIsNamedByDateAndTime) {
    // The replays subfolder isn't created here, so saving has to make it. The cleanup therefore
    // removes its parent, the temporary folder itself.
    const auto folder = fixtures::MakeTempFolder() / "replays";
    const auto first = ReplayFile::SaveFinishedRound(*recorded, folder);
    const auto second = ReplayFile::SaveFinishedRound(*recorded, folder);
    EXPECT_EQ(first.parent_path(), folder);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, sec = 0;
    // sscanf returns the number of fields it filled, so 6 means the whole date and time was read.
    // Text after the seconds isn't looked at, which leaves room for whatever tells two rounds of
    // the same second apart.
    EXPECT_EQ(std::sscanf(first.filename().string().c_str(), "%4d-%2d-%2d_%2d-%2d-%2d", &year, &month, &day, &hour, &minute,
                          &sec),
              6);
    EXPECT_GE(year, 2024);
    EXPECT_EQ(first.extension(), ".rsreplay");
    EXPECT_NE(first, second) << "two rounds in one second keep both files";
    std::filesystem::remove_all(folder.parent_path());
}

// A file with a valid header around `packed`, a zstd frame of `payloadSize` bytes.
std::vector<std::uint8_t> WrapPacked(const std::vector<std::uint8_t>& packed, std::size_t payloadSize,
                                     std::uint16_t version = ReplayFile::Version) {
    // The header takes 16 bytes: magic at 0, a 16-bit version at 4, the unpacked size at 8 and the
    // packed size at 12, with the data from 16 on. Bytes 6 and 7 stay zero from the vector's
    // initialisation. The numbers are copied in the machine's own byte order.
    std::vector<std::uint8_t> file(16 + packed.size());
    std::memcpy(file.data(), "RSRP", 4);
    const auto declaredPayload = static_cast<std::uint32_t>(payloadSize);
    const auto packedSize = static_cast<std::uint32_t>(packed.size());
    std::memcpy(&file[4], &version, 2);
    std::memcpy(&file[8], &declaredPayload, 4);
    std::memcpy(&file[12], &packedSize, 4);
    std::copy(packed.begin(), packed.end(), file.begin() + 16);
    return file;
}
// The same with `payload` compressed as the game does.
std::vector<std::uint8_t> Wrap(const std::vector<std::uint8_t>& payload, std::uint16_t version = ReplayFile::Version) {
    // The declared size is the payload's true size, so a refusal has to come from the version or
    // the contents.
    return WrapPacked(runtime::storage::Compress(payload), payload.size(), version);
}
// The good file's payload, compressed without a checksum.
std::vector<std::uint8_t> WithoutChecksum(const std::vector<std::uint8_t>& good) {
    // Unpacks the data after the 16-byte header, using the size stored at byte 8, and packs it
    // again. ZSTD_compress writes no checksum by default, so the contents stay good and only the
    // checksum is gone.
    std::uint32_t payloadSize = 0;
    std::memcpy(&payloadSize, &good[8], 4);
    const auto payload = runtime::storage::Decompress(std::span(good).subspan(16), payloadSize);
    // Room for the worst case first; the resize then cuts the buffer to the size ZSTD_compress
    // returns.
    std::vector<std::uint8_t> packed(ZSTD_compressBound(payload.size()));
    packed.resize(ZSTD_compress(packed.data(), packed.size(), payload.data(), payload.size(), 3));
    return WrapPacked(packed, payload.size());
}

struct Damage {
    const char* name;
    // A plain function pointer, so the table's lambdas can't capture anything and build their file
    // from good alone.
    std::vector<std::uint8_t> (*make)(const std::vector<std::uint8_t>& good);
    const char* message;  // a part of the refusal
};

// Takes the encoded fight from ReplayFiles. It is a suite of its own, so the shared setup runs
// again for it.
class DamagedFile : public ReplayFiles, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsRefusedWithItsReason) {
    const auto folder = fixtures::MakeTempFolder();
    const auto path = folder / "damaged.rsreplay";
    const std::vector<std::uint8_t> file = GetParam().make(*bytes);
    // Binary mode keeps the bytes from being changed as line ends. The stream is a temporary that
    // closes at the end of this statement, so the file is complete before Load opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Only a ReplayFileError counts as a refusal; another exception type escapes the catch and
    // fails the test.
    try {
        ReplayFile::Load(path);
        ADD_FAILURE() << "accepted";
    } catch (const ReplayFileError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << "names the file";
    }
    std::filesystem::remove_all(folder);
}

// The size is capped at the file's length, so the end iterator can't pass the end.
std::vector<std::uint8_t> Cut(const std::vector<std::uint8_t>& good, std::size_t size) {
    return {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(std::min(size, good.size()))};
}
// XOR with a non-zero value changes the byte whatever it held: 0x00 becomes 0x5a, 0x5a becomes
// 0x00. The argument is a copy, so the suite's shared bytes stay intact. The offset must lie
// inside the file.
std::vector<std::uint8_t> Flip(std::vector<std::uint8_t> good, std::size_t at) {
    good[at] ^= 0x5a;
    return good;
}
// Adds the value's raw bytes with no padding, so the type of the argument sets the width of the
// field. That is why the callers spell out types such as std::uint16_t{0}: a bare 0 would add the
// bytes of an int.
template <class T> void Append(std::vector<std::uint8_t>& out, T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}
// One frame (time 1) with one fighter whose declared limb count is `limbs`, and nothing after.
std::vector<std::uint8_t> OneFighter(std::uint8_t limbs) {
    // Adds up to 19 bytes: 4 + 4 + 1 + 1 + 4 + 1 + 4. No limb data follows, so OneFighter(30)
    // declares 30 limbs in a payload that ends 4 bytes after the count. With 0 limbs the fighter
    // is complete and the frame's sound count comes next, which some cases below append.
    std::vector<std::uint8_t> p;
    Append(p, std::uint32_t{1});
    Append(p, 1.0f);
    Append(p, std::uint8_t{1});
    Append(p, std::uint8_t{0});
    Append(p, 100.0f);
    Append(p, limbs);
    Append(p, std::uint32_t{0});
    return p;
}

// The offsets aim at particular fields: 0 is the magic, 5 the high byte of the version, 10 and 11
// the upper bytes of the unpacked size. If byte 10 was zero, flipping it adds 0x5a0000, or
// 5,898,240 bytes; byte 11 weighs 256 times as much and so goes past the limit. A zstd checksum
// fills the last 4 bytes of its frame, so size - 2 falls inside it.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(
        Damage{"empty", [](const auto& g) { return Cut(g, 0); }, "no RSRP magic"},
        Damage{"cut_in_magic", [](const auto& g) { return Cut(g, 3); }, "no RSRP magic"},
        Damage{"cut_in_header", [](const auto& g) { return Cut(g, 10); }, "the header alone has 16"},
        Damage{"header_only", [](const auto& g) { return Cut(g, 16); }, "truncated"},
        Damage{"cut_in_data", [](const auto& g) { return Cut(g, g.size() / 2); }, "truncated"},
        Damage{"last_byte_missing", [](const auto& g) { return Cut(g, g.size() - 1); }, "truncated"},
        Damage{"wrong_magic", [](const auto& g) { return Flip(g, 0); }, "no RSRP magic"},
        Damage{"foreign_file", [](const auto&) { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10}; },
               "no RSRP magic"},
        Damage{"newer_version", [](const auto& g) { return Flip(g, 5); }, "newer than this game reads"},
        Damage{"version_zero", [](const auto&) { return Wrap(OneFighter(0), 0); }, "unknown replay format"},
        // Byte 10: a larger size, so that the header alone cannot tell it is wrong.
        Damage{"flipped_size", [](const auto& g) { return Flip(g, 10); }, "zstd frame holds"},
        Damage{"huge_declared_size", [](const auto& g) { return Flip(g, 11); }, "more than the limit"},
        Damage{"flipped_data", [](const auto& g) { return Flip(g, g.size() / 2); }, "corrupt replay"},
        Damage{"flipped_checksum", [](const auto& g) { return Flip(g, g.size() - 2); }, "corrupt replay"},
        Damage{"no_checksum", [](const auto& g) { return WithoutChecksum(g); }, "without a checksum"},
        Damage{"longer_than_declared",
               [](const auto& g) {
                   // The header still gives the old packed size, so the file is 4096 bytes longer
                   // than it says.
                   auto longer = g;
                   longer.resize(g.size() + 4096, 0);
                   return longer;
               },
               "the file holds"},
        Damage{"more_packed_than_the_data_could_make",
               [](const auto& g) {
                   // Only the unpacked size changes, to 8 bytes. The packed size keeps its true,
                   // far larger value, so the two header fields contradict each other.
                   auto claim = g;
                   const std::uint32_t tiny = 8;
                   std::memcpy(&claim[8], &tiny, 4);
                   return claim;
               },
               "more than compression ever makes"},
        Damage{"two_frames",
               [](const auto& g) {
                   // WrapPacked counts both frames in the packed size, so the header agrees with
                   // the file's length. The unpacked size is still that of the first frame, which
                   // leaves the extra frame as the reason to refuse.
                   std::vector<std::uint8_t> packed(g.begin() + 16, g.end());
                   std::uint32_t payloadSize = 0;
                   std::memcpy(&payloadSize, &g[8], 4);
                   const auto second = runtime::storage::Compress(std::vector<std::uint8_t>{1, 2, 3});
                   packed.insert(packed.end(), second.begin(), second.end());
                   return WrapPacked(packed, payloadSize);
               },
               "not exactly one zstd frame"},
        Damage{"huge_frame_count",
               [](const auto&) {
                   // The payload is the 4-byte count alone, with no frame behind it. It is packed
                   // correctly, so the count itself has to be caught.
                   std::vector<std::uint8_t> p;
                   Append(p, std::uint32_t{0xffffffff});
                   return Wrap(p);
               },
               "4294967295 frames declared"},
        Damage{"huge_limb_count", [](const auto&) { return Wrap(OneFighter(200)); }, "200 limbs on one fighter"},
        Damage{"limbs_missing", [](const auto&) { return Wrap(OneFighter(30)); }, "30 limbs declared"},
        Damage{"huge_sound_count",
               [](const auto&) {
                   // The payload ends right after this count, at 21 bytes, so none of the 65535
                   // sounds is there.
                   auto p = OneFighter(0);
                   Append(p, std::uint16_t{0xffff});
                   return Wrap(p);
               },
               "65535 sounds declared"},
        Damage{"trailing_data",
               [](const auto&) {
                   // The two zero counts, for sounds and blood, complete a valid replay of 23
                   // bytes. The 7 is the one byte too many.
                   auto p = OneFighter(0);
                   Append(p, std::uint16_t{0});
                   Append(p, std::uint16_t{0});
                   Append(p, std::uint8_t{7});
                   return Wrap(p);
               },
               "goes on after the last frame"},
        Damage{"not_a_number",
               [](const auto&) {
                   // A complete frame apart from its time: no fighters, then one 32-bit zero that
                   // stands for two 16-bit counts. The NaN is thus the one reason to refuse it.
                   std::vector<std::uint8_t> p;
                   Append(p, std::uint32_t{1});
                   Append(p, std::numeric_limits<float>::quiet_NaN());
                   Append(p, std::uint8_t{0});
                   Append(p, std::uint32_t{0});  // no sounds, no blood
                   return Wrap(p);
               },
               "not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayFiles, AReplayForOtherFightersChangesNothingInTheScene) {
    ReplayKit kit;
    Replay foreign;
    // Actor ids count from 0, so id 5 asks for a sixth fighter.
    foreign.AddFrame(1);
    foreign.AddActor(5, 100);  // no sixth fighter in this match
    // Taken before the attempt, to show that the refused replay didn't replace the active one. The
    // name hides the fixture's recorded pointer within this test.
    const std::size_t recorded = kit.Manager().ActiveReplay.FrameCount();
    EXPECT_THROW(kit.Manager().OpenReplay(foreign), ReplayFileError);
    EXPECT_FALSE(kit.Manager().Play);
    EXPECT_EQ(kit.Manager().ActiveReplay.FrameCount(), recorded);
}

TEST_F(ReplayFiles, LeavingTheSceneSavesTheRecordedRoundAmongTheRecentOnes) {
    ReplayKit kit;
    // Switched on before the fight, so the round counts as one to save when the scene is left.
    kit.Manager().SaveRounds = true;
    kit.RecordFight(30);
    // Read while the fight's scene is still loaded; the saved file is compared with this number
    // afterwards.
    const std::size_t frames = kit.Manager().ActiveReplay.FrameCount();
    runtime::SceneManager::LoadScene("Empty");
    kit.Frames(2);
    const auto folder = kit.App().App().DataDirectory() / "replays" / "recent";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    const auto entry = std::filesystem::directory_iterator(folder);
    // An empty folder gives the end iterator, which must not be dereferenced below.
    ASSERT_NE(entry, std::filesystem::directory_iterator());
    EXPECT_EQ(ReplayFile::Load(entry->path()).FrameCount(), frames);
}

TEST_F(ReplayFiles, RoundsSavedWithoutAskingKeepOnlyTheNewestTwentyAndSparedTheSavedOnes) {
    namespace fs = std::filesystem;
    using std::chrono::minutes;
    ReplayKit kit;
    kit.Manager().SaveRounds = true;
    kit.RecordFight(30);
    const fs::path recent = ReplayFile::AutomaticFolder();
    fs::create_directories(recent);
    // The twenty files get times from 60 to 41 minutes ago, so the round saved by this test is the
    // newest of all.
    const auto hourAgo = fs::file_time_type::clock::now() - minutes(60);
    const auto write = [](const fs::path& file, fs::file_time_type when) {
        // The temporary stream closes at the end of this statement, before the time is set; a
        // later close could write to the file and move its time again.
        std::ofstream(file) << "round";
        fs::last_write_time(file, when);
    };
    // Twenty earlier rounds, named against their age so the order must come from the times.
    for (int i = 0; i < 20; ++i) write(recent / fmt::format("{:02}.rsreplay", 19 - i), hourAgo + minutes(i));
    // Both files are two hours old, older than any of the twenty rounds. Going by age alone would
    // remove them first, so they show that the folder and the kind of file count too.
    write(ReplayFile::DefaultFolder() / "saved.rsreplay", hourAgo - minutes(60));
    write(recent / "notes.txt", hourAgo - minutes(60));
    runtime::SceneManager::LoadScene("Empty");
    kit.Frames(2);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(recent)) left.insert(entry.path().filename().string());
    // The new round makes 21 rounds, one over the limit. The oldest, 19.rsreplay from 60 minutes
    // ago, goes; 18.rsreplay, a minute younger, stays. Twenty rounds and notes.txt make 21 files.
    EXPECT_EQ(left.size(), 21u) << "twenty rounds and the notes";
    EXPECT_FALSE(left.contains("19.rsreplay")) << "the oldest round goes first";
    EXPECT_TRUE(left.contains("18.rsreplay"));
    EXPECT_TRUE(left.contains("notes.txt"));
    EXPECT_TRUE(fs::exists(ReplayFile::DefaultFolder() / "saved.rsreplay")) << "a saved round stays";
}

TEST(HeadlessReplay, ASavedBotRoundPlaysThroughOnceWithItsFrameCount) {
    const auto folder = fixtures::MakeTempFolder();
    const std::string path = (folder / "bots.rsreplay").string();
    {
        // The inner block ends this app before the second one is created for playback.
        fixtures::HeadlessApp app;
        Scenes::RegisterAll({.Seed = 5, .BotVsBot = true});
        Scenes::RunHeadlessMatch({.Seed = 5, .Drive = Scenes::HeadlessMatchOptions::Control::BotVsBot, .Seconds = 1,
                                  .SaveReplay = path});
    }
    const std::size_t frames = ReplayFile::Load(path).FrameCount();
    // Recording starts with the round, after the bootstrap's loading: at most one second at 60 frames a second.
    EXPECT_GT(frames, 0u);
    // One second at 60 frames a second gives 60, with two frames to spare.
    EXPECT_LE(frames, 62u);
    fixtures::HeadlessApp app;
    Scenes::RegisterAll({});
    const std::string report = Scenes::RunHeadlessReplay(path);
    // The comma in the pattern closes the number, so 6 frames can't match a report of 60.
    EXPECT_NE(report.find(fmt::format(R"("frames":{},)", frames)), std::string::npos) << report;
    EXPECT_NE(report.find(R"("finished":true)"), std::string::npos) << report;
    std::filesystem::remove_all(folder);
}

TEST(HeadlessReplay, AFileTheSceneCannotShowIsRefusedWithItsReason) {
    const auto folder = fixtures::MakeTempFolder();
    const auto path = folder / "foreign.rsreplay";
    Replay foreign;
    foreign.AddFrame(1);
    foreign.AddActor(5, 100);  // no sixth fighter in this match
    // The file is well formed and saves without trouble, so the refusal has to come from matching
    // its fighter to the scene.
    ReplayFile::Save(foreign, path);
    fixtures::HeadlessApp app;
    Scenes::RegisterAll({});
    try {
        Scenes::RunHeadlessReplay(path.string());
        ADD_FAILURE() << "the live round was reported as the file";
    } catch (const ReplayFileError& e) {
        EXPECT_NE(std::string(e.what()).find("which this match lacks"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
}

TEST_F(ReplayFiles, AMissingFileIsRefusedByName) {
    try {
        // The folder doesn't exist either, so there are no bytes to judge; the failure must still
        // arrive as a ReplayFileError that carries the path.
        ReplayFile::Load("/nonexistent/round.rsreplay");
        FAIL();
    } catch (const ReplayFileError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/round.rsreplay"), std::string::npos);
    }
}

}  // namespace
