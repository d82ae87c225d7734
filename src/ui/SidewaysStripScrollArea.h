#pragma once

#include <QScrollArea>

// A strip that scrolls one row sideways (chips, pills, a row of buttons): as tall as the row, and
// as tall as the row and its scroll bar while the row is wider than the strip. The bar tells that
// more of the row lies beside, a mouse reaches it, and the bar never covers the row.
class SidewaysStripScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit SidewaysStripScrollArea(QWidget* parent = nullptr);

    // The row scrolled, resized to the strip's width where it is narrower.
    void setRow(QWidget* row);
    // The height of the row alone; without one, the row's own.
    void setRowHeight(int height);
    // Whether the row is wider than the strip, so that the bar shows.
    bool rowIsWider() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    int m_rowHeight = 0;
};
