#include "production/sheets/SheetRows.h"

#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QLayoutItem>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

QScrollArea* makeSheetRowsArea(int maximumHeight, QVBoxLayout*& rows, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("sheetRowsArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMaximumHeight(maximumHeight);
    area->setProperty("qmMaximumRowsHeight", maximumHeight);
    auto* column = new QWidget(area);
    column->setAutoFillBackground(false);
    rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 4, 0);
    rows->setSpacing(8);
    rows->addStretch(1);
    area->setWidget(column);
    return area;
}

void clearSheetRows(QVBoxLayout* rows)
{
    while (rows->count() > 0) {
        QLayoutItem* item = rows->takeAt(0);
        if (QWidget* widget = item->widget())
            delete widget;
        delete item;
    }
    rows->addStretch(1);
}

void fitSheetRowsArea(QScrollArea* area)
{
    const int maximum = area->property("qmMaximumRowsHeight").toInt();
    const int wanted = area->widget() ? area->widget()->sizeHint().height() : 0;
    const int height = std::min(maximum, std::max(wanted, 40));
    if (area->property("qmTakesRoom").toBool())
        area->setMinimumHeight(height);
    else
        area->setFixedHeight(height);
}

void letSheetRowsAreaTakeTheRoom(QScrollArea* area)
{
    area->setProperty("qmTakesRoom", true);
    area->setMaximumHeight(QWIDGETSIZE_MAX);
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QLabel* makeSheetNote(const QString& text, QWidget* parent)
{
    auto* label = makeStyledLabel(localizedIfKey(text), uiFont(UiTextStyle::subheadline),
                                  uiColor(UiColor::secondary), true, parent);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

QString clipsCountText(qsizetype count)
{
    return localizedAppFormat("production.n.clips.lower.fmt", {qint64(count)});
}
