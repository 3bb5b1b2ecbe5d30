// Files the game writes never go through a symlink planted at their name or at a temporary
// name beside it, and a file is either whole under its name or not there.
#include "fixtures/HeadlessApp.h"
#include "runtime/audio/WavFile.h"
#include "runtime/device/Gallery.h"
#include "runtime/render/PngFile.h"
#include "runtime/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using runtime::storage::AtomicFile;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, so comparing
// with known content also catches a file that has vanished.
std::string Content(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The victim is the file the planted links point to. Its content changes if a writer follows one
// of them.
class Writing : public ::testing::Test {
protected:
    fs::path folder = fixtures::MakeTempFolder();
    fs::path victim = folder / "victim";
    void SetUp() override { std::ofstream(victim) << "precious"; }
    ~Writing() override { fs::remove_all(folder); }
    // Links at the name and at the temporary names writers have used beside it.
    void PlantLinksAt(const fs::path& file) {
        // The suffix is added to the full name, so shot.png gets links at shot.png, shot.png.part
        // and shot.png.tmp.
        for (const char* suffix : {"", ".part", ".tmp"}) fs::create_symlink(victim, file.string() + suffix);
    }
};

// One way of writing a file: the label shown when a check fails, the file's name inside the test
// folder, and the call that writes it.
struct Writer {
    const char* name;
    const char* file;
    std::function<void(const fs::path& file)> write;
};

TEST_F(Writing, NoWriterGoesThroughALinkAtItsFileOrBesideIt) {
    // 4 by 4 pixels of 4 bytes each, 64 bytes in all.
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    const fs::path recording = folder / "recording.mp4";
    std::ofstream(recording) << "a finished clip";
    std::tm noon{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 become the 2026 and the 3 in the
    // expected clip name. A different time here would make the gallery write to another name.
    noon.tm_year = 126, noon.tm_mon = 2, noon.tm_mday = 5, noon.tm_hour = 12;
    const Writer writers[] = {
        {"bytes", "data.bin", [](const fs::path& f) { runtime::storage::WriteFile(f, std::vector<std::uint8_t>{1, 2, 3}); }},
        {"screenshot", "shot.png", [&](const fs::path& f) { runtime::render::WritePng(f, 4, 4, pixels); }},
        {"sound", "sound.wav",
         [](const fs::path& f) { runtime::audio::WavFile::Write(f, {1, 22050, std::vector<std::int16_t>(100, 7)}); }},
        {"gallery clip", "Clip_2026_3_5_12_0_0.mp4",
         [&](const fs::path& f) {
             fs::remove(f);  // the gallery never replaces a clip: only the links beside it stay
             runtime::device::Gallery(folder).SaveClip(recording, noon);
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const fs::path file = folder / writer.file;
        PlantLinksAt(file);
        writer.write(file);
        EXPECT_EQ(Content(victim), "precious");
        // Needed beside the size check: file_size follows links, so a link left in place would
        // report the victim's 8 bytes and pass.
        EXPECT_FALSE(fs::is_symlink(file)) << "the link is replaced by the file";
        EXPECT_GT(fs::file_size(file), 0u);
    }
}

TEST_F(Writing, AFileNeverCommittedLeavesNothingBehind) {
    {
        // The file is given a folder and no name, because the name comes with the commit. Leaving
        // the scope without one must also remove whatever was written so far.
        AtomicFile out(folder);
        out.Write(std::vector<std::uint8_t>(1000, 1));
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1u) << "only the victim";
}

TEST_F(Writing, ANewFileNeverReplacesAnExistingOneOrALink) {
    const fs::path taken = folder / "taken", dangling = folder / "dangling", free = folder / "free";
    std::ofstream(taken) << "first";
    // A link to nothing. fs::exists follows links and would call this name free, so the commit has
    // to refuse the name itself and must not create the link's target.
    fs::create_symlink(folder / "nowhere", dangling);
    AtomicFile out(folder);
    out.Write(std::vector<std::uint8_t>{'x'});
    // A refused commit keeps the written content, so the same object can try one name after
    // another until it finds a free one.
    EXPECT_FALSE(out.CommitAsNew(taken));
    EXPECT_FALSE(out.CommitAsNew(dangling));
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_TRUE(out.CommitAsNew(free));
    EXPECT_EQ(Content(taken), "first");
    EXPECT_EQ(Content(free), "x");
}

}  // namespace
