// The detailed-edit modal driven with QTest over the real store and a production in a temporary
// folder: effects added at the playhead, drawn on, dragged and deleted, then saved into the item.

#include "FakeDetailedEditScheduler.h"
#include "FreezeFrameTestSupport.h"
#include "state/ProductionListsFixture.h"
#include "support/DiagnosticLines.h"
#include "support/FakeAppStatePlayer.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestVideos.h"
#include "support/WheelInput.h"
#include "ui/UnfocusedWheelGuard.h"

#include "export/DetailedEditFreezeAnnotationLayer.h"
#include "export/DetailedEditModal.h"
#include "export/DetailedEditTimelineBar.h"
#include "export/DetailedEditVideoOverlay.h"
#include "export/FreezeFrameCapture.h"
#include "model/JsonCoding.h"
#include "state/MediaAppStatePlayer.h"
#include "storage/StorageFiles.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// A freeze of a red picture, held for 1 s at 0.5 s of the clip's output.
DetailedFreezeFrame redFreezeFrame()
{
    QImage red(320, 240, QImage::Format_RGB32);
    red.fill(Qt::red);
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 500;
    freeze.durationMs = 1000;
    freeze.capturedImageData = encodeFreezeFramePicture(red);
    freeze.canvasSize = {320, 240};
    return freeze;
}

class DetailedEditModalFlow : public ProductionListsTest {
protected:
    // The modal over the first clip of the production, as the clip preview opens it.
    DetailedEditModal* openModal(const std::optional<DetailedEditConfig>& stored = std::nullopt,
                                 qint64 clipIn = 0, qint64 clipOut = 3000)
    {
        AppState& s = state ? *state : openProduction();
        listId = firstList().id;
        item = itemsOf(listId).first();
        if (stored) {
            s.listEditor().setProductionItemDetailedEdit(listId, item.id, stored);
            item = itemsOf(listId).first();
        }
        TestVideoSpec spec;
        spec.durationSeconds = int(clipOut / 1000) + 1;
        const QString video = TestVideos::path(spec);
        player->completeSeeksAtOnce = true;
        DetailedEditModalInputs inputs;
        inputs.context.id = QUuid::createUuid();
        inputs.context.item = item;
        inputs.context.videoUrl = QUrl::fromLocalFile(video);
        inputs.context.clipIn = clipIn;
        inputs.context.clipOut = clipOut;
        inputs.overlayStyleSettings = s.overlayStyleSettings();
        inputs.player = player;
        inputs.scheduler = clock;
        inputs.onSave = [this](const DetailedEditConfig& config) {
            ++saves;
            // What the clip preview does with the result.
            state->listEditor().setProductionItemDetailedEdit(
                listId, item.id,
                config.isEmpty() ? std::nullopt : std::optional<DetailedEditConfig>(config));
        };
        inputs.onCancel = [this] { ++cancels; };
        inputs.onClearAll = [this] {
            ++clears;
            state->listEditor().setProductionItemDetailedEdit(listId, item.id, std::nullopt);
        };
        modal = new DetailedEditModal(std::move(inputs));
        modal->setAttribute(Qt::WA_DeleteOnClose);
        modal->show();
        player->becomeReady();
        clock->advance(0.2);
        return modal;
    }

    template <typename T> T* child(const QString& name) const
    {
        T* found = modal->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }

    void drag(QWidget* widget, QPoint from, QPoint to)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 5; ++i) {
            const QPoint at = from + (to - from) * i / 5;
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<FakeAppStatePlayer> player = std::make_shared<FakeAppStatePlayer>();
    std::shared_ptr<FakeDetailedEditScheduler> clock =
        std::make_shared<FakeDetailedEditScheduler>();
    QPointer<DetailedEditModal> modal;
    QUuid listId;
    ProductionItem item;
    int saves = 0;
    int cancels = 0;
    int clears = 0;
};

