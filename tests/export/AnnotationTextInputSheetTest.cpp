#include "export/AnnotationTextInputSheet.h"

#include "platform/Localization.h"
#include "support/QtPrinting.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(AnnotationTextSheet, LayerFormSavesTheTextAsTyped)
{
    QWidget parent;
    QStringList saved;
    auto* sheet = AnnotationTextInputSheet::annotationSheet(
        &parent, "editor.nuevo.texto", QString(),
        [&](const QString& text) { saved.append(text); });
    EXPECT_EQ(sheet->titleLabel()->text(), localizedAppString("editor.nuevo.texto"));
    EXPECT_EQ(sheet->textField()->placeholderText(), localizedAppString("editor.escribe.aqui"));
    EXPECT_EQ(sheet->confirmButton()->text(), localizedAppString("app.guardar"));
    struct Row {
        QString text;
        bool enabled;
    };
    const Row rows[] = {{"", false}, {"   \t", false}, {" a ", true}, {"\n", true}};
    for (const Row& row : rows) {
        sheet->setText(row.text);
        EXPECT_EQ(sheet->confirmButton()->isEnabled(), row.enabled) << row.text.toStdString();
    }
    sheet->setText(" a ");
    QSignalSpy finished(sheet, &QDialog::finished);
    sheet->present();
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(saved, QStringList{" a "});
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(sheet->isVisible());

    // A title that is not a key is shown as it is; Cancel never saves.
    auto* edit = AnnotationTextInputSheet::annotationSheet(&parent, "editor.no es clave", "Hola",
                                                           [&](const QString& text) {
                                                               saved.append(text);
                                                           });
    EXPECT_EQ(edit->titleLabel()->text(), "editor.no es clave");
    EXPECT_TRUE(edit->confirmButton()->isEnabled()) << "a non-blank initial text";
    edit->present();
    QTest::keyClicks(edit->textField(), "!");
    QTest::mouseClick(edit->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_FALSE(edit->isVisible());
}

TEST(AnnotationTextSheet, EditorFormReportsEditsAddAndCancel)
{
    QWidget parent;
    QString bound;
    int adds = 0;
    int cancels = 0;
    auto make = [&] {
        return AnnotationTextInputSheet::editorSheet(
            &parent, bound, [&](const QString& text) { bound = text; }, [&] { ++adds; },
            [&] { ++cancels; });
    };
    auto* sheet = make();
    EXPECT_EQ(sheet->titleLabel()->text(), localizedAppString("editor.texto.de.la.anotacion"));
    EXPECT_EQ(sheet->textField()->placeholderText(), localizedAppString("editor.escribir.texto"));
    EXPECT_EQ(sheet->confirmButton()->text(), localizedAppString("editor.anadir"));
    EXPECT_EQ(sheet->textField()->width(), 280);
    sheet->setText(" \n ");
    EXPECT_FALSE(sheet->confirmButton()->isEnabled()) << "line breaks count as blank here";
    sheet->present();
    QTest::keyClicks(sheet->textField(), "Dos");
    EXPECT_TRUE(bound.endsWith("Dos")) << bound.toStdString();
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(cancels, 0);

    auto* second = make();
    second->present();
    QTest::keyClick(second, Qt::Key_Escape); // Escape counts as Cancel
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(adds, 1);
    EXPECT_FALSE(second->isVisible());
}

// Return in the field confirms as the confirm button does, in both forms; a text the button
// would refuse is not confirmed and the sheet stays.
TEST(AnnotationTextSheet, ReturnConfirmsAsTheButtonDoes)
{
    struct Row {
        const char* form;
        QString typed;
        bool confirms;
    };
    const Row rows[] = {{"layer", "Cierra", true},
                        {"layer", "  ", false},
                        {"editor", "Dos", true},
                        {"editor", " ", false}};
    for (const Row& row : rows) {
        QWidget parent;
        QString bound;
        int confirmed = 0;
        const bool layer = QString::fromLatin1(row.form) == "layer";
        AnnotationTextInputSheet* sheet =
            layer ? AnnotationTextInputSheet::annotationSheet(
                        &parent, "editor.nuevo.texto", QString(),
                        [&](const QString&) { ++confirmed; })
                  : AnnotationTextInputSheet::editorSheet(
                        &parent, QString(), [&](const QString& text) { bound = text; },
                        [&] { ++confirmed; }, [] {});
        QSignalSpy finished(sheet, &QDialog::finished);
        sheet->present();
        QTest::keyClicks(sheet->textField(), row.typed);
        for (int key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(sheet->textField(), Qt::Key(key));
        EXPECT_EQ(confirmed, row.confirms ? 1 : 0) << row.form << " " << row.typed.toStdString();
        EXPECT_EQ(finished.count(), row.confirms ? 1 : 0) << row.form;
        EXPECT_EQ(sheet->isVisible(), !row.confirms) << row.form;
    }
}

// The layer form's field spans the sheet, and both forms' fields are named by the sheet's title.
TEST(AnnotationTextSheet, FieldsAreWideAndNamed)
{
    QWidget parent;
    auto* layer = AnnotationTextInputSheet::annotationSheet(&parent, "editor.nuevo.texto",
                                                            QString(), [](const QString&) {});
    auto* editor = AnnotationTextInputSheet::editorSheet(
        &parent, QString(), [](const QString&) {}, [] {}, [] {});
    const struct {
        AnnotationTextInputSheet* sheet;
        const char* title;
        int minimumWidth;
    } rows[] = {{layer, "editor.nuevo.texto", 300}, {editor, "editor.texto.de.la.anotacion", 280}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        row.sheet->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(row.sheet));
        EXPECT_GE(row.sheet->textField()->width(), row.minimumWidth);
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(row.sheet->textField());
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name),
                  localizedAppString(QString::fromLatin1(row.title)));
        row.sheet->cancelButton()->click();
    }
}
