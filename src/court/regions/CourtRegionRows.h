#pragma once

#include "model/CourtEnvironmentSessionV11.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class CourtRegionEditorModel;

// The zone and hoop rows under the editor's canvas: one row per zone, then one per hoop region,
// each with its buttons. A list view over a model, so thousands of stored regions cost no
// widgets. Main thread.
class CourtRegionRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { isZoneRole = Qt::UserRole + 1, isEditedRole, recordIdRole };

    explicit CourtRegionRowsModel(CourtRegionEditorModel& editor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Re-reads the rows when their records or the adjusted zone changed.
    void refresh();

private:
    CourtRegionEditorModel& m_editor;
    QString m_signature;
    QList<CourtEnvironmentSafeRegionV11> m_hoops; // as of the last refresh
};

// The list itself: each row's caption and its buttons (adjust or done, remove), pressed with
// the mouse.
class CourtRegionRowsView : public QListView {
    Q_OBJECT
public:
    enum class Button { adjust, remove };

    CourtRegionRowsView(CourtRegionEditorModel& editor, QWidget* parent = nullptr);
    CourtRegionRowsModel& rows() { return m_rows; }
    // Where a row's button lies, in viewport coordinates; empty when the row has no such button.
    QRect buttonRect(int row, Button button) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CourtRegionEditorModel& m_editor;
    CourtRegionRowsModel m_rows;
};
