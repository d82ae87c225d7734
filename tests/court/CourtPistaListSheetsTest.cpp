#include "court/CourtPistaListSheets.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/TestEnvironment.h"
#include "ui/ModalSheetFrame.h"

#include "CourtTestData.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

CourtPistaAppendMarksSummary summary(int total, int with, int fresh)
{
    CourtPistaAppendMarksSummary s;
    s.totalCount = total;
    s.withCourtCoordinateCount = with;
    s.withoutCourtCoordinateCount = total - with;
    s.newToListCount = fresh;
    s.alreadyInListCount = total - fresh;
    return s;
}

QString fmt(const char* key, std::initializer_list<FormatArgument> arguments)
{
    return localizedAppFormat(QString::fromUtf8(key), arguments);
}

TEST(CourtPistaAppendSheet, LinesAndConfirmFollowTheCounts)
{
    const QString allPresent =
        localizedAppString("court.todas.las.marcas.del.filtro.ya.estan.en.esta.lis");
    const struct {
        const char* what;
        CourtPistaAppendMarksSummary summary;
        QStringList lines;
        QString confirm;
        bool enabled;
    } rows[] = {
        {"all already in the list",
         summary(3, 3, 0),
         {fmt("court.n.marcas.filtro.actual.fmt", {3}), fmt("court.n.con.coordenada.fmt", {3}),
          fmt("court.n.nuevas.ya.en.lista.fmt", {0, 3}), allPresent},
         localizedAppString("court.anadir.marcas"),
         false},
        {"none in the list",
         summary(4, 2, 4),
         {fmt("court.n.marcas.filtro.actual.fmt", {4}), fmt("court.n.con.coordenada.fmt", {2}),
          fmt("court.n.sin.coordenada.fmt", {2})},
         fmt("court.anadir.n.marcas.fmt", {4}),
         true},
        {"some new",
         summary(5, 0, 2),
         {fmt("court.n.marcas.filtro.actual.fmt", {5}), fmt("court.n.sin.coordenada.fmt", {5}),
          fmt("court.n.nuevas.ya.en.lista.fmt", {2, 3})},
         fmt("court.anadir.n.marcas.nuevas.fmt", {2}),
         true},
        {"nothing filtered",
         summary(0, 0, 0),
         {fmt("court.n.marcas.filtro.actual.fmt", {0}), allPresent},
         localizedAppString("court.anadir.marcas"),
         false},
    };
    for (const auto& row : rows) {
        int confirmed = 0;
        int cancelled = 0;
        CourtPistaAppendMarksConfirmSheet sheet(
            "Ataques", row.summary, [&] { ++cancelled; }, [&] { ++confirmed; });
        EXPECT_EQ(sheet.shownLines(), row.lines) << row.what;
        QPushButton* confirm = sheet.footer()->primaryButton();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(), row.confirm) << row.what;
        EXPECT_EQ(confirm->isEnabled(), row.enabled) << row.what;
        sheet.show();
        QTest::mouseClick(confirm, Qt::LeftButton);
        EXPECT_EQ(confirmed, row.enabled ? 1 : 0) << row.what;
        QTest::mouseClick(sheet.footer()->cancelButton(), Qt::LeftButton);
        EXPECT_EQ(cancelled, 1) << row.what;
        EXPECT_TRUE(sheet.isVisible()); // the panel closes it, not the sheet
    }
    EXPECT_EQ(CourtPistaAppendSheetTexts::make("Ataques", summary(1, 1, 1)).destination,
              fmt("court.destino.fmt", {"Ataques"}));
}

TEST(CourtPistaNewListSheet, NameRules)
{
    const QStringList lists{"Ataques", "Defensa "};
    const struct {
        QString name;
        int marks;
        bool duplicate;
        bool create;
    } rows[] = {
        {"   ", 3, false, false},    {"Ataques", 3, true, false}, {"  Ataques \n", 3, true, false},
        {"ataques", 3, false, true}, {"Defensa", 3, false, true}, {"Nueva", 0, false, false},
        {"Nueva", 1, false, true},
    };
    for (const auto& row : rows) {
        const auto v = CourtPistaNewListValidation::of(row.name, row.marks, lists);
        EXPECT_EQ(v.isDuplicateName, row.duplicate) << row.name.toStdString();
        EXPECT_EQ(v.canCreate, row.create) << row.name.toStdString();
    }
    EXPECT_EQ(CourtPistaNewListValidation::of("  Lista desde pista ", 1, {}).trimmedName,
              "Lista desde pista");
}

TEST(CourtPistaNewListSheet, TypingWritesThroughAndReturnDoesNotCreate)
{
    QString panelName = "Lista desde pista";
    int created = 0;
    int cancelled = 0;
    CourtPistaNewListSheet sheet(
        panelName, 4, {"Ataques"}, courtNewListDetailText(4),
        [&](const QString& name) { panelName = name; }, [&] { ++cancelled; }, [&] { ++created; });
    sheet.show();
    QPushButton* create = sheet.footer()->primaryButton();
    EXPECT_TRUE(create->isEnabled());
    EXPECT_FALSE(sheet.duplicateWarning()->isVisibleTo(&sheet));

    sheet.nameField()->clear();
    QTest::keyClicks(sheet.nameField(), " Ataques");
    EXPECT_EQ(panelName, " Ataques");
    EXPECT_TRUE(sheet.duplicateWarning()->isVisibleTo(&sheet));
    EXPECT_FALSE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(created, 0);

    QTest::keyClicks(sheet.nameField(), " B");
    EXPECT_FALSE(sheet.duplicateWarning()->isVisibleTo(&sheet));
    QTest::keyClick(sheet.nameField(), Qt::Key_Return);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(sheet.isVisible());
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(created, 1);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(courtNewListDetailText(4),
              QString::fromUtf8("Se a\u00F1adir\u00E1n 4 marcas en orden de tiempo (sin duplicados "
                                "en la nueva lista)."));

    const QString folder = TestEnvironment::testCacheFolder() + "/court-shots";
    QDir().mkpath(folder);
    sheet.grab().save(folder + "/new-list-sheet.png");
}

} // namespace
