/*
 * Checks that paths requested relative to a base folder resolve only within a root, and how
 * containment is decided. The first test uses real folders and a link on disk, the second compares
 * given paths.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/device/ContainedPath.h"

#include <gtest/gtest.h>

#include <optional>

using runtime::device::IsInside;
using runtime::device::ResolveInside;
namespace fs = std::filesystem;

namespace {

TEST(ContainedPath, ResolvesInsideTheRootAndRefusesEveryEscape) {
    const fs::path temp = fixtures::MakeTempFolder();
    const fs::path root = temp / "ringside";
    // Four levels below the root, so four ".." steps reach the root itself and a fifth leaves it.
    const fs::path base = root / "data" / "files" / "app" / "persistent";
    fs::create_directories(base);
    fs::create_directory_symlink(temp, base / "outside");  // a link that leads out of the root

    struct Case {
        const char* relative;
        std::optional<fs::path> expected;
    };
    // A leading slash does not make a request absolute; it is still taken from the base. An empty
    // optional means the path is refused.
    const std::vector<Case> cases = {
        {"/../../../../DCIM/ZRB Clips", root / "DCIM" / "ZRB Clips"},
        {"/Rec.mp4", base / "Rec.mp4"},
        {"Rec.mp4", base / "Rec.mp4"},
        {"", base / ""},
        {"clips/./a/../b.mp4", base / "clips" / "b.mp4"},
        {"/../../../../..", std::nullopt},               // one level above the root
        {"/../../../../../ringside/x", root / "x"},      // only the final path counts
        {"../../../../../../../../etc/passwd", std::nullopt},
        {"a/../../../../../../b", std::nullopt},
        {"/outside/Rec.mp4", std::nullopt},              // lexically inside, really outside
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveInside(root, base, c.relative), c.expected) << c.relative;
    // Removes the link itself without following it.
    fs::remove_all(temp);
}

TEST(ContainedPath, ComparesWholeElementsNotTextPrefixes) {
    EXPECT_TRUE(IsInside("/data/ringside", "/data/ringside"));
    EXPECT_TRUE(IsInside("/data/ringside", "/data/ringside/DCIM/x.mp4"));
    // The text begins with the root's, but the element "ringside2" is a different folder.
    EXPECT_FALSE(IsInside("/data/ringside", "/data/ringside2/x.mp4"));
    // The ".." is applied before comparing, which gives /data/other.
    EXPECT_FALSE(IsInside("/data/ringside", "/data/ringside/../other"));
}

}  // namespace
