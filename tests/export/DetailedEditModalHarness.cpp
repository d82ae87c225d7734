// A host for looking at the detailed-edit modal on a real display: skipped unless
// QM_DETAILEDIT_HARNESS names a scene ("overview", "slow", "freeze" or "hold"); it then shows the
// modal over a generated video in that state for QM_DETAILEDIT_HARNESS_SECONDS (default 8) while
// a screenshot is taken, e.g.
//   QT_QPA_PLATFORM=xcb QM_DETAILEDIT_HARNESS=hold QUILLMERE_BIN=build/tests/tests_export
//   ../shared/tools/screenshot hold.png --wait 5 -- --gtest_filter='DetailedEditModalHarness.*'

#include "support/TestVideos.h"

#include "export/DetailedEditModal.h"
#include "export/FreezeFrameCapture.h"
#include "state/MediaAppStatePlayer.h"
#include "ui/UiSymbols.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

FreezeFrameObject arrow(QPointF from, QPointF to)
{
    FreezeFrameObject object;
    object.id = QUuid::createUuid();
    object.type = FreezeFrameObjectType::arrow;
    object.position = {from.x(), from.y()};
    object.size = {to.x() - from.x(), to.y() - from.y()};
    object.colorHex = QStringLiteral("#FFFF00");
    object.strokeWidth = 0.006;
    return object;
}

TEST(DetailedEditModalHarness, ShowsForALook)
{
    const QString scene = qEnvironmentVariable("QM_DETAILEDIT_HARNESS");
    if (scene.isEmpty())
        GTEST_SKIP() << "only for looking at the modal on a display";
    installQuillmereIconTheme();
    TestVideoSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.durationSeconds = 8;
    const QString video = TestVideos::path(spec);

    DetailedEditConfig config;
    SlowMotionConfig slow;
    slow.slowStartMs = 3000;
    slow.slowEndMs = 4500;
    slow.rampMs = 500;
    slow.repeatNormalAfter = true;
    slow.showReplayBadge = true;
    config.slowMotion = slow;
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 1500;
    freeze.durationMs = 3000;
    const auto frame = captureVideoFrameImageData(video, 1.5);
    if (frame) {
        freeze.capturedImageData = frame->imageData;
        freeze.canvasSize = {double(frame->size.width()), double(frame->size.height())};
    }
    freeze.objects = {arrow({0.2, 0.7}, {0.55, 0.35})};
    FreezeFrameObject text;
    text.id = QUuid::createUuid();
    text.type = FreezeFrameObjectType::text;
    text.position = {0.7, 0.2};
    text.size = {0.2, 0.08};
    text.colorHex = QStringLiteral("#FFFFFF");
    text.text = QStringLiteral("Bloqueo directo");
    text.fontSize = 0.05;
    text.textHasBackground = true;
    freeze.objects.append(text);
    config.freezeFrames = {freeze};

    DetailedEditModalInputs inputs;
    inputs.context.item.detailedEdit = config;
    inputs.context.videoUrl = QUrl::fromLocalFile(video);
    inputs.context.clipIn = 0;
    inputs.context.clipOut = 7000;
    inputs.player = std::make_shared<MediaAppStatePlayer>(inputs.context.videoUrl);
    DetailedEditModal modal(std::move(inputs));
    modal.show();
    DetailedEditModalModel& model = modal.model();
    QElapsedTimer clock;
    clock.start();
    while (!model.isPreviewReady() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (scene == "slow") {
        model.selectSlowMotion();
    } else if (scene == "freeze") {
        model.selectFreezeEffect(freeze.id);
        model.setSelectedAnnotationObjectIds({text.id});
    } else if (scene == "hold") {
        model.togglePreviewPlayback();
    }
    const int seconds = qEnvironmentVariableIntValue("QM_DETAILEDIT_HARNESS_SECONDS");
    clock.restart();
    while (clock.elapsed() < 1000 * (seconds > 0 ? seconds : 8))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace
