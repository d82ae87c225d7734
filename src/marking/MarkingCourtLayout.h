#pragma once

#include <QString>

class BasketballCourtShotChartView;
class CourtChartFilterState;
class CourtPistaChartColumn;
class QLabel;
class QSplitter;
class QVBoxLayout;
class QWidget;

// The pieces the marking court panel and the production court view share: the shot chart column
// beside a video sidebar, and the sidebar's dark look with the clip's three header lines.

struct CourtChartSplit {
    QSplitter* splitter = nullptr;
    CourtPistaChartColumn* column = nullptr;
    BasketballCourtShotChartView* chart = nullptr;
};

// A horizontal split whose chart column is 772 to 1120 wide and keeps its width when the window
// is resized (the sidebar takes the change).
CourtChartSplit makeCourtChartSplit(CourtChartFilterState* filters, bool showsSearchField,
                                    const QString& objectName, QWidget* parent);
// Puts the sidebar (at least 400 wide, and as wide as its controls need) beside the chart, 920
// to 560 at first.
void addCourtVideoSidebar(const CourtChartSplit& split, QWidget* sidebar);

// White text on a near-black background.
void applyCourtSidebarLook(QWidget& sidebar);

struct CourtSidebarHeader {
    QVBoxLayout* layout = nullptr;
    QLabel* category = nullptr;    // headline, white
    QLabel* descriptors = nullptr; // caption, white at 82 %
    QLabel* note = nullptr;        // caption, white at 55 %
};
// The three labels are named <prefix>Category, <prefix>Descriptors and <prefix>Note.
CourtSidebarHeader makeCourtSidebarHeader(const QString& objectNamePrefix, QWidget* parent);
