#include "playbook/PlayDiagramExportWorkspaceView.h"

#include "diagram/mode/PlayDiagramExportScopeNames.h"
#include "diagram/mode/PlaybookExportReferenceReport.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/MainThreadHandOff.h"
#include "playbook/PlayDiagramExportOptionsPanel.h"
#include "playbook/PlayDiagramExportOptionsPanelParts.h"
#include "playbook/PlayDiagramPDFTeamLogo.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

enum PreviewAreaIndex { kNoPlays, kProgress, kFailure, kViewer };

constexpr int kWheelGestureEndMs = 400;
constexpr double kZoomPerWheelNotch = 1.1;

double clampedZoom(double zoom)
{
    return std::clamp(zoom, PlayDiagramExportWorkspaceView::kMinimumZoom,
                      PlayDiagramExportWorkspaceView::kMaximumZoom);
}

// The page shown first, then the pages beside it.
QList<int> pagesAround(int index, int count)
{
    QList<int> pages;
    for (const int page : {index, index + 1, index - 1})
        if (page >= 0 && page < count)
            pages.append(page);
    return pages;
}

bool sameLibraryVersion(const std::optional<PlaybookDocument>& library,
                        const std::optional<Date>& seen)
{
    if (!library || !seen)
        return !library && !seen;
    return library->updatedAt == *seen;
}

QLabel* secondaryText(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(localizedAppString(key), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    uiApplyTextColor(label, uiColor(UiColor::secondary));
    return label;
}

} // namespace

// The page shown, stretched to the zoomed A4 size, over its shadow (black at 12 %, 8 of blur,
// 4 down). The shadow is painted in rings: a graphics effect would blur the page on every paint.
class PlayDiagramExportPreviewPage : public QWidget {
public:
    static constexpr int kShadowRadius = 8;
    static constexpr int kShadowOffset = 4;

    using QWidget::QWidget;

    void setPageSize(QSize size)
    {
        m_pageSize = size;
        setFixedSize(size + QSize(2 * kShadowRadius, 2 * kShadowRadius + kShadowOffset));
    }
    void setImage(QImage image)
    {
        m_image = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect page(QPoint(kShadowRadius, kShadowRadius), m_pageSize);
        painter.setPen(Qt::NoPen);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int ring = kShadowRadius; ring > 0; --ring) {
            painter.setBrush(QColor(0, 0, 0, 31 / kShadowRadius));
            painter.drawRoundedRect(
                QRectF(page.translated(0, kShadowOffset)).adjusted(-ring, -ring, ring, ring), ring,
                ring);
        }
        painter.fillRect(page, Qt::white);
        if (m_image.isNull())
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(page), m_image, QRectF(m_image.rect()));
    }

private:
    QSize m_pageSize;
    QImage m_image;
};

struct PlayDiagramExportWorkspaceView::PageRender {
    // Renders `pages` of the sequence for a display `scale` (screen pixels per PDF point),
    // stopping when a newer run starts.
    static QHash<int, QImage> run(const PlayDiagramPDFPageSequence& sequence,
                                  const QList<int>& pages, double scale,
                                  const std::atomic<int>& generation, int mine)
    {
        QHash<int, QImage> images;
        for (const int index : pages) {
            if (generation.load() != mine)
                break;
            const PlayDiagramPDFPage page = sequence.page(index);
            // The page view's margins shrink onto the page, so its width maps to the page's.
            const double pixelsPerPoint =
                scale * kPlayDiagramPDFContentWidth / std::max(page.outerSize.width(), 1.0);
            images.insert(index, page.render(pixelsPerPoint));
        }
        return images;
    }
};

