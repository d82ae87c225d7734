#include "ui/UiAlerts.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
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

const char* const widenedLayoutProperty = "quillmereAlertTitleKeptWhole";

// Widens each alert as it is shown, before the box takes its size.
class AlertTitleKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                uiKeepAlertTitleWhole(box);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void uiKeepEveryAlertTitleWhole()
{
    static QPointer<QObject> keeper;
    if (keeper || !qApp)
        return;
    keeper = new AlertTitleKeeper(qApp);
    qApp->installEventFilter(keeper);
}

void uiKeepAlertTitleWhole(QMessageBox* box)
{
    auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
    // Once for each layout: a box shown again keeps its room, one that laid itself out anew
    // (a new icon or sentence) gets it again.
    if (!grid || box->property(widenedLayoutProperty).value<QObject*>() == grid)
        return;
    box->setProperty(widenedLayoutProperty, QVariant::fromValue<QObject*>(grid));
    // The title bar's font is the window manager's; the application's bold font measures about
    // as wide, and the buttons at the title's ends take about 120 pixels.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 120;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
    keepSentenceOnOneLine(box);
}
