#include "production/tables/ProductionTableSetup.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionTableColors.h"
#include "ui/UiStyle.h"

#include <QHeaderView>
#include <QMenu>

#include <algorithm>

void configureProductionTable(DeselectableTableView* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(24);
    table->setFrameShape(QFrame::NoFrame);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, uiColor(UiColor::controlBackground, palette));
    table->setPalette(palette);
}

void configureProductionHeader(QHeaderView* header)
{
    header->setFixedHeight(26);
    header->setFont(uiSystemFont(11, UiFontWeight::semibold));
    QPalette palette = header->palette();
    palette.setColor(QPalette::ButtonText, uiColor(UiColor::secondary, palette));
    header->setPalette(palette);
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setStretchLastSection(false);
}

QAction* addKeyedAction(QMenu* menu, const QString& key)
{
    QAction* action = menu->addAction(localizedAppString(key));
    action->setData(key);
    // Shortcuts are shown only: the table's own keys act while it has the focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

void addRowColorActions(QMenu* menu, QObject* context,
                        const std::function<void(const std::optional<QString>& hex)>& onChoose,
                        QMenu** colorMenu, QAction** colorMenuAction, QAction** clearAction)
{
    *colorMenu = new QMenu(localizedAppString(QStringLiteral("production.color.de.fila")), menu);
    for (const RowColorPaletteEntry& entry : rowColorPalette()) {
        QAction* action = (*colorMenu)->addAction(localizedAppString(entry.key));
        action->setData(entry.hex);
        QObject::connect(action, &QAction::triggered, context,
                         [onChoose, hex = entry.hex] { onChoose(hex); });
    }
    *colorMenuAction = menu->addMenu(*colorMenu);
    (*colorMenuAction)->setData(QStringLiteral("production.color.de.fila"));
    *clearAction = addKeyedAction(menu, QStringLiteral("production.quitar.color.de.fila"));
    QObject::connect(*clearAction, &QAction::triggered, context,
                     [onChoose] { onChoose(std::nullopt); });
}

bool restoreHeaderState(QHeaderView* header, UserDefaults& defaults, const QString& key)
{
    const std::optional<QByteArray> saved = defaults.data(key);
    return saved && header->restoreState(*saved);
}

void saveHeaderState(QHeaderView* header, UserDefaults& defaults, const QString& key)
{
    defaults.setData(key, header->saveState());
}

void keepHeaderState(QHeaderView* header, QObject* context, UserDefaults& defaults,
                     const QString& key, const QList<int>& minimumWidths,
                     const std::function<void()>& afterMove,
                     const std::function<bool()>& resizedByTheTable)
{
    QObject::connect(header, &QHeaderView::sectionMoved, context, [=, &defaults] {
        if (afterMove)
            afterMove();
        saveHeaderState(header, defaults, key);
    });
    QObject::connect(header, &QHeaderView::sectionResized, context,
                     [=, &defaults](int section, int, int size) {
                         if (resizedByTheTable && resizedByTheTable())
                             return;
                         if (section < minimumWidths.size() && size < minimumWidths[section]) {
                             header->resizeSection(section, minimumWidths[section]);
                             return;
                         }
                         saveHeaderState(header, defaults, key);
                     });
}

QList<int> columnWidthsWithin(const QList<int>& widths, const QList<int>& minimumWidths,
                              const QList<int>& givingWay, int room)
{
    QList<int> fitted = widths;
    int excess = -room;
    for (int width : widths)
        excess += width;
    const auto above = [&](qsizetype column) {
        return std::max(0, fitted[column] - minimumWidths.value(column));
    };
    for (int turn = 1; excess > 0; ++turn) {
        QList<qsizetype> columns;
        int slack = 0;
        bool later = false;
        for (qsizetype column = 0; column < fitted.size(); ++column) {
            const int way = givingWay.value(column);
            later = later || way > turn;
            if (way == turn) {
                columns.append(column);
                slack += above(column);
            }
        }
        if (columns.isEmpty() && !later)
            break;
        const int taken = std::min(excess, slack);
        // Shares rounded down; what rounding leaves goes to the first columns with room.
        int left = taken;
        for (qsizetype column : columns) {
            const int share = slack > 0 ? int(qint64(taken) * above(column) / slack) : 0;
            fitted[column] -= share;
            left -= share;
        }
        for (qsizetype column : columns) {
            const int more = std::min(left, above(column));
            fitted[column] -= more;
            left -= more;
        }
        excess -= taken;
    }
    return fitted;
}

Qt::SortOrder toggledSortOrder(int currentSection, Qt::SortOrder currentOrder, int clickedSection)
{
    return currentSection == clickedSection && currentOrder == Qt::AscendingOrder
               ? Qt::DescendingOrder
               : Qt::AscendingOrder;
}
