#pragma once

#include "production/addclips/ProductionAddClipsSession.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class ProductionTimelineLaneButton;
class ProductionTimelineLaneRow;
class ProductionTimelineLanesContent;
class TimelineMarksCanvas;

// The ruler over the lanes: a baseline, a tick per ruler time and its minute:second label.
class ProductionTimelineRuler : public QWidget {
    Q_OBJECT
public:
    explicit ProductionTimelineRuler(QWidget* parent = nullptr);
    void setTotalMs(qint64 totalMs);
    const QList<qint64>& ticks() const { return m_ticks; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_totalMs = 1;
    QList<qint64> m_ticks{0, 1};
};

// The lanes area of the timeline picker: the ruler row and a vertically scrolling column of one
// row per lane of the session (lane button and marks canvas). Rows are made for the lanes in
// view only and reused as the column scrolls. The hover tip of the mark under the pointer floats
// in the top trailing corner and takes no input.
class ProductionTimelineLanesView : public QWidget {
    Q_OBJECT
public:
    ProductionTimelineLanesView(ProductionAddClipsSession& session, QWidget* parent = nullptr);
    ~ProductionTimelineLanesView() override;

    // Follows the session: lanes, selection, preview, total.
    void refresh();

    // A click on a mark, after the session took it (the picker brings the viewer forward).
    std::function<void(const Mark&)> onMarkClicked;

    // The hover tip shown, if any: ("m:" + upper-case mark id, text).
    const std::optional<std::pair<QString, QString>>& hoveredTip() const { return m_hoveredTip; }
    QLabel* hoverTipLabel() const { return m_tip; }
    QScrollArea* scrollArea() const { return m_scroll; }
    ProductionTimelineRuler* ruler() const { return m_ruler; }
    // The rows made for the lanes in view, in lane order.
    QList<ProductionTimelineLaneRow*> visibleRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ProductionTimelineLanesContent;
    void layoutRows();
    void hover(const QString& categoryName, const std::optional<Mark>& mark);
    const ProductionAddClipsSession::TaxonomyLane* laneOf(const ProductionTimelineLaneRow* row) const;
    void placeTip();

    ProductionAddClipsSession& m_session;
    QLabel* m_columnTitle = nullptr;
    ProductionTimelineRuler* m_ruler = nullptr;
    QScrollArea* m_scroll = nullptr;
    ProductionTimelineLanesContent* m_content = nullptr;
    QList<ProductionTimelineLaneRow*> m_rows;
    QLabel* m_tip = nullptr;
    std::optional<std::pair<QString, QString>> m_hoveredTip;
    double m_labelWidth = 130;
    double m_trackWidth = 40;
};

// One lane: the button that selects or clears the lane's marks, then its marks canvas.
class ProductionTimelineLaneRow : public QWidget {
    Q_OBJECT
public:
    explicit ProductionTimelineLaneRow(QWidget* parent = nullptr);

    void setLane(const ProductionAddClipsSession& session,
                 const ProductionAddClipsSession::TaxonomyLane& lane, double labelWidth,
                 double trackWidth);
    const QString& nameKey() const { return m_nameKey; }
    ProductionTimelineLaneButton* laneButton() const { return m_button; }
    TimelineMarksCanvas* canvas() const { return m_canvas; }

    std::function<void()> onLaneButton;
    std::function<void(const Mark&)> onTap;
    std::function<void(const std::optional<Mark>&)> onHover;

private:
    QString m_nameKey;
    ProductionTimelineLaneButton* m_button;
    TimelineMarksCanvas* m_canvas;
};

// The lane button's look: a check symbol and the category name in its colour, tinted when the
// whole lane is selected.
class ProductionTimelineLaneButton : public QWidget {
    Q_OBJECT
public:
    explicit ProductionTimelineLaneButton(QWidget* parent = nullptr);
    void setLane(const QString& name, const QString& colorHex, bool fullySelected, bool enabled);
    const QString& name() const { return m_name; }
    bool isFullySelected() const { return m_fullySelected; }

    std::function<void()> onClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_name;
    QString m_colorHex;
    bool m_fullySelected = false;
};
