#pragma once

#include "diagram/playback/PlayDiagramAnimationExporter.h"
#include "diagram/playback/PlayDiagramVideoExportSettings.h"
#include "playbook/PlayDiagramLinkedVideoExporter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class AppState;

// The video of a play's diagram animated step by step followed by its linked clips: the
// animation and the clips are written as two files in a private temporary folder, both at the
// export's frame and bit rate with one encoder setting, then joined (their pictures copied, else
// by ffmpeg) with the export's sound (silence under the animation). The
// destination is replaced only by the complete joined file; the temporary folder is removed on
// every way out.
namespace PlayDiagramCombinedExport {

inline const QString kTemporaryFolderPrefix = QStringLiteral("quillmere_diagram_combo_");
inline const QString kAnimationText = QStringLiteral("diagram.generando.animacion.diagrama");
inline const QString kClipsText = QStringLiteral("diagram.exportando.clips.enlazados");
inline const QString kJoinText = QStringLiteral("diagram.uniendo.diagrama.y.clips");
inline const QString kFinishedText = QStringLiteral("app.exportacion.finalizada");
inline const QString kJoinFailedText = QStringLiteral("diagram.no.se.pudo.unir.diagrama.y.clips");

using Status = std::function<void(const QString& text, double fraction)>;

// What the worker needs, read on the main thread.
struct Plan {
    PlayDiagramAnimationRequest animation; // its outputPath is set by the worker
    PlayDiagramLinkedVideoPlan clips;
};

// noStepsToExport for a play of fewer than two steps or whose plays of the scope have none
// with two; noLinkedClips without a playable clip. The clips are resolved once. Main thread.
std::variant<Plan, PlayDiagramExportError>
prepare(const PlaybookDocument& document, const std::optional<PlaybookDocument>& libraryDocument,
        const Play& play, AppState& store, const PlayDiagramVideoExportSettings& settings,
        double playbackSpeed);

// Writes the plan's video, reporting the fixed stages (0.05 ... 0.6 for the animation, 0.62 ...
// 0.85 for the clips, 0.88 before the join, 1.0 when done) on this thread. Blocks; worker thread.
PlayDiagramVideoExportResult writeVideo(const Plan& plan, const QString& destination,
                                        const Status& status,
                                        const ExportCancellationPtr& cancellation,
                                        const PlayDiagramVideoExportTools& tools);

} // namespace PlayDiagramCombinedExport

// The whole combined export: prepare on the main thread, write on a worker thread; status and
// then `done` (exactly once) arrive on the main thread through the context, nothing once it is
// destroyed. The returned cancellation stops the work.
ExportCancellationPtr exportDiagramWithLinkedClips(
    const PlaybookDocument& document, const std::optional<PlaybookDocument>& libraryDocument,
    const Play& play, AppState& store, const PlayDiagramVideoExportSettings& settings,
    double playbackSpeed, const QString& destination, PlayDiagramCombinedExport::Status status,
    PlayDiagramLinkedVideoExporter::Completion done, QObject* context,
    PlayDiagramVideoExportTools tools = PlayDiagramVideoExportTools::system());
