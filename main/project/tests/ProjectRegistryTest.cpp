#include "main/project/ProjectRegistry.h"

#include <gtest/gtest.h>

#include "main/testsupport/ProjectFixture.h"

using vantry::RecentFileList;
using vantry::Registry;
using vantry::testing::TempDir;

namespace {
using Slots = std::array<std::string, 4>;

struct RotationCase {
    const char* name;
    Slots before;
    std::string opened;
    Slots after;
    bool changed;
    int highest;  // items shown afterwards: 1..highest
};

const RotationCase kRotationCases[] = {
    {"first project", {"", "", "", ""}, "/p/a.vty", {"/p/a.vty", "", "", ""}, true, 1},
    {"two filled, a new one",
     {"/p/a.vty", "/p/b.vty", "", ""},
     "/p/n.vty",
     {"/p/n.vty", "/p/a.vty", "/p/b.vty", ""},
     true,
     3},
    {"fifth distinct project drops slot 4",
     {"/p/a.vty", "/p/b.vty", "/p/c.vty", "/p/d.vty"},
     "/p/e.vty",
     {"/p/e.vty", "/p/a.vty", "/p/b.vty", "/p/c.vty"},
     true,
     4},
    {"already in slot 3 keeps the order",
     {"/p/a.vty", "/p/b.vty", "/p/c.vty", ""},
     "/p/c.vty",
     {"/p/a.vty", "/p/b.vty", "/p/c.vty", ""},
     false,
     3},
    {"other letter case is a new entry",
     {"/p/a.vty", "", "", ""},
     "/p/A.vty",
     {"/p/A.vty", "/p/a.vty", "", ""},
     true,
     2},
    {"hand-edited hole moves down with the rest",
     {"/p/a.vty", "", "/p/c.vty", ""},
     "/p/n.vty",
     {"/p/n.vty", "/p/a.vty", "", "/p/c.vty"},
     true,
     4},
};
}  // namespace

TEST(RecentFileList, RotatesAsProjectsAreOpened) {
    for (const auto& c : kRotationCases) {
        SCOPED_TRACE(c.name);
        RecentFileList list(c.before);
        EXPECT_EQ(list.Add(c.opened), c.changed);
        EXPECT_EQ(list, RecentFileList(c.after));
        EXPECT_EQ(list.HighestFilled(), c.highest);
    }
    EXPECT_EQ(RecentFileList().HighestFilled(), 0);
    EXPECT_EQ(RecentFileList({"/a", "", "/c", ""}).HighestFilled(), 3);
}

TEST(RecentFileList, FirstStartCreatesTheKeyThatLaterStartsRead) {
    TempDir dir;
    Registry registry(dir / "registry.ini");
    EXPECT_FALSE(RecentFileList::Load(registry).has_value());

    vantry::CreateProductKey(registry);
    EXPECT_EQ(registry.read("\\Software\\Vantry", "Version"), "3.0");
    for (const char* k : {"1", "2", "3", "4"}) {
        ASSERT_TRUE(registry.find("\\Software\\Vantry\\Recent File List", k).has_value()) << k;
        EXPECT_EQ(*registry.find("\\Software\\Vantry\\Recent File List", k), "");
    }
    ASSERT_TRUE(RecentFileList::Load(registry).has_value());
    EXPECT_EQ(*RecentFileList::Load(registry), RecentFileList());

    RecentFileList list;
    list.Add("/p/一号桥 a.vty");
    list.Add("/p/b.vty");
    list.Save(registry);
    EXPECT_EQ(registry.read("\\Software\\Vantry\\Recent File List", "1"), "/p/b.vty");
    EXPECT_EQ(registry.read("\\Software\\Vantry\\Recent File List", "2"), "/p/一号桥 a.vty");
    EXPECT_EQ(*RecentFileList::Load(registry), list);

    vantry::WriteCurrentDatabase(registry, "/p/b.vty");
    vantry::WriteDefaultCrossPath(registry, "/opt/girdova");
    EXPECT_EQ(registry.read("\\Software\\Vantry\\Current Database File", "1"), "/p/b.vty");
    EXPECT_EQ(registry.read("\\Software\\Vantry\\Current Database File", "DefaultCrossPath"),
              "/opt/girdova/Ornav.cst");
}

TEST(RecentFileList, AnUnwritableRegistryIsAnError) {
    TempDir dir;
    // A directory where the file should be cannot be replaced by a file.
    std::filesystem::create_directories(dir / "registry.ini" / "x");
    Registry registry(dir / "registry.ini");
    EXPECT_THROW(vantry::CreateProductKey(registry), vantry::RegistryError);
    EXPECT_THROW(vantry::WriteCurrentDatabase(registry, "/p/a.vty"), vantry::RegistryError);
}
