#include "marking/MarkingCourtShotChartPanel.h"

#include "court/BasketballCourtShotChartView.h"
#include "court/CourtChartFilterState.h"
#include "court/CourtChartSnapshot.h"
#include "court/CourtPistaChartColumn.h"
#include "court/CourtPistaKeyboardMonitorView.h"
#include "court/CourtSplitHooks.h"
#include "marking/MarkingCourtLayout.h"
#include "marking/MarkingCourtPanelVideoSidebar.h"
#include "marking/MarkingKeyPress.h"
#include "marking/MarkingMarksSignature.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

MarkingCourtShotChartPanel::MarkingCourtShotChartPanel(MarkingWorkspaceSession& session,
                                                       MarkingViewModel& viewModel, AppState& store,
                                                       QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_store(store),
      m_filters(new CourtChartFilterState(this))
{
    setObjectName(QStringLiteral("markingCourtShotChartPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    const CourtChartSplit split =
        makeCourtChartSplit(m_filters, false, QStringLiteral("courtPanelSplit"), this);
    m_splitter = split.splitter;
    m_column = split.column;
    m_chart = split.chart;
    m_chart->setOnMarkPlay(
        [this](const Mark& mark, const QList<QUuid>& playlist) { focusMark(mark, playlist); });
    m_chart->setOnMarkDoubleClick([this](const Mark& mark) { openMarkInTrimEditor(mark); });
    m_sidebar = new MarkingCourtPanelVideoSidebar(m_session, m_viewModel, m_store, m_splitter);
    addCourtVideoSidebar(split, m_sidebar);
    column->addWidget(m_splitter, 1);

    m_keyMonitor = CourtPistaKeyboardShortcutsHook::attach(
        this, [this](QKeyEvent& event, QWidget* window) { return handleKey(event, window); });

    connect(&m_store, &AppState::marksRevisionChanged, this,
            &MarkingCourtShotChartPanel::handleMarksRevisionChange);
    connect(&m_store, &AppState::currentMediaChanged, this, [this] {
        invalidate();
        feedColumn();
        m_column->rebuildSnapshot();
    });
    const auto taxonomyChanged = [this] {
        m_column->setTaxonomy(m_store.categories(), m_store.descriptors());
    };
    connect(&m_store, &AppState::categoriesChanged, this, taxonomyChanged);
    connect(&m_store, &AppState::descriptorsChanged, this, taxonomyChanged);
    for (auto signal : {&CourtChartFilterState::categoryFilterChanged,
                        &CourtChartFilterState::descriptorOrFilterChanged,
                        &CourtChartFilterState::descriptorAndFilterChanged})
        connect(m_filters, signal, this, [this] {
            invalidate();
            refreshCount();
        });
    feedColumn();
}

MarkingCourtShotChartPanel::~MarkingCourtShotChartPanel() = default;

QWidget* MarkingCourtShotChartPanel::makeHeader()
{
    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette background = header->palette();
    background.setColor(QPalette::Window, uiColor(UiColor::windowBackground, palette()));
    header->setPalette(background);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(12);
    row->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.pista.tiros")),
                                   uiSystemFont(17, UiFontWeight::semibold),
                                   uiColor(UiColor::primary), false, header));
    m_count = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline),
                              uiColor(UiColor::secondary), false, header);
    m_count->setObjectName(QStringLiteral("courtPanelShotCount"));
    row->addWidget(m_count);
    row->addStretch(1);
    m_back = new QPushButton(localizedAppString(QStringLiteral("marking.volver")), header);
    m_back->setObjectName(QStringLiteral("courtPanelBack"));
    applyButtonLook(m_back, UiButtonLook::prominent);
    connect(m_back, &QPushButton::clicked, this, &MarkingCourtShotChartPanel::goBack);
    row->addWidget(m_back);
    return header;
}

void MarkingCourtShotChartPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_session.clearCourtShotPlaylist();
    m_session.pausePlayback(m_store);
}

// --- Derived lists ----------------------------------------------------------------------------

void MarkingCourtShotChartPanel::invalidate()
{
    m_valid = false;
}

void MarkingCourtShotChartPanel::handleMarksRevisionChange()
{
    // A typed note changes the revision but nothing the chart draws: keep chart and lists.
    const std::optional<Media>& media = m_store.currentMedia();
    if (touchesNothingDrawn(m_store.lastMarksChange()))
        return;
    if (markingMarksDrawingSignature(m_store, media ? std::optional(media->id) : std::nullopt) ==
        m_drawnSignature)
        return;
    invalidate();
    feedColumn();
}

bool MarkingCourtShotChartPanel::touchesNothingDrawn(const MarksChange& change) const
{
    // Told by the one mark that changed, without reading the others.
    const std::optional<Media>& media = m_store.currentMedia();
    if (!media || change.kind == MarksChange::Kind::reset || change.index < 0 ||
        change.index >= m_store.marks().size())
        return false;
    const Mark& mark = m_store.marks()[change.index];
    if (change.kind == MarksChange::Kind::appended)
        return mark.mediaId != media->id;
    if (!change.previous)
        return false;
    const Mark& before = *change.previous;
    if (mark.mediaId != media->id && before.mediaId != media->id)
        return true;
    return mark.id == before.id && mark.mediaId == before.mediaId &&
           mark.categoryId == before.categoryId && mark.tInMs == before.tInMs &&
           mark.tOutMs == before.tOutMs && mark.descriptorIds == before.descriptorIds &&
           mark.courtNormX == before.courtNormX && mark.courtNormY == before.courtNormY;
}

void MarkingCourtShotChartPanel::rebuildIfNeeded() const
{
    if (m_valid)
        return;
    m_valid = true;
    ++m_builds;
    const std::optional<Media>& media = m_store.currentMedia();
    m_currentMediaMarks = media ? m_store.marksForMediaId(media->id) : QList<Mark>();
    m_filteredMediaMarks = CourtChartSnapshot::filterMarks(
        m_currentMediaMarks, m_filters->categoryFilter(), m_filters->descriptorOrFilter(),
        m_filters->descriptorAndFilter());
    m_chartShotMarkIds.clear();
    for (const Mark& mark : std::as_const(m_filteredMediaMarks)) {
        if (mark.courtNormX && mark.courtNormY)
            m_chartShotMarkIds.append(mark.id);
    }
    // The filters keep a mark or not whatever its position: shots are the kept ones placed.
    m_shotCount = int(m_chartShotMarkIds.size());
}

const QList<Mark>& MarkingCourtShotChartPanel::currentMediaMarks() const
{
    rebuildIfNeeded();
    return m_currentMediaMarks;
}

const QList<Mark>& MarkingCourtShotChartPanel::filteredMediaMarks() const
{
    rebuildIfNeeded();
    return m_filteredMediaMarks;
}

const QList<QUuid>& MarkingCourtShotChartPanel::chartShotMarkIds() const
{
    rebuildIfNeeded();
    return m_chartShotMarkIds;
}

int MarkingCourtShotChartPanel::shotCount() const
{
    rebuildIfNeeded();
    return m_shotCount;
}

void MarkingCourtShotChartPanel::feedColumn()
{
    const std::optional<Media>& media = m_store.currentMedia();
    m_drawnSignature =
        markingMarksDrawingSignature(m_store, media ? std::optional(media->id) : std::nullopt);
    m_column->setMarks(currentMediaMarks());
    m_column->setTaxonomy(m_store.categories(), m_store.descriptors());
    m_column->setMarksRevision(m_store.marksRevision());
    refreshCount();
}

void MarkingCourtShotChartPanel::refreshCount()
{
    const auto shots = shotCount();
    m_count->setText(shots == 1
                         ? localizedAppString(QStringLiteral("court.un.tiro.paren"))
                         : localizedAppFormat(QStringLiteral("court.n.tiros.paren.fmt"), {shots}));
}

// --- Actions ----------------------------------------------------------------------------------

void MarkingCourtShotChartPanel::focusMark(const Mark& mark, const QList<QUuid>& playlist)
{
    m_session.setCourtShotPlaylistMarkIds(playlist);
    const qsizetype cursor = playlist.indexOf(mark.id);
    m_session.setCourtShotPlaylistCursor(cursor >= 0 ? std::optional<qsizetype>(cursor)
                                                     : std::nullopt);
    const auto& records = m_viewModel.metadata();
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records[i].id == mark.id) {
            m_viewModel.selectAction(i);
            break;
        }
    }
    m_session.seekToMs(mark.tInMs, m_store, true);
}

void MarkingCourtShotChartPanel::seekActivePlayer(const Mark& mark)
{
    const std::shared_ptr<AppStatePlayer> player = m_session.trimEditorDedicatedPlayer()
                                                       ? m_session.trimEditorDedicatedPlayer()
                                                       : m_store.player();
    if (player)
        player->seek(double(mark.tInMs) / 1000.0, 0.0, 0.0, {});
}

void MarkingCourtShotChartPanel::openMarkInTrimEditor(const Mark& mark)
{
    m_session.clearCourtShotPlaylist();
    seekActivePlayer(mark);
    if (!m_viewModel.beginEditingAction(mark.id))
        return;
    if (!m_session.showingTrimEditor())
        m_session.setShowingTrimEditor(true);
    else
        seekActivePlayer(mark);
}

bool MarkingCourtShotChartPanel::handleKey(QKeyEvent& event, QWidget* eventWindow)
{
    const MarkingKeyPress press = MarkingKeyPress::fromEvent(event, eventWindow);
    return m_session.handleCourtPanelKeyDown(press, m_viewModel, m_store, chartShotMarkIds(),
                                             currentMediaMarks());
}

void MarkingCourtShotChartPanel::goBack()
{
    MarkingWindowManager* windows = m_session.windowManager();
    if (!windows)
        return;
    if (QWidget* window = windows->auxiliaryWindow(MarkingAuxiliaryWindowKind::courtShotChart))
        window->close();
}
