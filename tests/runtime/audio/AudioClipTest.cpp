/*
 * Checks loading of 16-bit PCM WAV files, the errors for malformed ones, and the sounds the game
 * ships. The file tests write into a temporary folder and load the result back through AudioClip.
 * The malformed cases start from one valid file and damage a single aspect of it, so the reported
 * reason can be tied to that change.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/WavFile.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fstream>

using namespace runtime::audio;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

class AudioClipFiles : public ::testing::Test {
protected:
    std::filesystem::path folder = fixtures::MakeTempFolder();
    ~AudioClipFiles() override { std::filesystem::remove_all(folder); }

    std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
        const auto path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone loads the path. Binary mode keeps newline bytes unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    /// A valid file's bytes, for corrupting.
    std::string ValidBytes(int channels = 1) {
        const auto path = folder / "valid.wav";
        // The sample count grows with the channels, so the file lasts one second either way:
        // stereo holds 44100 samples in 22050 frames.
        WavFile::Write(path, WavData{channels, 22050, std::vector<std::int16_t>(22050 * channels, 1000)});
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(AudioClipFiles, LoadsWhatWasWrittenAndIsNamedAfterTheFile) {
    const auto path = folder / "Thud.wav";
    std::vector<std::int16_t> samples(11025);
    // Narrowing to 16 bits wraps the ramp: it climbs from -30000 to 32762 and continues at -32767.
    // Both signs and many byte patterns therefore have to survive the round trip.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(i * 7 - 30000);
    WavFile::Write(path, WavData{1, 22050, samples});

    const auto clip = AudioClip::Load(path);
    EXPECT_EQ(clip->Name(), "Thud");
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Samples(), samples);
}

TEST_F(AudioClipFiles, StereoLengthCountsFramesNotSamples) {
    const auto clip = AudioClip::Load(WriteBytes("stereo.wav", ValidBytes(2)));
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
}

TEST_F(AudioClipFiles, SkipsUnknownChunksBeforeTheData) {
    std::string bytes = ValidBytes();
    // The length 3 is little-endian and needs an explicit count, since a plain literal would end
    // at its first zero byte. Odd-sized chunks are padded to an even size, so this one takes 4 + 4
    // + 3 + 1 = 12 bytes.
    const std::string list = std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + std::string(1, '\0');
    bytes.insert(36, list);  // between the format and data chunks, with its pad byte
    EXPECT_FLOAT_EQ(AudioClip::Load(WriteBytes("list.wav", bytes))->Length(), 1.0f);
}

struct BadFile {
    // Names both the file and the test case, so it may hold only letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    std::string (*corrupt)(std::string);
    const char* reason;
};

class AudioClipErrors : public AudioClipFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(AudioClipErrors, NameTheFileAndTheFault) {
    const BadFile& bad = GetParam();
    const auto path = WriteBytes(std::string(bad.name) + ".wav", bad.corrupt(ValidBytes()));
    try {
        AudioClip::Load(path);
        // Reached only if Load returns; an exception of another type escapes the handler below and
        // fails the test too.
        FAIL() << "loaded a malformed file";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(path.string()), HasSubstr(bad.reason)));
    }
}

// The offsets follow the canonical WAV header: RIFF at 0, WAVE at 8, the format tag at 20 (1 is
// PCM, 3 is float), bits per sample at 34, and the data chunk from 36. Cutting at 1000 leaves 956
// of the 44100 data bytes that the chunk announces.
INSTANTIATE_TEST_SUITE_P(
    Malformed, AudioClipErrors,
    ::testing::Values(
        BadFile{"empty", [](std::string) { return std::string(); }, "no RIFF/WAVE header"},
        BadFile{"notRiff", [](std::string b) { return b.replace(0, 4, "RIFX"); }, "no RIFF/WAVE header"},
        BadFile{"notWave", [](std::string b) { return b.replace(8, 4, "AVI "); }, "no RIFF/WAVE header"},
        BadFile{"float", [](std::string b) { b[20] = 3; return b; }, "not PCM"},
        BadFile{"eightBit", [](std::string b) { b[34] = 8; return b; }, "not 16-bit"},
        BadFile{"truncated", [](std::string b) { return b.substr(0, 1000); }, "truncated chunk"},
        BadFile{"noData", [](std::string b) { return b.substr(0, 36); }, "no data chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioClipFiles, MissingFileIsNamed) {
    const auto path = folder / "Nowhere.wav";
    EXPECT_THAT([&] { AudioClip::Load(path); },
                ::testing::ThrowsMessage<std::runtime_error>(AllOf(HasSubstr(path.string()), HasSubstr("cannot be opened"))));
}

TEST(GameSounds, EveryNamedSoundShipsAsAShortMonoClip) {
    struct Expected {
        const char* name;
        float minLength, maxLength;  // s
    };
    for (const Expected& e : {Expected{"Punch", 0.1f, 1.0f}, Expected{"GenericHit", 0.1f, 1.0f},
                              Expected{"Dismember", 0.3f, 2.0f}, Expected{"Slip", 0.2f, 1.5f},
                              Expected{"Select", 0.03f, 0.5f}, Expected{"Menu", 8.0f, 15.0f},
                              Expected{"Game", 8.0f, 15.0f}}) {
        const auto clip = AudioClip::LoadSound(e.name);
        EXPECT_EQ(clip->Name(), e.name);
        EXPECT_EQ(clip->Channels(), 1) << e.name;
        EXPECT_EQ(clip->Frequency(), 22050) << e.name;
        EXPECT_GE(clip->Length(), e.minLength) << e.name;
        EXPECT_LE(clip->Length(), e.maxLength) << e.name;
        // Compares magnitudes, so a negative peak counts as well. std::abs works on int here,
        // which keeps -32768 from overflowing.
        const auto loudest = std::max_element(clip->Samples().begin(), clip->Samples().end(),
                                              [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        // 8000 is about a quarter of 16-bit full scale.
        EXPECT_GT(std::abs(*loudest), 8000) << e.name << " is nearly silent";
    }
}

}  // namespace
