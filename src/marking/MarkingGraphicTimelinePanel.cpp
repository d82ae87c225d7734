#include "marking/MarkingGraphicTimelinePanel.h"

#include "marking/MarkingGraphicTimelineAxis.h"
#include "marking/MarkingGraphicTimelineLane.h"
#include "marking/MarkingGraphicTimelineState.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

MarkingGraphicTimelinePanel::MarkingGraphicTimelinePanel(MarkingWorkspaceSession& session,
                                                         AppState& store, QWidget* parent)
    : QWidget(parent), m_session(session), m_store(store),
      m_state(new MarkingGraphicTimelineState(session, store, this))
{
    setObjectName(QStringLiteral("markingGraphicTimelinePanel"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, uiColor(UiColor::windowBackground, palette()));
    setPalette(background);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(8);
    m_navigationBar = makeNavigationBar();
    root->addWidget(m_navigationBar);
    m_filterBar = makeFilterBar();
    root->addWidget(m_filterBar);

    m_main = new QStackedWidget(this);
    m_noMarks =
        new ModalEmptyState(QStringLiteral("timeline.selection"),
                            localizedAppString(QStringLiteral("marking.sin.marcas")),
                            localizedAppString(QStringLiteral(
                                "marking.registra.acciones.con.la.botonera.para.ver.la.li")),
                            std::nullopt, {}, m_main);
    m_noMarks->setObjectName(QStringLiteral("timelineNoMarks"));
    m_noResults =
        new ModalEmptyState(QStringLiteral("line.3.horizontal.decrease.circle"),
                            localizedAppString(QStringLiteral("marking.sin.resultados")),
                            localizedAppString(QStringLiteral(
                                "marking.ninguna.marca.coincide.con.los.filtros.de.pistas")),
                            std::nullopt, {}, m_main);
    m_noResults->setObjectName(QStringLiteral("timelineNoResults"));
    m_grid = makeGrid();
    m_main->addWidget(m_noMarks);
    m_main->addWidget(m_grid);
    m_main->addWidget(m_noResults);
    root->addWidget(m_main, 1);

    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &MarkingGraphicTimelinePanel::refreshView);
    m_indexTimer.setSingleShot(true);
    m_indexTimer.setInterval(0);
    connect(&m_indexTimer, &QTimer::timeout, this, [this] {
        m_state->ensureMarkIndexIsCurrent();
        refreshView();
    });
    m_playheadTimer.setInterval(playheadIntervalMs);
    connect(&m_playheadTimer, &QTimer::timeout, this, &MarkingGraphicTimelinePanel::tickPlayhead);

    // The reactions that keep the index, the filters and the navigator valid.
    connect(&m_store, &AppState::marksRevisionChanged, m_state,
            &MarkingGraphicTimelineState::handleMarksRevisionChange);
    connect(&m_store, &AppState::currentMediaChanged, this, [this] {
        const std::optional<QUuid> id = m_store.currentMedia()
                                            ? std::optional<QUuid>(m_store.currentMedia()->id)
                                            : std::nullopt;
        if (id == m_seenMediaId)
            return;
        m_seenMediaId = id;
        m_state->rebuildMarkIndex();
    });
    connect(m_state, &MarkingGraphicTimelineState::markIndexChanged, this, [this] {
        // The lanes take the changes when they are next drawn; until then a hit reads the
        // marks themselves.
        for (MarkingGraphicTimelineTrackView* track : std::as_const(m_tracks))
            track->markPlacesStale();
        scheduleRefresh();
    });
    for (auto signal :
         {&MarkingGraphicTimelineState::navigatorChanged, &MarkingGraphicTimelineState::filtersChanged})
        connect(m_state, signal, this, &MarkingGraphicTimelinePanel::scheduleRefresh);
    connect(m_state, &MarkingGraphicTimelineState::hoveredMarkTipChanged, this,
            &MarkingGraphicTimelinePanel::refreshTip);
    connect(&m_store, &AppState::categoriesChanged, this,
            &MarkingGraphicTimelinePanel::scheduleRefresh);
    connect(&m_store, &AppState::descriptorsChanged, this,
            &MarkingGraphicTimelinePanel::scheduleRefresh);
    connect(&m_session, &MarkingWorkspaceSession::resolvedVideoDurationMsChanged, this,
            &MarkingGraphicTimelinePanel::scheduleRefresh);
    connect(&m_session, &MarkingWorkspaceSession::isButtonPanelEditingModeChanged, this,
            &MarkingGraphicTimelinePanel::updatePlayheadTimer);
    m_seenMediaId =
        m_store.currentMedia() ? std::optional<QUuid>(m_store.currentMedia()->id) : std::nullopt;
    refreshView();
}

