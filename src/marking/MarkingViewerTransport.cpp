#include "marking/MarkingViewerTransport.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor translucentWhite(255, 255, 255, int(0.14 * 255));
const QColor playRed(255, 59, 48, int(0.65 * 255));
constexpr double defaultSymbolSize = 14.0;
constexpr double labelHeight = 10.0;

QFont speedLabelFont()
{
    return uiSystemFont(8, UiFontWeight::semibold);
}

void paintCard(QWidget* widget, double radius)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(widget->rect()), radius, radius);
    painter.fillPath(card, QColor(0, 0, 0, int(0.45 * 255)));
}

} // namespace

MarkingTransportButton::MarkingTransportButton(const QString& symbol, double margin,
                                               const QColor& fill, double symbolSize,
                                               QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_margin(margin), m_fill(fill),
      m_symbolSize(symbolSize)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void MarkingTransportButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void MarkingTransportButton::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    updateGeometry();
    update();
}

QSize MarkingTransportButton::sizeHint() const
{
    const double content = m_symbolSize + (m_label.isEmpty() ? 0.0 : 2 + labelHeight);
    const int side = int(std::ceil(content + 2 * m_margin));
    return QSize(side, side);
}

void MarkingTransportButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    QColor fill = m_fill;
    if (isDown())
        fill.setAlphaF(std::min(1.0, fill.alphaF() + 0.15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    const double content = m_symbolSize + (m_label.isEmpty() ? 0.0 : 2 + labelHeight);
    const double top = circle.center().y() - content / 2;
    const QRectF symbolRect(circle.center().x() - m_symbolSize / 2, top, m_symbolSize,
                            m_symbolSize);
    if (!uiPaintSymbol(painter, symbolRect, m_symbol, Qt::white)) {
        painter.setPen(Qt::white);
        painter.drawText(symbolRect, Qt::AlignCenter, m_symbol.left(1));
    }
    if (!m_label.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(speedLabelFont());
        painter.drawText(QRectF(circle.x(), top + m_symbolSize + 2, circle.width(), labelHeight),
                         Qt::AlignCenter, m_label);
    }
}

MarkingViewerTransportPanel::MarkingViewerTransportPanel(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("markingViewerTransport"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(10);

    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("markingTransportRow"));
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    const auto& a = m_actions;
    m_previous = addButton("markingPreviousAction", "backward.end.fill", 9, translucentWhite,
                           defaultSymbolSize, a.previousAction);
    m_frameBack = addButton("markingFrameBack", "chevron.left", 9, translucentWhite,
                            defaultSymbolSize, a.frameBack);
    m_reverse = addButton("markingReverseSpeed", "backward.fill", 9, translucentWhite,
                          defaultSymbolSize, a.reverseSpeed);
    m_playPause =
        addButton("markingPlayPause", "play.fill", 12, playRed, defaultSymbolSize, a.playPause);
    m_forward = addButton("markingForwardSpeed", "forward.fill", 9, translucentWhite,
                          defaultSymbolSize, a.forwardSpeed);
    m_frameForward = addButton("markingFrameForward", "chevron.right", 9, translucentWhite,
                               defaultSymbolSize, a.frameForward);
    m_next = addButton("markingNextAction", "forward.end.fill", 9, translucentWhite,
                       defaultSymbolSize, a.nextAction);
    row->addStretch(1);
    row->addSpacing(8);
    m_mute = addButton("markingMute", "speaker.wave.2.fill", 6, translucentWhite, 12, a.mute);
    m_reverse->setLabel(QStringLiteral("×1"));
    m_forward->setLabel(QStringLiteral("×1"));
    column->addWidget(m_row);

    m_bar = new UnifiedTimelineBar(this);
    m_bar->setObjectName(QStringLiteral("markingViewerScrubBar"));
    m_bar->setCallbacks(a.scrub);
    column->addWidget(m_bar);

    m_rowOpacity = new QGraphicsOpacityEffect(m_row);
    m_rowOpacity->setOpacity(1.0);
    m_row->setGraphicsEffect(m_rowOpacity);
    m_barOpacity = new QGraphicsOpacityEffect(m_bar);
    m_barOpacity->setOpacity(1.0);
    m_bar->setGraphicsEffect(m_barOpacity);
    retranslate();
}

MarkingTransportButton* MarkingViewerTransportPanel::addButton(const QString& name,
                                                               const QString& symbol, double margin,
                                                               const QColor& fill,
                                                               double symbolSize,
                                                               const std::function<void()>& action)
{
    auto* button = new MarkingTransportButton(symbol, margin, fill, symbolSize, m_row);
    button->setObjectName(name);
    m_row->layout()->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [action] {
        if (action)
            action();
    });
    return button;
}

void MarkingViewerTransportPanel::retranslate()
{
    const std::pair<MarkingTransportButton*, const char*> tips[] = {
        {m_previous, "marking.clip.anterior.en.la.lista"},
        {m_frameBack, "marking.fotograma.anterior.n"},
        {m_reverse, "marking.velocidad.reversa.j"},
        {m_forward, "marking.velocidad.adelante.l"},
        {m_frameForward, "marking.fotograma.siguiente.m"},
        {m_next, "marking.clip.siguiente.en.la.lista"},
        {m_mute, "marking.silenciar"},
    };
    for (const auto& [button, key] : tips) {
        const QString text = localizedAppString(QString::fromLatin1(key));
        button->setToolTip(text);
        button->setAccessibleName(text);
    }
    m_playPause->setAccessibleName(localizedAppString(QStringLiteral("marking.reproducir.pausar")));
}

void MarkingViewerTransportPanel::setState(const MarkingViewerTransportState& state)
{
    m_previous->setEnabled(state.canSelectPrevious);
    m_next->setEnabled(state.canSelectNext);
    m_playPause->setSymbol(state.playing ? QStringLiteral("pause.fill")
                                         : QStringLiteral("play.fill"));
    m_mute->setSymbol(state.muted ? QStringLiteral("speaker.slash.fill")
                                  : QStringLiteral("speaker.wave.2.fill"));
    m_reverse->setLabel(state.reverseSpeedLabel);
    m_forward->setLabel(state.forwardSpeedLabel);
    m_row->setEnabled(!state.disabled);
    m_bar->setEnabled(!state.disabled);
    m_rowOpacity->setOpacity(state.disabled ? 0.5 : 1.0);
    m_barOpacity->setOpacity(state.disabled ? 0.5 : 1.0);
    m_bar->setProgress(state.progress);
    m_bar->setCurrentTimeText(state.currentTimeText);
    m_bar->setDurationText(state.durationText);
}

double MarkingViewerTransportPanel::rowOpacity() const
{
    return m_rowOpacity->opacity();
}

void MarkingViewerTransportPanel::paintEvent(QPaintEvent*)
{
    paintCard(this, 8);
}

MarkingViewerStatusLine::MarkingViewerStatusLine(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("markingViewerStatusLine"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("markingViewerStatusText"));
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, int(0.6 * 255)));
    m_label->setPalette(palette);
    layout->addWidget(m_label, 1);
}

void MarkingViewerStatusLine::setText(const QString& text)
{
    m_label->setText(text);
}

QString MarkingViewerStatusLine::text() const
{
    return m_label->text();
}

void MarkingViewerStatusLine::paintEvent(QPaintEvent*)
{
    paintCard(this, 8);
}
