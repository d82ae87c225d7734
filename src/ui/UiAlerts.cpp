#include "ui/UiAlerts.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace {

// A message box is as wide as its short title and wraps its sentence into a narrow column: the
// sentence keeps its lines whole where they fit a reading width.
void keepSentenceOnOneLine(QMessageBox* box)
{
    constexpr int kReadingWidth = 520;
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!label || box->informativeText().isEmpty())
        return;
    int wanted = 0;
    for (const QString& line : box->informativeText().split(u'\n'))
        wanted = std::max(wanted, label->fontMetrics().horizontalAdvance(line) + 4);
    label->setMinimumWidth(std::min(wanted, kReadingWidth));
}

} // namespace

void uiKeepAlertTitleWhole(QMessageBox* box)
{
    auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
    if (!grid)
        return;
    // The title bar's font is the window manager's; the application's bold font measures about
    // as wide, and the buttons at the title's ends take about 120 pixels.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 120;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
    keepSentenceOnOneLine(box);
}
