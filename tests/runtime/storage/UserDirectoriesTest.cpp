/*
 * Covers where the program keeps its files and how an existing store gets to its new place. The
 * directory test sets environment variables through a helper that restores them, since they belong
 * to the whole process and would leak into later tests. The move tests build a real store at the
 * old path, close it, run the move and read the result through a new store. A second move then
 * shows that a store already in the new place is left alone.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/StoreMigration.h"
#include "runtime/storage/UserDirectories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

using runtime::KeyValueStore;
using runtime::UserDirectories;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // A null value removes the variable. The old value is saved on the first call for a name only,
    // so setting it twice still restores what was there before the test.
    void Set(const std::string& name, const char* value) {
        if (!_saved.contains(name)) {
            const char* old = std::getenv(name.c_str());
            // Keeps a variable that was unset apart from one that was empty, because the
            // destructor has to unset the first and restore the second.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value, 1);
        else unsetenv(name.c_str());
    }
    ~Environment() {
        for (const auto& [name, value] : _saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST(UserDirectories, FollowTheXdgVariablesAndIgnoreRelativeOrEmptyOnes) {
    Environment env;
    env.Set("HOME", "/home/player");
    env.Set("XDG_CONFIG_HOME", "/custom/config");
    env.Set("XDG_DATA_HOME", "relative/data");  // invalid by the convention
    env.Set("XDG_CACHE_HOME", "");
    env.Set("XDG_STATE_HOME", nullptr);
    const UserDirectories dirs = UserDirectories::FromEnvironment();
    // An absolute path is used with the program's folder added. The relative, empty and unset
    // variables below each fall back to a default under HOME.
    EXPECT_EQ(dirs.Config, fs::path("/custom/config/ringside"));
    EXPECT_EQ(dirs.Data, fs::path("/home/player/.local/share/ringside"));
    EXPECT_EQ(dirs.Cache, fs::path("/home/player/.cache/ringside"));
    EXPECT_EQ(dirs.State, fs::path("/home/player/.local/state/ringside"));
}

// Neither path's folder exists at the start. The test relies on the store to create the old one
// when it opens.
class StoreMove : public ::testing::Test {
protected:
    fs::path folder = fixtures::MakeTempFolder();
    fs::path oldPlace = folder / "share" / "ringside" / "prefs.sqlite";
    fs::path newPlace = folder / "config" / "ringside" / "prefs.sqlite";
    ~StoreMove() override { fs::remove_all(folder); }
};

TEST_F(StoreMove, AStoreInTheOldPlaceMovesOnceKeepingEveryKey) {
    {
        KeyValueStore old(oldPlace);
        old.SetString("Settings", R"({"BloodAmount":40.0})");
        old.SetInt("Build", 9);
        old.SetFloat("volume", 0.25f);
        old.SetInt("privacyAccepted", 1);
        // Saved and then closed at the end of the scope, so the move finds a finished file with no
        // connection still open on it.
        old.Save();
    }
    runtime::MoveStoreOnce(oldPlace, newPlace);
    EXPECT_FALSE(fs::exists(oldPlace));
    {
        KeyValueStore moved(newPlace);
        EXPECT_EQ(moved.GetString("Settings"), R"({"BloodAmount":40.0})");
        EXPECT_EQ(moved.GetInt("Build"), 9);
        EXPECT_EQ(moved.GetFloat("volume"), 0.25f);
        EXPECT_EQ(moved.GetInt("privacyAccepted"), 1);
    }
    // An earlier version run since then writes the old place again; the moved store stays.
    {
        // Writes a different build number at the old place: if the second move replaced the new
        // store, the last check would read 8 instead of 9.
        KeyValueStore again(oldPlace);
        again.SetInt("Build", 8);
        again.Save();
    }
    runtime::MoveStoreOnce(oldPlace, newPlace);
    // With a store already in the new place, the old file is neither moved nor deleted.
    EXPECT_TRUE(fs::exists(oldPlace));
    EXPECT_EQ(KeyValueStore(newPlace).GetInt("Build"), 9);
}

}  // namespace
