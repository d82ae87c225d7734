// The production screen's keys: an application event filter, installed while the screen shows
// and no clip is open, that takes the key presses of its own window.

#include "production/DazudadureView.h"

#include "production/ProductionScreenLogic.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ListsListView.h"
#include "state/AppState.h"
#include "ui/KeyEventInfo.h"
#include "ui/KeyboardShortcutsPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const QString listsTableName = QStringLiteral("quillmere.production.lists");

enum StepKind { stepDown, stepUp, stepPrevious, stepNext };

// The first responder of the event's window: its focus widget, or the window itself.
QWidget* keyTarget(const QWidget* anyInWindow)
{
    QWidget* window = anyInWindow->window();
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

bool isTextView(const QWidget* widget)
{
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// Controls that Return or Space act on themselves (a focused button is pressed by Space).
bool takesReturnAndSpace(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

bool isOpenKey(const KeyEventInfo& key)
{
    return isKey(key, PlatformKeyCode::returnKey) || isKey(key, PlatformKeyCode::keypadEnter) ||
           isKey(key, PlatformKeyCode::space);
}

} // namespace

void DazudadureView::installKeyMonitor()
{
    if (m_keyMonitorInstalled)
        return;
    qApp->installEventFilter(this);
    m_keyMonitorInstalled = true;
}

void DazudadureView::removeKeyMonitor()
{
    if (!m_keyMonitorInstalled)
        return;
    qApp->removeEventFilter(this);
    m_keyMonitorInstalled = false;
}

bool DazudadureView::isOwnKeyEvent(QObject* receiver) const
{
    // A key press travels from the focus widget up to the window, passing the filter at every
    // step: it is taken once, where it starts, and only in this screen's window.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != window() || !isVisible())
        return false;
    return widget == keyTarget(this);
}

bool DazudadureView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_keyMonitorInstalled || !isOwnKeyEvent(watched))
        return QWidget::eventFilter(watched, event);
    return handleKeyDown(static_cast<QKeyEvent*>(event));
}

QString DazudadureView::focusedTableName() const
{
    for (const QWidget* widget = keyTarget(this); widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(widget))
            return widget->objectName();
        if (widget->isWindow())
            break;
    }
    return {};
}

bool DazudadureView::handleKeyDown(QKeyEvent* event)
{
    if (m_preview || m_showingPista)
        return false;
    const KeyEventInfo key = keyEventInfo(*event);
    const QWidget* focus = keyTarget(this);
    if (key.command && !key.control && !key.option) {
        if (isTextInputFocused(focus) || isTextView(focus))
            return false;
        if (isKey(key, PlatformKeyCode::v))
            return pasteFromKeyboard();
        if (isKey(key, PlatformKeyCode::c))
            return copyFromKeyboard();
        if (isKey(key, PlatformKeyCode::z))
            return m_env.store.listEditor().undoLastProductionAction();
        return false;
    }
    if (key.command || key.option || key.control)
        return false;
    if (isTextInputFocused(focus) || isTextView(focus))
        return false;
    const bool tableFocused = !focusedTableName().isEmpty();
    const QList<PlatformKeyCode> tableKeys = {PlatformKeyCode::g,
                                              PlatformKeyCode::h,
                                              PlatformKeyCode::deleteKey,
                                              PlatformKeyCode::escape,
                                              PlatformKeyCode::forwardDelete,
                                              PlatformKeyCode::downArrow,
                                              PlatformKeyCode::upArrow};
    if (tableFocused && std::any_of(tableKeys.cbegin(), tableKeys.cend(),
                                    [&](PlatformKeyCode code) { return isKey(key, code); }))
        return false;
    if (key.charactersIgnoringModifiers == QStringLiteral("?") ||
        key.charactersIgnoringModifiers == QString(QChar(0x00BF)) ||
        (isKey(key, PlatformKeyCode::minus) && key.shift)) {
        m_showingShortcutsHelp = !m_showingShortcutsHelp;
        if (auto* button =
                findChild<QuillmereKeyboardShortcutsButton*>(QStringLiteral("shortcutsButton")))
            button->setPresented(m_showingShortcutsHelp);
        return true;
    }
    // Return and Space open a clip as a double click on its row does: the clips table's selected
    // row, or away from the tables the first selected clip. The lists table and the controls
    // that Return and Space press keep the keys.
    if (isOpenKey(key) && focusedTableName() != listsTableName && !takesReturnAndSpace(focus))
        return !key.isARepeat && openSelectedItemFromKeyboard();
    if (isKey(key, PlatformKeyCode::g) || isKey(key, PlatformKeyCode::h)) {
        if (key.isARepeat)
            return false;
        if (isKey(key, PlatformKeyCode::g))
            selectPreviousItem();
        else
            selectNextItem();
        return true;
    }
    if (isKey(key, PlatformKeyCode::deleteKey) || isKey(key, PlatformKeyCode::forwardDelete))
        return requestDeleteFromKeyboard();
    if (isKey(key, PlatformKeyCode::escape)) {
        if (!m_selection.checkedItemIds().isEmpty()) {
            m_selection.setCheckedItemIds({});
            return true;
        }
        if (!m_selection.selectedItemIds().isEmpty()) {
            m_selection.setSelectedItemIds({});
            return true;
        }
        return false;
    }
    if (isKey(key, PlatformKeyCode::downArrow)) {
        moveSelection(1);
        return true;
    }
    if (isKey(key, PlatformKeyCode::upArrow)) {
        moveSelection(-1);
        return true;
    }
    return false;
}

