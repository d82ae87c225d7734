#pragma once

#include "diagram/linked/PlayLinkedClip.h"
#include "diagram/playback/PlayDiagramVideoExportSettings.h"
#include "playbook/PlayDiagramVideoExportResult.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class AppState;
struct PlayLinkedClipSources;

// One playable clip of the export, with the caption its link gives it.
struct PlayDiagramLinkedClipJob {
    int index = 0; // its place in the video and in its file's name
    PlayLinkedClip clip;
    std::optional<LinkedClipCaption> caption;
};

// Everything the clip stage needs, read from the store on the main thread before it starts.
struct PlayDiagramLinkedVideoPlan {
    QList<PlayDiagramLinkedClipJob> jobs;
    OverlayStyleSettings style;
    QSize frameSize;
    int64_t bitRate = 0;
    bool includeAudio = false;
    // Set when the clips are to be joined: each is written at the join's frame rate and bit
    // rate, so the join copies their pictures instead of encoding them again.
    std::optional<LinkedClipEncoding> clipEncoding;
};

// The video of the clips linked to one play: each playable clip written on its own with its
// caption at the export's frame size (at most two at a time) into a private temporary folder,
// then joined in link order into the destination (their pictures copied when they were all
// written alike, else encoded again by ffmpeg). A clip that cannot be written is left out and
// counted; the export fails only when no clip was written or the join failed. The destination is
// replaced only by a complete file, so a failed or cancelled export leaves an older file as it
// was, and the temporary folder is removed on every way out.
namespace PlayDiagramLinkedVideoExporter {

constexpr int maxConcurrentJobs = 2;
constexpr qint64 minimumClipMs = 500;
constexpr int64_t fallbackBitRate = 10'000'000;
constexpr int kJoinFramesPerSecond = 30; // the joined video's constant rate
inline const QString kTemporaryFolderPrefix = QStringLiteral("quillmere_play_export_");
inline const QString kNoClipExportedText =
    QStringLiteral("diagram.no.se.pudo.exportar.ningun.clip.enlazado");
inline const QString kJoinFailedText = QStringLiteral("diagram.no.se.pudo.unir.los.clips");

using Progress = std::function<void(double fraction)>;
using Completion = std::function<void(PlayDiagramVideoExportResult result)>;

// The playable clips of the given list (else of the play's links resolved over the sources, or
// over sources gathered here), their captions and the frame, bit rate and sound of the settings.
// noLinkedClips when no clip is playable. Main thread.
std::variant<PlayDiagramLinkedVideoPlan, PlayDiagramExportError>
prepare(const Play& play, AppState& store, const PlayDiagramVideoExportSettings& settings,
        const std::optional<QList<PlayLinkedClip>>& clips,
        const PlayLinkedClipSources* sources = nullptr);

// Writes the plan's video. Progress is min(finished / total, 0.9) after each clip, in the order
// they finish, then 1.0 once the destination is complete; it is called on this thread. Blocks;
// worker thread.
PlayDiagramVideoExportResult writeVideo(const PlayDiagramLinkedVideoPlan& plan,
                                        const QString& destination, const Progress& progress,
                                        const ExportCancellationPtr& cancellation,
                                        const PlayDiagramVideoExportTools& tools);

// The whole export: prepare on the main thread, then writeVideo on a worker thread. Progress and
// then `done` (exactly once, also for an error found while preparing) arrive on the main thread
// through the context; nothing arrives once it is destroyed. The returned cancellation stops the
// work (done then reports exportCancelled).
ExportCancellationPtr
exportLinkedVideo(const Play& play, AppState& store, const PlayDiagramVideoExportSettings& settings,
                  const std::optional<QList<PlayLinkedClip>>& clips, const QString& destination,
                  Progress progress, Completion done, QObject* context,
                  PlayDiagramVideoExportTools tools = PlayDiagramVideoExportTools::system());

} // namespace PlayDiagramLinkedVideoExporter
