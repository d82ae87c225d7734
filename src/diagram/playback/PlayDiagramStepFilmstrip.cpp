#include "diagram/playback/PlayDiagramStepFilmstrip.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "diagram/playback/PlayDiagramSpeedLabel.h"
#include "diagram/playback/PlayDiagramStepViewParts.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QToolButton* transportButton(const QString& objectName, const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(uiSymbolIcon(symbol));
    button->setIconSize(QSize(14, 14));
    button->setAutoRaise(false);
    return button;
}

// The 4-point bar of a running transition: a faint track and the accent fill.
class TransitionProgressBar : public QWidget {
public:
    explicit TransitionProgressBar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("transitionProgressBar"));
        setFixedHeight(4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(localizedAppString("diagram.progreso.de.transicion"));
    }
    void setProgress(double progress)
    {
        m_progress = std::isfinite(progress) ? progress : 0.0;
        setAccessibleDescription(localizedAppFormat(QStringLiteral("%lld por ciento"),
                                                    {qint64(std::trunc(m_progress * 100))}));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(uiColorWithOpacity(uiColor(UiColor::secondary, palette()), 0.2));
        painter.drawRoundedRect(track, 2, 2);
        const double fill = std::max(0.0, track.width() * std::clamp(m_progress, 0.0, 1.0));
        if (fill > 0) {
            painter.setBrush(uiColor(UiColor::accent, palette()));
            painter.drawRoundedRect(QRectF(0, 0, fill, track.height()), 2, 2);
        }
    }

private:
    double m_progress = 0.0;
};

// The row of thumbnails scrolls only when it is wider than the strip: it is as high as the
// strip's width makes it, with the scroll bar or without, so the strip takes its height in the
// same pass as its width.
class ThumbnailRowScroll final : public QScrollArea {
public:
    explicit ThumbnailRowScroll(QWidget* parent) : QScrollArea(parent)
    {
        // A fixed height is held to the hint, the height at the width the strip had: a strip made
        // narrower would lay its bar over the thumbnails' names.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QWidget* row = widget();
        if (!row)
            return 0;
        const bool scrolls = row->sizeHint().width() > width;
        return row->sizeHint().height()
               + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    }
    QSize sizeHint() const override
    {
        return {QScrollArea::sizeHint().width(), heightForWidth(width())};
    }
    QSize minimumSizeHint() const override
    {
        return {QScrollArea::minimumSizeHint().width(),
                widget() ? widget()->sizeHint().height() : 0};
    }
};

} // namespace

// One step of the row: its thumbnail, framed and highlighted, over its name.
class PlayDiagramStepThumbButton : public QAbstractButton {
public:
    PlayDiagramStepThumbButton(PlayDiagramStepFilmstrip* strip, int index)
        : QAbstractButton(strip->m_row), m_strip(strip), m_index(index)
    {
        setObjectName(QStringLiteral("stepThumb%1").arg(index));
        setContextMenuPolicy(Qt::CustomContextMenu);
        setFixedSize(strip->m_thumbSize,
                     strip->m_thumbSize + 4 + captionHeight(strip->m_captionLines));
        setAccessibleName(title());
        connect(this, &QAbstractButton::clicked, this, [this] { m_strip->pickStep(m_index); });
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // The menu belongs to the strip: its actions may rebuild this row.
            QMenu* menu = m_strip->makeStepMenu(m_index, m_strip);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(mapToGlobal(at));
        });
    }

    QString title() const
    {
        return m_strip->m_steps[m_index].displayTitle(
            m_index, [](const QString& key) { return localizedAppString(key); });
    }

    static QFont captionFont(bool bold)
    {
        return uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption2),
                            bold ? UiFontWeight::bold : UiFontWeight::regular);
    }
    static int captionHeight(int lines)
    {
        return int(std::ceil(QFontMetricsF(captionFont(true)).height() * lines));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = m_strip->m_thumbSize;
        const bool highlighted = m_strip->isHighlighted(m_index);
        const QColor accent = uiColor(UiColor::accent, palette());
        const QRectF square(0, 0, side, side);
        QPainterPath outline;
        outline.addRoundedRect(square, 6, 6);
        painter.save();
        painter.setClipPath(outline);
        painter.fillRect(square, uiColor(UiColor::windowBackground, palette()));
        const QImage thumbnail = m_strip->m_thumbnails.thumbnail(
            m_strip->m_steps[m_index], side, 0.42, m_strip->m_style, devicePixelRatioF());
        painter.drawImage(square, thumbnail);
        if (m_strip->m_isTransitioning && m_index == m_strip->stepIndex())
            painter.fillPath(outline, uiColorWithOpacity(accent, 0.12));
        painter.restore();
        const double width = highlighted ? 2.5 : 1.0;
        const QColor border =
            highlighted ? accent : uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.15);
        QPainterPath inner;
        inner.addRoundedRect(square.adjusted(width / 2, width / 2, -width / 2, -width / 2), 6, 6);
        painter.strokePath(inner, QPen(border, width));

        const QFont font = captionFont(highlighted);
        painter.setFont(font);
        painter.setPen(highlighted ? accent : uiColor(UiColor::secondary, palette()));
        const QRectF captionRect(0, side + 4, side, height() - side - 4);
        painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         QFontMetricsF(font).elidedText(title(), Qt::ElideRight, side * 2 - 8));
    }