void DazudadureView::step(int kind)
{
    if (!m_inputs.activeList)
        return;
    static const ProductionSelectionStep steps[] = {
        ProductionSelectionStep::down, ProductionSelectionStep::up,
        ProductionSelectionStep::previous, ProductionSelectionStep::next};
    const std::optional<QUuid> target =
        selectionStepTarget(stepItems(), m_selection.firstSelectedItemId(), steps[kind]);
    if (target)
        m_selection.setSelectedItemIds({*target});
}

void DazudadureView::moveSelection(int offset)
{
    step(offset > 0 ? stepDown : stepUp);
}

void DazudadureView::selectPreviousItem()
{
    const qint64 now = m_nowMs();
    if (m_lastGHNavigationMs && now - *m_lastGHNavigationMs < gHDebounceIntervalMs)
        return;
    m_lastGHNavigationMs = now;
    step(stepPrevious);
}

void DazudadureView::selectNextItem()
{
    const qint64 now = m_nowMs();
    if (m_lastGHNavigationMs && now - *m_lastGHNavigationMs < gHDebounceIntervalMs)
        return;
    m_lastGHNavigationMs = now;
    step(stepNext);
}

bool DazudadureView::copyFromKeyboard()
{
    if (focusedTableName() == listsTableName) {
        DeselectableTableView* table = m_listsView->tableView()->table();
        int row = -1;
        const QModelIndexList selected =
            table->selectionModel() ? table->selectionModel()->selectedRows() : QModelIndexList{};
        if (!selected.isEmpty())
            row = selected.first().row();
        else if (table->currentIndex().isValid())
            row = table->currentIndex().row();
        if (row < 0 || row >= m_currentLists.size())
            return false;
        if (m_callbacks.onCopyList)
            m_callbacks.onCopyList(m_currentLists[row].id);
        return true;
    }
    if (!m_inputs.activeList || m_selection.actionItemIds().isEmpty())
        return false;
    // The clips in list order, so a paste keeps the order the user sees.
    QList<QUuid> ids;
    for (const ProductionItem& item : stepItems()) {
        if (m_selection.actionItemIds().contains(item.id))
            ids.append(item.id);
    }
    for (const QUuid& id : m_selection.actionItemIds()) {
        if (!ids.contains(id))
            ids.append(id);
    }
    if (m_callbacks.onCopyItems)
        m_callbacks.onCopyItems(m_inputs.activeList->id, ids);
    return true;
}

bool DazudadureView::pasteFromKeyboard()
{
    if (focusedTableName() == listsTableName) {
        if (!m_env.store.listEditor().canPasteProductionList() || !m_callbacks.onPasteList)
            return false;
        return m_callbacks.onPasteList();
    }
    if (!m_inputs.activeList || !m_env.store.listEditor().canPasteProductionItems())
        return false;
    return pasteItems(m_inputs.activeList->id);
}

bool DazudadureView::openSelectedItemFromKeyboard()
{
    // The table's rows are the mirror's items; its last selected row is the one it acts on.
    if (focusedTableName() == m_itemsTable->table()->objectName()) {
        const int row = m_itemsTable->table()->lastSelectedRow();
        if (row < 0 || row >= m_currentItems.size())
            return false;
        openPreview(m_currentItems[row].id, DazudadurePreviewClipAction::none);
        return true;
    }
    for (const ProductionItem& item : stepItems()) {
        if (m_selection.selectedItemIds().contains(item.id)) {
            openPreview(item.id, DazudadurePreviewClipAction::none);
            return true;
        }
    }
    return false;
}

bool DazudadureView::requestDeleteFromKeyboard()
{
    if (!m_inputs.activeList)
        return false;
    QList<QUuid> ids;
    for (const QUuid& id : m_selection.actionItemIds()) {
        if (itemWithId(m_inputs.activeList->items, id))
            ids.append(id);
    }
    if (ids.isEmpty())
        return false;
    requestDeleteItems(ids);
    return true;
}