PlayDiagramExportWorkspaceView::PlayDiagramExportWorkspaceView(DiagramExportWorkspaceInputs inputs,
                                                               PlaybookPlaySearch searchStore,
                                                               QWidget* parent)
    : DiagramModeRefreshableView(parent), m_inputs(std::move(inputs)),
      m_searchStore(std::move(searchStore))
{
    setObjectName(QStringLiteral("exportWorkspace"));
    m_pool.setMaxThreadCount(1);
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setInterval(kPreviewPauseMs);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { startPreviewRun(); });
    m_wheelGestureTimer.setSingleShot(true);
    m_wheelGestureTimer.setInterval(kWheelGestureEndMs);
    connect(&m_wheelGestureTimer, &QTimer::timeout, this, [this] { m_wheelReferenceZoom.reset(); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    layout->addWidget(split);
    auto* options = new QScrollArea(split);
    options->setObjectName(QStringLiteral("exportOptionsPane"));
    buildOptionsPane(options);
    auto* preview = new QWidget(split);
    preview->setObjectName(QStringLiteral("exportPreviewPane"));
    buildPreviewPane(preview);
    split->addWidget(options);
    split->addWidget(preview);
    split->setStretchFactor(1, 1);
    split->setSizes({360, 800});

    const PlaybookDocument document = m_inputs.document.value();
    m_seenUpdatedAt = document.updatedAt;
    m_seenOutline = document.exportOutline;
    if (const auto library = m_inputs.libraryDocument ? m_inputs.libraryDocument() : std::nullopt)
        m_seenLibraryUpdatedAt = library->updatedAt;
    updateHeader();
    updatePreviewArea();
}

PlayDiagramExportWorkspaceView::~PlayDiagramExportWorkspaceView()
{
    ++*m_generation;
    m_pool.clear();
    m_pool.waitForDone();
}

void PlayDiagramExportWorkspaceView::buildOptionsPane(QWidget* pane)
{
    auto* scroll = static_cast<QScrollArea*>(pane);
    scroll->setMinimumWidth(300);
    scroll->setMaximumWidth(420);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget(scroll);
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    column->setPalette(palette);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);

    PlayDiagramExportOptionsPanelInputs panel;
    panel.document = m_inputs.document.value();
    panel.libraryDocument = m_inputs.libraryDocument ? m_inputs.libraryDocument() : std::nullopt;
    panel.selectedPlayId = m_inputs.selectedPlayId ? m_inputs.selectedPlayId() : std::nullopt;
    panel.availableFormats = QList<PlayDiagramExportFormat>{PlayDiagramExportFormat::pdf};
    panel.showsScopePicker = true;
    panel.prefersPlaybookScopeFirst = true;
    panel.expandPDFOptionsSections = true;
    panel.scope = {[this] { return m_scope; },
                   [this](PlayDiagramExportScope scope) { handleScopeChange(scope); }};
    panel.format = {[this] { return m_format; },
                    [this](PlayDiagramExportFormat) { m_format = PlayDiagramExportFormat::pdf; }};
    panel.pdfSettings = {
        [this] { return m_pdfSettings; },
        [this](PlayDiagramPDFExportSettings settings) { handlePDFSettingsChange(settings); }};
    // Speed and video options only travel with the configuration: no new preview.
    panel.playbackSpeed = {[this] { return m_playbackSpeed; },
                           [this](double speed) {
                               m_playbackSpeed = speed;
                               syncConfiguration();
                           }};
    panel.videoSettings = {[this] { return m_videoSettings; },
                           [this](PlayDiagramVideoExportSettings settings) {
                               m_videoSettings = settings;
                               syncConfiguration();
                           }};
    panel.appState = m_inputs.appState;
    panel.searchStore = m_searchStore;
    m_panel = new PlayDiagramExportOptionsPanel(std::move(panel), column);
    layout->addWidget(m_panel);
    layout->addStretch(1);
    scroll->setWidget(column);
}

