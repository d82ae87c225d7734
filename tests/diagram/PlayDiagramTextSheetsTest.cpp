#include "EditorToolsTestHost.h"

#include "diagram/editor/PlayDiagramEditorTextEditing.h"
#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"
#include "diagram/editor/PlayDiagramTextStylePanel.h"
#include "ui/HexColorWell.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A host draft for the sheet and the panel alone.
struct Draft {
    QString text;
    PlayDiagramTextStyle style;
    int writes = 0;
    int oks = 0;
    int cancels = 0;

    UiBinding<PlayDiagramTextStyle> styleBinding()
    {
        return {[this] { return style; },
                [this](PlayDiagramTextStyle value) {
                    style = value;
                    ++writes;
                }};
    }
};

Play playWithText()
{
    Play play = toolsPlay(1, 1);
    PlayTextAnnotation& text = play.steps[0].texts[0];
    text.text = QStringLiteral("Corte");
    text.normX = 0.3;
    text.widthNorm = 0.4;
    return play;
}

} // namespace

TEST(PlayDiagramTextStylePanel, TogglesColourAndSize)
{
    Draft draft;
    draft.style.fontWeight = PlayDiagramFontWeight::semibold;
    draft.style.fontSize = 9.6;
    PlayDiagramTextStylePanel panel(draft.styleBinding(), QStringLiteral("#FF00FF00"),
                                    std::nullopt, true, true);
    EXPECT_TRUE(panel.boldButton()->isOn());
    EXPECT_EQ(panel.sizeReadout()->text(), QStringLiteral("9"));
    EXPECT_EQ(panel.sizeSlider()->value(), 10);
    EXPECT_EQ(panel.colorWell()->colorHex(), QStringLiteral("#FF00FF00"));
    EXPECT_EQ(draft.writes, 0);

    panel.boldButton()->click();
    EXPECT_EQ(draft.style.fontWeight, PlayDiagramFontWeight::regular);
    panel.boldButton()->click();
    EXPECT_EQ(draft.style.fontWeight, PlayDiagramFontWeight::bold);
    panel.italicButton()->click();
    panel.underlineButton()->click();
    EXPECT_TRUE(draft.style.isItalic);
    EXPECT_TRUE(draft.style.isUnderline);

    EXPECT_FALSE(draft.style.colorHex.has_value());
    panel.colorWell()->colorPicked(QColor(255, 0, 0));
    EXPECT_EQ(draft.style.colorHex, QStringLiteral("#FFFF0000"));

    panel.alignmentButton(PlayDiagramTextAlignment::center)->click();
    EXPECT_EQ(draft.style.alignment, PlayDiagramTextAlignment::center);
    const int writes = draft.writes;
    panel.alignmentButton(PlayDiagramTextAlignment::center)->click();
    EXPECT_EQ(draft.writes, writes + 1);
    EXPECT_TRUE(panel.alignmentButton(PlayDiagramTextAlignment::center)->isOn());

    panel.sizeSlider()->setValue(30);
    EXPECT_EQ(draft.style.fontSize, 30);
    EXPECT_EQ(panel.sizeReadout()->text(), QStringLiteral("30"));
    panel.designMenu()->setFocus();
    QTest::keyClick(panel.designMenu(), Qt::Key_Down);
    EXPECT_EQ(draft.style.fontDesign, PlayDiagramFontDesign::serif);
}

TEST(PlayDiagramTextStylePanel, LayoutsAndTitles)
{
    Draft draft;
    PlayDiagramTextStylePanel plain(draft.styleBinding(), "#000000", std::nullopt, true, false);
    EXPECT_EQ(plain.alignmentButton(PlayDiagramTextAlignment::leading), nullptr);
    EXPECT_EQ(plain.titleLabel(), nullptr);
    PlayDiagramTextStylePanel keyed(draft.styleBinding(), "#000000",
                                    QStringLiteral("diagram.color.del.texto"), false, true);
    EXPECT_EQ(keyed.titleLabel()->text(), shown("diagram.color.del.texto"));
    EXPECT_EQ(keyed.width(), 200);
    PlayDiagramTextStylePanel verbatim(draft.styleBinding(), "#000000",
                                       QStringLiteral("diagram.color del texto"), false, true);
    EXPECT_EQ(verbatim.titleLabel()->text(), QStringLiteral("diagram.color del texto"));
}

