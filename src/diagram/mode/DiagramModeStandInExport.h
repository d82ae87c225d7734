#pragma once

#include "diagram/mode/DiagramModeSheets.h"
#include "diagram/mode/DiagramPackagePanels.h"

#include <QObject>
#include <QPointer>

class PlayDiagramAnimationExportJob;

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
                                std::function<void(std::optional<PlayDiagramExportError>)> done)
        override;


private:
    DiagramPackagePanels& m_panels;
    QPointer<PlayDiagramAnimationExportJob> m_job;
};