void PlayDiagramExportWorkspaceView::buildPreviewPane(QWidget* pane)
{
    pane->setMinimumWidth(400);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QFrame(pane);
    header->setObjectName(QStringLiteral("exportPreviewHeader"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    header->setPalette(palette);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    auto* title =
        new QLabel(localizedAppString(QStringLiteral("diagram.vista.previa.pdf")), header);
    uiApplyTextStyle(title, UiTextStyle::headline);
    row->addWidget(title);
    row->addStretch(1);

    m_pageControls = new QWidget(header);
    auto* controls = new QHBoxLayout(m_pageControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    const auto chevron = [this](const QString& symbol, const char* name, const char* title) {
        auto* button = new QToolButton(m_pageControls);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(localizedAppString(QLatin1String(title)));
        button->setAccessibleName(button->toolTip());
        button->setFixedSize(28, 28);
        button->setAutoRaise(false);
        const QIcon icon = uiSymbolIcon(symbol);
        if (icon.isNull())
            button->setText(symbol == QLatin1String("chevron.left") ? QStringLiteral("‹")
                                                                    : QStringLiteral("›"));
        else
            button->setIcon(icon);
        return button;
    };
    m_previousButton =
        chevron(QStringLiteral("chevron.left"), "exportPreviewPrevious", "diagram.pagina.anterior");
    m_nextButton =
        chevron(QStringLiteral("chevron.right"), "exportPreviewNext", "diagram.pagina.siguiente");
    connect(m_previousButton, &QToolButton::clicked, this, [this] { showPreviousPage(); });
    connect(m_nextButton, &QToolButton::clicked, this, [this] { showNextPage(); });
    m_pageLabel = new QLabel(m_pageControls);
    m_pageLabel->setObjectName(QStringLiteral("exportPreviewPageLabel"));
    m_pageLabel->setFont(uiFont(UiTextStyle::caption, true));
    uiApplyTextColor(m_pageLabel, uiColor(UiColor::secondary));
    m_zoomSlider = new QSlider(Qt::Horizontal, m_pageControls);
    m_zoomSlider->setObjectName(QStringLiteral("exportPreviewZoom"));
    m_zoomSlider->setAccessibleName(localizedAppString(QStringLiteral("diagram.zoom")));
    m_zoomSlider->setRange(int(std::lround(kMinimumZoom * 100)),
                           int(std::lround(kMaximumZoom * 100)));
    m_zoomSlider->setFixedWidth(140);
    m_zoomSlider->setValue(int(std::lround(m_zoom * 100)));
    connect(m_zoomSlider, &QSlider::valueChanged, this,
            [this](int percent) { setZoom(percent / 100.0); });
    m_zoomLabel = new QLabel(m_pageControls);
    m_zoomLabel->setObjectName(QStringLiteral("exportPreviewZoomLabel"));
    m_zoomLabel->setFont(uiFont(UiTextStyle::caption, true));
    uiApplyTextColor(m_zoomLabel, uiColor(UiColor::secondary));
    m_zoomLabel->setFixedWidth(40);
    m_zoomLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* part : {static_cast<QWidget*>(m_previousButton),
                          static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_nextButton),
                          static_cast<QWidget*>(m_zoomSlider), static_cast<QWidget*>(m_zoomLabel)})
        controls->addWidget(part);
    row->addWidget(m_pageControls);
    column->addWidget(header);
    auto* divider = new QFrame(pane);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    m_referenceNoteBox = new QWidget(pane);
    auto* noteRow = new QVBoxLayout(m_referenceNoteBox);
    noteRow->setContentsMargins(16, 10, 16, 10);
    noteRow->addWidget(makePlayDiagramExportNote(&m_referenceNote, m_referenceNoteBox));
    m_referenceNote->setObjectName(QStringLiteral("exportPreviewMissingReferences"));
    m_referenceNoteBox->hide();
    column->addWidget(m_referenceNoteBox);

    m_previewArea = new QStackedWidget(pane);
    m_previewArea->setObjectName(QStringLiteral("exportPreviewArea"));
    m_previewArea->setAutoFillBackground(true);
    QPalette areaPalette = m_previewArea->palette();
    areaPalette.setColor(QPalette::Window, uiColor(UiColor::windowBackground));
    m_previewArea->setPalette(areaPalette);
    auto* noPlays = secondaryText(
        QStringLiteral("diagram.no.hay.jugadas.con.cuadros.para.este.alcance"), m_previewArea);
    noPlays->setObjectName(QStringLiteral("exportPreviewNoPlays"));
    auto* progress = new QWidget(m_previewArea);
    progress->setObjectName(QStringLiteral("exportPreviewProgress"));
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addStretch(1);
    auto* bar = new QProgressBar(progress);
    bar->setRange(0, 0);
    bar->setMaximumWidth(200);
    progressLayout->addWidget(bar, 0, Qt::AlignHCenter);
    progressLayout->addWidget(secondaryText(QStringLiteral("Generando vista previa…"), progress));
    progressLayout->addStretch(1);
    auto* failure =
        secondaryText(QStringLiteral("diagram.no.se.pudo.generar.la.vista.previa"), m_previewArea);
    failure->setObjectName(QStringLiteral("exportPreviewFailure"));

    m_viewer = new QScrollArea(m_previewArea);
    m_viewer->setObjectName(QStringLiteral("exportPreviewViewer"));
    m_viewer->setFrameShape(QFrame::NoFrame);
    m_viewer->setAlignment(Qt::AlignCenter);
    m_viewer->setWidgetResizable(false);
    auto* holder = new QWidget(m_viewer);
    auto* holderLayout = new QVBoxLayout(holder);
    // 32 around the page, its shadow's room included.
    const int padding = 32 - PlayDiagramExportPreviewPage::kShadowRadius;
    holderLayout->setContentsMargins(padding, padding, padding, padding);
    m_page = new PlayDiagramExportPreviewPage(holder);
    m_page->setObjectName(QStringLiteral("exportPreviewPage"));
    holderLayout->addWidget(m_page);
    m_viewer->setWidget(holder);
    m_viewer->viewport()->installEventFilter(this);
    m_viewer->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);

    m_previewArea->insertWidget(kNoPlays, noPlays);
    m_previewArea->insertWidget(kProgress, progress);
    m_previewArea->insertWidget(kFailure, failure);
    m_previewArea->insertWidget(kViewer, m_viewer);
    column->addWidget(m_previewArea, 1);
    updatePage();
}

