#include "ui/UiAlerts.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

void uiKeepAlertTitleWhole(QMessageBox* box)
{
    auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
    if (!grid)
        return;
    // The title bar's font is the window manager's; the application's bold font is a fair
    // stand-in, and the buttons at the title's ends take about 120 pixels.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 120;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