private:
    PlayDiagramStepFilmstrip* m_strip;
    int m_index;
};

PlayDiagramStepFilmstrip::PlayDiagramStepFilmstrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stepFilmstrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    buildHeader();
    auto* progress = new TransitionProgressBar(this);
    // The bar's room stays while it is hidden: what lies under the strip keeps its place when a
    // transition starts.
    QSizePolicy keepsRoom = progress->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    progress->setSizePolicy(keepsRoom);
    m_progress = progress;
    m_scroll = new ThumbnailRowScroll(this);
    m_scroll->setObjectName(QStringLiteral("stepThumbnailRow"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_row = new QWidget;
    m_scroll->setWidget(m_row);
    m_currentTitle = new QLabel(this);
    m_currentTitle->setObjectName(QStringLiteral("currentStepTitle"));
    m_currentTitle->setFont(uiFont(UiTextStyle::caption));
    uiApplyTextColor(m_currentTitle, uiColor(UiColor::secondary, palette()));
    column->addWidget(m_progress);
    column->addWidget(m_scroll);
    column->addWidget(m_currentTitle);
    column->addStretch();
    rebuildRow();
}

void PlayDiagramStepFilmstrip::buildHeader()
{
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_title = new QLabel(localizedAppString("diagram.cuadros"), this);
    m_title->setObjectName(QStringLiteral("filmstripTitle"));
    m_title->setFont(
        uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption), UiFontWeight::semibold));
    uiApplyTextColor(m_title, uiColor(UiColor::secondary, palette()));
    header->addWidget(m_title);
    header->addStretch();
    auto* transport = new QHBoxLayout;
    transport->setSpacing(4);
    m_back = transportButton(QStringLiteral("stepBackButton"),
                             QStringLiteral("backward.frame.fill"), this);
    m_playPause =
        transportButton(QStringLiteral("playPauseButton"), QStringLiteral("play.fill"), this);
    m_forward = transportButton(QStringLiteral("stepForwardButton"),
                                QStringLiteral("forward.frame.fill"), this);
    m_repeat = transportButton(QStringLiteral("repeatButton"), QStringLiteral("repeat"), this);
    m_repeat->setCheckable(true);
    m_back->setToolTip(localizedAppString("diagram.cuadro.anterior"));
    m_forward->setToolTip(localizedAppString("diagram.cuadro.siguiente"));
    m_repeat->setToolTip(localizedAppString("diagram.repetir.jugada"));
    m_speed = new QToolButton(this);
    m_speed->setObjectName(QStringLiteral("speedMenuButton"));
    m_speed->setAutoRaise(true);
    m_speed->setPopupMode(QToolButton::InstantPopup);
    m_speed->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_speed->setFont(uiFont(UiTextStyle::caption, true));
    m_speed->setMinimumWidth(28);
    m_speed->setToolTip(localizedAppString("diagram.velocidad.de.reproduccion"));
    m_speedMenu = new QMenu(m_speed);
    m_speedMenu->setObjectName(QStringLiteral("speedMenu"));
    m_speed->setMenu(m_speedMenu);
    for (QToolButton* button : {m_back, m_playPause, m_forward, m_repeat})
        transport->addWidget(button);
    transport->addWidget(m_speed);
    header->addLayout(transport);
    static_cast<QVBoxLayout*>(layout())->addLayout(header);

    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_actions.onStepBack)
            m_actions.onStepBack();
    });
    connect(m_playPause, &QToolButton::clicked, this, [this] {
        if (m_actions.onPlayPause)
            m_actions.onPlayPause();
    });
    connect(m_forward, &QToolButton::clicked, this, [this] {
        if (m_actions.onStepForward)
            m_actions.onStepForward();
    });
    connect(m_repeat, &QToolButton::clicked, this, [this] {
        m_loopPlayback.write(!m_loopPlayback.value());
        refreshControls();
    });
    connect(m_speedMenu, &QMenu::aboutToShow, this, &PlayDiagramStepFilmstrip::refreshSpeed);
}

void PlayDiagramStepFilmstrip::setSteps(const QList<PlayStep>& steps)
{
    m_steps = steps;
    m_thumbnails.keepOnly(steps);
    rebuildRow();
}

