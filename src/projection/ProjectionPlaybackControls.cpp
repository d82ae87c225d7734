#include "projection/ProjectionPlaybackControls.h"

#include "projection/ProjectionControlsRow.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"
#include "ui/UnifiedTimelineBar.h"

#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarHeight = 120; // with the buttons on one line
constexpr int kBarSide = 16;
constexpr int kLeastBarSide = 4;

QColor whiteAt(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QColor redAt(double opacity)
{
    QColor red = uiSystemRed();
    red.setAlphaF(float(opacity));
    return red;
}

constexpr int symbolSide = 16;

} // namespace

QString projectionClockText(double seconds)
{
    double rounded = std::isfinite(seconds) ? std::round(seconds) : 0.0;
    const qint64 s = std::max<qint64>(0, qint64(rounded));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QList<double> projectionFreezeFrameTickRatios(const QList<FreezeFrameEvent>& frames, qint64 tInMs,
                                              qint64 tOutMs)
{
    const double d = double(tOutMs - tInMs) / 1000.0;
    QList<double> ratios;
    ratios.reserve(frames.size());
    for (const FreezeFrameEvent& frame : frames)
        ratios.append(d > 0 ? (double(frame.timestampMs) / 1000.0 - double(tInMs) / 1000.0) / d : 0.0);
    return ratios;
}

QString projectionSpeedReverseLabel(double rate)
{
    return rate >= 0 ? QStringLiteral("×1")
                     : QStringLiteral("×%1").arg(qint64(std::trunc(-rate)));
}

QString projectionSpeedForwardLabel(double rate)
{
    return rate <= 0 ? QStringLiteral("×1") : QStringLiteral("×%1").arg(qint64(std::trunc(rate)));
}

// --- Circle button -------------------------------------------------------------------------------

ProjectionCircleButton::ProjectionCircleButton(const QString& symbol, int margin, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_margin(margin), m_fill(whiteAt(0.14))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ProjectionCircleButton::setSymbol(const QString& symbol)
{
    if (symbol != m_symbol) {
        m_symbol = symbol;
        update();
    }
}

void ProjectionCircleButton::setCaption(const QString& caption, int pointSize)
{
    if (caption != m_caption || pointSize != m_captionSize) {
        m_caption = caption;
        m_captionSize = pointSize;
        updateGeometry();
        update();
    }
}

void ProjectionCircleButton::setFill(const QColor& fill)
{
    if (fill != m_fill) {
        m_fill = fill;
        update();
    }
}

void ProjectionCircleButton::setFixedSide(int side)
{
    m_fixedSide = side;
    setFixedSize(side, side);
}

QSize ProjectionCircleButton::sizeHint() const
{
    if (m_fixedSide > 0)
        return {m_fixedSide, m_fixedSide};
    int side = symbolSide + 2 * m_margin;
    if (!m_caption.isEmpty() && !m_symbol.isEmpty())
        side += 2 + QFontMetrics(uiSystemFont(m_captionSize, UiFontWeight::semibold)).height();
    return {side, side};
}

void ProjectionCircleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const double side = std::min(width(), height());
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(circle);
    const QColor white(Qt::white);
    if (m_symbol.isEmpty()) {
        painter.setPen(white);
        painter.setFont(uiSystemFont(m_captionSize, UiFontWeight::semibold));
        painter.drawText(circle, Qt::AlignCenter, m_caption);
        return;
    }
    if (m_caption.isEmpty()) {
        uiPaintSymbol(painter, QRectF(circle.center() - QPointF(symbolSide / 2.0, symbolSide / 2.0),
                                      QSizeF(symbolSide, symbolSide)),
                      m_symbol, white);
        return;
    }
    const QFont font = uiSystemFont(m_captionSize, UiFontWeight::semibold);
    const int captionHeight = QFontMetrics(font).height();
    const double top = circle.center().y() - (symbolSide + 2 + captionHeight) / 2.0;
    uiPaintSymbol(painter, QRectF(circle.center().x() - symbolSide / 2.0, top, symbolSide, symbolSide),
                  m_symbol, white);
    painter.setPen(white);
    painter.setFont(font);
    painter.drawText(QRectF(circle.left(), top + symbolSide + 2, circle.width(), captionHeight),
                     Qt::AlignCenter, m_caption);
}

// --- Controls bar ----------------------------------------------------------------------------------

ProjectionPlaybackControls::ProjectionPlaybackControls(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("projectionPlaybackControls"));
    setFixedHeight(kBarHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kBarSide, 8, kBarSide, 8);
    column->setSpacing(8);
    m_timeline = new UnifiedTimelineBar(this);
    m_timeline->setObjectName(QStringLiteral("projectionTimeline"));
    m_timeline->setCallbacks({{}, [this](double r) {
                                  if (m_actions.onSeekRatio)
                                      m_actions.onSeekRatio(r);
                              },
                              [this](double r) {
                                  if (m_actions.onSeekRatio)
                                      m_actions.onSeekRatio(r);
                              }});
    column->addWidget(m_timeline);

    m_row = new ProjectionControlsRow(this);
    m_title = new ElidedLabel(QString(), Qt::ElideRight, m_row);
    m_title->setObjectName(QStringLiteral("projectionClipTitle"));
    m_title->setFont(uiFont(UiTextStyle::caption));
    m_title->setTextColor(whiteAt(0.9));
    const auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    const auto add = [&](const char* name, const QString& symbol, int margin, const QString& tip,
                         std::function<void()> action) {
        return addButton(name, symbol, margin, tip, std::move(action));
    };
    add("previousClip", QStringLiteral("backward.end.fill"), 9,
        localizedAppString(QStringLiteral("production.clip.anterior.g.o")),
        [this, call] { call(m_actions.onPreviousClip); });
    add("previousFrame", QStringLiteral("chevron.left"), 9,
        localizedAppString(QStringLiteral("Frame anterior (N)")), [this] {
            if (m_actions.onFrameStep)
                m_actions.onFrameStep(false);
        });
    add("speedReverse", QStringLiteral("backward.fill"), 9,
        localizedAppString(QStringLiteral("production.velocidad.reversa.j.2.15.en.x15.vuelve.a.1")),
        [this, call] { call(m_actions.onSpeedReverse); });
    ProjectionCircleButton* slow = add("slowMotion", QString(), 0, QString(), [this] {
        if (m_actions.setSlowMotionHalf)
            m_actions.setSlowMotionHalf(!m_state.isSlowMotionHalf);
    });
    slow->setCaption(QStringLiteral("0.5×"), 11);
    slow->setFixedSide(36);
    add("playPause", QStringLiteral("play.fill"), 12,
        localizedAppString(QStringLiteral("production.reproducir.pausar.k.o.espacio")),
        [this, call] { call(m_actions.onPlayPause); });
    add("speedForward", QStringLiteral("forward.fill"), 9,
        localizedAppString(
            QStringLiteral("production.velocidad.adelante.l.2.15.en.x15.vuelve.a.1")),
        [this, call] { call(m_actions.onSpeedForward); });
    add("nextFrame", QStringLiteral("chevron.right"), 9,
        localizedAppString(QStringLiteral("Frame siguiente (M)")), [this] {
            if (m_actions.onFrameStep)
                m_actions.onFrameStep(true);
        });
    add("nextClip", QStringLiteral("forward.end.fill"), 9,
        localizedAppString(QStringLiteral("production.clip.siguiente.h.o")),
        [this, call] { call(m_actions.onNextClip); });
    add("drawing", QStringLiteral("pencil.circle"), 9, QString(), [this] {
        if (m_actions.setDrawModeActive)
            m_actions.setDrawModeActive(!m_state.isDrawModeActive);
    });
    const QList<QWidget*> group(m_buttons.begin(), m_buttons.end());
    m_mute = addButton("mute", QStringLiteral("speaker.wave.2.fill"), 6, QString(),
                       [this, call] { call(m_actions.onMuteToggle); });
    m_row->setControls(m_title, group, m_mute);
    column->addWidget(m_row);

    // Ctrl+arrows belong to the bar; the other keys reach the screen's key handling first.
    const auto shortcut = [this](QKeySequence keys, const char* name) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, name] {
            if (ProjectionCircleButton* b = button(QString::fromLatin1(name)); b && b->isEnabled())
                b->click();
        });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Left), "previousClip");
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Right), "nextClip");
    setState(m_state);
}