MarkingGraphicTimelinePanel::~MarkingGraphicTimelinePanel() = default;

QWidget* MarkingGraphicTimelinePanel::makeGrid()
{
    auto* grid = new QWidget(m_main);
    grid->setObjectName(QStringLiteral("graphicTimelineGrid"));
    grid->installEventFilter(this);
    auto* column = new QVBoxLayout(grid);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_laneHeader = new QWidget(grid);
    auto* headerTexts = new QVBoxLayout(m_laneHeader);
    headerTexts->setContentsMargins(0, 0, 0, 0);
    headerTexts->setSpacing(2);
    QFont lanes = uiFont(UiTextStyle::caption2);
    lanes.setWeight(QFont::DemiBold);
    headerTexts->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.pistas")),
                                           lanes, uiColor(UiColor::secondary), false,
                                           m_laneHeader));
    headerTexts->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.cat.desc")),
                                           uiSystemFont(9), uiColor(UiColor::tertiary), false,
                                           m_laneHeader));
    headerTexts->addStretch(1);
    m_axis = new MarkingGraphicTimelineAxisView(m_session, m_store, grid);
    header->addWidget(m_laneHeader, 0, Qt::AlignTop);
    header->addWidget(m_axis, 0, Qt::AlignTop);
    header->addStretch(1);
    column->addLayout(header);

    m_scroll = new QScrollArea(grid);
    m_scroll->setObjectName(QStringLiteral("graphicTimelineLanes"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lanes = new QWidget;
    m_lanesLayout = new QVBoxLayout(m_lanes);
    m_lanesLayout->setContentsMargins(0, 0, 0, 0);
    m_lanesLayout->setSpacing(0);
    m_lanesLayout->addStretch(1);
    m_scroll->setWidget(m_lanes);
    m_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_scroll, 1);

    m_tip = new QLabel(grid);
    m_tip->setObjectName(QStringLiteral("graphicTimelineTip"));
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tip->setFont(uiFont(UiTextStyle::caption, true));
    m_tip->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgba(255, 59, 48, 235); border-radius: 6px; "
        "padding: 6px 10px; }"));
    m_tip->hide();
    return grid;
}

void MarkingGraphicTimelinePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_indexTimer.start();
    updatePlayheadTimer();
}

void MarkingGraphicTimelinePanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updatePlayheadTimer();
}

bool MarkingGraphicTimelinePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::Resize) {
        layoutWidths();
        placeTip();
    }
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutWidths();
    return QWidget::eventFilter(watched, event);
}

// --- Drawing ----------------------------------------------------------------------------------

void MarkingGraphicTimelinePanel::scheduleRefresh()
{
    m_refreshTimer.start();
}

void MarkingGraphicTimelinePanel::refreshView()
{
    m_refreshTimer.stop();
    if (m_indexTimer.isActive())
        return; // drawn once the index is built
    refreshNavigationBar();
    const bool hasMarks = m_state->hasCurrentMediaMarks();
    refreshFilterBar(hasMarks);
    const QList<GraphicTimelineTrackRow> rows = m_state->trackRows();
    if (!hasMarks)
        m_main->setCurrentWidget(m_noMarks);
    else if (rows.isEmpty())
        m_main->setCurrentWidget(m_noResults);
    else
        m_main->setCurrentWidget(m_grid);
    refreshLanes(rows);
    refreshTip();
}