TEST_F(DetailedEditModalFlow, EditsAreSavedIntoTheProductionFile)
{
    openModal();
    DetailedEditModalModel& model = modal->model();
    modal->resize(1280, 860);
    QCoreApplication::processEvents();

    // The playhead to 1 s: a scrub on the bar (above the effects, which take presses).
    DetailedEditTimelineBar* bar = modal->timelineBar();
    const int x1s = int(bar->xOfSource(1000));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x1s, 2));
    EXPECT_NEAR(player->time, 1.0, 0.01);

    click(child<QWidget>("detailedEditAddSlowMotionCard"));
    ASSERT_TRUE(model.hasSlowMotion());
    EXPECT_NEAR(model.slowStartMs(), 1000, 15);
    EXPECT_NE(modal->findChild<QWidget*>("detailedEditSlowMotionPanel"), nullptr);

    // Back to the overview, then a freeze at the playhead: the stage shows the drawing layer.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(int(bar->xOfSource(500)), 2));
    model.clearSelectedEffect();
    QCoreApplication::processEvents();
    click(child<QWidget>("detailedEditAddFreezeCard"));
    ASSERT_EQ(model.freezeFrames().size(), 1);
    const DetailedFreezeFrame added = model.freezeFrames().first();
    ASSERT_TRUE(added.capturedImageData.has_value());
    EXPECT_EQ(added.canvasSize.width, 320);
    // The picture is the frame at the playhead's source time (0.5 s: frame 12 at 25 fps), decoded
    // from the file, whatever the player shows at that moment.
    EXPECT_EQ(TestVideos::frameNumberInImage(QImage::fromData(*added.capturedImageData)), 12);
    DetailedEditFreezeAnnotationLayer* layer = modal->annotationLayer();
    ASSERT_TRUE(layer->isVisible());

    // An arrow drawn across the picture.
    click(child<QToolButton>("detailedEditTool_arrow"));
    EXPECT_EQ(model.annotationTool(), FreezeFrameAnnotationTool::arrow);
    const QRectF canvas = layer->canvasRect();
    ASSERT_FALSE(canvas.isEmpty());
    drag(layer, (canvas.topLeft() + QPointF(40, 40)).toPoint(),
         (canvas.center() + QPointF(30, 20)).toPoint());
    ASSERT_EQ(model.freezeFrames().first().objects.size(), 1);
    EXPECT_EQ(model.freezeFrames().first().objects.first().type, FreezeFrameObjectType::arrow);

    // The marker dragged to the right in 40 steps, across the ramp into the slow section: its
    // leading edge (the freeze's source time) stays under the pointer at every move and after the
    // release.
    const QRectF marker = bar->freezeMarkerRect(added.id);
    const QPoint grab(int(marker.left()) + 2, int(marker.center().y()));
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    QPoint pointer = grab;
    for (int step = 1; step <= 40; ++step) {
        pointer = grab + QPoint(6 * step, 0);
        QMouseEvent move(QEvent::MouseMove, pointer, bar->mapToGlobal(pointer), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        EXPECT_NEAR(bar->freezeMarkerRect(added.id).left(), pointer.x(), 1.0) << "move " << step;
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, pointer);
    QCoreApplication::processEvents();
    EXPECT_NEAR(bar->freezeMarkerRect(added.id).left(), pointer.x(), 1.0);
    const double pointerSourceMs = bar->sourceAt(pointer.x());
    ASSERT_GT(pointerSourceMs, model.slowStartMs() - model.rampMs());

    // A second freeze, deleted with the Delete key while it is the selected effect.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(int(bar->xOfSource(2500)), 2));
    model.clearSelectedEffect();
    QCoreApplication::processEvents();
    click(child<QWidget>("detailedEditAddFreezeCard"));
    ASSERT_EQ(model.freezeFrames().size(), 2);
    QTest::keyClick(modal, Qt::Key_Delete);
    ASSERT_EQ(model.freezeFrames().size(), 1);
    EXPECT_EQ(model.freezeFrames().first().id, added.id);

    click(child<QPushButton>("detailedEditSaveButton"));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(cancels, 0);
    const ProductionSnapshot saved = savedProduction();
    const ProductionItem& stored = saved.manualLists.first().items.first();
    ASSERT_TRUE(stored.detailedEdit);
    ASSERT_TRUE(stored.detailedEdit->slowMotion);
    ASSERT_EQ(stored.detailedEdit->freezeFrames.size(), 1);
    EXPECT_EQ(stored.detailedEdit->freezeFrames.first().objects.size(), 1);
    // The saved freeze holds the picture at the pointer's source time in the plan export uses.
    std::optional<qint64> heldMs;
    for (const OutputSegment& piece : planDetailedEditSegments(0, 3000, *stored.detailedEdit))
        if (piece.kind == OutputSegment::Kind::freezeHold)
            heldMs = piece.sourceMs();
    ASSERT_TRUE(heldMs);
    EXPECT_NEAR(double(*heldMs), pointerSourceMs, 1.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(modal.isNull()); // closed and deleted
}

TEST_F(DetailedEditModalFlow, AStoredBadgeSwitchedOffStaysOff)
{
    DetailedEditConfig stored;
    SlowMotionConfig slow;
    slow.slowStartMs = 1000;
    slow.slowEndMs = 2000;
    slow.repeatNormalBefore = true;
    slow.showReplayBadge = false;
    stored.slowMotion = slow;
    openModal(stored);
    EXPECT_FALSE(modal->model().showReplayBadge());
    EXPECT_EQ(modal->model().previewClipPhase(), DetailedEditClipPhase::repeatBefore);
    click(child<QPushButton>("detailedEditSaveButton"));
    const ProductionSnapshot saved = savedProduction();
    ASSERT_TRUE(saved.manualLists.first().items.first().detailedEdit);
    EXPECT_FALSE(saved.manualLists.first().items.first().detailedEdit->slowMotion->showReplayBadge);
}

TEST_F(DetailedEditModalFlow, ClearingRemovesTheLegacyFileForGood)
{
    AppState& s = openProduction();
    (void)s;
    const QUuid itemId = firstList().items.first().id;
    // An older per-item file with a slow motion that the user now removes.
    DetailedEditConfig legacy;
    SlowMotionConfig slow;
    slow.slowStartMs = 500;
    slow.slowEndMs = 1500;
    legacy.slowMotion = slow;
    const QString folder = QDir(root).filePath("internal/DetailedEdits");
    QDir().mkpath(folder);
    const QString legacyPath = folder + "/detailed_" + uuidText(itemId) + ".json";
    QFile file(legacyPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(legacy.toJson().dump()));
    file.close();

    // Opened as the clip preview opens it, with the on-disk store.
    item = firstList().items.first();
    listId = firstList().id;
    DetailedEditContext context;
    context.item = item;
    context.clipIn = 0;
    context.clipOut = 3000;
    modal = DetailedEditModal::present(
        *state, DetailedEditModalServices{nullptr, store.get()}, context,
        [this](const DetailedEditConfig&) { ++saves; }, [this] { ++cancels; },
        [this] {
            ++clears;
            state->listEditor().setProductionItemDetailedEdit(listId, item.id, std::nullopt);
        },
        nullptr);
    // The older file fills the item that has no edit of its own.
    EXPECT_TRUE(modal->model().hasSlowMotion());
    modal->requestClearEffects();
    QCoreApplication::processEvents();
    auto* box = modal->findChild<QMessageBox*>("detailedEditClearConfirmation");
    ASSERT_NE(box, nullptr);
    QPushButton* remove = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::DestructiveRole)
            remove = qobject_cast<QPushButton*>(button);
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(saves, 0);
    const ProductionSnapshot saved = savedProduction();
    EXPECT_FALSE(saved.manualLists.first().items.first().detailedEdit);
    EXPECT_FALSE(QFileInfo::exists(legacyPath));
}

