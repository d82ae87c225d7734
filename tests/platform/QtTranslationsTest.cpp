#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

// Qt's own dialogs follow the interface language: the distribution's translations of Qt
// (qt6-translations-l10n) are installed for Spanish and removed for English.
TEST(QtTranslations, QtsOwnTextsFollowTheInterfaceLanguage)
{
    ASSERT_TRUE(QFileInfo::exists(QtTranslations::folder() + "/qtbase_es.qm"))
        << "Qt's Spanish translations are missing: scripts/packages.txt installs them";
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(lookIn(), "Look in:");
    {
        QtTranslations translations;
        ASSERT_TRUE(translations.install("es"));
        EXPECT_EQ(translations.installedLanguage(), "es");
        EXPECT_NE(lookIn(), "Look in:");
        EXPECT_EQ(cancel(), "Cancelar");
        // A change of language replaces them; English needs none.
        EXPECT_TRUE(translations.install("en"));
        EXPECT_EQ(lookIn(), "Look in:");
        ASSERT_TRUE(translations.install("es"));
        EXPECT_EQ(cancel(), "Cancelar");
    }
    // Gone with the object.
    EXPECT_EQ(cancel(), "Cancel");
}
