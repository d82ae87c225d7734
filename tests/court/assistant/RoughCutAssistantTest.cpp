#include "court/assistant/CourtEnvironmentV11SetupView.h"
#include "court/assistant/RoughCutGeneration.h"
#include "court/assistant/RoughCutMarkingHost.h"

#include "../CourtStoreFixture.h"
#include "../roughcut/RoughCutVideos.h"
#include "model/AnalysisSnapshot.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "storage/AnalysisPayload.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class FakeHost final : public RoughCutMarkingHost {
public:
    double videoDisplayAspectRatio() const override { return 16.0 / 9.0; }
    bool showNextStep() const override { return m_show; }
    void setShowNextStep(bool show) override
    {
        if (show == m_show)
            return;
        m_show = show;
        emit showNextStepChanged();
    }
    int generatedClipCount() const override { return m_count; }
    void setGeneratedClipCount(int count) override
    {
        m_count = count;
        emit generatedClipCountChanged();
    }
    void beginClipTagging() override
    {
        ++taggings;
        setShowNextStep(false);
    }
    void closeAssistantWindow() override
    {
        ++closes;
        if (onClose)
            onClose();
    }

    int taggings = 0;
    int closes = 0;
    std::function<void()> onClose;

private:
    bool m_show = false;
    int m_count = 0;
};