// --- State ---------------------------------------------------------------------------------------

PlayDiagramExportConfiguration PlayDiagramExportWorkspaceView::configuration() const
{
    return {m_scope, PlayDiagramExportFormat::pdf, m_playbackSpeed, m_videoSettings, m_pdfSettings};
}

bool PlayDiagramExportWorkspaceView::isExportDisabled() const
{
    const auto library = m_inputs.libraryDocument ? m_inputs.libraryDocument() : std::nullopt;
    return playsForExportScope(m_inputs.document.value(), library, m_scope, m_searchStore)
        .isEmpty();
}

int PlayDiagramExportWorkspaceView::pageCount() const
{
    return m_sequence ? m_sequence->pageCount() : 0;
}

QList<std::optional<int>> PlayDiagramExportWorkspaceView::previewPageNumbers() const
{
    QList<std::optional<int>> numbers;
    for (int i = 0; i < pageCount(); ++i)
        numbers.append(m_sequence->page(i).pageNumber);
    return numbers;
}

QImage PlayDiagramExportWorkspaceView::shownPageImage() const
{
    return m_pageImages.value(m_currentPageIndex);
}

QWidget* PlayDiagramExportWorkspaceView::noPlaysText() const
{
    return m_previewArea->widget(kNoPlays);
}

QWidget* PlayDiagramExportWorkspaceView::progressIndicator() const
{
    return m_previewArea->widget(kProgress);
}

QWidget* PlayDiagramExportWorkspaceView::failureText() const
{
    return m_previewArea->widget(kFailure);
}

QString PlayDiagramExportWorkspaceView::zoomLabelText(double zoom)
{
    // Truncated, not rounded: the first zoom, 0.58, reads 57%.
    return QString::number(qint64(zoom * 100)) + u'%';
}

// --- Reactions -----------------------------------------------------------------------------------

void PlayDiagramExportWorkspaceView::showEvent(QShowEvent* event)
{
    DiagramModeRefreshableView::showEvent(event);
    if (!event->spontaneous())
        handleAppear();
}

void PlayDiagramExportWorkspaceView::hideEvent(QHideEvent* event)
{
    DiagramModeRefreshableView::hideEvent(event);
    if (!event->spontaneous())
        cancelPreviewRun();
}

void PlayDiagramExportWorkspaceView::handleAppear()
{
    m_format = PlayDiagramExportFormat::pdf;
    if (!m_didApplyExportPDFDefaults) {
        m_pdfSettings.applyPreset(PlayDiagramPDFExportPreset::setsScouting);
        m_pdfSettings.includeCover = true;
        m_pdfSettings.includeTableOfContents = false;
        m_didApplyExportPDFDefaults = true;
        m_panel->refresh();
    }
    takeDocuments();
    syncConfiguration();
    schedulePreviewRefresh();
}