// An older per-item file that does not decode is told once per run however often the editor
// reads it, and is kept for the user to recover.
TEST_F(DetailedEditModalFlow, AnUndecodableLegacyFileIsToldOnceAndKept)
{
    openProduction();
    item = firstList().items.first();
    listId = firstList().id;
    const QString folder = QDir(root).filePath("internal/DetailedEdits");
    QDir().mkpath(folder);
    const QString legacyPath = folder + "/detailed_" + uuidText(item.id) + ".json";
    const QByteArray damaged = "{\"slowMotion\": [";
    QFile file(legacyPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    DetailedEditContext context;
    context.item = item;
    context.clipIn = 0;
    context.clipOut = 3000;
    const DiagnosticLines told;
    for (const char* closing :
         {"detailedEditCancelButton", "detailedEditSaveButton", "detailedEditSaveButton"}) {
        modal = DetailedEditModal::present(
            *state, DetailedEditModalServices{nullptr, store.get()}, context,
            [this](const DetailedEditConfig&) { ++saves; }, [this] { ++cancels; },
            [this] { ++clears; }, nullptr);
        EXPECT_FALSE(modal->model().hasSlowMotion());
        click(child<QPushButton>(closing));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(told.count(QStringLiteral("Error cargando edición detallada legacy")), 1)
        << told.lines().join(u'\n').toStdString();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(saves, 2);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

// A held freeze fades in over the video and, once the hold is over, fades out, drawn until it
// has faded.
TEST_F(DetailedEditModalFlow, TheHeldFreezeFadesInAndOut)
{
    const DetailedFreezeFrame freeze = redFreezeFrame();
    DetailedEditConfig stored;
    stored.freezeFrames = {freeze};
    openModal(stored);
    modal->resize(1280, 860);
    QCoreApplication::processEvents();
    DetailedEditModalModel& model = modal->model();
    DetailedEditVideoOverlay* overlay = modal->videoOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->drawnFreeze());
    const auto centre = [&] {
        return overlay->grab().toImage().pixelColor(overlay->rect().center());
    };
    const auto play = [&](const std::function<bool()>& until) {
        constexpr double tick = 1.0 / 30;
        for (int i = 0; i < 300 && !until(); ++i) {
            player->time = std::max(0.0, player->time + player->rate() * tick);
            clock->advance(tick);
            player->tick(player->time);
        }
        QCoreApplication::processEvents();
        return until();
    };

    // A fade runs for its length and ends at its opacity; half-way the freeze is less than half
    // shown either way (eased in: slow to rise; eased out: quick to fall).
    const auto runFade = [&](int lengthMs, double endOpacity) {
        QVariantAnimation& fade = overlay->freezeFade();
        EXPECT_EQ(fade.state(), QAbstractAnimation::Running);
        EXPECT_EQ(fade.duration(), lengthMs);
        fade.setCurrentTime(lengthMs / 2);
        EXPECT_GT(overlay->freezeOpacity(), 0.0);
        EXPECT_LT(overlay->freezeOpacity(), 0.5);
        fade.setCurrentTime(lengthMs);
        EXPECT_DOUBLE_EQ(overlay->freezeOpacity(), endOpacity);
    };

    model.togglePreviewPlayback();
    ASSERT_TRUE(play([&] { return model.displayingFreeze().has_value(); }));
    ASSERT_TRUE(overlay->drawnFreeze());
    EXPECT_EQ(overlay->drawnFreeze()->id, freeze.id);
    runFade(150, 1.0);
    const QColor held = centre();
    EXPECT_GT(held.red(), 200);
    EXPECT_LT(held.green(), 60);

    ASSERT_TRUE(play([&] { return !model.displayingFreeze().has_value(); }));
    ASSERT_TRUE(overlay->drawnFreeze()); // still drawn while it fades
    runFade(200, 0.0);
    EXPECT_FALSE(overlay->drawnFreeze());
    EXPECT_LT(centre().red(), 100);
}

// The effects line of a 5-10 s clip: the clip's in and out times stand under the line's two
// ends and stay there when a slow motion brings its hint; a freeze at the clip's end is drawn on
// the line.
// Scrolled with the wheel over its sidebar, the editor changes no value that passes under the
// pointer, whichever effect and drawing the sidebar shows; focused, a control takes the wheel.
TEST_F(DetailedEditModalFlow, AnUnfocusedWheelScrollsTheSidebarAndChangesNothing)
{
    installUnfocusedWheelGuard();
    DetailedFreezeFrame freeze = redFreezeFrame();
    const FreezeFrameObject arrow = freezeObject(Type::arrow, 0.2, 0.7, 0.3, -0.3);
    FreezeFrameObject text = freezeObject(Type::text, 0.7, 0.2, 0.2, 0.08);
    text.text = QStringLiteral("Bloqueo directo");
    text.fontSize = 0.05;
    freeze.objects = {arrow, text};
    DetailedEditConfig stored;
    SlowMotionConfig slow;
    slow.slowStartMs = 1500;
    slow.slowEndMs = 2500;
    slow.rampMs = 200;
    stored.slowMotion = slow;
    stored.freezeFrames = {freeze};
    openModal(stored);
    DetailedEditModalModel& model = modal->model();
    auto* sidebar = modal->findChild<QScrollArea*>(QStringLiteral("detailedEditSidebar"));
    ASSERT_NE(sidebar, nullptr);
    // Short, so that every panel scrolls (the modal keeps a height of its own).
    sidebar->setFixedHeight(200);
    const auto edit = [&model] {
        return QVariant(QString::fromStdString(model.currentEditConfig().toJson().dump()));
    };
    const struct {
        const char* shown;
        std::function<void()> select;
    } states[] = {
        {"the slow motion", [&] { model.selectSlowMotion(); }},
        {"the freeze", [&] { model.selectFreezeEffect(freeze.id); }},
        {"the freeze's arrow",
         [&] {
             model.selectFreezeEffect(freeze.id);
             model.setSelectedAnnotationObjectIds({arrow.id});
         }},
        {"the freeze's text",
         [&] {
             model.selectFreezeEffect(freeze.id);
             model.setSelectedAnnotationObjectIds({text.id});
         }},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.shown);
        state.select();
        QCoreApplication::processEvents();
        ASSERT_GT(sidebar->verticalScrollBar()->maximum(), 0) << "the sidebar does not scroll";
        expectUnfocusedWheelChangesNothing([sidebar] { return sidebar->widget(); }, true, edit);
    }
}

TEST_F(DetailedEditModalFlow, TheEffectsLineShowsTheClipsEndsUnderItsEnds)
{
    openModal(std::nullopt, 5000, 10000);
    modal->resize(1280, 860);
    QCoreApplication::processEvents();
    DetailedEditTimelineBar* bar = modal->timelineBar();
    auto* in = child<QLabel>("detailedEditClipInTime");
    auto* out = child<QLabel>("detailedEditClipOutTime");
    ASSERT_TRUE(in && out);
    EXPECT_EQ(in->text(), QStringLiteral("00:05.00"));
    EXPECT_EQ(out->text(), QStringLiteral("00:10.00"));
    const auto place = [&](QWidget* label) {
        return QRect(label->mapTo(modal, QPoint(0, 0)), label->size());
    };
    const QRect line(bar->mapTo(modal, QPoint(0, 0)), bar->size());
    const auto underTheEnds = [&](const char* when) {
        // The text's own extent, whatever the label's box.
        const QRect inBox = place(in);
        const QRect outBox = place(out);
        const int inText = in->fontMetrics().horizontalAdvance(in->text());
        const int outText = out->fontMetrics().horizontalAdvance(out->text());
        EXPECT_LE(std::abs(inBox.left() - line.left()), 2) << when;
        EXPECT_LE(inText, inBox.width() + 1) << when;
        EXPECT_LE(std::abs(outBox.right() - line.right()), 2) << when;
        EXPECT_LE(outText, outBox.width() + 1) << when;
        EXPECT_TRUE(in->alignment() & Qt::AlignLeft) << when;
        EXPECT_TRUE(out->alignment() & Qt::AlignRight) << when;
    };
    underTheEnds("plain clip");
    const QRect inBefore = place(in);
    const QRect outBefore = place(out);

    click(child<QWidget>("detailedEditAddSlowMotionCard"));
    ASSERT_TRUE(modal->model().hasSlowMotion());
    QCoreApplication::processEvents();
    underTheEnds("with slow motion");
    EXPECT_EQ(place(in), inBefore);
    EXPECT_EQ(place(out), outBefore);

    // A freeze of 3 s near the clip's end.
    modal->model().clearSelectedEffect();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(int(bar->xOfSource(9800)), 2));
    modal->model().clearSelectedEffect();
    QCoreApplication::processEvents();
    click(child<QWidget>("detailedEditAddFreezeCard"));
    ASSERT_EQ(modal->model().freezeFrames().size(), 1);
    const QRectF marker = bar->freezeMarkerRect(modal->model().freezeFrames().first().id);
    EXPECT_GE(marker.left(), 0.0);
    EXPECT_LE(marker.right(), double(bar->width()));
    EXPECT_GE(marker.width(), 10.0);
}