ProjectionCircleButton* ProjectionPlaybackControls::addButton(const char* name, const QString& symbol,
                                                              int margin, const QString& tooltip,
                                                              std::function<void()> action)
{
    auto* b = new ProjectionCircleButton(symbol, margin, m_row);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    connect(b, &QAbstractButton::clicked, this, std::move(action));
    m_buttons.append(b);
    return b;
}

ProjectionCircleButton* ProjectionPlaybackControls::button(const QString& name) const
{
    for (ProjectionCircleButton* b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QString ProjectionPlaybackControls::elapsedText() const
{
    return m_elapsed;
}

QString ProjectionPlaybackControls::totalText() const
{
    return m_total;
}

void ProjectionPlaybackControls::setState(const State& state)
{
    m_state = state;
    m_elapsed = projectionClockText(std::max(state.currentTime - double(state.clipTIn) / 1000.0, 0.0));
    m_total = projectionClockText(double(state.clipTOut - state.clipTIn) / 1000.0);
    m_timeline->setProgress(state.clipProgress);
    m_timeline->setCurrentTimeText(m_elapsed);
    m_timeline->setDurationText(m_total);
    const QList<double> ticks =
        projectionFreezeFrameTickRatios(state.clipFreezeFrames, state.clipTIn, state.clipTOut);
    if (ticks != m_timeline->markers())
        m_timeline->setMarkers(ticks);
    if (m_title->text() != state.clipTitle) {
        m_title->setText(state.clipTitle);
        m_title->setToolTip(state.clipTitle); // the whole title where it is cut short
    }
    button(QStringLiteral("previousClip"))->setEnabled(state.canGoPreviousClip);
    button(QStringLiteral("nextClip"))->setEnabled(state.canGoNextClip);
    button(QStringLiteral("speedReverse"))
        ->setCaption(isLocalizationKey(state.speedReverseLabel)
                         ? localizedAppString(state.speedReverseLabel)
                         : state.speedReverseLabel,
                     8);
    button(QStringLiteral("speedForward"))
        ->setCaption(isLocalizationKey(state.speedForwardLabel)
                         ? localizedAppString(state.speedForwardLabel)
                         : state.speedForwardLabel,
                     8);
    ProjectionCircleButton* slow = button(QStringLiteral("slowMotion"));
    slow->setFill(state.isSlowMotionHalf ? redAt(0.65) : whiteAt(0.14));
    slow->setToolTip(localizedAppString(
        state.isSlowMotionHalf
            ? QStringLiteral("production.desactivar.05.la.siguiente.reproduccion.sera.a.v")
            : QStringLiteral("production.activar.05.pulsa.play.para.camara.lenta")));
    slow->setAccessibleName(slow->toolTip());
    ProjectionCircleButton* play = button(QStringLiteral("playPause"));
    play->setSymbol(state.isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    play->setFill(state.isPlaying ? redAt(0.65) : whiteAt(0.14));
    ProjectionCircleButton* draw = button(QStringLiteral("drawing"));
    draw->setSymbol(state.isDrawModeActive ? QStringLiteral("pencil.circle.fill")
                                           : QStringLiteral("pencil.circle"));
    draw->setFill(state.isDrawModeActive ? redAt(0.65) : whiteAt(0.14));
    draw->setToolTip(state.drawModeHelp);
    draw->setAccessibleName(state.drawModeHelp);
    m_mute->setSymbol(state.isMuted ? QStringLiteral("speaker.slash.fill")
                                    : QStringLiteral("speaker.wave.2.fill"));
    m_mute->setToolTip(localizedAppString(state.isMuted ? QStringLiteral("Activar sonido")
                                                        : QStringLiteral("Silenciar")));
    m_mute->setAccessibleName(m_mute->toolTip());
}

void ProjectionPlaybackControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitButtonRow();
}

// The row's lines follow the bar's width; the bar grows by what wrapped lines add, so that the
// timeline keeps its height.
void ProjectionPlaybackControls::fitButtonRow()
{
    // The side margins give way too, down to a few pixels, in the narrowest video column.
    const int side = std::clamp((width() - m_timeline->minimumSizeHint().width()) / 2,
                                kLeastBarSide, kBarSide);
    QMargins bar = layout()->contentsMargins();
    if (bar.left() != side) {
        bar.setLeft(side);
        bar.setRight(side);
        layout()->setContentsMargins(bar);
    }
    const int rowHeight = m_row->placement(width() - bar.left() - bar.right()).height;
    if (m_row->height() != rowHeight || height() != kBarHeight + rowHeight - m_row->oneLineHeight()) {
        m_row->setFixedHeight(rowHeight);
        setFixedHeight(kBarHeight + rowHeight - m_row->oneLineHeight());
    }
}

QSize ProjectionPlaybackControls::minimumSizeHint() const
{
    // The timeline's times between the least side margins: the row wraps into whatever is left.
    return {m_timeline->minimumSizeHint().width() + 2 * kLeastBarSide, height()};
}

void ProjectionPlaybackControls::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.7f));
}
