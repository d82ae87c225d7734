#include "ui/ScrollAreaAccessibility.h"

#include <QAccessible>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QWidget* barContainer(const QScrollBar* bar)
{
    return bar->parentWidget();
}

struct ScrollAreaCase {
    const char* name;
    std::function<QAbstractScrollArea*()> make;
    // What a screen reader finds below it, in order.
    std::function<QWidgetList(QAbstractScrollArea*)> parts;
};

const ScrollAreaCase kScrollAreaCases[] = {
    {"a scroll area without bars",
     [] {
         auto* area = new QScrollArea;
         area->setWidget(new QLabel(QStringLiteral("short")));
         return area;
     },
     [](QAbstractScrollArea* area) { return QWidgetList{area->viewport()}; }},
    {"a scroll area with both bars",
     [] {
         auto* area = new QScrollArea;
         auto* content = new QWidget;
         content->setFixedSize(2000, 2000);
         area->setWidget(content);
         return area;
     },
     [](QAbstractScrollArea* area) {
         return QWidgetList{area->viewport(), barContainer(area->horizontalScrollBar()),
                            barContainer(area->verticalScrollBar())};
     }},
    {"a graphics view with both bars and a corner widget",
     [] {
         auto* view = new QGraphicsView;
         view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
         view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
         view->setCornerWidget(new QLabel(QStringLiteral("+")));
         return view;
     },
     [](QAbstractScrollArea* area) {
         return QWidgetList{area->viewport(), barContainer(area->horizontalScrollBar()),
                            barContainer(area->verticalScrollBar()), area->cornerWidget()};
     }},
};

} // namespace

// Children as Qt shows them, and none past the last: a client that asks with a count it read
// before a change leaves the program running.
TEST(ScrollAreaAccessibility, ShowsTheViewportAndShownBarsAndNothingPastThem)
{
    installScrollAreaAccessibility();
    for (const ScrollAreaCase& row : kScrollAreaCases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QAbstractScrollArea> area(row.make());
        area->resize(300, 200);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(area.get());
        ASSERT_TRUE(face);
        EXPECT_EQ(face->role(), QAccessible::Client);
        const QWidgetList parts = row.parts(area.get());
        ASSERT_EQ(face->childCount(), parts.size());
        for (int index = 0; index < parts.size(); ++index) {
            QAccessibleInterface* child = face->child(index);
            ASSERT_TRUE(child) << index;
            EXPECT_EQ(child->object(), parts.at(index)) << index;
            EXPECT_EQ(face->indexOfChild(child), index);
        }
        for (const int past : {int(parts.size()), int(parts.size()) + 1, 1000, -1})
            EXPECT_EQ(face->child(past), nullptr) << past;
        const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        QAccessibleInterface* at = face->childAt(viewport.center().x(), viewport.center().y());
        ASSERT_TRUE(at);
        EXPECT_EQ(at->object(), area->viewport());
    }
}

// Item views and text edits keep the interfaces Qt gives them.
TEST(ScrollAreaAccessibility, LeavesViewsWithTheirOwnInterface)
{
    installScrollAreaAccessibility();
    QTableView table;
    QTextEdit text;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&table)->role(), QAccessible::Table);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&text)->role(), QAccessible::EditableText);
}
