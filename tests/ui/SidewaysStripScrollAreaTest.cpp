#include "ui/SidewaysStripScrollArea.h"

#include "support/CoachView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct StripCase {
    const char* what;
    int chips;
    int rowHeight; // 0: the row's own
    bool barShown;
};

} // namespace

// A strip is as tall as its row, and as tall as the row and the bar while the row is wider; what
// lies beside is always in reach, also after the row gains chips.
TEST(SidewaysStripScrollArea, ShowsItsBarOnlyUnderARowWiderThanItself)
{
    const QList<StripCase> cases{
        {"two chips", 2, 0, false},
        {"ten chips", 10, 0, true},
        {"ten chips in a row of a set height", 10, 40, true},
        {"two chips in a row of a set height", 2, 40, false},
    };
    for (const StripCase& each : cases) {
        SCOPED_TRACE(each.what);
        QWidget window;
        window.resize(300, 120);
        auto* column = new QVBoxLayout(&window);
        auto* strip = new SidewaysStripScrollArea(&window);
        column->addWidget(strip);
        column->addStretch(1);
        auto* row = new QWidget(strip);
        auto* chips = new QHBoxLayout(row);
        chips->setContentsMargins(0, 2, 0, 2);
        chips->addStretch(1);
        strip->setRow(row);
        if (each.rowHeight > 0)
            strip->setRowHeight(each.rowHeight);
        window.show();
        QApplication::processEvents();
        const int ownHeight = each.rowHeight > 0 ? each.rowHeight : row->sizeHint().height();
        // Chips come after the strip is shown, as a host fills its row.
        for (int i = 0; i < each.chips; ++i) {
            auto* chip = new QPushButton(QStringLiteral("Ataque %1").arg(i), row);
            chip->setFixedSize(80, 24);
            chips->insertWidget(i, chip);
        }
        QApplication::processEvents();
        QApplication::processEvents();
        const int rowHeight = each.rowHeight > 0 ? each.rowHeight : row->sizeHint().height();
        EXPECT_GE(rowHeight, ownHeight);
        const QScrollBar* bar = strip->horizontalScrollBar();
        EXPECT_EQ(bar->isVisible(), each.barShown);
        EXPECT_EQ(strip->rowIsWider(), each.barShown);
        EXPECT_EQ(strip->height(), rowHeight + (each.barShown ? bar->sizeHint().height() : 0));
        EXPECT_EQ(strip->viewport()->height(), rowHeight);
        const QStringList unreached = CoachView::unreachableContents(window);
        EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
    }
}
