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

struct BuiltCase {
    const char* what;
    int chips;
    int reshownWidth; // 0: shown once, at the window's width
    bool barShown;
};

// A window, not shown yet, with a strip at its top over a row that chips are added to; the row
// is the strip's once `strip->setRow(row)` is called.
struct StripWindow {
    QWidget window;
    SidewaysStripScrollArea* strip = new SidewaysStripScrollArea(&window);
    QWidget* row = new QWidget(strip);
    QHBoxLayout* chips = new QHBoxLayout(row);
    QList<QPushButton*> added;

    explicit StripWindow(int width)
    {
        window.resize(width, 120);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(strip);
        column->addStretch(1);
        chips->setContentsMargins(0, 2, 0, 2);
        chips->addStretch(1);
    }
    // A chip of 80 x 24 px at the row's end.
    void addChip()
    {
        added.append(new QPushButton(QStringLiteral("Ataque %1").arg(added.size()), row));
        added.last()->setFixedSize(80, 24);
        chips->insertWidget(int(added.size()) - 1, added.last());
    }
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
        StripWindow built(300);
        auto* strip = built.strip;
        const QWidget* row = built.row;
        strip->setRow(built.row);
        if (each.rowHeight > 0)
            strip->setRowHeight(each.rowHeight);
        built.window.show();
        QApplication::processEvents();
        const int ownHeight = each.rowHeight > 0 ? each.rowHeight : row->sizeHint().height();
        // Chips come after the strip is shown, as a host fills its row.
        for (int i = 0; i < each.chips; ++i)
            built.addChip();
        QApplication::processEvents();
        QApplication::processEvents();
        const int rowHeight = each.rowHeight > 0 ? each.rowHeight : row->sizeHint().height();
        EXPECT_GE(rowHeight, ownHeight);
        const QScrollBar* bar = strip->horizontalScrollBar();
        EXPECT_EQ(bar->isVisible(), each.barShown);
        EXPECT_EQ(strip->rowIsWider(), each.barShown);
        EXPECT_EQ(strip->height(), rowHeight + (each.barShown ? bar->sizeHint().height() : 0));
        EXPECT_EQ(strip->viewport()->height(), rowHeight);
        const QStringList unreached = CoachView::unreachableContents(built.window);
        EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
    }
}

// A strip filled before its window shows, as the play editor builds its bottom strip: until a
// layout gives it its width, the strip is narrower than most rows. Shown, and shown again after
// its window was made narrower while hidden, the row is laid out at the strip's height with every
// chip inside it, and the view and the bar take the strip's height between them.
TEST(SidewaysStripScrollArea, LaysItsRowOutAtTheHeightItTakesWhenShown)
{
    const QList<BuiltCase> cases{
        {"a row the strip holds whole", 2, 0, false},
        {"a row wider than the strip", 10, 0, true},
        {"a row the strip holds whole until shown narrower", 2, 120, true},
        {"a row wider than the strip until shown wider", 4, 600, false},
    };
    for (const BuiltCase& each : cases) {
        SCOPED_TRACE(each.what);
        StripWindow built(each.reshownWidth > 300 ? 200 : 300);
        QWidget& window = built.window;
        auto* strip = built.strip;
        const QWidget* row = built.row;
        for (int i = 0; i < each.chips; ++i)
            built.addChip();
        strip->setRow(built.row);
        window.show();
        QApplication::processEvents();
        if (each.reshownWidth > 0) {
            window.hide();
            window.resize(each.reshownWidth, 120);
            window.show();
            QApplication::processEvents();
        }
        QApplication::processEvents();
        const int rowHeight = row->sizeHint().height();
        const QScrollBar* bar = strip->horizontalScrollBar();
        EXPECT_EQ(bar->isVisible(), each.barShown);
        EXPECT_EQ(strip->height(), rowHeight + (each.barShown ? bar->sizeHint().height() : 0));
        EXPECT_EQ(strip->viewport()->height(), rowHeight);
        EXPECT_EQ(row->height(), rowHeight);
        for (const QPushButton* chip : std::as_const(built.added))
            EXPECT_TRUE(row->rect().contains(chip->geometry()))
                << chip->text().toStdString() << " at " << chip->y() << ", " << chip->height()
                << " px high, in a row " << row->height() << " px high";
        const QStringList cut = CoachView::controlsCutOff(window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        const QStringList unreached = CoachView::unreachableContents(window);
        EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
    }
}
