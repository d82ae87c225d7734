#include "support/CoachView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// The checks behind the picture tests must see the faults they are for, and nothing else.
TEST(CoachView, SeesCutTextsAndControlsOverOthers)
{
    QWidget window;
    window.resize(400, 300);
    const QString longText = QString::fromUtf8("Toca la pista para registrar la posición");
    auto* whole = new QLabel(QStringLiteral("Inicio"), &window);
    whole->setGeometry(10, 10, 120, 30);
    auto* cut = new QLabel(longText, &window);
    cut->setGeometry(10, 50, 60, 20);
    auto* wrapped = new QLabel(longText, &window);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(10, 80, 120, 80);
    auto* button = new QPushButton(QStringLiteral("Borrar"), &window);
    button->setGeometry(200, 10, 100, 30);
    auto* over = new QPushButton(QStringLiteral("Ok"), &window);
    over->setGeometry(260, 20, 60, 30);
    auto* narrow = new QPushButton(QStringLiteral("Guardar y cerrar"), &window);
    narrow->setGeometry(200, 200, 30, 30);
    window.show();
    QApplication::processEvents();

    const QStringList cutTexts = CoachView::cutTexts(window);
    ASSERT_EQ(cutTexts.size(), 2) << cutTexts.join(u'\n').toStdString();
    EXPECT_TRUE(cutTexts[0].startsWith(QStringLiteral("label \"Toca la pista")))
        << cutTexts[0].toStdString();
    EXPECT_TRUE(cutTexts[1].startsWith(QStringLiteral("button \"Guardar y cerrar\"")));
    const QStringList overlaps = CoachView::overlappingControls(window);
    ASSERT_EQ(overlaps.size(), 1) << overlaps.join(u'\n').toStdString();
    EXPECT_TRUE(overlaps[0].startsWith(QStringLiteral("button \"Borrar\" and button \"Ok\"")));
    EXPECT_EQ(CoachView::shownTexts(window),
              (QStringList{"Inicio", longText, longText, "Borrar", "Ok", "Guardar y cerrar"}));

    // What a scroll area hides, and a hidden control, are not seen.
    cut->hide();
    narrow->hide();
    over->move(260, 250);
    QScrollArea area(&window);
    area.setGeometry(0, 170, 150, 60);
    auto* content = new QWidget;
    content->resize(150, 400);
    (new QPushButton(QStringLiteral("Arriba"), content))->setGeometry(0, 0, 100, 30);
    (new QPushButton(QStringLiteral("Abajo"), content))->setGeometry(0, 200, 100, 30);
    (new QLabel(QStringLiteral("Abajo también"), content))->setGeometry(0, 210, 100, 30);
    area.setWidget(content);
    area.show();
    QApplication::processEvents();
    EXPECT_TRUE(CoachView::cutTexts(window).isEmpty())
        << CoachView::cutTexts(window).join(u'\n').toStdString();
    EXPECT_TRUE(CoachView::overlappingControls(window).isEmpty())
        << CoachView::overlappingControls(window).join(u'\n').toStdString();
}

// A preview of fixed height over a timeline of a minimum height, in a column too short for both:
// the check names the pair, and none of what lies over another on purpose.
TEST(CoachView, SeesSectionsALayoutLaysOverEachOther)
{
    QWidget window;
    window.resize(400, 600);
    auto* screen = new QWidget(&window);
    screen->setGeometry(0, 0, 400, 250);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* preview = new QWidget(screen);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setFixedHeight(200);
    column->addWidget(preview);
    // Controls placed by hand over the preview.
    (new QPushButton(QStringLiteral("Reproducir"), preview))->setGeometry(10, 150, 100, 30);
    auto* row = new QHBoxLayout;
    auto* timeline = new QWidget(screen);
    timeline->setObjectName(QStringLiteral("timeline"));
    timeline->setMinimumHeight(150);
    row->addWidget(timeline);
    row->addWidget(new QLabel(QStringLiteral("Zoom"), screen));
    column->addLayout(row, 1);
    // A page over another in a stack, and a badge sharing a grid cell with its picture.
    auto* cards = new QWidget(&window);
    cards->setGeometry(0, 300, 400, 200);
    auto* grid = new QGridLayout(cards);
    auto* stacked = new QWidget(cards);
    auto* stack = new QStackedLayout(stacked);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(new QLabel(QStringLiteral("Arriba"), stacked));
    stack->addWidget(new QLabel(QStringLiteral("Abajo"), stacked));
    grid->addWidget(stacked, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Foto"), cards), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nuevo"), cards), 0, 1, Qt::AlignTop);
    window.show();
    QApplication::processEvents();

    const QStringList laidOver = CoachView::sectionsLaidOver(window);
    ASSERT_EQ(laidOver.size(), 1) << laidOver.join(u'\n').toStdString();
    EXPECT_TRUE(laidOver[0].startsWith(QStringLiteral(
        "in QWidget: preview at 0,0 400x200 and timeline+QLabel \"Zoom\" at 0,125 400x150")))
        << laidOver[0].toStdString();

    // With room for both, nothing; nor when the preview is hidden.
    screen->resize(400, 360);
    QApplication::processEvents();
    EXPECT_TRUE(CoachView::sectionsLaidOver(window).isEmpty())
        << CoachView::sectionsLaidOver(window).join(u'\n').toStdString();
    screen->resize(400, 250);
    preview->hide();
    QApplication::processEvents();
    EXPECT_TRUE(CoachView::sectionsLaidOver(window).isEmpty())
        << CoachView::sectionsLaidOver(window).join(u'\n').toStdString();
}
