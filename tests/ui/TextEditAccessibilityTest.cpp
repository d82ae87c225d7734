#include "ui/TextEditAccessibility.h"

#include "support/AccessibleTextChecks.h"
#include "support/WrittenMessages.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Fifteen characters in two paragraphs; the caret is put inside the first word.
const QString kText = QStringLiteral("Texto de\nprueba");
constexpr int kCount = 15;
constexpr int kCaret = 3;

struct FieldCase {
    const char* name;
    std::function<QWidget*()> make;
    QAccessible::Role role;
    bool editable;
};

template <typename Field> QWidget* fieldHolding()
{
    auto* field = new Field;
    field->setPlainText(kText);
    QTextCursor caret = field->textCursor();
    caret.setPosition(kCaret);
    field->setTextCursor(caret);
    return field;
}

const FieldCase kFieldCases[] = {
    {"a text edit", fieldHolding<QTextEdit>, QAccessible::EditableText, true},
    {"a plain text edit", fieldHolding<QPlainTextEdit>, QAccessible::EditableText, true},
    {"a text browser", fieldHolding<QTextBrowser>, QAccessible::StaticText, false},
};

// A field on screen, read through its accessible as the program installs it.
struct ShownField {
    explicit ShownField(const FieldCase& row) : field(row.make())
    {
        field->resize(300, 200);
        field->show();
        shown = QTest::qWaitForWindowExposed(field.get());
    }

    QAccessibleInterface* face() const
    {
        return QAccessible::queryAccessibleInterface(field.get());
    }
    QAccessibleTextInterface* text() const { return face() ? face()->textInterface() : nullptr; }

    std::unique_ptr<QWidget> field;
    bool shown = false;
};

// Asks `check` about each kind of field, made anew and shown, with what Qt writes meanwhile.
void forEachField(const std::function<void(const FieldCase&, ShownField&, WrittenMessages&)>& check)
{
    installTextEditAccessibility();
    for (const FieldCase& row : kFieldCases) {
        SCOPED_TRACE(row.name);
        ShownField shown(row);
        ASSERT_TRUE(shown.shown);
        ASSERT_TRUE(shown.text());
        ASSERT_EQ(shown.text()->characterCount(), kCount);
        WrittenMessages written;
        check(row, shown, written);
        EXPECT_EQ(written.taken(), QStringList());
    }
}

} // namespace

// A range is cut to the text, as a one-line field cuts it; -1 as its end is the text's end.
TEST(TextEditAccessibility, AnswersTheTextOfAnyRangeCutToTheTextAndWritesNothing)
{
    const struct {
        int start;
        int end;
        QString answer;
    } ranges[] = {
        {0, 80, kText},
        {0, -1, kText},
        {0, kCount, kText},
        {3, 80, kText.mid(3)},
        {-5, 5, QStringLiteral("Texto")},
        {6, 11, QStringLiteral("de\npr")},
        {20, 80, QString()},
        {80, -1, QString()},
        {kCount, kCount, QString()},
        {9, 3, QString()},
        {-3, -2, QString()},
        {3, -3, QString()},
    };
    forEachField([&](const FieldCase&, ShownField& shown, WrittenMessages& written) {
        for (const auto& range : ranges) {
            EXPECT_EQ(shown.text()->text(range.start, range.end), range.answer)
                << range.start << ".." << range.end;
            EXPECT_EQ(written.taken(), QStringList()) << range.start << ".." << range.end;
        }
    });
}

// A piece asked for at an offset outside the text is the piece at that end of it, -1 is the end
// and -2 the caret; before the first piece there is none.
TEST(TextEditAccessibility, AnswersThePieceAtAnyOffsetAsAtTheTextsEndsAndWritesNothing)
{
    const struct {
        int offset;
        int takenAs;
    } offsets[] = {{80, kCount}, {kCount + 1, kCount}, {-1, kCount}, {-2, kCaret}, {-7, 0}};
    forEachField([&](const FieldCase&, ShownField& shown, WrittenMessages& written) {
        const QAccessibleTextInterface* text = shown.text();
        for (const QAccessible::TextBoundaryType boundary : kBoundaries) {
            SCOPED_TRACE(testing::Message() << "boundary " << boundary);
            for (const auto& question : kPieceQuestions) {
                SCOPED_TRACE(question.name);
                for (const auto& offset : offsets) {
                    EXPECT_EQ(ask(text, question.question, offset.offset, boundary),
                              ask(text, question.question, offset.takenAs, boundary))
                        << offset.offset;
                }
            }
            // Nothing is before the first piece, wherever in it the client asks.
            for (const int offset : {0, -7}) {
                EXPECT_EQ(ask(text, &QAccessibleTextInterface::textBeforeOffset, offset, boundary),
                          (Piece{QString(), -1, -1}))
                    << offset;
            }
            EXPECT_EQ(written.taken(), QStringList());
        }
        // What the pieces are, past the end and before the start.
        const struct {
            PieceQuestion question;
            int offset;
            QAccessible::TextBoundaryType boundary;
            Piece piece;
        } pieces[] = {
            {&QAccessibleTextInterface::textAtOffset,
             80,
             QAccessible::CharBoundary,
             {QString(), kCount, kCount}},
            {&QAccessibleTextInterface::textAtOffset,
             80,
             QAccessible::LineBoundary,
             {QStringLiteral("prueba"), 9, kCount}},
            {&QAccessibleTextInterface::textAtOffset,
             -7,
             QAccessible::WordBoundary,
             {QStringLiteral("Texto"), 0, 5}},
            {&QAccessibleTextInterface::textBeforeOffset,
             80,
             QAccessible::CharBoundary,
             {QStringLiteral("a"), kCount - 1, kCount}},
            {&QAccessibleTextInterface::textBeforeOffset,
             2,
             QAccessible::WordBoundary,
             {QString(), -1, -1}},
        };
        for (const auto& row : pieces)
            EXPECT_EQ(ask(text, row.question, row.offset, row.boundary), row.piece)
                << row.offset << " boundary " << row.boundary;
    });
}

