#include "support/CoachView.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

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
