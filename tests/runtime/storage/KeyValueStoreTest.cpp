/*
 * Tests a key-value store kept in an SQLite file, with each test working in its own temporary
 * folder. Changes are held in memory and written in batches; Flush tells whether they reached the
 * file, and closing the store writes what is left. That is why many tests end a store's scope
 * before opening the file again. A second, raw SQLite connection plays another program that holds
 * a lock, and captured log lines show how often the store complains.
 */
#include "fixtures/HeadlessApp.h"
#include "fixtures/LogCapture.h"
#include "runtime/storage/KeyValueStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <thread>

using runtime::KeyValueStore;

namespace {

// Another program's connection to the store, holding a lock until released.
class OtherConnection {
public:
    // WholeFile shuts out readers as well, so a store cannot even open its file. WriteLock still
    // allows reading and blocks just the writes.
    enum class Hold { WholeFile, WriteLock };
    OtherConnection(const std::filesystem::path& file, Hold hold) {
        sqlite3_open(file.c_str(), &_db);
        // In SQLite's WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking
        // mode closes that gap, and it has to be set before the transaction begins.
        if (hold == Hold::WholeFile) sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        const char* begin = hold == Hold::WholeFile ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
        EXPECT_EQ(sqlite3_exec(_db, begin, nullptr, nullptr, nullptr), SQLITE_OK);
        // Needs the prefs table, so a store must have created the file before this connection is
        // made. The row becomes visible to others when Release commits it.
        EXPECT_EQ(sqlite3_exec(_db, "INSERT OR REPLACE INTO prefs VALUES ('held', 0, 1)", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherConnection() { Release(); }
    // May be called early and again by the destructor: once the pointer is null the commit is
    // skipped, and sqlite3_close accepts null.
    void Release() {
        if (_db) sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

// A snapshot of the folder's file names. Comparing two of them reveals files that were added,
// renamed or deleted in between.
std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class Store : public ::testing::Test {
protected:
    std::filesystem::path folder = fixtures::MakeTempFolder();
    std::filesystem::path file = folder / "prefs.sqlite";
    ~Store() override { std::filesystem::remove_all(folder); }
};

TEST_F(Store, TypedValuesSurviveReopening) {
    {
        KeyValueStore store(file);
        store.SetInt("Build", 9);
        store.SetFloat("volume", 0.25f);
        store.SetString("Settings", "{\"a\":1}");
        store.SetInt("gone", 1);
        // The deletion has to reach the file too, or the key would come back on reopening.
        store.DeleteKey("gone");
    }
    KeyValueStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Build"), 9);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("Settings"), "{\"a\":1}");
    EXPECT_FALSE(store.HasKey("gone"));
}

// The writer takes changes in batches; whatever arrives while a batch is on its way to the
// disk must still be there when the store closes right after.
TEST_F(Store, ChangesMadeWhileABatchIsWrittenSurviveClosing) {
    // The file is kept from run to run and each value is the run's number, so a lost write shows
    // up as an older value: a key lost in run 7 still reads 6.
    for (int run = 0; run < 40; ++run) {
        {
            KeyValueStore store(file);
            for (int i = 0; i < 30; ++i) {
                store.SetInt(fmt::format("key{}", i), run);
                // Pauses after keys 0, 10 and 20 give the writer time to take a batch while the
                // following keys are still being set.
                if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));  // a batch leaves
            }
        }
        const KeyValueStore store(file);
        for (int i = 0; i < 30; ++i) ASSERT_EQ(store.GetInt(fmt::format("key{}", i), -1), run) << "key" << i << " in run " << run;
    }
}

TEST_F(Store, ValueOfAnotherTypeReadsAsTheFallback) {
    KeyValueStore store(file);
    store.SetString("Build", "nine");
    EXPECT_TRUE(store.HasKey("Build"));
    // The key exists but holds text, so each typed getter returns its own fallback. Nothing is
    // converted.
    EXPECT_EQ(store.GetInt("Build", -1), -1);
    EXPECT_EQ(store.GetFloat("Build", 2.5f), 2.5f);
}

TEST_F(Store, CorruptFileIsMovedAsideAndAFreshStoreBegun) {
    std::ofstream(file) << "this is not a database, just some text that fills the header and more............";
    // Set up before the store, because the error is logged while the file is being opened.
    fixtures::LogCapture log;
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("Build"));
        store.SetInt("Build", 9);
    }
    EXPECT_EQ(log.Errors().size(), 1u);
    int asideFiles = 0;
    // Adds 1 for each file name that contains the marker, since a true comparison counts as 1.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        asideFiles += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(asideFiles, 1) << "the unreadable file is kept, not deleted";
    // Opens the file once more, which shows that the fresh store was really written to disk and
    // did not live in memory alone.
    EXPECT_EQ(KeyValueStore(file).GetInt("Build"), 9);
}

TEST_F(Store, ALockedStoreIsLeftUntouchedAndReadOnceFree) {
    {
        KeyValueStore store(file);
        store.SetString("Settings", "the player's");
        store.SetInt("Build", 9);
    }
    // The first store has to be closed by now, or its own connection would keep this one from
    // getting the exclusive lock.
    OtherConnection other(file, OtherConnection::Hold::WholeFile);
    // Taken after the other connection has its lock, so any side files SQLite made for it are
    // already part of the snapshot.
    const std::set<std::string> files = Names(folder);
    fixtures::LogCapture log;
    KeyValueStore store(file);
    EXPECT_EQ(store.CurrentState(), KeyValueStore::State::Waiting);
    EXPECT_FALSE(store.HasKey("Settings")) << "the game runs on its defaults meanwhile";
    // This key already exists in the locked file and the next one does not. When the lock goes,
    // the first is dropped in favour of the file's value and the second is added.
    store.SetString("Settings", "defaults, saved by a panel while the file was locked");
    store.SetInt("privacyAccepted", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(Names(folder), files) << "nothing moved aside, nothing deleted";
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Count("locked by another program"), 1);

    other.Release();
    // This flush opens the file at last, merges the waiting changes and moves the state from
    // Waiting to Stored.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetString("Settings"), "the player's") << "the file's values win";
    EXPECT_EQ(store.GetInt("privacyAccepted"), 1);
    EXPECT_EQ(store.CurrentState(), KeyValueStore::State::Stored);
}

TEST_F(Store, AWriteToABusyStoreWaitsInMemoryAndLandsOnceFree) {
    fixtures::LogCapture log;
    {
        KeyValueStore store(file);
        // The store is opened before the lock is taken, so here only its writes are held up. Its
        // reads come from memory, pending changes included.
        OtherConnection other(file, OtherConnection::Hold::WriteLock);
        store.SetString("Settings", "first");
        EXPECT_FALSE(store.Flush());
        // Replaces the value still waiting from the failed flush, so "second" is what must land in
        // the file.
        store.SetString("Settings", "second");
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(store.GetString("Settings"), "second");
        EXPECT_TRUE(store.IsPersistent()) << "a busy file is not given up";
        EXPECT_EQ(log.Count("locked by another program"), 1) << "one line for the whole busy spell";
        other.Release();
        EXPECT_TRUE(store.Flush());
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString("Settings"), "second");
    EXPECT_EQ(reopened.GetInt("held"), 1) << "the other program's write is kept too";
}

TEST_F(Store, ASymlinkAtTheStoreOrItsSideFilesIsNeverWrittenThrough) {
    // SQLite keeps its log and shared memory in files with these endings beside the database, so a
    // link at either name could redirect writes just as one at the store itself could.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(std::string("link at prefs.sqlite") + suffix);
        const auto victim = folder / "victim";
        std::ofstream(victim) << "precious";
        std::filesystem::create_symlink(victim, file.string() + suffix);
        {
            fixtures::LogCapture log;
            KeyValueStore store(file);
            // Unlike a locked file, a link makes the store give up the file and keep its values in
            // memory.
            EXPECT_FALSE(store.IsPersistent());
            store.SetString("Settings", "x");
            EXPECT_EQ(log.Count("symbolic link"), 1);
        }
        // Read after the store has closed, so a write made on closing would be noticed as well.
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
        // Clears the link and other leftovers, so that the next ending is tested on its own.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
}

TEST_F(Store, UnopenableLocationRunsInMemory) {
    // A regular file where the store's folder should be: no user, root included, can open it.
    std::ofstream(folder / "blocker") << "x";
    fixtures::LogCapture log;
    KeyValueStore store(folder / "blocker" / "prefs.sqlite");
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("privacyAccepted", 1);
    // Values set without a file can still be read back for as long as the store lives.
    EXPECT_EQ(store.GetInt("privacyAccepted"), 1);
    EXPECT_GE(log.Errors().size(), 1u);
}

}  // namespace
