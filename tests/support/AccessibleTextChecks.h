#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>

// A piece of a field's text as its accessible answers for it: the text and where it lies.
struct Piece {
    QString text;
    int start = 0;
    int end = 0;
    bool operator==(const Piece&) const = default;
};

inline void PrintTo(const Piece& piece, std::ostream* out)
{
    *out << "«" << piece.text.toStdString() << "» " << piece.start << ".." << piece.end;
}

using PieceQuestion = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType,
                                                            int*, int*) const;

inline Piece ask(const QAccessibleTextInterface* text, PieceQuestion question, int offset,
                 QAccessible::TextBoundaryType boundary)
{
    Piece piece;
    piece.text = (text->*question)(offset, boundary, &piece.start, &piece.end);
    return piece;
}

inline constexpr QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary,
};

// The piece at, before and after an offset.
inline constexpr struct {
    const char* name;
    PieceQuestion question;
} kPieceQuestions[] = {{"at", &QAccessibleTextInterface::textAtOffset},
                       {"before", &QAccessibleTextInterface::textBeforeOffset},
                       {"after", &QAccessibleTextInterface::textAfterOffset}};

// A selection a client asks for, and the one the field then has.
struct AskedSelection {
    int start;
    int end;
    int selectedFrom;
    int selectedTo;
};

// Sets, then adds, each selection in place of the last one.
inline void expectSelections(QAccessibleTextInterface* text,
                             std::initializer_list<AskedSelection> selections)
{
    for (const AskedSelection& asked : selections) {
        SCOPED_TRACE(testing::Message() << asked.start << ".." << asked.end);
        for (const bool added : {false, true}) {
            text->removeSelection(0);
            if (added)
                text->addSelection(asked.start, asked.end);
            else
                text->setSelection(0, asked.start, asked.end);
            int from = -1;
            int to = -1;
            text->selection(0, &from, &to);
            EXPECT_EQ(text->selectionCount(), 1);
            EXPECT_EQ(from, asked.selectedFrom);
            EXPECT_EQ(to, asked.selectedTo);
        }
    }
}

// An edit a client makes, and the text the field then holds.
struct AskedEdit {
    const char* name;
    std::function<void(QAccessibleEditableTextInterface*)> edit;
    QString result;
};

// A text inserted past the end, at -1 and before the start of `text`, which each field takes in
// at its end or its start.
inline QList<AskedEdit> insertsOutsideThe(const QString& text)
{
    return {{"inserted past the end", [](auto* e) { e->insertText(80, QStringLiteral("!")); },
             text + QStringLiteral("!")},
            {"inserted at -1", [](auto* e) { e->insertText(-1, QStringLiteral("!")); },
             text + QStringLiteral("!")},
            {"inserted before the start", [](auto* e) { e->insertText(-9, QStringLiteral("¡")); },
             QStringLiteral("¡") + text}};
}

inline void expectEdit(QAccessibleInterface* field, const AskedEdit& asked)
{
    QAccessibleEditableTextInterface* editable = field->editableTextInterface();
    ASSERT_TRUE(editable);
    asked.edit(editable);
    QAccessibleTextInterface* text = field->textInterface();
    EXPECT_EQ(text->text(0, text->characterCount()), asked.result);
}