// A character outside the text has no place; attributes past the end are those of the end.
TEST(TextEditAccessibility, AnswersPlacesAndAttributesOfAnyOffsetAndWritesNothing)
{
    forEachField([&](const FieldCase&, ShownField& shown, WrittenMessages&) {
        QAccessibleTextInterface* text = shown.text();
        EXPECT_FALSE(text->characterRect(0).isEmpty());
        EXPECT_FALSE(text->characterRect(kCount - 1).isEmpty());
        for (const int offset : {kCount, kCount + 1, 80, -1, -2})
            EXPECT_EQ(text->characterRect(offset), QRect()) << offset;
        const auto attributes = [&](int offset) {
            Piece run;
            run.text = text->attributes(offset, &run.start, &run.end);
            return run;
        };
        const Piece last = attributes(kCount - 1);
        EXPECT_FALSE(last.text.isEmpty());
        for (const int offset : {kCount, 80, -1})
            EXPECT_EQ(attributes(offset), last) << offset;
        EXPECT_EQ(attributes(-5), attributes(0));
        text->scrollToSubstring(3, 80);
        text->scrollToSubstring(-4, -1);
    });
}

// The caret and the selection go to the offsets a client gives, cut to the text.
TEST(TextEditAccessibility, MovesTheCaretAndSelectsWithinTheTextAndWritesNothing)
{
    const struct {
        int asked;
        int caret;
    } carets[] = {{80, kCount}, {-1, kCount}, {-6, 0}, {7, 7}};
    forEachField([&](const FieldCase&, ShownField& shown, WrittenMessages&) {
        QAccessibleTextInterface* text = shown.text();
        expectSelections(
            text, {{3, 80, 3, kCount}, {-4, 5, 0, 5}, {2, -1, 2, kCount}, {80, 6, 6, kCount}});
        for (const auto& asked : carets) {
            text->setCursorPosition(asked.asked);
            EXPECT_EQ(text->cursorPosition(), asked.caret) << asked.asked;
        }
    });
}

// Text written by a client goes where it asks, cut to the text: past the end is the end.
TEST(TextEditAccessibility, EditsWithinTheTextAndWritesNothing)
{
    const QList<AskedEdit> edits =
        insertsOutsideThe(kText) +
        QList<AskedEdit>{
            {"deleted to past the end", [](auto* e) { e->deleteText(12, 80); },
             QStringLiteral("Texto de\npru")},
            {"deleted to -1", [](auto* e) { e->deleteText(5, -1); }, QStringLiteral("Texto")},
            {"deleted past the end", [](auto* e) { e->deleteText(20, 80); }, kText},
            {"replaced from before the start",
             [](auto* e) { e->replaceText(-3, 5, QStringLiteral("Otro")); },
             QStringLiteral("Otro de\nprueba")},
        };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        forEachField([&](const FieldCase& row, ShownField& shown, WrittenMessages&) {
            if (row.editable)
                expectEdit(shown.face(), edit);
        });
    }
}

// Everything else is Qt's: the role, name, value, state, children and interfaces.
TEST(TextEditAccessibility, KeepsQtsOtherAnswers)
{
    forEachField([&](const FieldCase& row, ShownField& shown, WrittenMessages&) {
        shown.field->setAccessibleName(QStringLiteral("Texto"));
        QAccessibleInterface* face = shown.face();
        EXPECT_EQ(face->object(), shown.field.get());
        EXPECT_EQ(face->role(), row.role);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Texto"));
        EXPECT_EQ(face->text(QAccessible::Value), kText);
        EXPECT_TRUE(face->state().multiLine);
        EXPECT_TRUE(face->state().selectableText);
        EXPECT_EQ(face->state().editable, row.editable);
        EXPECT_EQ(face->state().readOnly, !row.editable);
        EXPECT_TRUE(face->editableTextInterface());
        EXPECT_TRUE(face->actionInterface());
        ASSERT_GT(face->childCount(), 0);
        QAccessibleInterface* viewport = face->child(0);
        ASSERT_TRUE(viewport);
        EXPECT_EQ(viewport->parent(), face);
        EXPECT_EQ(face->indexOfChild(viewport), 0);
    });
}
