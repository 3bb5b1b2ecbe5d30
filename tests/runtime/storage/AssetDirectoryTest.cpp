/*
 * Checks how the asset folder is chosen from an ordered list of candidate places. Candidates are
 * built in a temporary folder from the program's own list of required assets, so the tests follow
 * that list when it changes. They are then spoiled in one way each: absent, lacking one asset, or
 * holding an empty one. A search either returns the first complete place or throws an error, whose
 * text is checked piece by piece.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/storage/AssetDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

using runtime::AssetSearch;
using runtime::AssetsNotFound;
namespace fs = std::filesystem;

namespace {

class Assets : public ::testing::Test {
protected:
    fs::path folder = fixtures::MakeTempFolder();
    ~Assets() override { fs::remove_all(folder); }

    // A folder holding every required asset but `left`.
    fs::path Set(const std::string& name, const fs::path& left = {}) {
        for (const fs::path& asset : runtime::RequiredAssets()) {
            if (asset == left) continue;
            // Asset names contain subfolders, so these are made first. The file gets some content
            // because an empty asset does not count as present.
            fs::create_directories((folder / name / asset).parent_path());
            std::ofstream(folder / name / asset) << "data";
        }
        return folder / name;
    }

    // Turns a failed search into its message. A search that succeeds gives "found", which contains
    // none of the expected pieces, so the checks on the text fail.
    static std::string Failure(const AssetSearch& search) {
        try {
            search.Find();
        } catch (const AssetsNotFound& e) {
            return e.what();
        }
        return "found";
    }
};

TEST_F(Assets, TheFirstCompletePlaceWinsAndTheRestAreNotLookedAt) {
    const fs::path incomplete = Set("incomplete", "sounds/Punch.wav");
    const fs::path empty = Set("empty-file");
    // Opening with trunc cuts the file to zero bytes, so a test for mere existence would wrongly
    // accept this place.
    std::ofstream(empty / "shaders" / "Lit.vert", std::ios::trunc);  // there, but nothing to read
    const fs::path good = Set("good");
    // The fifth place is complete as well, so getting the fourth shows that the order of the list
    // decides.
    const AssetSearch search{{{folder / "missing", "first"}, {incomplete, "second"}, {empty, "third"}, {good, "fourth"},
                              {Set("later"), "fifth"}}};
    EXPECT_EQ(search.Find(), good);
}

TEST_F(Assets, WithoutAnyCompletePlaceTheErrorNamesEveryPlaceAndWhatItLacks) {
    const fs::path incomplete = Set("incomplete", "sounds/Punch.wav");
    const std::string message = Failure({{{folder / "missing", "first"}, {incomplete, "second"}}});
    EXPECT_NE(message.find("characters/wrestler.json"), std::string::npos) << message;
    // A place that does not exist is reported as a whole, while one that exists is reported by the
    // asset it lacks.
    EXPECT_NE(message.find((folder / "missing").string() + " (first): no such folder"), std::string::npos) << message;
    EXPECT_NE(message.find(incomplete.string() + " (second): no sounds/Punch.wav"), std::string::npos) << message;
}

TEST_F(Assets, AnOverrideThatLacksTheAssetsIsAnErrorEvenWhenALaterPlaceHasThem) {
    // The third field marks an override. The search ends there even though the next place is
    // complete, and the message must not mention that next place at all.
    const std::string message = Failure({{{folder / "typo", "RINGSIDE_DATA_DIR", true}, {Set("good"), "beside"}}});
    EXPECT_NE(message.find("RINGSIDE_DATA_DIR"), std::string::npos) << message;
    EXPECT_EQ(message.find("beside"), std::string::npos) << message;
}

}  // namespace
