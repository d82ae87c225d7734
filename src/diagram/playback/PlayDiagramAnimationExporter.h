#pragma once

#include "diagram/playback/PlayDiagramExportError.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>

// What one animation export writes: every transition of every play with at least two steps,
// round(30 x transitionSeconds) eased frames each, fitted on white into the output size.
struct PlayDiagramAnimationRequest {
    QList<Play> plays;
    PlaybookDocument document;
    double transitionSeconds = 0.65 / 0.375;
    QSize outputSize{1080, 1080};
    int64_t bitRate = 5'000'000;
    QString outputPath;
    QString encoderPreset = QStringLiteral("medium"); // an x264 preset
};

// The MP4 animation export of diagrams (H.264 High, 30 fps, no audio). The file is written under
// a temporary name and moved over the output path only when complete, so an older file stays
// until then and a failed or cancelled export leaves nothing.
namespace PlayDiagramAnimationExporter {

constexpr int framesPerSecond = 30;
constexpr int progressInterval = 15; // frames between progress reports

// max(round(30 x seconds), 1), halves away from zero.
int framesPerTransition(double transitionSeconds);
// The frames the export writes for these plays, at least 1.
int totalFrameCount(const QList<Play>& plays, double transitionSeconds);
// The smoothstep-eased progress of frame f of n: t = min(f / (n - 1), 0.998), e = t²(3 - 2t).
double easedProgress(int frameIndex, int framesPerTransition);

// Draws the frames of an animation on one thread. Qt lays out and draws text a shade
// differently once a thread has drawn those glyphs before, so a frame would depend on which
// frames its thread drew earlier. Before its first frame of a transition the drawer draws that
// transition's first and last frames once: each frame then comes out the same on any thread,
// whatever else the thread drew. The export's workers each have one; tests draw with one too.
class FrameDrawer {
public:
    // Frame `frameIndex` of the transition from step toStep - 1 to toStep of the play (the play
    // stays alive and in place while the drawer is used). Null when out of memory. The picture
    // is drawn again by the next call.
    QImage draw(const PlaybookDocument& document, const Play& play, qsizetype toStep,
                int frameIndex, int framesPerTransition);

private:
    QImage paint(const PlaybookDocument& document, const Play& play, qsizetype toStep,
                 double progress);

    QImage m_canvas;
    std::set<std::pair<const Play*, qsizetype>> m_warmed;
};

// (rendered frames so far, total); on the exporting thread, after frames 15, 30, ... and the last.
using ProgressHandler = std::function<void(int framesDone, int totalFrames)>;

// Blocks until the file is complete or the export failed; none on success. Runs on a worker
// thread: frames are drawn and converted on a few helper threads while this one encodes; the
// file is the same whatever their number. `cancel` is checked before every frame; a cancelled export ends with
// exportCancelled.
std::optional<PlayDiagramExportError> exportAnimation(const PlayDiagramAnimationRequest& request,
                                                      const ProgressHandler& progress = {},
                                                      const std::atomic<bool>* cancel = nullptr);

// Test seam: draws one frame; the default draws PlayDiagramExportFrame with a FrameDrawer on
// each worker. A null image fails the export. It is called for the frames in order, on one
// helper thread.
using FrameRenderer =
    std::function<QImage(const PlaybookDocument& document, const Play& play, const PlayStep& from,
                         const PlayStep& to, double progress)>;
std::optional<PlayDiagramExportError> exportAnimation(const PlayDiagramAnimationRequest& request,
                                                      const FrameRenderer& renderer,
                                                      const ProgressHandler& progress,
                                                      const std::atomic<bool>* cancel);

} // namespace PlayDiagramAnimationExporter