void PlayDiagramExportWorkspaceView::handleScopeChange(const PlayDiagramExportScope& scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    m_currentPageIndex = 0;
    updateReferenceNote();
    syncConfiguration();
    schedulePreviewRefresh();
}

void PlayDiagramExportWorkspaceView::handlePDFSettingsChange(
    const PlayDiagramPDFExportSettings& settings)
{
    if (settings == m_pdfSettings)
        return;
    m_pdfSettings = settings;
    syncConfiguration();
    schedulePreviewRefresh();
}

void PlayDiagramExportWorkspaceView::refresh()
{
    const PlaybookDocument document = m_inputs.document.value();
    const auto library = m_inputs.libraryDocument ? m_inputs.libraryDocument() : std::nullopt;
    const bool documentChanged =
        document.updatedAt != m_seenUpdatedAt || document.exportOutline != m_seenOutline;
    // A play deleted from the library changes what the references give, and so the PDF; while
    // the library is drawn in, the hidden workspace waits until it is shown again.
    const bool libraryChanged = !sameLibraryVersion(library, m_seenLibraryUpdatedAt) && isVisible();
    if (documentChanged || libraryChanged) {
        takeDocuments();
        syncConfiguration();
        schedulePreviewRefresh();
    }
    updatePreviewArea();
}

void PlayDiagramExportWorkspaceView::takeDocuments()
{
    const PlaybookDocument document = m_inputs.document.value();
    const auto library = m_inputs.libraryDocument ? m_inputs.libraryDocument() : std::nullopt;
    if (document.updatedAt != m_seenUpdatedAt || document.exportOutline != m_seenOutline ||
        !sameLibraryVersion(library, m_seenLibraryUpdatedAt)) {
        m_seenUpdatedAt = document.updatedAt;
        m_seenOutline = document.exportOutline;
        m_seenLibraryUpdatedAt.reset();
        if (library)
            m_seenLibraryUpdatedAt = library->updatedAt;
        m_panel->setDocuments(document, library);
    }
    updateReferenceNote();
}

void PlayDiagramExportWorkspaceView::syncConfiguration()
{
    m_inputs.syncedConfiguration.write(configuration());
    m_inputs.syncedExportDisabled.write(isExportDisabled());
    updatePreviewArea();
}

// --- Preview runs --------------------------------------------------------------------------------

void PlayDiagramExportWorkspaceView::schedulePreviewRefresh()
{
    // A newer run overtakes every older one, waiting or rendering.
    ++*m_generation;
    m_isRenderingPreview = true;
    m_pauseTimer.start();
    updateHeader();
    updatePreviewArea();
}

void PlayDiagramExportWorkspaceView::cancelPreviewRun()
{
    ++*m_generation;
    m_pauseTimer.stop();
    m_isRenderingPreview = false;
    m_pageRenderRunning = false;
    m_pageRenderWanted = false;
    updateHeader();
    updatePreviewArea();
}

const std::optional<QImage>& PlayDiagramExportWorkspaceView::teamLogo()
{
    // Read once per path, not per run: the file may be large.
    if (m_logoPath != m_pdfSettings.teamLogoPath) {
        m_logoPath = m_pdfSettings.teamLogoPath;
        m_logo = loadPDFTeamLogoImage(m_pdfSettings.teamLogoPath);
    }
    return m_logo;
}

double PlayDiagramExportWorkspaceView::pagePixelsPerPoint() const
{
    return m_zoom * devicePixelRatioF();
}

