#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// Places its items left to right at their ideal sizes and starts a new row when the next item
// would cross the line; `spacing` separates neighbours and rows. Items keep their ideal width
// (an item wider than the line sits alone in its row) and sit at the top of their row. The line
// is the width the layout is given, or 400 points when none is known.
class FlowLayout : public QLayout {
    Q_OBJECT
public:
    static constexpr int defaultLineWidth = 400;

    struct Arrangement {
        QList<QRect> frames; // relative to the top-left corner
        int lineWidth = 0;
        int height = 0;
    };
    // The wrap rule over ideal sizes; a line width of 0 or less means "not known".
    static Arrangement arrange(const QList<QSize>& sizes, int lineWidth, int spacing);

    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QSize> itemSizes() const;

    QList<QLayoutItem*> m_items;
    int m_flowSpacing;
};