TEST_F(DetailedEditModalFlow, EscapeCancelsAndKeysDriveTheTransport)
{
    openModal();
    QTest::keyClick(modal, Qt::Key_L);
    EXPECT_EQ(modal->model().forwardSpeedLabel(), QStringLiteral("×2"));
    QTest::keyClick(modal, Qt::Key_K);
    EXPECT_FALSE(modal->model().isPreviewPlaybackActive());
    QTest::keyClick(modal, Qt::Key_M);
    EXPECT_NEAR(player->time, 0.04, 1e-6);
    QTest::keyClick(modal, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(saves, 0);
}

} // namespace

// The modal as the clip preview presents it, with the store's real players.
class DetailedEditModalRealPlayer : public DetailedEditModalFlow {
protected:
    DetailedEditModal* present(qint64 clipIn, qint64 clipOut,
                               const std::optional<DetailedEditConfig>& edit = std::nullopt)
    {
        AppState& s = state ? *state : openProduction();
        TestVideoSpec spec;
        spec.durationSeconds = 2;
        DetailedEditContext context;
        context.id = QUuid::createUuid();
        context.item = itemsOf(firstList().id).first();
        context.item.detailedEdit = edit;
        context.videoUrl = QUrl::fromLocalFile(TestVideos::path(spec));
        context.clipIn = clipIn;
        context.clipOut = clipOut;
        DetailedEditModalServices services;
        services.playerFactory = &players;
        modal = DetailedEditModal::present(s, services, context, {}, {}, {}, nullptr);
        return modal;
    }
    static bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, 20000);
    }

    MediaAppStatePlayerFactory players{MpvCoreSettings{false, false}};
};