void PlayDiagramExportWorkspaceView::startPreviewRun()
{
    ++m_previewRunCount;
    // The values at the end of the pause, not those at scheduling. Items are looked up here,
    // where the store lives; the plan, the contents and the pages are made on the worker.
    const PlaybookDocument document = m_inputs.document.value();
    const auto library = m_inputs.libraryDocument ? m_inputs.libraryDocument() : std::nullopt;
    QList<PlaybookExportItem> items =
        resolvePlaybookExportItems(document, library, m_scope, m_searchStore,
                                   localizedAppString(QStringLiteral("diagram.seccion.1")));
    const int generation = m_generation->load();
    const int index = m_currentPageIndex;
    const double scale = pagePixelsPerPoint();
    QPointer<PlayDiagramExportWorkspaceView> self(this);
    handOffToThreadPool(
        [self, document, settings = m_pdfSettings, items = std::move(items), logo = teamLogo(),
         generation, index, scale, counter = m_generation]() mutable {
            if (counter->load() != generation)
                return;
            auto sequence = std::make_shared<const PlayDiagramPDFPageSequence>(
                document, settings, std::move(items), std::move(logo));
            const int count = sequence->pageCount();
            const int shown = std::max(std::min(index, count - 1), 0);
            QHash<int, QImage> images =
                PageRender::run(*sequence, pagesAround(shown, count), scale, *counter, generation);
            handOffToMainThread(
                [self, generation, sequence, images = std::move(images), scale]() mutable {
                    if (self)
                        self->publish(generation, sequence, std::move(images), scale, true);
                });
        },
        &m_pool);
}

void PlayDiagramExportWorkspaceView::requestShownPages()
{
    if (!m_sequence || m_isRenderingPreview)
        return;
    const bool scaleChanged = std::abs(m_pageImageScale - pagePixelsPerPoint()) > 1e-6;
    bool missing = scaleChanged;
    for (const int page : pagesAround(m_currentPageIndex, pageCount()))
        missing = missing || !m_pageImages.contains(page);
    if (!missing)
        return;
    if (m_pageRenderRunning) {
        m_pageRenderWanted = true;
        return;
    }
    startPageRender(m_sequence, false);
}

void PlayDiagramExportWorkspaceView::startPageRender(
    std::shared_ptr<const PlayDiagramPDFPageSequence> sequence, bool publishesSequence)
{
    m_pageRenderRunning = true;
    m_pageRenderWanted = false;
    const int generation = m_generation->load();
    const double scale = pagePixelsPerPoint();
    QList<int> pages;
    const bool scaleChanged = std::abs(m_pageImageScale - scale) > 1e-6;
    for (const int page : pagesAround(m_currentPageIndex, sequence->pageCount()))
        if (scaleChanged || !m_pageImages.contains(page))
            pages.append(page);
    QPointer<PlayDiagramExportWorkspaceView> self(this);
    handOffToThreadPool(
        [self, sequence, pages, scale, generation, publishesSequence, counter = m_generation] {
            QHash<int, QImage> images =
                PageRender::run(*sequence, pages, scale, *counter, generation);
            handOffToMainThread([self, generation, sequence, images = std::move(images), scale,
                                 publishesSequence]() mutable {
                if (self)
                    self->publish(generation, sequence, std::move(images), scale,
                                  publishesSequence);
            });
        },
        &m_pool);
}

void PlayDiagramExportWorkspaceView::publish(
    int generation, std::shared_ptr<const PlayDiagramPDFPageSequence> sequence,
    QHash<int, QImage> images, double pixelsPerPoint, bool publishesSequence)
{
    if (!publishesSequence)
        m_pageRenderRunning = false;
    if (generation != m_generation->load())
        return; // overtaken: a newer run owns the preview
    if (publishesSequence) {
        m_sequence = std::move(sequence);
        m_pageImages = std::move(images);
        m_isRenderingPreview = false;
        if (m_currentPageIndex >= pageCount())
            m_currentPageIndex = std::max(pageCount() - 1, 0);
    } else {
        if (sequence != m_sequence)
            return;
        if (std::abs(m_pageImageScale - pixelsPerPoint) > 1e-6)
            m_pageImages.clear();
        m_pageImages.insert(images);
    }
    m_pageImageScale = pixelsPerPoint;
    // Only the shown page and its neighbours stay.
    const QList<int> kept = pagesAround(m_currentPageIndex, pageCount());
    for (auto it = m_pageImages.begin(); it != m_pageImages.end();)
        it = kept.contains(it.key()) ? std::next(it) : m_pageImages.erase(it);
    updateHeader();
    updatePreviewArea();
    updatePage();
    emit previewPublished();
    requestShownPages();
}

// --- Navigation and zoom -------------------------------------------------------------------------

void PlayDiagramExportWorkspaceView::showPreviousPage()
{
    showPage(std::max(m_currentPageIndex - 1, 0));
}

