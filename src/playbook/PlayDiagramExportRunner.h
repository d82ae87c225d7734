#pragma once

#include "diagram/mode/DiagramModeSheets.h"
#include "diagram/mode/DiagramPackagePanels.h"
#include "diagram/playback/PlayDiagramAnimationExporter.h"
#include "model/PlaybookExportResolution.h"
#include "playbook/PlayDiagramVideoExportResult.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class PersistenceManager;
class PlayDiagramAnimationExportJob;
class PlayDiagramPDFExportJob;
struct PlayDiagramPDFExportError;

// The PDF writer's error as the export reports it.
PlayDiagramExportError playDiagramExportErrorOf(const PlayDiagramPDFExportError& error);

// The captions the runner reports, as keys of the text tables.
inline const QString kPlayDiagramPDFProgressText = QStringLiteral("diagram.generando.pdf");
inline const QString kPlayDiagramAnimationProgressText =
    QStringLiteral("diagram.generando.animacion.diagrama");
inline const QString kPlayDiagramLinkedClipsProgressText =
    QStringLiteral("diagram.exportando.clips.enlazados");

// A sub-writer's fraction f as the runner reports it: 0.05 + 0.9 f, so the bar runs from 0.05
// to 0.95 over the writer's work.
double forwardedExportFraction(double fraction);

// The store's search of every playbook for a play.
PlaybookPlaySearch playbookPlaySearch(PersistenceManager& store);

// The play a clip format exports: the scope's single play, from the library document, else the
// exported document, else the stored playbooks; none for a chapter, the whole playbook or a play
// found nowhere.
std::optional<Play> findExportedPlay(const PlayDiagramExportScope& scope,
                                     const PlaybookDocument& document,
                                     const std::optional<PlaybookDocument>& libraryDocument,
                                     const PlaybookPlaySearch& searchStore);

// The animation of an animatedDiagram export: the play of every export item in export order
// (repeats kept), the playback's transition time for the speed (held to its range), the frame
// and bit rate of the video settings. noStepsToExport when no play has two steps.
std::variant<PlayDiagramAnimationRequest, PlayDiagramExportError>
playDiagramAnimationRequest(const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument& document,
                            const std::optional<PlaybookDocument>& libraryDocument,
                            const PlaybookPlaySearch& searchStore, const QString& destination);

// The diagram screen's export engine: the save panel and, by format, the PDF writer, the
// diagram animation, the combined diagram-and-clips video and the linked-clips video, each run
// off the main thread. Progress and the outcome arrive on the main thread; a cancel (or
// destroying the runner) stops the running export, which then reports nothing and leaves no new
// file. Main thread.
class PlayDiagramExportRunner : public QObject, public DiagramExportEngine {
    Q_OBJECT
public:
    PlayDiagramExportRunner(DiagramPackagePanels& panels, PersistenceManager& store,
                            QObject* parent = nullptr);
    ~PlayDiagramExportRunner() override;

    // The outside programs and encoders of the clip videos (tests replace them).
    void setVideoTools(PlayDiagramVideoExportTools tools) { m_tools = std::move(tools); }

    std::variant<QString, PlayDiagramExportError>
    promptExportDestination(const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument& document) override;
    void startPlayDiagramExport(const PlayDiagramExportConfiguration& configuration,
                                const PlaybookDocument& document,
                                const std::optional<PlaybookDocument>& libraryDocument,
                                AppState& appState, const QString& destination,
                                std::function<void(QString, std::optional<double>)> progress,
                                std::function<void(DiagramExportRunResult)> done) override;
    void cancelPlayDiagramExport() override;

    bool isExporting() const { return m_context != nullptr; }

private:
    using Progress = std::function<void(QString, std::optional<double>)>;
    using Done = std::function<void(DiagramExportRunResult)>;

    struct Run {
        PlayDiagramExportConfiguration configuration;
        PlaybookDocument document;
        std::optional<PlaybookDocument> libraryDocument;
        QString destination;
        Progress progress;
        Done done;
    };

    void runPDF(const Run& run);
    void runAnimation(const Run& run);
    // The play of a clip format; without one the run ends with noLinkedClips.
    std::optional<Play> clipFormatPlay(const Run& run);
    void runCombined(const Run& run, AppState& appState);
    void runLinkedVideo(const Run& run, AppState& appState);
    // The callbacks wrapped to reach the caller only while this export is the running one; done
    // ends it.
    Progress current(Progress progress) const;
    Done current(Done done);
    void finish(const Done& done, const DiagramExportRunResult& result);
    void report(const Progress& progress, const QString& caption, double fraction) const;

    DiagramPackagePanels& m_panels;
    PersistenceManager& m_store;
    PlayDiagramVideoExportTools m_tools = PlayDiagramVideoExportTools::system();
    // What the running export reports to; deleting it silences the export.
    std::unique_ptr<QObject> m_context;
    ExportCancellationPtr m_cancellation;
    QPointer<PlayDiagramAnimationExportJob> m_animationJob;
    QPointer<PlayDiagramPDFExportJob> m_pdfJob;
};
