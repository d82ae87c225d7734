#include "ui/LineEditAccessibility.h"

#include "support/AccessibleTextChecks.h"
#include "support/WrittenMessages.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Eighteen characters in two sentences, the first beginning with no word.
const QString kLineText = QStringLiteral("¿Qué tal? Muy bien");
constexpr int kLineCount = 18;

struct LineFieldCase {
    const char* name;
    // The widget shown, and the one whose accessible holds the text.
    std::function<std::pair<QWidget*, QWidget*>()> make;
    bool editable;
};

const LineFieldCase kLineFieldCases[] = {
    {"a line edit",
     [] {
         auto* field = new QLineEdit(kLineText);
         return std::pair<QWidget*, QWidget*>(field, field);
     },
     true},
    {"an editable combo box's line",
     [] {
         auto* box = new QComboBox;
         box->setEditable(true);
         box->addItem(kLineText);
         return std::pair<QWidget*, QWidget*>(box, box->lineEdit());
     },
     true},
    // A spin box answers for its line with an accessible of its own.
    {"a spin box showing its special value",
     [] {
         auto* box = new QSpinBox;
         box->setSpecialValueText(kLineText);
         box->setValue(box->minimum());
         return std::pair<QWidget*, QWidget*>(box, box);
     },
     false},
};

// A field on screen, with the caret at the end, read through its accessible as the program
// installs it.
struct ShownLine {
    explicit ShownLine(const LineFieldCase& row)
    {
        const auto [shownWidget, textWidget] = row.make();
        shown.reset(shownWidget);
        field = textWidget;
        shown->resize(300, 40);
        shown->show();
        exposed = QTest::qWaitForWindowExposed(shown.get());
    }

    QAccessibleInterface* face() const { return QAccessible::queryAccessibleInterface(field); }
    QAccessibleTextInterface* text() const { return face() ? face()->textInterface() : nullptr; }

    std::unique_ptr<QWidget> shown;
    QWidget* field = nullptr;
    bool exposed = false;
};

// Asks `check` about each kind of field, made anew and shown, with what Qt writes meanwhile.
void forEachLineField(const std::function<void(const LineFieldCase&, ShownLine&)>& check)
{
    installLineEditAccessibility();
    for (const LineFieldCase& row : kLineFieldCases) {
        SCOPED_TRACE(row.name);
        ShownLine shown(row);
        ASSERT_TRUE(shown.exposed);
        ASSERT_TRUE(shown.text());
        ASSERT_EQ(shown.text()->text(0, kLineCount), kLineText);
        shown.text()->setCursorPosition(kLineCount);
        ASSERT_EQ(shown.text()->cursorPosition(), kLineCount);
        WrittenMessages written;
        check(row, shown);
        EXPECT_EQ(written.taken(), QStringList());
    }
}

} // namespace

// Every piece of every kind, at, before and after any offset, is answered (a question Qt's
// field never answers stops the test at its time limit); at -1 and at -2 with the caret at the
// end it is the piece at the end.
TEST(LineEditAccessibility, AnswersEveryPieceAtAnyOffsetAndWritesNothing)
{
    forEachLineField([](const LineFieldCase&, ShownLine& shown) {
        const QAccessibleTextInterface* text = shown.text();
        for (const QAccessible::TextBoundaryType boundary : kBoundaries) {
            SCOPED_TRACE(testing::Message() << "boundary " << boundary);
            for (const auto& question : kPieceQuestions) {
                SCOPED_TRACE(question.name);
                for (const int offset :
                     {0, 1, 9, kLineCount - 1, kLineCount, kLineCount + 1, 80, -5})
                    ask(text, question.question, offset, boundary);
                const Piece atTheEnd = ask(text, question.question, kLineCount, boundary);
                EXPECT_EQ(ask(text, question.question, -1, boundary), atTheEnd);
                EXPECT_EQ(ask(text, question.question, -2, boundary), atTheEnd);
            }
        }
    });
}

