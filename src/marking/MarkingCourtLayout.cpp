#include "marking/MarkingCourtLayout.h"

#include "court/CourtChartFilterState.h"
#include "court/CourtPistaChartColumn.h"
#include "court/CourtSplitHooks.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* headerLabel(const QFont& font, double opacity, QWidget* parent)
{
    QLabel* label = makeStyledLabel(QString(), font, QColor(255, 255, 255, qRound(255 * opacity)),
                                    true, parent);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

} // namespace

CourtChartSplit makeCourtChartSplit(CourtChartFilterState* filters, bool showsSearchField,
                                    const QString& objectName, QWidget* parent)
{
    CourtChartSplit split;
    split.splitter = new QSplitter(Qt::Horizontal, parent);
    split.splitter->setObjectName(objectName);
    split.splitter->setChildrenCollapsible(false);
    split.column = new CourtPistaChartColumn(filters, CourtChartSnapshot::empty(), split.splitter);
    split.column->setShowsSearchField(showsSearchField);
    split.column->setMinimumWidth(772);
    split.column->setMaximumWidth(1120);
    split.chart = split.column->showShotChart();
    CourtVideoHorizontalSplitHoldingPriorityHook::sideBySide(split.column);
    return split;
}

void addCourtVideoSidebar(const CourtChartSplit& split, QWidget* sidebar)
{
    // Wider where its controls need more, so that none of them is laid over another.
    sidebar->setMinimumWidth(std::max(400, sidebar->minimumSizeHint().width()));
    split.splitter->addWidget(split.column);
    split.splitter->addWidget(sidebar);
    split.splitter->setSizes({920, 560});
}

void applyCourtSidebarLook(QWidget& sidebar)
{
    sidebar.setAutoFillBackground(true);
    QPalette dark = sidebar.palette();
    dark.setColor(QPalette::Window, QColor::fromRgbF(0.07f, 0.07f, 0.09f));
    dark.setColor(QPalette::WindowText, Qt::white);
    sidebar.setPalette(dark);
}

CourtSidebarHeader makeCourtSidebarHeader(const QString& objectNamePrefix, QWidget* parent)
{
    CourtSidebarHeader header;
    header.layout = new QVBoxLayout;
    header.layout->setContentsMargins(14, 12, 14, 10);
    header.layout->setSpacing(4);
    header.category = headerLabel(uiFont(UiTextStyle::headline), 1.0, parent);
    header.category->setObjectName(objectNamePrefix + QStringLiteral("Category"));
    header.descriptors = headerLabel(uiFont(UiTextStyle::caption2), 0.82, parent);
    header.descriptors->setObjectName(objectNamePrefix + QStringLiteral("Descriptors"));
    header.note = headerLabel(uiFont(UiTextStyle::caption2), 0.55, parent);
    header.note->setObjectName(objectNamePrefix + QStringLiteral("Note"));
    header.layout->addWidget(header.category);
    header.layout->addWidget(header.descriptors);
    header.layout->addWidget(header.note);
    return header;
}