void PlayDiagramStepFilmstrip::setStepIndexBinding(UiBinding<int> stepIndex)
{
    m_stepIndex = std::move(stepIndex);
    refreshControls();
}

int PlayDiagramStepFilmstrip::stepIndex() const
{
    return m_stepIndex.value();
}

void PlayDiagramStepFilmstrip::stepIndexDidChange()
{
    refreshControls();
    scrollToCurrent(true);
}

void PlayDiagramStepFilmstrip::setThumbnailStyle(const PlayDiagramThumbnailStyle& style)
{
    m_style = style;
    for (auto* item : std::as_const(m_items))
        item->update();
}

void PlayDiagramStepFilmstrip::setPlaybackState(bool isPlaying, bool isTransitioning,
                                                double transitionProgress)
{
    const bool changed = isPlaying != m_isPlaying || isTransitioning != m_isTransitioning;
    m_isPlaying = isPlaying;
    m_isTransitioning = isTransitioning;
    m_transitionProgress = transitionProgress;
    static_cast<TransitionProgressBar*>(m_progress)->setProgress(transitionProgress);
    // A tick changes only the progress; the rest is redrawn when the state changes.
    if (changed)
        refreshControls();
}

void PlayDiagramStepFilmstrip::setLoopPlaybackBinding(UiBinding<bool> loopPlayback)
{
    m_loopPlayback = std::move(loopPlayback);
    refreshControls();
}

void PlayDiagramStepFilmstrip::setPlaybackSpeedBinding(UiBinding<double> playbackSpeed)
{
    m_playbackSpeed = std::move(playbackSpeed);
    refreshSpeed();
}

void PlayDiagramStepFilmstrip::setAllowsStepEditing(bool allows)
{
    m_allowsStepEditing = allows;
    rebuildRow();
}

void PlayDiagramStepFilmstrip::setShowsStepThumbnails(bool shows)
{
    m_showsStepThumbnails = shows;
    rebuildRow();
}

void PlayDiagramStepFilmstrip::setThumbSize(int thumbSize)
{
    m_thumbSize = std::clamp(thumbSize, 16, 1024);
    rebuildRow();
}

void PlayDiagramStepFilmstrip::setActions(Actions actions)
{
    m_actions = std::move(actions);
}

void PlayDiagramStepFilmstrip::followController(PlayDiagramPlaybackController* controller)
{
    QPointer<PlayDiagramPlaybackController> guarded(controller);
    const auto sync = [this, guarded] {
        if (guarded)
            setPlaybackState(guarded->isPlaying(), guarded->isTransitioning(),
                             guarded->transitionProgress());
    };
    connect(controller, &PlayDiagramPlaybackController::isPlayingChanged, this, sync);
    connect(controller, &PlayDiagramPlaybackController::isTransitioningChanged, this, sync);
    connect(controller, &PlayDiagramPlaybackController::transitionProgressChanged, this, sync);
    connect(controller, &PlayDiagramPlaybackController::loopPlaybackChanged, this,
            [this] { refreshControls(); });
    connect(controller, &PlayDiagramPlaybackController::playbackSpeedChanged, this,
            [this] { refreshSpeed(); });
    setLoopPlaybackBinding({[guarded] { return guarded && guarded->loopPlayback(); },
                            [guarded](bool value) {
                                if (guarded)
                                    guarded->setLoopPlayback(value);
                            }});
    setPlaybackSpeedBinding({[guarded] { return guarded ? guarded->playbackSpeed() : 0.375; },
                             [guarded](double value) {
                                 if (guarded)
                                     guarded->setPlaybackSpeed(value);
                             }});
    sync();
}

bool PlayDiagramStepFilmstrip::isHighlighted(int index) const
{
    const int current = stepIndex();
    return index == current || (m_isTransitioning && index == current + 1);
}

