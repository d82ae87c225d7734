#pragma once

#include <QLayout>
#include <QList>

// The editor's tool row: its items left to right, centred on their line, and, when the row is
// narrower than all of them, the rest on further lines, so that no tool is ever cut off at the
// edge of a narrow window. Hidden items take no place.
class PlayDiagramToolRowLayout final : public QLayout {
    Q_OBJECT
public:
    PlayDiagramToolRowLayout(int spacing, QWidget* parent = nullptr);
    ~PlayDiagramToolRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // All items on one line.
    QSize sizeHint() const override;
    // As narrow as the widest item.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // How many lines the items take at the width.
    int lineCount(int width) const;

private:
    struct Placement {
        QList<QRect> frames; // of the shown items, in order
        int lines = 0;
        int height = 0;
    };
    QList<QLayoutItem*> shownItems() const;
    Placement place(int width) const;

    QList<QLayoutItem*> m_items;
    int m_rowSpacing;
};