void MarkingGraphicTimelinePanel::refreshLanes(const QList<GraphicTimelineTrackRow>& rows)
{
    const GraphicTimelineLaneChanges changes = m_state->takeLaneChanges();
    const qint64 duration = m_state->timelineDurationMs();
    m_axis->setDurationMs(duration);
    QList<QString> ids;
    ids.reserve(rows.size());
    for (const GraphicTimelineTrackRow& row : rows)
        ids.append(row.id());
    if (ids != m_laneIds) {
        // Other lanes: build the rows anew.
        while (m_lanesLayout->count() > 1) {
            QLayoutItem* item = m_lanesLayout->takeAt(0);
            delete item->widget();
            delete item;
        }
        m_laneLabels.clear();
        m_categoryLabels.clear();
        m_tracks.clear();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const GraphicTimelineTrackRow& lane = rows[i];
            auto* row = new QWidget(m_lanes);
            row->setFixedHeight(MarkingGraphicTimelineTrackView::laneHeightPt);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(6);
            QWidget* label = nullptr;
            if (lane.isCategory()) {
                auto* button =
                    new MarkingGraphicTimelineCategoryLabel(std::get<Category>(lane.value), row);
                const QUuid id = std::get<Category>(lane.value).id;
                connect(button, &QPushButton::clicked, this,
                        [this, id] { m_state->toggleNavigatorCategory(id); });
                m_categoryLabels.append(button);
                label = button;
            } else {
                label = new MarkingGraphicTimelineDescriptorLabel(std::get<Descriptor>(lane.value),
                                                                  row);
            }
            auto* track = new MarkingGraphicTimelineTrackView(*m_state, m_session, m_store, row);
            layout->addWidget(label);
            layout->addWidget(track);
            layout->addStretch(1);
            m_laneLabels.append(label);
            m_tracks.append(track);
            m_lanesLayout->insertWidget(m_lanesLayout->count() - 1, row);
            row->show();
            if (i + 1 < rows.size()) {
                auto* divider = new QWidget(m_lanes);
                divider->setFixedHeight(1);
                divider->setAutoFillBackground(true);
                QPalette line = divider->palette();
                line.setColor(QPalette::Window, uiColor(UiColor::separator, palette()));
                divider->setPalette(line);
                m_lanesLayout->insertWidget(m_lanesLayout->count() - 1, divider);
                divider->show();
            }
        }
        m_laneIds = ids;
        layoutWidths();
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A lane that only gained marks draws just their dots.
        MarkingGraphicTimelineTrackView* track = m_tracks[i];
        track->setLane(rows[i], duration);
        const QString& id = m_laneIds[i];
        if (changes.all || changes.redrawn.contains(id))
            track->redrawDots();
        else if (const auto inserted = changes.inserted.constFind(id);
                 inserted != changes.inserted.constEnd())
            track->insertDots(*inserted);
        if (rows[i].isCategory()) {
            auto* label = static_cast<MarkingGraphicTimelineCategoryLabel*>(m_laneLabels[i]);
            label->setCategory(std::get<Category>(rows[i].value));
            label->setNavigatorOn(m_state->navigatorCategoryId() ==
                                  std::get<Category>(rows[i].value).id);
        } else {
            static_cast<MarkingGraphicTimelineDescriptorLabel*>(m_laneLabels[i])
                ->setDescriptor(std::get<Descriptor>(rows[i].value));
        }
    }
}

void MarkingGraphicTimelinePanel::layoutWidths()
{
    // The lanes' view, less its scroll bar, is the area: a lane row (its label 8 wider than the
    // column, then 6 of spacing) is 2 wider than the area, so the area leaves those 2 for it and
    // the track's end stays in sight.
    const double area = m_scroll->viewport()->width() - 2;
    const int label = qRound(MarkingGraphicTimelineState::labelColumnWidth(area));
    const int track = qRound(MarkingGraphicTimelineState::trackWidth(area));
    m_laneHeader->setFixedWidth(label);
    m_axis->setFixedWidth(track);
    for (QWidget* laneLabel : std::as_const(m_laneLabels))
        laneLabel->setFixedWidth(label + 8);
    for (MarkingGraphicTimelineTrackView* laneTrack : std::as_const(m_tracks))
        laneTrack->setFixedWidth(track);
}

void MarkingGraphicTimelinePanel::refreshTip()
{
    const auto& tip = m_state->hoveredMarkTip();
    m_tip->setVisible(tip.has_value() && m_main->currentWidget() == m_grid);
    if (!tip)
        return;
    m_tip->setText(tip->text);
    m_tip->adjustSize();
    placeTip();
    m_tip->raise();
}

void MarkingGraphicTimelinePanel::placeTip()
{
    m_tip->move(m_grid->width() - m_tip->width() - 4, 2);
}

void MarkingGraphicTimelinePanel::tickPlayhead()
{
    for (MarkingGraphicTimelineTrackView* track : std::as_const(m_tracks))
        track->updatePlayhead();
}

void MarkingGraphicTimelinePanel::updatePlayheadTimer()
{
    // The playhead stands still while the button panel is edited, and when nobody sees it.
    const bool run = isVisible() && !m_session.isButtonPanelEditingMode();
    if (run && !m_playheadTimer.isActive())
        m_playheadTimer.start();
    else if (!run)
        m_playheadTimer.stop();
}
