#include "MarkingTestSupport.h"
#include "marking/NotesEditorModal.h"
#include "ui/UiTimings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct NoteHost {
    QString note;
    QStringList calls;
    NotesEditorModal::Binding binding()
    {
        return {[this] { return note; },
                [this](const QString& text) {
                    note = text;
                    calls << "set " + text;
                }};
    }
};

} // namespace

TEST(MarkingNotesEditor, SavingWritesTheCopyBeforeCallingOnSave)
{
    NoteHost host;
    host.note = "antes";
    NotesEditorModal editor(
        host.binding(), [&] { host.calls << "save " + host.note; },
        [&] { host.calls << "cancel"; });
    editor.present();
    EXPECT_EQ(editor.field()->text(), QString("antes"));
    editor.field()->setText("después");
    EXPECT_EQ(host.note, QString("antes")); // a copy is edited
    QTest::keyClick(editor.field(), Qt::Key_Return);
    EXPECT_EQ(host.calls, (QStringList{"set después", "save después"}));

    // Ctrl+Return is the same; an empty text is written as an empty text.
    host.calls.clear();
    editor.field()->clear();
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(host.calls, (QStringList{"set ", "save "}));
}

TEST(MarkingNotesEditor, CancellingLeavesTheNoteAndReopeningStartsAfresh)
{
    NoteHost host;
    host.note = "vieja";
    NotesEditorModal editor(
        host.binding(), [&] { host.calls << "save"; }, [&] { host.calls << "cancel"; });
    editor.present();
    editor.field()->setText("tecleado");
    QTest::keyClick(&editor, Qt::Key_Escape, Qt::ControlModifier);
    editor.cancelButton()->click();
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(host.calls, (QStringList{"cancel", "cancel", "cancel"}));
    EXPECT_EQ(host.note, QString("vieja"));
    editor.dismiss();
    editor.present();
    EXPECT_EQ(editor.field()->text(), QString("vieja"));
}

TEST(MarkingNotesEditor, TheFieldTakesTheFocusShortlyAfterShowing)
{
    NoteHost host;
    NotesEditorModal editor(host.binding(), {}, {});
    editor.present();
    EXPECT_TRUE(editor.field()->text().isEmpty());
    EXPECT_FALSE(editor.field()->placeholderText().isEmpty());
    EXPECT_EQ(editor.width(), 400);
    QApplication::setActiveWindow(&editor);
    processEventsFor(uiTimings().sheetFocusDelayMs + 80);
    EXPECT_TRUE(editor.field()->hasFocus());
}