std::optional<AnalysisSnapshot> storedAnalysis(CourtStoreFixture& fixture)
{
    fixture.waitForWrites();
    const QString root = fixture.root();
    QDirIterator files(root, {"*.ay"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            return AnalysisPayload::fromJson(Json::parse(file.readAll().toStdString())).snapshot;
    }
    return std::nullopt;
}

CourtEnvironmentSessionV11 recordWith(QList<CourtEnvironmentPaintStrokeV11> strokes,
                                      QList<CourtEnvironmentSafeRegionV11> regions = {})
{
    CourtEnvironmentSessionV11 record;
    record.paintStrokes = std::move(strokes);
    record.safeRegions = std::move(regions);
    return record;
}

CourtEnvironmentPaintStrokeV11 zone(CourtPaintScreenHalf half, int points = 4)
{
    QList<CGPointCodable> corners{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return {QUuid::createUuid(), half, corners.mid(0, points)};
}

class AssistantFixture : public ::testing::Test {
protected:
    AssistantFixture() : fixture([](const QUrl&) { return std::make_shared<FakeAppStatePlayer>(); })
    {
    }

    bool loadReferenceVideo()
    {
        return fixture.loadVideo(greyVideo("reference-g50", referenceMatch()));
    }

    void open()
    {
        view = std::make_unique<CourtEnvironmentV11SetupView>(fixture.store(), host, notifications,
                                                              [this] { ++dismissals; });
        host->onClose = [this] { view.reset(); };
        view->resize(560, 640);
        view->show();
        QApplication::processEvents();
    }

    template <typename T> T* child(const char* name)
    {
        return view ? view->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    }

    QList<QPair<QString, bool>> cards()
    {
        QList<QPair<QString, bool>> result;
        for (QWidget* card : view->findChildren<QWidget*>("roughCutCard")) {
            if (card->isVisibleTo(view.get()))
                result.append({card->property("step").toString(), card->property("done").toBool()});
        }
        return result;
    }

    bool waitUntilIdle()
    {
        return CourtStoreFixture::waitFor([this] { return !view || !view->isScanningRoughCuts(); },
                                          30000);
    }

    CourtStoreFixture fixture;
    NotificationCenter notifications;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::unique_ptr<CourtEnvironmentV11SetupView> view;
    int dismissals = 0;
};

TEST_F(AssistantFixture, SegmentMarksOnTheRealStore)
{
    ASSERT_TRUE(fixture.loadVideo(fixture.placeholderVideo()));
    AppState& store = fixture.store();
    struct Row {
        QList<qint64> cuts;
        qint64 durationMs;
        QList<AppState::SegmentRange> pieces;
    };
    const Row rows[] = {
        {{}, 95000, {{0, 23750}, {23750, 47500}, {47500, 71250}, {71250, 95000}}},
        {{10000, 10500, 40000},
         100000,
         {{0, 10000}, {10000, 40000}, {40000, 70000}, {70000, 100000}}},
        {{1600}, 20000, {{1600, 20000}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AppState::iaSegmentRanges(row.cuts, row.durationMs), row.pieces);

    EXPECT_EQ(store.applyIaSegmentMarks({}, 95000), 4);
    const auto first = storedAnalysis(fixture);
    ASSERT_TRUE(first && first->activeIaSegmentationPassId);
    EXPECT_EQ(first->marks.size(), 4);
    EXPECT_EQ(store.applyIaSegmentMarks({1600}, 20000), 1);
    const auto second = storedAnalysis(fixture);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->marks.size(), 1);
    ASSERT_EQ(second->iaSupersededMarkPasses.size(), 1);
    EXPECT_EQ(second->iaSupersededMarkPasses[0].marks.size(), 4);
    EXPECT_NE(second->activeIaSegmentationPassId, first->activeIaSegmentationPassId);
}

TEST_F(AssistantFixture, AStoredRecordOpensOnTheGenerateStep)
{
    ASSERT_TRUE(loadReferenceVideo());
    const CourtEnvironmentSafeRegionV11 hoop{
        QUuid::createUuid(), {0.1, 0.1, 0.1, 0.1}, CourtSafeRegionRole::leftHoop};
    fixture.store().setCourtEnvironment(
        recordWith({zone(CourtPaintScreenHalf::left), zone(CourtPaintScreenHalf::left),
                    zone(CourtPaintScreenHalf::right)},
                   {hoop}));
    open();
    EXPECT_EQ(cards(), (QList<QPair<QString, bool>>{{"1", true}, {"2", true}, {"3", false}}));
    const QString expected = localizedAppFormat("court.resumen.pista.fmt",
                                                {localizedAppString("court.izquierda") + ", " +
                                                 localizedAppString("court.derecha")}) +
                             " · " + localizedAppFormat("court.resumen.canastas.fmt", {1});
    EXPECT_EQ(view->zoneSummaryText(), expected);
    EXPECT_TRUE(child<QPushButton>("roughCutGenerate")->isEnabled());

    // Step 1 edited: steps 2 and 3 go; step 2 edited: a new preset completes it again.
    child<QPushButton>("roughCutEditStep1")->click();
    QApplication::processEvents();
    EXPECT_EQ(cards(), (QList<QPair<QString, bool>>{{"1", false}}));
    EXPECT_EQ(view->completedWizardStep(), 0);
    view->completeZoneStep();
    QApplication::processEvents();
    child<QPushButton>("roughCutEditStep2")->click();
    QApplication::processEvents();
    EXPECT_EQ(cards(), (QList<QPair<QString, bool>>{{"1", true}, {"2", false}, {"3", false}}));
    child<QToolButton>("roughCutVolume1")->click(); // the same preset: nothing
    QApplication::processEvents();
    EXPECT_EQ(view->openWizardStep(), IASetupWizardStep::volume);
    child<QToolButton>("roughCutVolume2")->click();
    QApplication::processEvents();
    EXPECT_EQ(view->openWizardStep(), IASetupWizardStep::generate);
    EXPECT_EQ(view->roughCutVolumePreset(), IARoughCutVolumePreset::many);
}

TEST_F(AssistantFixture, WhenTheRecordIsWritten)
{
    ASSERT_TRUE(loadReferenceVideo());
    open();
    EXPECT_EQ(cards(), (QList<QPair<QString, bool>>{{"1", false}}));
    EXPECT_TRUE(child<QLabel>("roughCutNothingMarked"));
    // Inline editing: nothing per change, the draft at done (stored even when not usable).
    view->startInlineZoneEditing();
    ASSERT_TRUE(view->inlineEditor());
    view->inlineEditor()->model().appendLivePoint({0.1, 0.1}, false);
    view->inlineEditor()->model().appendLivePoint({0.5, 0.1}, false);
    view->inlineEditor()->model().appendLivePoint({0.5, 0.5}, false);
    view->inlineEditor()->model().closeZone();
    EXPECT_FALSE(storedAnalysis(fixture)->courtEnvironmentV11);
    view->inlineEditor()->model().finishEditing();
    QApplication::processEvents();
    EXPECT_FALSE(view->isEditingZoneInline());
    ASSERT_TRUE(storedAnalysis(fixture)->courtEnvironmentV11);
    EXPECT_EQ(storedAnalysis(fixture)->courtEnvironmentV11->paintStrokes.size(), 1);
    EXPECT_EQ(view->openWizardStep(), IASetupWizardStep::generate);

    // Closing by the window's control stores a changed draft; cancel does not.
    fixture.store().setCourtEnvironment(std::nullopt);
    view.reset();
    EXPECT_TRUE(storedAnalysis(fixture)->courtEnvironmentV11);
    open();
    child<QPushButton>("roughCutClear")->click();
    EXPECT_FALSE(storedAnalysis(fixture)->courtEnvironmentV11);
    EXPECT_EQ(dismissals, 1);
    view.reset();
    EXPECT_FALSE(storedAnalysis(fixture)->courtEnvironmentV11);
}

TEST_F(AssistantFixture, GenerateButtonStates)
{
    // No current media: step 1 open with its hint, save stores nothing.
    open();
    EXPECT_EQ(cards(), (QList<QPair<QString, bool>>{{"1", false}}));
    EXPECT_FALSE(child<QPushButton>("roughCutDefineZone")->isEnabled());
    child<QPushButton>("roughCutSave")->click();
    EXPECT_EQ(dismissals, 1);
    view.reset();

    ASSERT_TRUE(loadReferenceVideo());
    fixture.store().setCourtEnvironment(recordWith({zone(CourtPaintScreenHalf::left, 2)}));
    open();
    EXPECT_FALSE(view->hasUsableZone());
    EXPECT_EQ(view->completedWizardStep(), 0);
    view->startRoughCutGeneration();
    EXPECT_EQ(view->roughCutStatus(), localizedAppString("court.error.no.regions.rough"));
    view.reset();

    fixture.store().setCourtEnvironment(
        recordWith({}, {{QUuid::createUuid(), {0.4, 0.4, 0.2, 0.2}, std::nullopt}}));
    open();
    EXPECT_TRUE(child<QPushButton>("roughCutGenerate")->isEnabled());
    EXPECT_EQ(view->zoneSummaryText(), QString());
    Media noVideo = *fixture.store().currentMedia();
    noVideo.videoPath.reset();
    fixture.store().setCurrentMedia(noVideo);
    QApplication::processEvents();
    EXPECT_FALSE(child<QPushButton>("roughCutGenerate")->isEnabled());
    view->startRoughCutGeneration();
    EXPECT_EQ(view->roughCutStatus(), localizedAppString("court.error.no.video"));
}

TEST_F(AssistantFixture, ARunMakesMarksAndOffersTheNextStep)
{
    ASSERT_TRUE(loadReferenceVideo());
    fixture.store().setCourtEnvironment(recordWith(
        {{QUuid::createUuid(), CourtPaintScreenHalf::left, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}}}));
    open();
    child<QPushButton>("roughCutGenerate")->click();
    EXPECT_TRUE(view->isScanningRoughCuts());
    EXPECT_TRUE(view->progressOverlay()->isVisible());
    EXPECT_TRUE(view->progressOverlay()->spinner()->isTurning());
    EXPECT_FALSE(child<QPushButton>("roughCutSave")->isEnabled());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(view->progressOverlay()->isVisible());
    EXPECT_EQ(view->roughCutStatus(), localizedAppFormat("court.rough.cortes.listo.fmt", {3}));
    EXPECT_TRUE(host->showNextStep());
    EXPECT_EQ(host->generatedClipCount(), 3);

    const auto stored = storedAnalysis(fixture);
    ASSERT_TRUE(stored);
    QList<QPair<qint64, qint64>> pieces;
    for (const Mark& mark : stored->marks) {
        pieces.append({mark.tInMs, mark.tOutMs});
        EXPECT_EQ(mark.iaSegmentationPassId, stored->activeIaSegmentationPassId);
    }
    EXPECT_EQ(pieces, (QList<QPair<qint64, qint64>>{{0, 16000}, {16000, 40000}, {40000, 60000}}));

    ASSERT_TRUE(view->nextStepSheet());
    EXPECT_TRUE(view->nextStepSheet()->isVisible());
    EXPECT_EQ(view->nextStepSheet()->findChild<QLabel*>("roughCutNextStepCount")->text(),
              localizedAppFormat("court.rough.cortes.creados.fmt", {3}));
    // Closed otherwise than by its buttons: the flag goes, the assistant stays.
    view->nextStepSheet()->reject();
    QApplication::processEvents();
    EXPECT_FALSE(host->showNextStep());
    EXPECT_EQ(host->closes, 0);

    child<QPushButton>("roughCutGenerate")->click();
    ASSERT_TRUE(waitUntilIdle());
    const auto again = storedAnalysis(fixture);
    EXPECT_EQ(again->marks.size(), 3);
    ASSERT_EQ(again->iaSupersededMarkPasses.size(), 1);
    EXPECT_EQ(again->iaSupersededMarkPasses[0].marks.size(), 3);

    // Each sheet action.
    bool wentToProduction = false;
    QObject observer;
    notifications.observe(AppState::goToProductionFromMarkingNotification, &observer,
                          [&](const QVariantMap&) { wentToProduction = true; });
    view->nextStepSheet()->findChild<QPushButton*>("roughCutGoToProduction")->click();
    QApplication::processEvents();
    EXPECT_TRUE(wentToProduction);
    EXPECT_EQ(host->closes, 1);
    EXPECT_FALSE(view);

    host->setShowNextStep(true);
    open();
    ASSERT_TRUE(view->nextStepSheet());
    view->nextStepSheet()->findChild<QPushButton*>("roughCutTagClips")->click();
    QApplication::processEvents();
    EXPECT_EQ(host->taggings, 1);
    EXPECT_EQ(host->closes, 2);

    host->setShowNextStep(true);
    open();
    view->nextStepSheet()->findChild<QPushButton*>("roughCutContinueLive")->click();
    QApplication::processEvents();
    EXPECT_FALSE(host->showNextStep());
    EXPECT_EQ(host->closes, 3);
    EXPECT_EQ(host->taggings, 1);
}

TEST_F(AssistantFixture, AnotherVideoDuringTheRunGetsNoMarks)
{
    ASSERT_TRUE(loadReferenceVideo());
    fixture.store().setCourtEnvironment(recordWith({zone(CourtPaintScreenHalf::left)}));
    open();
    child<QPushButton>("roughCutGenerate")->click();
    Media other = *fixture.store().currentMedia();
    other.id = QUuid::createUuid();
    fixture.store().setCurrentMedia(other);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(view->roughCutStatus(), localizedAppString("court.rough.video.cambiado"));
    EXPECT_FALSE(host->showNextStep());
    EXPECT_TRUE(storedAnalysis(fixture)->marks.isEmpty());

    // A failing scan shows its error; the assistant gone, a run still makes its marks.
    const RoughCutScanFailure failure{CourtEnvironmentV11EngineError::assetOpenFailed, {}};
    EXPECT_EQ(RoughCutGeneration::failureStatus(failure),
              localizedAppString("court.error.asset.open"));
}

// A video that can no longer be read says why in the interface's language, never in the media
// layer's own words.
TEST_F(AssistantFixture, AnUnreadableVideoSaysWhyInTheInterfaceLanguage)
{
    const QString video = QDir(fixture.root()).filePath("Partido.mp4");
    ASSERT_TRUE(QFile::copy(greyVideo("reference-g50", referenceMatch()), video));
    ASSERT_TRUE(fixture.loadVideo(video));
    fixture.store().setCourtEnvironment(recordWith({zone(CourtPaintScreenHalf::left)}));
    constexpr auto english = QuillmereLanguagePreference::english;
    constexpr auto spanish = QuillmereLanguagePreference::spanish;
    const struct {
        QuillmereLanguagePreference language;
        bool removed; // else overwritten with text
        const char* status;
    } rows[] = {
        {spanish, false, "El archivo no tiene imagen de vídeo que recorrer."},
        {english, false, "The file holds no video picture to scan."},
        {spanish, true, "No se encuentra el archivo del vídeo."},
        {english, true, "The video file cannot be found."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        const ScopedInterfaceLanguage scoped(row.language);
        QFile::remove(video);
        if (!row.removed) {
            QFile file(video);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a video at all");
        }
        open();
        child<QPushButton>("roughCutGenerate")->click();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(view->roughCutStatus(), QString::fromUtf8(row.status));
        EXPECT_FALSE(host->showNextStep());
    }
}

TEST_F(AssistantFixture, ARunOutlivesItsAssistant)
{
    ASSERT_TRUE(loadReferenceVideo());
    fixture.store().setCourtEnvironment(recordWith({zone(CourtPaintScreenHalf::left)}));
    open();
    child<QPushButton>("roughCutGenerate")->click();
    view.reset();
    ASSERT_TRUE(CourtStoreFixture::waitFor([this] { return host->showNextStep(); }, 30000));
    EXPECT_EQ(host->generatedClipCount(), 3);
    EXPECT_EQ(storedAnalysis(fixture)->marks.size(), 3);
}

} // namespace

namespace {

// Pictures of the standalone editor and of a run under way, for a person to look at:
// QM_ROUGHCUT_PICTURES=folder.
TEST_F(AssistantFixture, PicturesToLookAt)
{
    const QString folder = qEnvironmentVariable("QM_ROUGHCUT_PICTURES");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QM_ROUGHCUT_PICTURES to a folder";
    ASSERT_TRUE(loadReferenceVideo());
    CourtEnvironmentSessionV11 record =
        recordWith({{QUuid::createUuid(),
                     CourtPaintScreenHalf::left,
                     {{0.05, 0.5}, {0.3, 0.45}, {0.33, 0.9}, {0.02, 0.95}}}},
                   {{QUuid::createUuid(), {0.05, 0.1, 0.1, 0.15}, CourtSafeRegionRole::leftHoop},
                    {QUuid::createUuid(), {0.85, 0.1, 0.1, 0.15}, CourtSafeRegionRole::rightHoop}});
    fixture.store().setCourtEnvironment(record);

    CourtRegionEditorInputs inputs;
    inputs.paintStrokes = [&] { return record.paintStrokes; };
    inputs.safeRegions = [&] { return record.safeRegions; };
    inputs.player = fixture.store().player();
    CourtEnvironmentROIEditorView standalone(std::move(inputs));
    standalone.resize(900, 820);
    standalone.show();
    standalone.model().appendLivePoint({0.4, 0.5}, false);
    standalone.model().appendLivePoint({0.6, 0.45}, false);
    standalone.model().appendLivePoint({0.62, 0.8}, false);
    QApplication::processEvents();
    standalone.grab().save(QDir(folder).filePath("standalone-editor.png"));
    standalone.model().setTab(ROIEditorTab::hoops);
    QApplication::processEvents();
    standalone.grab().save(QDir(folder).filePath("standalone-editor-hoops.png"));

    open();
    view->resize(640, 640);
    child<QPushButton>("roughCutGenerate")->click();
    QApplication::processEvents();
    view->grab().save(QDir(folder).filePath("assistant-run-overlay.png"));
    ASSERT_TRUE(waitUntilIdle());
}

} // namespace