void PlayDiagramExportWorkspaceView::showNextPage()
{
    showPage(std::min(m_currentPageIndex + 1, pageCount() - 1));
}

void PlayDiagramExportWorkspaceView::showPage(int index)
{
    index = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    if (index == m_currentPageIndex)
        return;
    m_currentPageIndex = index;
    updateHeader();
    updatePage();
    requestShownPages();
}

void PlayDiagramExportWorkspaceView::setZoom(double zoom)
{
    zoom = clampedZoom(zoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    updateHeader();
    updatePage();
    requestShownPages();
}

void PlayDiagramExportWorkspaceView::pinchChanged(double magnification)
{
    if (!m_pinchReferenceZoom)
        m_pinchReferenceZoom = m_zoom;
    if (!std::isfinite(magnification))
        return;
    setZoom(magnification * *m_pinchReferenceZoom);
}

void PlayDiagramExportWorkspaceView::pinchEnded()
{
    m_pinchReferenceZoom.reset();
}

void PlayDiagramExportWorkspaceView::handleWheelZoom(int angleDelta)
{
    // Like a pinch, one wheel gesture scales from the zoom at its start.
    if (!m_wheelReferenceZoom) {
        m_wheelReferenceZoom = m_zoom;
        m_wheelAngle = 0;
    }
    m_wheelAngle += angleDelta;
    m_wheelGestureTimer.start();
    setZoom(*m_wheelReferenceZoom * std::pow(kZoomPerWheelNotch, m_wheelAngle / 120.0));
}

bool PlayDiagramExportWorkspaceView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewer->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                handleWheelZoom(wheel->angleDelta().y());
                return true;
            }
        } else if (event->type() == QEvent::NativeGesture) {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            switch (gesture->gestureType()) {
            case Qt::BeginNativeGesture:
                m_pinchMagnification = 1.0;
                return true;
            case Qt::ZoomNativeGesture:
                m_pinchMagnification *= 1.0 + gesture->value();
                pinchChanged(m_pinchMagnification);
                return true;
            case Qt::EndNativeGesture:
                pinchEnded();
                return true;
            default:
                break;
            }
        }
    }
    return DiagramModeRefreshableView::eventFilter(watched, event);
}

// --- Display -------------------------------------------------------------------------------------

void PlayDiagramExportWorkspaceView::updateHeader()
{
    const int count = pageCount();
    m_pageControls->setVisible(count > 0);
    m_previousButton->setEnabled(m_currentPageIndex >= 1);
    m_nextButton->setEnabled(m_currentPageIndex < count - 1);
    m_pageLabel->setText(localizedAppFormat(QStringLiteral("diagram.pagina.n.de.m.fmt"),
                                            {qint64(m_currentPageIndex + 1), qint64(count)}));
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(int(std::lround(m_zoom * 100)));
    m_zoomLabel->setText(zoomLabelText(m_zoom));
}

void PlayDiagramExportWorkspaceView::updatePreviewArea()
{
    if (!m_previewArea)
        return;
    // The scope's plays are looked at on every display, whatever a run is doing.
    if (isExportDisabled())
        m_previewArea->setCurrentIndex(kNoPlays);
    else if (m_isRenderingPreview)
        m_previewArea->setCurrentIndex(kProgress);
    else if (pageCount() == 0)
        m_previewArea->setCurrentIndex(kFailure);
    else
        m_previewArea->setCurrentIndex(kViewer);
}

void PlayDiagramExportWorkspaceView::updatePage()
{
    const QSize size(int(std::lround(m_zoom * kPlayDiagramPDFContentWidth)),
                     int(std::lround(m_zoom * kPlayDiagramPDFContentHeight)));
    m_page->setPageSize(size);
    m_page->setImage(m_pageImages.value(m_currentPageIndex));
    m_viewer->widget()->adjustSize();
}

void PlayDiagramExportWorkspaceView::updateReferenceNote()
{
    const auto library = m_inputs.libraryDocument ? m_inputs.libraryDocument() : std::nullopt;
    const QString text = playbookExportMissingReferencesText(
        PlaybookExportReferenceReport::of(m_inputs.document.value(), library, m_searchStore),
        m_scope);
    m_referenceNote->setText(text);
    m_referenceNoteBox->setVisible(!text.isEmpty());
}