// The word or sentence at the end is the last one, the word at the start ends at the text's
// first boundary; every other piece is Qt's.
TEST(LineEditAccessibility, AnswersTheLastWordAndSentenceAtTheEndAndTheFirstPieceAtTheStart)
{
    const auto at = &QAccessibleTextInterface::textAtOffset;
    const struct {
        PieceQuestion question;
        int offset;
        QAccessible::TextBoundaryType boundary;
        Piece piece;
    } pieces[] = {
        {at, kLineCount, QAccessible::WordBoundary, {QStringLiteral("bien"), 14, kLineCount}},
        {at, -1, QAccessible::WordBoundary, {QStringLiteral("bien"), 14, kLineCount}},
        {at, -2, QAccessible::WordBoundary, {QStringLiteral("bien"), 14, kLineCount}},
        {at,
         kLineCount,
         QAccessible::SentenceBoundary,
         {QStringLiteral("Muy bien"), 10, kLineCount}},
        {at, -1, QAccessible::SentenceBoundary, {QStringLiteral("Muy bien"), 10, kLineCount}},
        {at, 0, QAccessible::WordBoundary, {QStringLiteral("¿"), 0, 1}},
        // Qt's.
        {at, 1, QAccessible::WordBoundary, {QStringLiteral("Qué"), 1, 4}},
        {at, kLineCount - 1, QAccessible::WordBoundary, {QStringLiteral("bien"), 14, kLineCount}},
        {at, 0, QAccessible::SentenceBoundary, {QStringLiteral("¿Qué tal? "), 0, 10}},
        {at, kLineCount, QAccessible::CharBoundary, {QString(), -1, -1}},
        {at, kLineCount, QAccessible::LineBoundary, {kLineText, 0, kLineCount}},
        {at, kLineCount + 1, QAccessible::WordBoundary, {QString(), -1, -1}},
        {at, -5, QAccessible::SentenceBoundary, {QString(), -1, -1}},
        {&QAccessibleTextInterface::textBeforeOffset,
         kLineCount,
         QAccessible::WordBoundary,
         {QStringLiteral("bien"), 14, kLineCount}},
        {&QAccessibleTextInterface::textAfterOffset,
         0,
         QAccessible::WordBoundary,
         {QStringLiteral("Qué"), 1, 4}},
    };
    forEachLineField([&](const LineFieldCase&, ShownLine& shown) {
        for (const auto& row : pieces)
            EXPECT_EQ(ask(shown.text(), row.question, row.offset, row.boundary), row.piece)
                << row.offset << " boundary " << row.boundary;
    });
}

// A field that hides its text tells nothing of it, at the end as anywhere.
TEST(LineEditAccessibility, TellsNoPieceOfAHiddenText)
{
    installLineEditAccessibility();
    QLineEdit field(kLineText);
    field.setEchoMode(QLineEdit::Password);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    const QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(&field)->textInterface();
    ASSERT_TRUE(text);
    for (const QAccessible::TextBoundaryType boundary : kBoundaries) {
        for (const int offset : {0, kLineCount - 1, kLineCount, -1})
            EXPECT_EQ(ask(text, &QAccessibleTextInterface::textAtOffset, offset, boundary),
                      (Piece{QString(), -1, -1}))
                << offset << " boundary " << boundary;
    }
}

// The selection goes to the offsets a client gives, taken into the text: Qt's refused a start
// before the text on the terminal, and read an end at -1 as a selection backwards.
TEST(LineEditAccessibility, SelectsWithinTheTextAndWritesNothing)
{
    forEachLineField([](const LineFieldCase&, ShownLine& shown) {
        expectSelections(shown.text(), {{-5, 80, 0, kLineCount},
                                        {2, -1, 2, kLineCount},
                                        {-4, 5, 0, 5},
                                        {80, 6, 6, kLineCount}});
    });
}

// Text written by a client goes where it asks, taken into the text: past the end is the end,
// -1 too, before the start is the start, and a range that ends before it starts holds nothing.
TEST(LineEditAccessibility, EditsWithinTheTextAndWritesNothing)
{
    const QList<AskedEdit> edits =
        insertsOutsideThe(kLineText) +
        QList<AskedEdit>{
            {"deleted to past the end", [](auto* e) { e->deleteText(13, 80); },
             QStringLiteral("¿Qué tal? Muy")},
            {"deleted to -1", [](auto* e) { e->deleteText(9, -1); }, QStringLiteral("¿Qué tal?")},
            {"deleted from before the start", [](auto* e) { e->deleteText(-3, 1); },
             QStringLiteral("Qué tal? Muy bien")},
            {"deleted backwards", [](auto* e) { e->deleteText(9, 3); }, kLineText},
            {"replaced from before the start",
             [](auto* e) { e->replaceText(-3, 1, QStringLiteral("¡")); },
             QStringLiteral("¡Qué tal? Muy bien")},
            {"replaced to -1", [](auto* e) { e->replaceText(14, -1, QStringLiteral("mal")); },
             QStringLiteral("¿Qué tal? Muy mal")},
            {"replaced backwards", [](auto* e) { e->replaceText(9, 3, QStringLiteral("!")); },
             QStringLiteral("¿Qué tal?! Muy bien")},
        };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        forEachLineField([&](const LineFieldCase& row, ShownLine& shown) {
            if (row.editable)
                expectEdit(shown.face(), edit);
        });
    }
}

// Everything else is Qt's: the role, name, value, state and interfaces.
TEST(LineEditAccessibility, KeepsQtsOtherAnswers)
{
    forEachLineField([](const LineFieldCase& row, ShownLine& shown) {
        shown.field->setAccessibleName(QStringLiteral("Nombre"));
        QAccessibleInterface* face = shown.face();
        EXPECT_EQ(face->object(), shown.field);
        EXPECT_EQ(face->role(), row.editable ? QAccessible::EditableText : QAccessible::SpinBox);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Nombre"));
        EXPECT_EQ(face->text(QAccessible::Value), kLineText);
        EXPECT_FALSE(face->state().multiLine);
        EXPECT_TRUE(face->editableTextInterface());
        EXPECT_EQ(face->valueInterface() != nullptr, !row.editable);
    });
}
