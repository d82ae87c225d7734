#pragma once

#include "diagram/mode/DiagramModeSheets.h"
#include "diagram/mode/DiagramPackagePanels.h"

#include <QObject>
#include <QPointer>

class PlayDiagramAnimationExportJob;

// The save panel of an export: Downloads first (the panels' start folder), the name proposed for
// the document, scope and format, PDF or MPEG-4 files, the format's title and message and
// "app.guardar". The chosen path, else exportCancelled. Main thread, modal.
DiagramPackagePanels::Request exportDestinationRequest(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document);
std::variant<QString, PlayDiagramExportError>
promptExportDestinationWith(DiagramPackagePanels& panels,
                            const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument& document);

// The export engine until the playbook export folder provides its own: diagram animations are
// written by the animation exporter; PDF and the clip videos are reported unavailable.
class DiagramModeStandInExportEngine : public QObject, public DiagramExportEngine {
    Q_OBJECT
public:
    explicit DiagramModeStandInExportEngine(DiagramPackagePanels& panels,
                                            QObject* parent = nullptr);
    ~DiagramModeStandInExportEngine() override;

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

private:
    DiagramPackagePanels& m_panels;
    QPointer<PlayDiagramAnimationExportJob> m_job;
};