TEST_F(DetailedEditModalRealPlayer, AClipThatStartsPastItsVideosEndSaysSoAndPlaysNothing)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    // Of the 2 s video: 440 s past its end, and at its end.
    const struct {
        qint64 inMs;
        QString notice;
    } cases[] = {
        {442000, "This clip starts at 07:22.00, at or after the end of its video (00:02.00): "
                 "there is nothing of it to play."},
        {2000, "This clip starts at 00:02.00, at or after the end of its video (00:02.00): "
               "there is nothing of it to play."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inMs);
        DetailedEditModal* shown = present(c.inMs, c.inMs + 2000);
        DetailedEditModalModel& model = shown->model();
        ASSERT_TRUE(waitFor([&] { return model.isPreviewReady(); }));
        const auto* notice = child<QLabel>(QStringLiteral("detailedEditPastVideoEndNotice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), c.notice);
        click(child<QToolButton>(QStringLiteral("detailedEditPlayButton")));
        EXPECT_FALSE(model.isPlayingPreview());
        EXPECT_FALSE(model.isPreviewPlaybackActive());
        shown->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(DetailedEditModalRealPlayer, AClipThatEndsPastItsVideosEndPlaysEachPassToIt)
{
    // From 1 s to 3.5 s of the 2 s video, with a replay after the slow motion: the main pass and
    // the replay each end at the video's end, then Play starts again from the in point.
    DetailedEditConfig edit;
    SlowMotionConfig slow;
    slow.slowStartMs = 1200;
    slow.slowEndMs = 1400;
    slow.factor = SlowMotionFactor::half;
    slow.rampMs = 0;
    slow.repeatNormalAfter = true;
    edit.slowMotion = slow;
    DetailedEditModal* shown = present(1000, 3500, edit);
    DetailedEditModalModel& model = shown->model();
    ASSERT_TRUE(waitFor([&] { return model.isPreviewReady(); }));
    QToolButton* play = child<QToolButton>(QStringLiteral("detailedEditPlayButton"));
    click(play);
    ASSERT_TRUE(waitFor([&] {
        return model.previewClipPhase() == DetailedEditClipPhase::repeatAfter &&
               model.isPreviewPlaybackActive();
    }));
    // The replay ends too, back at the in point.
    ASSERT_TRUE(waitFor(
        [&] { return !model.isPlayingPreview() && model.playerSourceMs().value_or(0) < 1100; }));
    EXPECT_FALSE(model.isPreviewPlaybackActive());
    click(play);
    EXPECT_TRUE(waitFor([&] {
        return model.isPreviewPlaybackActive() && model.playerSourceMs().value_or(0) < 1800;
    }));
    shown->close();
}
