#pragma once

#include "diagram/mode/DiagramModeSheets.h"
#include "model/PlaybookExportResolution.h"
#include "playbook/PlayDiagramPDFPageSequence.h"

#include <QHash>
#include <QImage>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

class PlayDiagramExportOptionsPanel;
class PlayDiagramExportPreviewPage;
class QLabel;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QToolButton;

// The export mode of the diagram workspace: the PDF options beside a paged preview of the
// document. The preview walks the writer's own page sequence, so it shows the pages, numbers and
// front pages the file will have, but renders only the page shown and its neighbours, at the
// size they are shown, on a worker thread. A change re-renders after a pause; a run that a
// newer one overtakes never shows its pages.
class PlayDiagramExportWorkspaceView final : public DiagramModeRefreshableView {
    Q_OBJECT
public:
    PlayDiagramExportWorkspaceView(DiagramExportWorkspaceInputs inputs,
                                   PlaybookPlaySearch searchStore, QWidget* parent = nullptr);
    ~PlayDiagramExportWorkspaceView() override;

    static constexpr int kPreviewPauseMs = 350;
    static constexpr double kMinimumZoom = 0.35;
    static constexpr double kMaximumZoom = 2.5;
    static constexpr double kInitialZoom = 0.58;

    // Reads the document again: a new update date or outline re-renders the preview.
    void refresh() override;

    const PlayDiagramExportScope& scope() const { return m_scope; }
    const PlayDiagramPDFExportSettings& pdfSettings() const { return m_pdfSettings; }
    PlayDiagramExportConfiguration configuration() const;
    bool isExportDisabled() const;

    int pageCount() const;
    int currentPageIndex() const { return m_currentPageIndex; }
    double zoom() const { return m_zoom; }
    bool isRenderingPreview() const { return m_isRenderingPreview; }
    // Runs that got past their pause; what a burst of changes costs.
    int previewRunCount() const { return m_previewRunCount; }
    // The printed number of each preview page (none on front pages), in order.
    QList<std::optional<int>> previewPageNumbers() const;
    // The image of the page shown, at screen size; null until it is rendered.
    QImage shownPageImage() const;

    void showPreviousPage();
    void showNextPage();
    void showPage(int index);
    void setZoom(double zoom);
    // A pinch: `magnification` is relative to the zoom at the pinch's start.
    void pinchChanged(double magnification);
    void pinchEnded();

    // The parts, for tests.
    PlayDiagramExportOptionsPanel* optionsPanel() const { return m_panel; }
    QTimer* previewPauseTimer() { return &m_pauseTimer; }
    QSlider* zoomSlider() const { return m_zoomSlider; }
    QLabel* zoomLabel() const { return m_zoomLabel; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QToolButton* previousButton() const { return m_previousButton; }
    QToolButton* nextButton() const { return m_nextButton; }
    QScrollArea* pageViewer() const { return m_viewer; }
    QStackedWidget* previewArea() const { return m_previewArea; }
    QWidget* noPlaysText() const;
    QWidget* progressIndicator() const;
    QWidget* failureText() const;
    // The note on the scope's references to deleted plays; hidden when there are none.
    QLabel* missingReferencesNote() const { return m_referenceNote; }

    static QString zoomLabelText(double zoom);

signals:
    // A run or a page render put its result on screen.
    void previewPublished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageRender;

    void buildOptionsPane(QWidget* pane);
    void buildPreviewPane(QWidget* pane);

    void handleAppear();
    // Hands the playbook and the library to the panel when either changed; the note follows.
    void takeDocuments();
    void handleScopeChange(const PlayDiagramExportScope& scope);
    void handlePDFSettingsChange(const PlayDiagramPDFExportSettings& settings);
    void syncConfiguration();
    void schedulePreviewRefresh();
    void startPreviewRun();
    void cancelPreviewRun();
    void requestShownPages();
    void startPageRender(std::shared_ptr<const PlayDiagramPDFPageSequence> sequence,
                         bool publishesSequence);
    void publish(int generation, std::shared_ptr<const PlayDiagramPDFPageSequence> sequence,
                 QHash<int, QImage> images, double pixelsPerPoint, bool publishesSequence);
    double pagePixelsPerPoint() const;
    const std::optional<QImage>& teamLogo();
    void handleWheelZoom(int angleDelta);

    void updateHeader();
    void updatePreviewArea();
    void updatePage();
    void updateReferenceNote();

    DiagramExportWorkspaceInputs m_inputs;
    PlaybookPlaySearch m_searchStore;

    PlayDiagramExportScope m_scope = PlayDiagramExportScope::entirePlaybook();
    PlayDiagramExportFormat m_format = PlayDiagramExportFormat::pdf;
    PlayDiagramPDFExportSettings m_pdfSettings;
    double m_playbackSpeed = 0.375;
    PlayDiagramVideoExportSettings m_videoSettings{ExportResolution::fullHD, ExportBitrate::media,
                                                   true};
    int m_currentPageIndex = 0;
    double m_zoom = kInitialZoom;
    std::optional<double> m_pinchReferenceZoom;
    double m_pinchMagnification = 1.0;
    std::optional<double> m_wheelReferenceZoom;
    int m_wheelAngle = 0;
    bool m_isRenderingPreview = false;
    bool m_didApplyExportPDFDefaults = false;
    int m_previewRunCount = 0;

    // What the document looked like when last read, so only real changes re-render.
    std::optional<Date> m_seenUpdatedAt;
    std::optional<PlaybookExportOutline> m_seenOutline;
    std::optional<Date> m_seenLibraryUpdatedAt;

    // The published pages: the sequence and the rendered images of the shown page's neighbours.
    std::shared_ptr<const PlayDiagramPDFPageSequence> m_sequence;
    QHash<int, QImage> m_pageImages;
    double m_pageImageScale = 0;
    // The newest run; older runs stop at their next page and publish nothing.
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
    bool m_pageRenderRunning = false;
    bool m_pageRenderWanted = false;
    std::optional<QString> m_logoPath;
    std::optional<QImage> m_logo;

    QTimer m_pauseTimer;
    QTimer m_wheelGestureTimer;
    QThreadPool m_pool;

    PlayDiagramExportOptionsPanel* m_panel = nullptr;
    QToolButton* m_previousButton = nullptr;
    QToolButton* m_nextButton = nullptr;
    QLabel* m_pageLabel = nullptr;
    QSlider* m_zoomSlider = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QWidget* m_pageControls = nullptr;
    QWidget* m_referenceNoteBox = nullptr;
    QLabel* m_referenceNote = nullptr;
    QStackedWidget* m_previewArea = nullptr;
    QScrollArea* m_viewer = nullptr;
    PlayDiagramExportPreviewPage* m_page = nullptr;
};
