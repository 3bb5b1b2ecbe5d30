#include "fixtures/HeadlessApp.h"
#include "fixtures/LogCapture.h"
#include "runtime/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <fstream>

using runtime::KeyValueStore;

namespace {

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
        store.DeleteKey("gone");
    }
    KeyValueStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Build"), 9);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("Settings"), "{\"a\":1}");
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST_F(Store, ValueOfAnotherTypeReadsAsTheFallback) {
    KeyValueStore store(file);
    store.SetString("Build", "nine");
    EXPECT_TRUE(store.HasKey("Build"));
    EXPECT_EQ(store.GetInt("Build", -1), -1);
    EXPECT_EQ(store.GetFloat("Build", 2.5f), 2.5f);
}

TEST_F(Store, CorruptFileIsMovedAsideAndAFreshStoreBegun) {
    std::ofstream(file) << "this is not a database, just some text that fills the header and more............";
    fixtures::LogCapture log;
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("Build"));
        store.SetInt("Build", 9);
    }
    EXPECT_EQ(log.Errors().size(), 1u);
    int asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        asideFiles += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(asideFiles, 1) << "the unreadable file is kept, not deleted";
    EXPECT_EQ(KeyValueStore(file).GetInt("Build"), 9);
}

TEST_F(Store, UnopenableLocationRunsInMemory) {
    // A regular file where the store's folder should be: no user, root included, can open it.
    std::ofstream(folder / "blocker") << "x";
    fixtures::LogCapture log;
    KeyValueStore store(folder / "blocker" / "prefs.sqlite");
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("privacyAccepted", 1);
    EXPECT_EQ(store.GetInt("privacyAccepted"), 1);
    EXPECT_GE(log.Errors().size(), 1u);
}

}  // namespace
