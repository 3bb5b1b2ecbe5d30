/*
 * Checks how Gallery names clips and copies recordings into its folder. Names are tested as a pure
 * function of a time and a copy number. Saving is tested on real files in a temporary folder, with
 * a fixed time passed in so that name clashes happen on purpose.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/device/Gallery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using runtime::device::Gallery;
namespace fs = std::filesystem;

namespace {

// std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Yields an empty string when the file cannot be opened, so a missing clip fails the comparison
// instead of throwing.
std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Gallery, NamesClipsAfterTheLocalDateAndTime) {
    struct Case {
        std::tm time;
        int copy;
        const char* name;
    };
    // Numbers are not padded with zeros. Copy 1 has no suffix, and from copy 2 on the number is
    // appended after the seconds.
    const std::vector<Case> cases = {
        {LocalTime(2024, 3, 5, 9, 7, 3), 1, "Clip_2024_3_5_9_7_3.mp4"},
        {LocalTime(1999, 12, 31, 23, 59, 59), 1, "Clip_1999_12_31_23_59_59.mp4"},
        {LocalTime(2024, 1, 1, 0, 0, 0), 1, "Clip_2024_1_1_0_0_0.mp4"},
        {LocalTime(2024, 3, 5, 9, 7, 3), 2, "Clip_2024_3_5_9_7_3_2.mp4"},
    };
    for (const Case& c : cases) EXPECT_EQ(Gallery::ClipFileName(c.time, c.copy), c.name);
}

class GalleryFolder : public ::testing::Test {
protected:
    ~GalleryFolder() override { fs::remove_all(temp); }
    // Declared before recording and gallery, whose paths are built from it during initialisation.
    fs::path temp = fixtures::MakeTempFolder();
    fs::path recording = temp / "Rec.mp4";
    Gallery gallery{temp / "DCIM" / "ZRB Clips"};
    std::tm now = LocalTime(2024, 3, 5, 9, 7, 3);
};

TEST_F(GalleryFolder, ClipsSavedInTheSameSecondGetSuffixesAndNeverOverwrite) {
    std::ofstream(recording) << "first";
    const fs::path first = gallery.SaveClip(recording, now);
    std::ofstream(recording) << "second";
    const fs::path second = gallery.SaveClip(recording, now);
    // Nothing is written in between, so this saves the same recording twice, and the second save
    // still gets a new name.
    const fs::path third = gallery.SaveClip(recording, now);

    EXPECT_EQ(first, gallery.Folder() / "Clip_2024_3_5_9_7_3.mp4");
    EXPECT_EQ(second, gallery.Folder() / "Clip_2024_3_5_9_7_3_2.mp4");
    EXPECT_EQ(third, gallery.Folder() / "Clip_2024_3_5_9_7_3_3.mp4");
    EXPECT_EQ(Contents(first), "first");
    EXPECT_EQ(Contents(second), "second");
    EXPECT_EQ(Contents(recording), "second") << "the recording stays where it is";
}

TEST_F(GalleryFolder, AMissingRecordingThrowsAndSavesNothing) {
    EXPECT_THROW(gallery.SaveClip(recording, now), std::runtime_error);
    // is_empty throws if the folder does not exist, so this also requires that the failed save has
    // created it.
    EXPECT_TRUE(fs::is_empty(gallery.Folder()));
}

}  // namespace
