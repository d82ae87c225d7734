#include "production/addclips/ProductionTimelineLanesView.h"

#include "marking/MarkingGraphicTimelineAxis.h"
#include "model/HexColor.h"
#include "platform/Localization.h"
#include "production/addclips/ProductionTimelinePickerLogic.h"
#include "production/addclips/TimelineMarksCanvas.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowHeight = int(ProductionTimelinePickerLogic::laneRowHeightPt);
constexpr int kRowPitch = kRowHeight + 1; // a divider under every row but the last
constexpr int kRowSpacing = 6;

// Clips the widget under it to a rounded rectangle: paints the four corners outside it in the
// colour around it. It follows its parent's size and takes no input.
class RoundedCornersMask : public QWidget {
public:
    RoundedCornersMask(double radius, UiColor around, QWidget* parent)
        : QWidget(parent), m_radius(radius), m_around(around)
    {
        setObjectName(QStringLiteral("roundedCornersMask"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath inside;
        inside.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(outside.subtracted(inside), uiColor(m_around, palette()));
    }

private:
    double m_radius;
    UiColor m_around;
};

} // namespace

// The scrolled column: as tall as all lanes, holding rows for the lanes in view only, with a
// divider between lanes.
class ProductionTimelineLanesContent : public QWidget {
public:
    ProductionTimelineLanesContent(ProductionTimelineLanesView& owner, QWidget* parent)
        : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("addClipsLanesColumn"));
    }
    int laneCount = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setPen(uiColor(UiColor::separator, palette()));
        const int first = std::max(event->rect().top() / kRowPitch, 0);
        const int last = std::min(event->rect().bottom() / kRowPitch + 1, laneCount - 1);
        for (int i = first; i < last; ++i) {
            const int y = i * kRowPitch + kRowHeight;
            painter.drawLine(0, y, width(), y);
        }
    }
    void resizeEvent(QResizeEvent*) override { m_owner.layoutRows(); }

private:
    ProductionTimelineLanesView& m_owner;
};

ProductionTimelineRuler::ProductionTimelineRuler(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addClipsRuler"));
    setFixedHeight(int(ProductionTimelinePickerLogic::rulerHeightPt));
}

void ProductionTimelineRuler::setTotalMs(qint64 totalMs)
{
    if (totalMs == m_totalMs)
        return;
    m_totalMs = totalMs;
    m_ticks = ProductionTimelinePickerLogic::rulerTicks(totalMs);
    update();
}

void ProductionTimelineRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double w = width();
    painter.fillRect(QRectF(0, 10, w, 1), uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.2));
    const QColor secondary = uiColor(UiColor::secondary, palette());
    const QColor tick = uiColorWithOpacity(secondary, 0.85);
    painter.setFont(uiSystemFont(9, UiFontWeight::medium, true));
    painter.setPen(secondary);
    const QFontMetricsF metrics(painter.font());
    for (const qint64 t : std::as_const(m_ticks)) {
        const double x = MarkingTimelineAxis::xOfTime(double(t), m_totalMs, w);
        painter.fillRect(QRectF(x - 0.5, 6 - 2.5, 1, 5), tick);
        const QString label = ProductionTimelinePickerLogic::minutesSecondsText(t);
        const double labelWidth = metrics.horizontalAdvance(label);
        // Centred under the tick, kept inside the ruler so the first and last read whole.
        const double left = std::clamp(x - labelWidth / 2, 0.0, std::max(w - labelWidth, 0.0));
        const QRectF box(left, 20 - metrics.height() / 2, labelWidth, metrics.height());
        painter.drawText(box, Qt::AlignCenter, label);
    }
}

ProductionTimelineLaneButton::ProductionTimelineLaneButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addClipsLaneButton"));
    setToolTip(localizedAppString(QStringLiteral("production.seleccionar.o.quitar.el.carril")));
    setAccessibleName(toolTip());
}

void ProductionTimelineLaneButton::setLane(const QString& name, const QString& colorHex,
                                           bool fullySelected, bool enabled)
{
    if (m_name == name && m_colorHex == colorHex && m_fullySelected == fullySelected &&
        isEnabled() == enabled)
        return;
    m_name = name;
    m_colorHex = colorHex;
    m_fullySelected = fullySelected;
    setEnabled(enabled);
    update();
}

void ProductionTimelineLaneButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor accent = uiColor(UiColor::accent, palette());
    const QRectF label = QRectF(rect()).adjusted(0, 4, 0, -4);
    if (m_fullySelected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(uiColorWithOpacity(accent, 0.12));
        painter.drawRoundedRect(label, 6, 6);
    }
    const double opacity = isEnabled() ? 1.0 : 0.45;
    painter.setOpacity(opacity);
    const QRectF symbol(label.left() + 4, label.center().y() - 6, 12, 12);
    uiPaintSymbol(painter, symbol,
                  m_fullySelected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                  m_fullySelected ? accent : uiColor(UiColor::secondary, palette()));
    QFont font = uiFont(UiTextStyle::caption);
    if (m_fullySelected)
        font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(colorFromHex(m_colorHex));
    const QRectF textBox(symbol.right() + 4, label.top(), label.right() - 4 - symbol.right() - 4,
                         label.height());
    // At most two lines, the last cut short.
    const QFontMetricsF metrics(font);
    QString shown = m_name;
    if (metrics.boundingRect(textBox, Qt::TextWordWrap, shown).height() > 2 * metrics.lineSpacing() + 1)
        shown = metrics.elidedText(m_name, Qt::ElideRight, textBox.width() * 2 - metrics.averageCharWidth());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, shown);
}

void ProductionTimelineLaneButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onClicked)
        onClicked();
}

ProductionTimelineLaneRow::ProductionTimelineLaneRow(QWidget* parent)
    : QWidget(parent), m_button(new ProductionTimelineLaneButton(this)),
      m_canvas(new TimelineMarksCanvas(this))
{
    setObjectName(QStringLiteral("addClipsLaneRow"));
    m_button->onClicked = [this] {
        if (onLaneButton)
            onLaneButton();
    };
    m_canvas->onTap = [this](const Mark& mark) {
        if (onTap)
            onTap(mark);
    };
    m_canvas->onHover = [this](const std::optional<Mark>& mark) {
        if (onHover)
            onHover(mark);
    };
}

void ProductionTimelineLaneRow::setLane(const ProductionAddClipsSession& session,
                                        const ProductionAddClipsSession::TaxonomyLane& lane,
                                        double labelWidth, double trackWidth)
{
    m_nameKey = lane.nameKey;
    const bool selectable = !ProductionTimelinePickerLogic::selectableMarkIds(session, lane).isEmpty();
    m_button->setLane(lane.display.name, lane.display.colorHex,
                      ProductionTimelinePickerLogic::isLaneFullySelected(session, lane), selectable);
    m_button->setGeometry(0, 0, int(std::round(labelWidth)), kRowHeight);
    const int canvasX = int(std::round(labelWidth)) + kRowSpacing;
    m_canvas->setGeometry(canvasX, 0, int(std::round(trackWidth)), kRowHeight);
    TimelineMarksCanvasContent content;
    content.marks = lane.marks;
    content.trackWidth = m_canvas->width();
    content.rowHeight = kRowHeight;
    content.totalMs = session.timelineTotalMs();
    content.colorHex = lane.display.colorHex;
    content.selectedIds = session.selectedMarkIds();
    content.alreadyInIds = session.alreadyInListMarkIds();
    content.playingId = session.previewMarkId();
    m_canvas->setContent(std::move(content));
}

ProductionTimelineLanesView::ProductionTimelineLanesView(ProductionAddClipsSession& session,
                                                         QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("addClipsLanesArea"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);

    auto* rulerRow = new QHBoxLayout;
    rulerRow->setSpacing(kRowSpacing);
    rulerRow->setContentsMargins(0, 0, 0, 0);
    QFont titleFont = uiFont(UiTextStyle::caption2);
    titleFont.setWeight(QFont::DemiBold);
    m_columnTitle = makeStyledLabel(localizedAppString(QStringLiteral("production.categoria")),
                                    titleFont, uiColor(UiColor::secondary), false, this);
    m_columnTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rulerRow->addWidget(m_columnTitle, 0, Qt::AlignTop);
    m_ruler = new ProductionTimelineRuler(this);
    rulerRow->addWidget(m_ruler, 0, Qt::AlignTop);
    rulerRow->addStretch(1);
    column->addLayout(rulerRow);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("addClipsLanesScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setWidgetResizable(true);
    m_content = new ProductionTimelineLanesContent(*this, m_scroll);
    m_scroll->setWidget(m_content);
    column->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutRows(); });
    // The tracks take the width the scrolled column gets, once it has it.
    m_scroll->viewport()->installEventFilter(this);
    new RoundedCornersMask(8, UiColor::controlBackground, m_scroll);

    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("addClipsHoverTip"));
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont tipFont = uiFont(UiTextStyle::caption, true);
    tipFont.setWeight(QFont::Medium);
    m_tip->setFont(tipFont);
    m_tip->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: rgba(255, 0, 0, "
                                        "235); border-radius: 6px; padding: 6px 10px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(m_tip);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 1);
    m_tip->setGraphicsEffect(shadow);
    m_tip->hide();

    setAutoFillBackground(false);
    refresh();
}

