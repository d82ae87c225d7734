#include "platform/UserDefaults.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(UserDefaults, TypedValuesSurviveAReopen)
{
    const QString path = TestEnvironment::makeTempFolder() + "/defaults.ini";
    {
        UserDefaults defaults(path);
        defaults.setBool("quillmere.marking.buttonPanelViewerOverlay", true);
        defaults.setInteger("quillmere.count", 42);
        defaults.setDouble("quillmere.split.width", 0.1 + 0.2);
        defaults.setString("quillmere.marking.preferredButtonLayoutName", "Ataque, zona");
        defaults.setStringList("quillmere.playLibrary.catalog.seasons", {"2025-26"});
        defaults.setStringList("quillmere.playLibrary.catalog.teams", {});
        defaults.setData("quillmere.frame.v1", QByteArray("\x00\x01{}", 4));
        defaults.sync();
    }
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.boolValue("quillmere.marking.buttonPanelViewerOverlay"));
    EXPECT_EQ(defaults.integer("quillmere.count"), 42);
    EXPECT_EQ(defaults.doubleValue("quillmere.split.width"), 0.1 + 0.2);
    EXPECT_EQ(defaults.string("quillmere.marking.preferredButtonLayoutName"), "Ataque, zona");
    EXPECT_EQ(defaults.stringList("quillmere.playLibrary.catalog.seasons"), QStringList{"2025-26"});
    EXPECT_EQ(defaults.stringList("quillmere.playLibrary.catalog.teams"), QStringList{});
    EXPECT_EQ(defaults.data("quillmere.frame.v1"), QByteArray("\x00\x01{}", 4));
}

TEST(UserDefaults, MissingAndMismatchedValues)
{
    UserDefaults defaults(TestEnvironment::makeTempFolder() + "/defaults.ini");
    EXPECT_FALSE(defaults.contains("quillmere.none"));
    EXPECT_FALSE(defaults.boolValue("quillmere.none"));
    EXPECT_EQ(defaults.integer("quillmere.none"), 0);
    EXPECT_FALSE(defaults.string("quillmere.none").has_value());
    EXPECT_FALSE(defaults.stringList("quillmere.none").has_value());
    defaults.setString("quillmere.text", "plain");
    EXPECT_FALSE(defaults.stringList("quillmere.text").has_value());
    EXPECT_FALSE(defaults.data("quillmere.text").has_value());
    defaults.remove("quillmere.text");
    EXPECT_FALSE(defaults.contains("quillmere.text"));
}
