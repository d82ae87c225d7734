#include "ui/CellWidgetKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>

namespace {

bool isArrowKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

// Watches only the focused button of one of the view's cells, as long as it has the focus.
class CellArrowKeysToView final : public QObject {
public:
    explicit CellArrowKeysToView(QAbstractItemView& view) : QObject(&view), m_view(view)
    {
        connect(qApp, &QApplication::focusChanged, this, &CellArrowKeysToView::followFocus);
        followFocus(nullptr, QApplication::focusWidget());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !isCellButton(watched))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isArrowKey(key->key()))
            return false;
        handToView(*static_cast<QWidget*>(watched), *key);
        return true;
    }

private:
    bool isCellButton(const QObject* object) const
    {
        const auto* button = qobject_cast<const QAbstractButton*>(object);
        return button && m_view.viewport()->isAncestorOf(button);
    }

    void followFocus(QWidget* old, QWidget* now)
    {
        if (old)
            old->removeEventFilter(this);
        if (now && isCellButton(now))
            now->installEventFilter(this);
    }

    // The key is the view's own from the button's cell; accepted here, it goes no further than
    // the view sent it.
    void handToView(QWidget& button, QKeyEvent& key)
    {
        const QModelIndex cell =
            m_view.indexAt(button.mapTo(m_view.viewport(), button.rect().center()));
        if (cell.isValid() && m_view.selectionModel())
            m_view.selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        m_view.setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&m_view, &key);
        key.accept();
    }

    QAbstractItemView& m_view;
};

// Whatever cell of a row is made current, the row's first is.
class CurrentCellInFirstColumn final : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override
    {
        QItemSelectionModel::setCurrentIndex(index.isValid() ? index.siblingAtColumn(0) : index,
                                             command);
    }
};

void keepCurrentCellInFirstColumn(QAbstractItemView& view)
{
    if (!qobject_cast<QTreeView*>(&view) || !view.model() ||
        view.selectionBehavior() != QAbstractItemView::SelectRows)
        return;
    QItemSelectionModel* replaced = view.selectionModel();
    view.setSelectionModel(new CurrentCellInFirstColumn(view.model(), &view));
    delete replaced;
}

} // namespace

bool cellWidgetStaysUnfocused(const QAbstractItemView& view, const QModelIndex& index,
                              QAbstractItemView::EditTrigger trigger)
{
    return trigger == QAbstractItemView::CurrentChanged && view.indexWidget(index);
}

void handCellArrowKeysToView(QAbstractItemView& view)
{
    new CellArrowKeysToView(view);
    keepCurrentCellInFirstColumn(view);
}