ProductionTimelineLanesView::~ProductionTimelineLanesView() = default;

void ProductionTimelineLanesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::controlBackground, palette()));
}

bool ProductionTimelineLanesView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void ProductionTimelineLanesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
    placeTip();
}

void ProductionTimelineLanesView::refresh()
{
    const double w = width();
    m_labelWidth = ProductionTimelinePickerLogic::labelColumnWidth(w);
    // The lanes' tracks take the room the scrolled column leaves, and the ruler the same width,
    // so the ticks stand over the dots.
    const double inner = m_scroll->viewport()->width();
    m_trackWidth = std::max(inner - std::round(m_labelWidth) - kRowSpacing, 40.0);
    m_columnTitle->setFixedWidth(int(std::round(m_labelWidth)));
    m_ruler->setFixedWidth(int(std::round(m_trackWidth)));
    m_ruler->setTotalMs(m_session.timelineTotalMs());
    const int count = int(m_session.lanes().size());
    m_content->laneCount = count;
    m_content->setMinimumHeight(count > 0 ? count * kRowPitch - 1 : 0);
    layoutRows();
    m_content->update();
}

void ProductionTimelineLanesView::layoutRows()
{
    const QList<ProductionAddClipsSession::TaxonomyLane>& lanes = m_session.lanes();
    const int top = m_scroll->verticalScrollBar()->value();
    const int height = std::max(m_scroll->viewport()->height(), kRowPitch);
    const int first = std::clamp(top / kRowPitch, 0, int(lanes.size()));
    const int last = std::clamp((top + height) / kRowPitch + 1, first, int(lanes.size()));
    const int needed = last - first;
    while (m_rows.size() < needed) {
        // The callbacks are set once: a row is reused for other lanes while one of them runs.
        auto* row = new ProductionTimelineLaneRow(m_content);
        row->onLaneButton = [this, row] {
            if (const auto* lane = laneOf(row))
                ProductionTimelinePickerLogic::toggleLane(m_session, *lane);
        };
        row->onTap = [this](const Mark& mark) {
            ProductionTimelinePickerLogic::clickMark(m_session, mark);
            if (onMarkClicked)
                onMarkClicked(mark);
        };
        row->onHover = [this, row](const std::optional<Mark>& mark) {
            const auto* lane = laneOf(row);
            hover(lane ? lane->display.name : QString(), lane ? mark : std::nullopt);
        };
        m_rows.append(row);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        ProductionTimelineLaneRow* row = m_rows[i];
        if (i >= needed) {
            row->hide();
            continue;
        }
        const int index = first + i;
        row->setGeometry(0, index * kRowPitch, m_content->width(), kRowHeight);
        row->setLane(m_session, lanes[index], m_labelWidth, m_trackWidth);
        row->show();
    }
}

QList<ProductionTimelineLaneRow*> ProductionTimelineLanesView::visibleRows() const
{
    QList<ProductionTimelineLaneRow*> rows;
    for (ProductionTimelineLaneRow* row : m_rows) {
        if (!row->isHidden())
            rows.append(row);
    }
    return rows;
}

const ProductionAddClipsSession::TaxonomyLane*
ProductionTimelineLanesView::laneOf(const ProductionTimelineLaneRow* row) const
{
    for (const auto& lane : m_session.lanes()) {
        if (lane.nameKey == row->nameKey())
            return &lane;
    }
    return nullptr;
}

void ProductionTimelineLanesView::hover(const QString& categoryName, const std::optional<Mark>& mark)
{
    if (!mark) {
        m_hoveredTip.reset();
        m_tip->hide();
        return;
    }
    m_hoveredTip = std::make_pair(ProductionTimelinePickerLogic::hoverTipKey(*mark),
                                  ProductionTimelinePickerLogic::hoverTipText(m_session, *mark,
                                                                              categoryName));
    m_tip->setText(m_hoveredTip->second);
    m_tip->adjustSize();
    placeTip();
    m_tip->show();
    m_tip->raise();
}

void ProductionTimelineLanesView::placeTip()
{
    m_tip->move(width() - 16 - m_tip->width(), 4);
}
