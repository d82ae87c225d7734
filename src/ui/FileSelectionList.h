#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <optional>

// The list of the file picker: one manageable row per file, drawn by a delegate so that
// hundreds of files cost no widget each.

class FileSelectionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1, SubtitleRole, SelectedRole };

    struct Row {
        QString path;
        QString title;
        QString subtitle;
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<Row> rows);
    void setSelectedPath(const std::optional<QString>& path);
    const QList<Row>& rows() const { return m_rows; }
    int rowOfPath(const QString& path) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Row> m_rows;
    std::optional<QString> m_selected;
};

class FileSelectionListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    void setHoveredMenuRow(int row) { m_hoveredMenuRow = row; }

signals:
    void rowClicked(const QString& path);
    // The "…" of a row was pressed; `globalAnchor` is where its menu opens.
    void menuRequested(const QString& path, const QPoint& globalAnchor);

private:
    int m_hoveredMenuRow = -1;
};

// The scrolling list: at most `maximumHeight` high, shorter when the rows need less.
class FileSelectionListView : public QListView {
    Q_OBJECT
public:
    explicit FileSelectionListView(QWidget* parent = nullptr);
    FileSelectionListModel* listModel() const { return m_model; }
    FileSelectionListDelegate* rowDelegate() const { return m_delegate; }
    // The rectangle of a row's select area and of its menu button, in viewport coordinates.
    QRect selectRectOfRow(int row) const;
    QRect menuRectOfRow(int row) const;

    QSize sizeHint() const override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    FileSelectionListModel* m_model;
    FileSelectionListDelegate* m_delegate;
};