void PlayDiagramStepFilmstrip::rebuildRow()
{
    qDeleteAll(m_items);
    m_items.clear();
    delete m_addTile;
    m_addTile = nullptr;
    delete m_row->layout();
    // Every name gets the lines the longest needs (at most two), so the items keep one height.
    m_captionLines = 1;
    const QFontMetricsF captionMetrics(PlayDiagramStepThumbButton::captionFont(true));
    for (int i = 0; i < m_steps.size(); ++i) {
        const QString title = m_steps[i].displayTitle(
            i, [](const QString& key) { return localizedAppString(key); });
        if (captionMetrics.horizontalAdvance(title) > m_thumbSize)
            m_captionLines = 2;
    }
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < m_steps.size(); ++i) {
        auto* item = new PlayDiagramStepThumbButton(this, i);
        m_items.append(item);
        row->addWidget(item, 0, Qt::AlignVCenter);
    }
    if (m_allowsStepEditing) {
        m_addTile = new PlayDiagramAddStepTile(
            QStringLiteral("plus"), uiTextStylePixelSize(UiTextStyle::title3),
            localizedAppString("diagram.nuevo"), uiFont(UiTextStyle::caption2), m_row);
        m_addTile->setObjectName(QStringLiteral("addStepTile"));
        m_addTile->setFixedSize(m_thumbSize, m_thumbSize + 18);
        connect(m_addTile, &QAbstractButton::clicked, this, [this] {
            if (m_actions.onAddStep)
                m_actions.onAddStep();
        });
        row->addWidget(m_addTile, 0, Qt::AlignVCenter);
    }
    // A layout shows the new tiles only on the next turn; the height below must count them now,
    // or a row rebuilt while the strip is on screen collapses to its margins.
    for (QWidget* tile : m_row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        tile->show();
    m_row->adjustSize();
    m_scroll->updateGeometry();
    refreshControls();
    scrollToCurrent(false);
}

void PlayDiagramStepFilmstrip::refreshControls()
{
    const int count = int(m_steps.size());
    const int index = stepIndex();
    const bool several = count >= 2;
    m_back->setEnabled(index != 0 && !m_isTransitioning && count > 0);
    m_forward->setEnabled(index < count - 1 && !m_isTransitioning);
    m_playPause->setEnabled(several);
    m_repeat->setEnabled(several);
    m_speed->setEnabled(several);
    m_playPause->setIcon(
        uiSymbolIcon(m_isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill")));
    m_playPause->setToolTip(m_isPlaying ? localizedAppString("diagram.pausar.espacio")
                                        : localizedAppString("diagram.reproducir.jugada.espacio"));
    m_playPause->setAccessibleName(m_playPause->toolTip());
    m_repeat->setChecked(m_loopPlayback.value());
    m_progress->setVisible(m_isTransitioning && index < count - 1);
    m_scroll->setVisible(m_showsStepThumbnails);
    for (auto* item : std::as_const(m_items)) {
        item->setEnabled(!isBusy());
        item->update();
    }
    if (m_addTile)
        m_addTile->setEnabled(!isBusy());
    const bool showTitle = !m_showsStepThumbnails && index >= 0 && index < count;
    m_currentTitle->setVisible(showTitle);
    if (showTitle)
        m_currentTitle->setText(m_steps[index].displayTitle(
            index, [](const QString& key) { return localizedAppString(key); }));
    refreshSpeed();
}

void PlayDiagramStepFilmstrip::refreshSpeed()
{
    const double speed = m_playbackSpeed ? m_playbackSpeed.value() : 0.375;
    m_speed->setText(playDiagramSpeedLabel(speed));
    m_speedMenu->clear();
    for (const double option : PlayDiagramPlaybackController::speedOptions()) {
        QAction* action = m_speedMenu->addAction(playDiagramSpeedLabel(option));
        action->setCheckable(true);
        action->setChecked(std::abs(speed - option) < 0.001);
        connect(action, &QAction::triggered, this, [this, option] {
            m_playbackSpeed.write(option);
            refreshSpeed();
        });
    }
}

QMenu* PlayDiagramStepFilmstrip::makeStepMenu(int index, QWidget* parent)
{
    if (!m_allowsStepEditing) {
        auto* empty = new QMenu(parent);
        empty->setObjectName(QStringLiteral("stepMenu"));
        return empty;
    }
    return makePlayDiagramStepMenu(parent, index, int(m_steps.size()), !isBusy(),
                                   m_actions.onRename, m_actions.onDuplicate, m_actions.onDelete);
}

void PlayDiagramStepFilmstrip::pickStep(int index)
{
    if (isBusy())
        return;
    if (m_actions.onScrub)
        m_actions.onScrub();
    m_stepIndex.write(index);
    stepIndexDidChange();
}

void PlayDiagramStepFilmstrip::scrollToCurrent(bool animated)
{
    const int index = stepIndex();
    if (!m_showsStepThumbnails || index < 0 || index >= m_items.size() || !isVisible())
        return;
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    const QWidget* item = m_items[index];
    const int centre = item->geometry().center().x();
    const int target =
        std::clamp(centre - m_scroll->viewport()->width() / 2, bar->minimum(), bar->maximum());
    scrollPlayDiagramStepView(bar, target, animated && m_scrolledOnce, m_scrollAnimation);
    m_scrolledOnce = true;
}

void PlayDiagramStepFilmstrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_scrolledOnce)
        scrollToCurrent(false);
}

void PlayDiagramStepFilmstrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_scrolledOnce)
        scrollToCurrent(false);
}

QSize PlayDiagramStepFilmstrip::sizeHint() const
{
    return QSize(600, QWidget::sizeHint().height());
}