TEST(PlayDiagramStyledTextEditSheet, PreviewDeleteEscapeAndClose)
{
    Draft draft;
    draft.text = QStringLiteral("  \n ");
    draft.style.fontSize = 8;
    PlayDiagramStyledTextEditSheet sheet(
        QStringLiteral("diagram.editar.texto"), QStringLiteral("diagram.eliminar.texto"),
        UiBinding<QString>::of(draft.text), draft.styleBinding(), QStringLiteral("#FF0000FF"),
        [&draft] { ++draft.oks; }, [&draft] { ++draft.cancels; });
    sheet.show();
    EXPECT_EQ(sheet.width(), 520);
    EXPECT_EQ(sheet.windowTitle(), shown("diagram.editar.texto"));
    EXPECT_TRUE(sheet.preview()->shownText().isEmpty());
    EXPECT_EQ(sheet.preview()->shownPointSize(), 10);

    QCoreApplication::processEvents(); // the editor takes the focus on the next turn
    EXPECT_EQ(QApplication::focusWidget(), sheet.textEditor());
    QTest::keyClicks(sheet.textEditor(), QStringLiteral("Bloqueo"));
    EXPECT_EQ(draft.text, QStringLiteral("  \n Bloqueo"));
    EXPECT_EQ(sheet.preview()->shownText(), QStringLiteral("Bloqueo"));
    EXPECT_EQ(sheet.preview()->shownColor(), QColor(0, 0, 255));
    draft.style.fontSize = 30;
    EXPECT_EQ(sheet.preview()->shownPointSize(), 30);

    // Return is a new line, not OK.
    QTest::keyClick(sheet.textEditor(), Qt::Key_Return);
    EXPECT_EQ(draft.oks, 0);
    QTest::keyClick(sheet.textEditor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(draft.oks, 1);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(draft.cancels, 1);
    sheet.close();
    EXPECT_EQ(draft.cancels, 2);
    EXPECT_TRUE(sheet.isVisible());

    sheet.deleteButton()->click();
    EXPECT_TRUE(draft.text.isEmpty());
    EXPECT_EQ(draft.oks, 2);
    EXPECT_EQ(draft.cancels, 2);
    sheet.dismiss();
    EXPECT_FALSE(sheet.isVisible());
}

TEST(PlayDiagramStyledTextEditSheet, LongTextsStayWhole)
{
    Draft draft;
    draft.text = QString(100000, u'a');
    PlayDiagramStyledTextEditSheet sheet(QStringLiteral("Literal title"), QStringLiteral("x"),
                                         UiBinding<QString>::of(draft.text), draft.styleBinding(),
                                         "#000000", [] {}, [] {});
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Literal title"));
    EXPECT_EQ(sheet.textEditor()->toPlainText().size(), 100000);
    sheet.preview()->repaint();
    EXPECT_EQ(draft.text.size(), 100000);
}

TEST(PlayDiagramTextEditing, OkWritesTrimmedTextAndStyleInOneUndoStep)
{
    EditorToolsTestHost host(playWithText());
    host.editor->openTextEditor(testId(50), false);
    ASSERT_TRUE(host.editor->showingTextEditor);
    textEditTextBinding(*host.editor).write(QStringLiteral("  Corte largo \n"));
    PlayDiagramTextStyle style = textEditStyleBinding(*host.editor).value();
    style.fontSize = 30;
    style.colorHex = QStringLiteral("#FFFF0000");
    textEditStyleBinding(*host.editor).write(style);
    EXPECT_EQ(host.step().texts[0].text, QStringLiteral("Corte"));
    commitTextEdit(*host.editor);
    const PlayTextAnnotation& text = host.step().texts[0];
    EXPECT_EQ(text.text, QStringLiteral("Corte largo"));
    EXPECT_EQ(text.fontSize, 30);
    EXPECT_EQ(text.colorHex, QStringLiteral("#FFFF0000"));
    EXPECT_DOUBLE_EQ(text.normX, 0.3);
    EXPECT_DOUBLE_EQ(text.widthNorm, 0.4);
    EXPECT_FALSE(host.editor->showingTextEditor);
    EXPECT_EQ(host.undoCount(), 1);
    host.editor->performUndoRedo(false);
    EXPECT_EQ(host.step().texts[0].text, QStringLiteral("Corte"));
}

TEST(PlayDiagramTextEditing, BlankOkRemovesAndCancelDropsANewText)
{
    {
        EditorToolsTestHost host(playWithText());
        host.editor->openTextEditor(testId(50), false);
        textEditTextBinding(*host.editor).write(QStringLiteral("   "));
        commitTextEdit(*host.editor);
        EXPECT_TRUE(host.step().texts.isEmpty());
        EXPECT_EQ(host.undoCount(), 2);
    }
    {
        EditorToolsTestHost host(playWithText());
        host.editor->selectedElements = {PlayDiagramSelection::text(testId(50))};
        host.editor->openTextEditor(testId(50), true);
        cancelTextEdit(*host.editor);
        EXPECT_TRUE(host.step().texts.isEmpty());
        EXPECT_TRUE(host.editor->selectedElements.isEmpty());
        EXPECT_FALSE(host.editor->showingTextEditor);
    }
    {
        EditorToolsTestHost host(playWithText());
        host.editor->openTextEditor(testId(50), false);
        textEditTextBinding(*host.editor).write(QStringLiteral("Otro"));
        const Play before = host.play;
        cancelTextEdit(*host.editor);
        EXPECT_EQ(host.play, before);
    }
    {
        // No working copy: the bindings read defaults and take no writes.
        EditorToolsTestHost host(playWithText());
        textEditTextBinding(*host.editor).write(QStringLiteral("x"));
        EXPECT_EQ(textEditStyleBinding(*host.editor).value().fontSize, 16);
        commitTextEdit(*host.editor);
        EXPECT_EQ(host.writes, 0);
    }
}

TEST(PlayDiagramCaptionEditing, DefaultsRefusalsAndCommit)
{
    EditorToolsTestHost host(toolsPlay(1, 0, 3));
    host.lineColor = QStringLiteral("#FF0000");
    PlayDiagramCaptionEdit edit;
    for (int refused : {-1, 3, 100}) {
        EXPECT_FALSE(beginCaptionEdit(*host.editor, edit, refused));
    }
    host.editor->reviewPlayMode = true;
    EXPECT_FALSE(beginCaptionEdit(*host.editor, edit, 1));
    host.editor->reviewPlayMode = false;
    EXPECT_FALSE(host.editor->showingCaptionEditor);

    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    ASSERT_TRUE(beginCaptionEdit(*host.editor, edit, 2));
    EXPECT_EQ(host.editor->stepIndex, 2);
    EXPECT_TRUE(host.editor->showingCaptionEditor);
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());
    EXPECT_EQ(edit.draft.text, QString());
    EXPECT_EQ(edit.draft.colorHex, QStringLiteral("#FF0000"));
    EXPECT_EQ(edit.draft.fontSize, 14);
    EXPECT_EQ(edit.draft.fontWeight, PlayDiagramFontWeight::regular);
    EXPECT_EQ(edit.draft.fontDesign, PlayDiagramFontDesign::rounded);
    EXPECT_EQ(edit.draft.alignment, PlayDiagramTextAlignment::leading);

    captionTextBinding(edit).write(QStringLiteral("  Salida  "));
    host.seconds = 2000;
    commitCaptionEdit(*host.editor, edit);
    ASSERT_TRUE(host.step(2).caption.has_value());
    EXPECT_EQ(host.step(2).caption->text, QStringLiteral("  Salida  "));
    EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(2000));
    EXPECT_EQ(host.undoCount(), 1);
    EXPECT_FALSE(host.editor->showingCaptionEditor);

    // OK without change still records and stamps; blanks remove; Cancel writes nothing.
    beginCaptionEdit(*host.editor, edit, 2);
    EXPECT_EQ(edit.draft.text, QStringLiteral("  Salida  "));
    commitCaptionEdit(*host.editor, edit);
    EXPECT_EQ(host.undoCount(), 2);
    beginCaptionEdit(*host.editor, edit, 2);
    captionTextBinding(edit).write(QStringLiteral(" \n "));
    commitCaptionEdit(*host.editor, edit);
    EXPECT_FALSE(host.step(2).caption.has_value());
    const int writes = host.writes;
    beginCaptionEdit(*host.editor, edit, 2);
    cancelCaptionEdit(*host.editor);
    EXPECT_EQ(host.writes, writes);

    // The step went while the sheet was open: OK only closes.
    beginCaptionEdit(*host.editor, edit, 2);
    host.play.steps.removeLast();
    commitCaptionEdit(*host.editor, edit);
    EXPECT_FALSE(host.editor->showingCaptionEditor);
    EXPECT_EQ(host.undoCount(), 3);
}
