#include "playbook/NewOrganizePlaybookSheet.h"

#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SheetFixture {
    QWidget window;
    QStringList created;
    int cancels = 0;
    QPointer<NewOrganizePlaybookSheet> sheet;

    SheetFixture()
    {
        window.resize(800, 600);
        window.show();
    }

    NewOrganizePlaybookSheet& present()
    {
        sheet = new NewOrganizePlaybookSheet(
            [this](const QString& name, PlaybookCategory category) {
                created.append(name + QStringLiteral(" | ") + titleKey(category));
            },
            [this] { ++cancels; }, &window);
        sheet->present();
        QCoreApplication::processEvents();
        return *sheet;
    }
};

} // namespace

TEST(NewOrganizePlaybookSheetTest, TheSheetAsksForANameAndAType)
{
    SheetFixture f;
    NewOrganizePlaybookSheet& sheet = f.present();
    EXPECT_EQ(sheet.findChild<QLabel*>("modalHeaderTitle")->text(),
              localizedAppString("diagram.nuevo.playbook"));
    EXPECT_EQ(sheet.findChild<QLabel*>("modalHeaderSubtitle")->text(),
              localizedAppString("diagram.agrupa.jugadas.de.la.biblioteca.para.organizar.y"));
    EXPECT_EQ(sheet.nameField()->placeholderText(), localizedAppString("diagram.nombre"));
    EXPECT_TRUE(sheet.nameField()->text().isEmpty());
    QStringList types;
    for (int i = 0; i < sheet.categoryPicker()->count(); ++i)
        types.append(sheet.categoryPicker()->itemText(i));
    EXPECT_EQ(types, (QStringList{localizedAppString("diagram.categoria.propio"),
                                  localizedAppString("diagram.rival"),
                                  localizedAppString("diagram.categoria.ejercicio"),
                                  localizedAppString("diagram.categoria.otro")}));
    EXPECT_EQ(sheet.category(), PlaybookCategory::ownTeam);
    EXPECT_EQ(sheet.footer()->primaryButton()->text(), localizedAppString("diagram.crear"));
    EXPECT_EQ(sheet.footer()->cancelButton()->text(), localizedAppString("app.cancelar"));
}

// Create is offered only for a name with a character once blanks and line breaks are trimmed,
// and hands that trimmed name (inner blanks kept) with the type, then closes.
TEST(NewOrganizePlaybookSheetTest, CreateHandsOnTheTrimmedNameAndCloses)
{
    struct Case {
        const char* name;
        QString typed;
        int type;
        std::optional<QString> created;
    };
    const QList<Case> cases = {
        {"empty", QString(), 1, std::nullopt},
        {"spaces", QStringLiteral("   "), 1, std::nullopt},
        {"tabs and breaks", QStringLiteral("\t \n\r\n"), 2, std::nullopt},
        {"plain", QStringLiteral("Ataque"), 0, QStringLiteral("Ataque | diagram.categoria.propio")},
        {"padded", QStringLiteral("  Rival  de liga \n"), 1,
         QStringLiteral("Rival  de liga | diagram.rival")},
        {"reserved name goes to the host", QStringLiteral(" Biblioteca "), 3,
         QStringLiteral("Biblioteca | diagram.categoria.otro")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetFixture f;
        NewOrganizePlaybookSheet& sheet = f.present();
        sheet.categoryPicker()->setCurrentIndex(c.type);
        // Choosing a type alone never offers creating.
        EXPECT_FALSE(sheet.footer()->primaryButton()->isEnabled());
        sheet.nameField()->setText(c.typed);
        QPushButton* create = sheet.footer()->primaryButton();
        EXPECT_EQ(create->isEnabled(), c.created.has_value());
        QTest::mouseClick(create, Qt::LeftButton);
        if (!c.created)
            sheet.create(); // refused for a blank name however it is asked
        QCoreApplication::processEvents();
        if (c.created) {
            EXPECT_EQ(f.created, QStringList{*c.created});
            EXPECT_TRUE(!f.sheet || !f.sheet->isVisible());
        } else {
            EXPECT_TRUE(f.created.isEmpty());
            EXPECT_TRUE(sheet.isVisible());
        }
        EXPECT_EQ(f.cancels, 0);
    }
}

// Cancel and Escape close the sheet without creating anything.
TEST(NewOrganizePlaybookSheetTest, CancellingCreatesNothing)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "cancel button");
        SheetFixture f;
        NewOrganizePlaybookSheet& sheet = f.present();
        sheet.nameField()->setText(QStringLiteral("Ataque"));
        if (escape)
            QTest::keyClick(sheet.nameField(), Qt::Key_Escape);
        else
            QTest::mouseClick(sheet.footer()->cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.created.isEmpty());
        EXPECT_EQ(f.cancels, 1);
        EXPECT_TRUE(!f.sheet || !f.sheet->isVisible());
    }
}
