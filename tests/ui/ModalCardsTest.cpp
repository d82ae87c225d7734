#include "ui/ModalCards.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "support/QtPrinting.h"
#include "ui/HexColorWell.h"
#include "ui/ModalSearchField.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(ModalCards, SelectableRowSwapsItsLookButNotItsSize)
{
    int presses = 0;
    ModalSelectableRow row(QString(300, u'x') + "END", QStringLiteral("A subtitle"), false,
                           [&] { ++presses; });
    row.resize(300, row.sizeHint().height());
    row.show();
    const QSize before = row.size();
    EXPECT_EQ(row.icon()->symbol(), QStringLiteral("circle"));
    EXPECT_EQ(row.outline().alpha(), 0);
    EXPECT_TRUE(row.titleLabel()->shownText().contains(QChar(0x2026)));
    EXPECT_TRUE(row.titleLabel()->shownText().endsWith("END"));
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(row.isSelected());

    row.setSelected(true);
    EXPECT_EQ(row.icon()->symbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(row.icon()->color(), uiColor(UiColor::accent));
    EXPECT_EQ(row.background(), uiColorWithOpacity(uiColor(UiColor::accent), 0.1));
    EXPECT_EQ(row.outline(), uiColorWithOpacity(uiColor(UiColor::accent), 0.2));
    EXPECT_EQ(row.size(), before);
    EXPECT_EQ(row.sizeHint().height(),
              ModalSelectableRow("t", QStringLiteral("A subtitle"), false, {}).sizeHint().height());
    EXPECT_FALSE(ModalSelectableRow("t", std::nullopt, false, {}).subtitleLabel());
}

TEST(ModalCards, OptionCardRunsOnlyWhenEnabled)
{
    int presses = 0;
    ModalOptionCard enabled("t", "s", "folder", true, [&] { ++presses; });
    ModalOptionCard disabled("t", "s", "folder", false, [&] { ++presses; });
    enabled.resize(300, 60);
    disabled.resize(300, 60);
    enabled.show();
    disabled.show();
    QTest::mouseClick(&disabled, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(presses, 0);
    QTest::mouseClick(&enabled, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(enabled.icon()->color(), uiColor(UiColor::accent));
    EXPECT_EQ(disabled.icon()->color(), uiColor(UiColor::secondary));
    EXPECT_EQ(disabled.outline().alpha(), 0);
    EXPECT_EQ(enabled.outline(), uiColorWithOpacity(uiColor(UiColor::accent), 0.15));

    // A subtitle of three lines makes the card taller.
    ModalOptionCard tall("t", "one\ntwo\nthree", "folder", true, {});
    EXPECT_GT(tall.sizeHint().height(), enabled.sizeHint().height());
}

TEST(ModalCards, TheEffectCardsAndTheOverlaySampleDrawTheirSymbols)
{
    // Names the icon theme has nothing for are drawn: a card never shows an empty icon.
    for (const char* name : {"snowflake", "slowmo", "play.circle.fill"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(uiHasSymbol(QString::fromLatin1(name)));
        const QImage image = uiSymbolPixmap(QString::fromLatin1(name), 24, Qt::black).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(inked, 24 * 24 / 10);
        EXPECT_LT(inked, 24 * 24);
        ModalOptionCard card("t", "s", QString::fromLatin1(name), true, {});
        card.resize(300, 60);
        const QImage picture = card.icon()->grab().toImage();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += picture.pixel(x, y) != picture.pixel(0, 0);
        EXPECT_GT(drawn, 0);
    }
}

TEST(ModalCards, EmptyStateShowsItsButtonOnlyWithTitleAndAction)
{
    EXPECT_TRUE(
        ModalEmptyState("film.stack", "t", "s", QStringLiteral("Go"), [] {}).primaryButton());
    EXPECT_FALSE(ModalEmptyState("film.stack", "t", "s", QStringLiteral("Go"), {}).primaryButton());
    EXPECT_FALSE(ModalEmptyState("film.stack", "t", "s", std::nullopt, [] {}).primaryButton());
}

TEST(ModalCards, LoadingStateTakesExactlyItsSize)
{
    ModalLoadingState small("production.cargando.archivos", std::nullopt, 552, 160);
    ModalLoadingState wordy(QString(500, u'w'), QString(500, u's'), 552, 160);
    EXPECT_EQ(small.minimumSize(), QSize(552, 160));
    EXPECT_EQ(small.maximumSize(), QSize(552, 160));
    EXPECT_EQ(wordy.maximumSize(), QSize(552, 160));
    EXPECT_FALSE(ModalLoadingCard("t", std::nullopt).subtitleLabel());
}

TEST(ModalCards, EmptySummaryDrawsNothingAndErrorStateKeepsItsSize)
{
    EXPECT_EQ(ModalSummaryLabels({}).sizeHint(), QSize(0, 0));
    EXPECT_GT(ModalSummaryLabels({{"3", "film"}, {"3", "film"}}).findChildren<QLabel*>().size(), 1);
    int closed = 0;
    ModalErrorState error(QString(400, u't'), QString(2000, u'm'), "Cerrar", [&] { ++closed; });
    EXPECT_EQ(error.minimumSize(), QSize(400, 200));
    EXPECT_EQ(error.maximumSize(), QSize(400, 200));
    error.show();
    QTest::mouseClick(error.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(error.closeButton()->text(), QStringLiteral("Cerrar"));
}

TEST(ModalSearchField, ClearButtonFollowsTheText)
{
    ModalSearchField field("app.buscar.por.nombre");
    QSignalSpy changes(&field, &ModalSearchField::textChanged);
    field.show();
    EXPECT_FALSE(field.clearButton()->isVisible());
    QTest::keyClicks(field.lineEdit(), "j");
    EXPECT_TRUE(field.clearButton()->isVisible());
    EXPECT_FALSE(field.clearButton()->toolTip().isEmpty());
    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.clearButton()->isVisible());
    EXPECT_EQ(changes.size(), 2);
}

TEST(HexColorWell, PickingWritesTheEightDigitFormAndSettingWritesNothing)
{
    HexColorWellView well("#00FF00");
    QSignalSpy changes(&well, &HexColorWellView::colorHexChanged);
    EXPECT_EQ(well.shownColor(), QColor(0, 255, 0));
    well.setColorHex("");
    EXPECT_EQ(well.shownColor(), QColor(Qt::black));
    well.setColorHex("#F0A");
    EXPECT_EQ(well.shownColor(), QColor(0xFF, 0x00, 0xAA));
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(well.colorHex(), QStringLiteral("#F0A"));

    well.colorPicked(QColor(255, 0, 0, 128));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toString(), QStringLiteral("#80FF0000"));
    EXPECT_EQ(well.colorHex(), QStringLiteral("#80FF0000"));

    well.show();
    QTest::mouseClick(&well, Qt::LeftButton);
    ASSERT_TRUE(well.colorDialog());
    EXPECT_TRUE(well.colorDialog()->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(well.colorDialog()->currentColor(), QColor(255, 0, 0, 128));
    well.colorDialog()->setCurrentColor(QColor(0, 0, 255));
    well.colorDialog()->accept();
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(well.colorHex(), QStringLiteral("#FF0000FF"));
}

// A screen reader hears a colour's name, or "Color #RRGGBB", never a bare hex text; a name the
// caller gives the well stays.
TEST(HexColorWell, IsNamedByItsColourInTheInterfaceLanguage)
{
    const struct {
        const char* language;
        const char* hex;
        const char* name;
    } rows[] = {
        {"spanish", "#FF0000", "Rojo"},           {"english", "#FF0000", "Red"},
        {"english", "#ff0a1628", "Navy blue"},    {"spanish", "#12ab34", "Color #12AB34"},
        {"english", "#8012AB34", "Color #12AB34"}, {"english", "", "Black"},
    };
    UserDefaults& standard = UserDefaults::standard();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hex);
        standard.setString(kLanguagePreferenceKey, QString::fromLatin1(row.language));
        EXPECT_EQ(localizedColorName(QString::fromLatin1(row.hex)), QString::fromUtf8(row.name));
        HexColorWellView well(QString::fromLatin1(row.hex));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&well);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(row.name));
        EXPECT_EQ(well.toolTip(), QString::fromUtf8(row.name));
    }
    HexColorWellView named(QStringLiteral("#FF0000"));
    named.setAccessibleName(QStringLiteral("Text colour"));
    named.setColorHex(QStringLiteral("#00FF00"));
    EXPECT_EQ(named.accessibleName(), QStringLiteral("Text colour"));
    standard.remove(kLanguagePreferenceKey);
}

// A screen reader finds an option card as a named button it can press, as a click does.
TEST(ModalCards, OptionCardIsAButtonAScreenReaderCanPress)
{
    int presses = 0;
    ModalOptionCard enabled("Abrir archivo", "Elige un archivo .pr", "folder", true,
                            [&] { ++presses; });
    ModalOptionCard disabled("Nada", "s", "folder", false, [&] { ++presses; });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&enabled);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Abrir archivo"));
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Elige un archivo .pr"));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);

    QAccessibleInterface* off = QAccessible::queryAccessibleInterface(&disabled);
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->state().disabled);
    off->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
}
