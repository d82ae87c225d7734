#include "export/ClipsExportSheet.h"
#include "export/ClipsExportSheetPresenter.h"
#include "export/ExportFiles.h"
#include "export/ExportProgressModal.h"
#include "export/FFmpegRunner.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "support/CoachView.h"
#include "support/FilePermissions.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"
#include "support/WheelInput.h"
#include "ui/UiWidgets.h"
#include "ui/UnfocusedWheelGuard.h"
#include "support/WaitUntil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <tuple>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Generous: under the sanitizers on a busy machine one export of a title card and a clip takes
// over a minute; a passing run stops waiting as soon as the run ends.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 240000)
{
    return waitUntilSeen(condition, timeoutMs);
}

class FakeFolderChooser : public ExportFolderChooser {
public:
    void chooseFolder(QWidget*, const QString& startFolder,
                      std::function<void(std::optional<QString>)> done) override
    {
        started = startFolder;
        done(answer);
    }
    std::optional<QString> answer;
    QString started;
};

class RecordingRevealer : public ExportFileRevealer {
public:
    void reveal(const QString& path) override { shown << path; }
    QStringList shown;
};

// The real store over a temporary data folder, one generated video its marks point at, and a
// window the sheets open over.
class ClipsExportSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("exportsheet"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        disk = std::make_unique<StoreOnDisk>(QDir(root).filePath("data"),
                                             QDir(root).filePath("internal"), *defaults,
                                             notifications);
        AppStateServices services;
        services.storage = &disk->storage;
        services.userDefaults = defaults.get();
        services.notifications = &notifications;
        services.timings = {0, 0, 0};
        store = std::make_unique<AppState>(services);
        destination = QDir(root).filePath("Exports");
        QDir().mkpath(destination);
        temporary = QDir(root).filePath("tmp");
        QDir().mkpath(temporary);
        ExportPreferences preferences;
        preferences.defaultDestinationPath = destination;
        store->setExportPreferences(preferences);
        clipsExportRunTimings() = {0, 20};
        window = std::make_unique<QWidget>();
        window->resize(800, 700);
        window->show();
    }

    void TearDown() override
    {
        clipsExportRunTimings() = {};
        window.reset();
        store.reset();
        disk.reset();
    }

    // A list of clips of the generated video, each a range of its marks.
    ClipsExportSheetInputs inputsFor(const QList<std::pair<qint64, qint64>>& ranges,
                                     double videoSeconds = 3, const QString& name = "Lista")
    {
        TestVideoSpec spec;
        spec.durationSeconds = videoSeconds;
        spec.withAudio = true;
        const QString video = TestVideos::path(spec);
        const QUuid mediaId = QUuid::createUuid();
        store->setProductionMediaResolvedPaths(
            {{mediaId.toString(QUuid::WithoutBraces).toUpper(), video}});
        Category category{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#FF0000")};
        ClipsExportSheetInputs inputs;
        inputs.list.id = QUuid::createUuid();
        inputs.list.name = name;
        inputs.categories = {category};
        qint64 position = 0;
        for (const auto& [inMs, outMs] : ranges) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = mediaId;
            mark.categoryId = category.id;
            mark.tInMs = inMs;
            mark.tOutMs = outMs;
            inputs.marks << mark;
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = mark.id;
            item.position = position++;
            inputs.list.items << item;
        }
        return inputs;
    }

    // Adds a clip whose video is not linked anywhere at the position; its mark.
    static Mark addClipWithoutVideo(ClipsExportSheetInputs& inputs, qint64 position)
    {
        Mark lost = inputs.marks.first();
        lost.id = QUuid::createUuid();
        lost.mediaId = QUuid::createUuid();
        inputs.marks << lost;
        ProductionItem item = inputs.list.items.first();
        item.id = QUuid::createUuid();
        item.markId = lost.id;
        item.position = position;
        inputs.list.items << item;
        return lost;
    }

    ClipsExportSheet* open(ClipsExportSheetInputs inputs)
    {
        ClipsExportSheetServices services;
        services.folderChooser = &chooser;
        services.revealer = &revealer;
        services.run = runServices;
        services.run.temporaryRoot = temporary;
        ClipsExportSheet* sheet =
            presentClipsExportSheet(*store, disk->persistence, std::move(inputs), window.get(),
                                    [this] { ++closed; }, services);
        QCoreApplication::processEvents();
        return sheet;
    }

    QStringList destinationFiles() const
    {
        return QDir(destination).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                           QDir::Name);
    }

    static bool runEnded(ClipsExportSheet* sheet)
    {
        return !sheet->model().state().exportInProgress && sheet->model().state().exportOutcome;
    }

    QString root;
    QString destination;
    QString temporary;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    std::unique_ptr<AppState> store;
    std::unique_ptr<QWidget> window;
    FakeFolderChooser chooser;
    RecordingRevealer revealer;
    ClipsExportRunServices runServices;
    int closed = 0;
};

// The sheet does not scroll: an unfocused wheel over its resolution and bitrate menus changes
// neither the menu nor the export's option; a focused one does.
TEST_F(ClipsExportSheetTest, AnUnfocusedWheelChangesNoOption)
{
    installUnfocusedWheelGuard();
    ClipsExportSheet* sheet = open(inputsFor({{0, 1000}}));
    const auto options = [sheet] {
        const auto& state = sheet->model().state();
        return QVariant(QVariantList{int(state.exportResolution), int(state.exportBitrate)});
    };
    const QStringList checked = expectUnfocusedWheelChangesNothing(sheet, false, options);
    EXPECT_TRUE(checked.contains(QStringLiteral("exportResolutionPicker")));
    EXPECT_TRUE(checked.contains(QStringLiteral("exportBitratePicker")));
}

TEST_F(ClipsExportSheetTest, OptionsStartFromTheDefaultsAndAChosenFolderIsStored)
{
    ExportPreferences preferences = store->exportPreferences();
    preferences.defaultMode = ExportMode::montage;
    preferences.defaultResolution = ExportResolution::sd;
    preferences.defaultMute = false;
    preferences.defaultIncludeDescriptors = true;
    store->setExportPreferences(preferences);
    ClipsExportSheet* sheet = open(inputsFor({{0, 1000}}));
    EXPECT_TRUE(sheet->modeCard(ExportMode::montage)->property("chosen").toBool());
    EXPECT_EQ(sheet->resolutionPicker()->currentText(), "720x576");
    EXPECT_FALSE(sheet->muteToggle()->isChecked());
    EXPECT_TRUE(sheet->descriptorsToggle()->isChecked());
    EXPECT_TRUE(sheet->montageCaption()->isVisible());
    EXPECT_EQ(sheet->folderNameLabel()->text(), "Exports");
    EXPECT_FALSE(sheet->callout()->isVisible());

    // Options changed here stay in the sheet; the chosen folder becomes the stored default.
    QTest::mouseClick(sheet->modeCard(ExportMode::clips), Qt::LeftButton);
    EXPECT_EQ(sheet->model().state().exportMode, ExportMode::clips);
    EXPECT_FALSE(sheet->montageCaption()->isVisible());
    const QString other = QDir(root).filePath("Otra");
    QDir().mkpath(other);
    chooser.answer = other;
    QTest::mouseClick(sheet->chooseFolderButton(), Qt::LeftButton);
    EXPECT_EQ(chooser.started, destination);
    EXPECT_EQ(sheet->model().state().exportDestinationURL, other);
    EXPECT_EQ(sheet->folderNameLabel()->text(), "Otra");
    EXPECT_EQ(store->exportPreferences().defaultDestinationPath, other);
    EXPECT_EQ(store->exportPreferences().defaultMode, ExportMode::montage);

    // A cancelled panel changes nothing.
    chooser.answer.reset();
    QTest::mouseClick(sheet->chooseFolderButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->model().state().exportDestinationURL, other);
    EXPECT_EQ(store->exportPreferences().defaultDestinationPath, other);
}

// The finished export's buttons read in the interface's language.
TEST_F(ClipsExportSheetTest, TheResultsButtonsReadInTheInterfacesLanguage)
{
    const struct {
        QuillmereLanguagePreference language;
        const char* ok;
        const char* reveal;
    } rows[] = {{QuillmereLanguagePreference::spanish, "Aceptar", "Mostrar en la carpeta"},
                {QuillmereLanguagePreference::english, "OK", "Show in folder"}};
    for (const auto& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        ClipsExportSheet* sheet = open(inputsFor({{0, 800}}));
        sheet->model().update([](ClipsExportSheetState& s) {
            s.exportProgressVisible = true;
            s.exportInProgress = false;
            s.exportProgress = 1.0;
            s.exportStatusMessage = QStringLiteral("Montaje guardado correctamente (0:01).");
            s.exportOutcome = ExportRunOutcome::completed;
        });
        ASSERT_TRUE(sheet->progressModal());
        EXPECT_EQ(sheet->progressModal()->okButton()->text(), QString::fromUtf8(row.ok));
        EXPECT_EQ(sheet->progressModal()->revealButton()->text(), QString::fromUtf8(row.reveal));
        QTest::mouseClick(sheet->progressModal()->okButton(), Qt::LeftButton);
    }
    EXPECT_EQ(closed, 2);
}

TEST_F(ClipsExportSheetTest, EmptyListShowsTheCalloutAndRefusesEscapeCloses)
{
    ClipsExportSheetInputs inputs = inputsFor({});
    ClipsExportSheet* sheet = open(inputs);
    EXPECT_TRUE(sheet->callout()->isVisible());
    EXPECT_EQ(sheet->calloutLabel()->text(),
              localizedAppString(QStringLiteral("production.no.hay.clips.para.exportar")));
    EXPECT_FALSE(sheet->exportButton()->isEnabled());
    EXPECT_FALSE(sheet->summaryLabels()->isVisible());
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet->model().state().exportProgressVisible);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

TEST_F(ClipsExportSheetTest, ClipsRunThroughTheSheetShowsProgressThenTheResult)
{
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    ClipsExportSheetInputs inputs = inputsFor({{200, 900}, {1000, 1600}});
    int begun = 0;
    inputs.onBeginExport = [&] { ++begun; };
    ClipsExportSheet* sheet = open(std::move(inputs));
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(begun, 1);
    ASSERT_TRUE(sheet->progressModal());
    ExportProgressModal* progress = sheet->progressModal();
    EXPECT_EQ(progress->headline()->text(),
              localizedAppString(QStringLiteral("production.exportando.clips")));
    EXPECT_EQ(progress->windowTitle(), progress->headline()->text());
    EXPECT_TRUE(progress->cancelButton()->isEnabled());
    EXPECT_FALSE(sheet->exportButton()->isEnabled());
    EXPECT_FALSE(sheet->cancelButton()->isEnabled());
    // Escape neither closes the running sheet nor its progress.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(progress->isVisible());

    ASSERT_TRUE(waitUntil([&] { return runEnded(sheet); }));
    EXPECT_EQ(sheet->model().state().exportStatusMessage, "Exportación finalizada.");
    EXPECT_EQ(progress->headline()->text(),
              localizedAppString(QStringLiteral("production.exportacion.completada")));
    EXPECT_EQ(progress->windowTitle(), progress->headline()->text());
    EXPECT_EQ(progress->messageLabel()->text(), "Exportación finalizada.");
    EXPECT_TRUE(progress->revealButton()->isEnabled());
    EXPECT_EQ(destinationFiles(), QStringList({"1 Ataque.mp4", "2 Ataque.mp4"}));

    QTest::mouseClick(progress->revealButton(), Qt::LeftButton);
    EXPECT_EQ(revealer.shown, QStringList({destination}));
    EXPECT_EQ(closed, 1);
}

TEST_F(ClipsExportSheetTest, MontageRunWritesOneFileAndPartialRunsAreHeadedWithErrors)
{
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    ClipsExportSheetInputs inputs = inputsFor({{0, 1000}, {1500, 2500}}, 3, "Jugadas: A/B");
    // A third clip whose video is not linked anywhere.
    inputs.list.items[1].position = 2;
    const Mark lost = addClipWithoutVideo(inputs, 1);
    QList<QUuid> relinked;
    inputs.onVideoNeedsRelinking = [&](const QUuid& id, const QString&,
                                       const std::optional<QString>&) { relinked << id; };
    ClipsExportSheet* sheet = open(std::move(inputs));
    QTest::mouseClick(sheet->modeCard(ExportMode::montage), Qt::LeftButton);
    sheet->muteToggle()->setChecked(false);
    QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->progressModal()->headline()->text(),
              localizedAppString(QStringLiteral("production.exportando.montaje")));
    ASSERT_TRUE(waitUntil([&] { return runEnded(sheet); }));

    const ClipsExportSheetState& state = sheet->model().state();
    EXPECT_EQ(state.exportOutcome, ExportRunOutcome::partial);
    EXPECT_EQ(state.exportStatusMessage, "Montaje guardado (2 de 3 clips · 0:02).");
    EXPECT_EQ(relinked, QList<QUuid>({lost.mediaId}));
    EXPECT_EQ(destinationFiles(), QStringList({"Jugadas- A-B.mp4"}));
    const QString file = QDir(destination).filePath("Jugadas- A-B.mp4");
    EXPECT_EQ(state.exportCompletionURL, file);
    EXPECT_NEAR(double(probeFormatDurationMs(file).value_or(0)), 2000, 100);
    ExportProgressModal* progress = sheet->progressModal();
    EXPECT_EQ(progress->headline()->text(),
              localizedAppString(QStringLiteral("production.exportacion.con.errores")));
    EXPECT_TRUE(progress->revealButton()->isEnabled());
    // Ok closes the progress and the sheet; nothing of the pieces stays behind.
    QTest::mouseClick(progress->okButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(revealer.shown.isEmpty());
    EXPECT_TRUE(QDir(temporary).entryList({"montage_*"}, QDir::Dirs).isEmpty());
}

TEST_F(ClipsExportSheetTest, TitleCardsAreWrittenInBothModes)
{
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    ClipsExportSheetInputs inputs = inputsFor({{0, 1000}});
    ProductionItem card;
    card.id = QUuid::createUuid();
    card.kind = ProductionItemKind::titleCard;
    card.titleOverride = QStringLiteral("Portada");
    card.staticDurationMs = 1000;
    card.position = -1;
    card.normalizeStaticContent();
    inputs.list.items << card;
    for (const ExportMode mode : {ExportMode::clips, ExportMode::montage}) {
        ClipsExportSheet* sheet = open(inputs);
        QTest::mouseClick(sheet->modeCard(mode), Qt::LeftButton);
        sheet->model().update([](ClipsExportSheetState& s) {
            s.exportResolution = ExportResolution::sd; // small slides, a short test
        });
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return runEnded(sheet); }));
        EXPECT_EQ(sheet->model().state().exportOutcome, ExportRunOutcome::completed)
            << sheet->model().state().exportStatusMessage.value_or("").toStdString();
        QTest::mouseClick(sheet->progressModal()->okButton(), Qt::LeftButton);
    }
    EXPECT_EQ(destinationFiles(), QStringList({"1 Portada.mp4", "2 Ataque.mp4", "Lista.mp4"}));
    EXPECT_NEAR(double(probeFormatDurationMs(QDir(destination).filePath("Lista.mp4")).value_or(0)),
                2000, 100);
}

TEST_F(ClipsExportSheetTest, CancelMidItemLeavesNoFileInBothModes)
{
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    for (const ExportMode mode : {ExportMode::clips, ExportMode::montage}) {
        ClipsExportSheetInputs inputs = inputsFor({{0, 20000}, {0, 20000}}, 20);
        ClipsExportSheet* sheet = open(std::move(inputs));
        QTest::mouseClick(sheet->modeCard(mode), Qt::LeftButton);
        sheet->resolutionPicker()->setCurrentIndex(1);
        emit sheet->resolutionPicker()->activated(1);
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        ExportProgressModal* progress = sheet->progressModal();
        // Cancel once the first file is being written (not the run's check of the folder).
        ASSERT_TRUE(waitUntil([&] {
            const QRegularExpression notTheCheck(QStringLiteral("^(?!\\.write-check\\.)"));
            return !destinationFiles().filter(notTheCheck).isEmpty() ||
                   !QDir(temporary).entryList({"montage_*"}, QDir::Dirs).isEmpty();
        }));
        QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(progress->cancelButton()->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return runEnded(sheet); }));
        EXPECT_EQ(sheet->model().state().exportOutcome, ExportRunOutcome::cancelled);
        EXPECT_EQ(progress->headline()->text(),
                  localizedAppString(QStringLiteral("production.exportacion.cancelada")));
        EXPECT_FALSE(progress->revealButton()->isEnabled());
        EXPECT_FALSE(sheet->model().state().exportCompletionURL);
        EXPECT_TRUE(destinationFiles().isEmpty()) << destinationFiles().join(", ").toStdString();
        EXPECT_TRUE(QDir(temporary).entryList({"montage_*"}, QDir::Dirs).isEmpty());
        QTest::mouseClick(progress->okButton(), Qt::LeftButton);
    }
    EXPECT_EQ(closed, 2);
}

// A folder that takes no file stops the run before its first item (the clip without a linked
// video first in the list is never reached, so no relinking is asked), in both modes, with the
// folder named: a read-only folder and a full disk alike. Nothing is left behind.
TEST_F(ClipsExportSheetTest, AnUnwritableOrFullFolderIsNamedBeforeTheFirstItem)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    enum class Folder { readOnly, full };
    const QList<std::tuple<Folder, ExportMode>> cases = {
        {Folder::readOnly, ExportMode::clips},
        {Folder::readOnly, ExportMode::montage},
        {Folder::full, ExportMode::clips},
        {Folder::full, ExportMode::montage},
    };
    for (const auto& [folder, mode] : cases) {
        ClipsExportSheetInputs inputs = inputsFor({{0, 800}});
        addClipWithoutVideo(inputs, -1);
        int relinks = 0;
        inputs.onVideoNeedsRelinking = [&](const QUuid&, const QString&,
                                           const std::optional<QString>&) { ++relinks; };
        ClipsExportSheet* sheet = open(std::move(inputs));
        QTest::mouseClick(sheet->modeCard(mode), Qt::LeftButton);
        std::optional<ScopedFileSizeLimit> fullDisk;
        if (folder == Folder::readOnly)
            QFile::setPermissions(destination, QFile::ReadOwner | QFile::ExeOwner);
        else
            fullDisk.emplace(256 * 1024);
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return runEnded(sheet); }));
        fullDisk.reset();
        QFile::setPermissions(destination,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString key = folder == Folder::full
                                ? QStringLiteral("production.export.disco.lleno.fmt")
                                : QStringLiteral("production.export.carpeta.no.escribible.fmt");
        EXPECT_EQ(sheet->model().state().exportStatusMessage,
                  localizedAppFormat(key, {destination}));
        EXPECT_EQ(relinks, 0);
        ExportProgressModal* progress = sheet->progressModal();
        EXPECT_EQ(progress->headline()->text(),
                  localizedAppString(QStringLiteral("production.exportacion.con.errores")));
        EXPECT_FALSE(progress->revealButton()->isEnabled());
        EXPECT_TRUE(destinationFiles().isEmpty());
        EXPECT_TRUE(QDir(temporary).entryList({"montage_*"}, QDir::Dirs).isEmpty());
        // With the progress sheet gone the status panel shows the warning sign.
        sheet->model().update([](ClipsExportSheetState& s) { s.exportProgressVisible = false; });
        EXPECT_TRUE(sheet->statusPanel()->isVisible());
        EXPECT_EQ(sheet->statusSymbol()->symbol(), "exclamationmark.triangle");
        EXPECT_TRUE(sheet->exportButton()->isEnabled());
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    }
    EXPECT_EQ(closed, 4);
}

// A disk that fills up while a montage is written ends the run with the folder named, though
// pieces before the one that failed were written: those make no montage, and nothing is left.
TEST_F(ClipsExportSheetTest, AMontageThatFillsTheDiskNamesItAndKeepsNoPartialMontage)
{
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    ClipsExportSheetInputs inputs = inputsFor({{0, 800}});
    // A clip of noise after it, which no way of writing keeps under the limit.
    const QString noise = TestVideos::incompressibleNoise();
    ASSERT_FALSE(noise.isEmpty());
    const QUuid noiseId = QUuid::createUuid();
    MediaIdTextMap paths = store->productionMediaResolvedPaths();
    paths.insert(noiseId.toString(QUuid::WithoutBraces).toUpper(), noise);
    store->setProductionMediaResolvedPaths(paths);
    Mark noisy = inputs.marks.first();
    noisy.id = QUuid::createUuid();
    noisy.mediaId = noiseId;
    noisy.tInMs = 0;
    noisy.tOutMs = 4000;
    inputs.marks << noisy;
    ProductionItem item = inputs.list.items.first();
    item.id = QUuid::createUuid();
    item.markId = noisy.id;
    item.position = 1;
    inputs.list.items << item;
    ClipsExportSheet* sheet = open(std::move(inputs));
    QTest::mouseClick(sheet->modeCard(ExportMode::montage), Qt::LeftButton);
    {
        const ScopedFileSizeLimit fullDisk(2 * 1024 * 1024);
        ASSERT_TRUE(fullDisk.isActive());
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return runEnded(sheet); }));
    }
    const ClipsExportSheetState& state = sheet->model().state();
    EXPECT_EQ(state.exportOutcome, ExportRunOutcome::failed);
    EXPECT_EQ(
        state.exportStatusMessage,
        localizedAppFormat(QStringLiteral("production.export.disco.lleno.fmt"), {destination}));
    EXPECT_FALSE(state.exportCompletionURL);
    EXPECT_EQ(sheet->progressModal()->headline()->text(),
              localizedAppString(QStringLiteral("production.exportacion.con.errores")));
    EXPECT_FALSE(sheet->progressModal()->revealButton()->isEnabled());
    EXPECT_TRUE(destinationFiles().isEmpty()) << destinationFiles().join(", ").toStdString();
    EXPECT_TRUE(QDir(temporary).entryList({"montage_*"}, QDir::Dirs).isEmpty());
}

TEST_F(ClipsExportSheetTest, MarkingPresenterOpensTheSheetWithTheStoresData)
{
    ClipsExportSheetInputs inputs = inputsFor({{0, 800}});
    AnalysisExportPayload payload;
    payload.list = inputs.list;
    payload.marks = inputs.marks;
    ClipsExportSheetPresenter presenter(disk->persistence,
                                        {&chooser, &revealer, {nullptr, temporary}});
    int presenterClosed = 0;
    presenter.presentClipsExportSheet(payload, *store, window.get(), {},
                                      [&] { ++presenterClosed; });
    QCoreApplication::processEvents();
    auto* sheet = window->findChild<ClipsExportSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->model().inputs().list.items.size(), 1);
    EXPECT_EQ(sheet->model().inputs().marks.size(), 1);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(presenterClosed, 1);
}

} // namespace

namespace {

// The sheets as a coach sees them: every text whole, nothing overlapping; with QM_PICTURES_DIR
// set, their pictures for a person to look at.
class ClipsExportSheetPictures : public ClipsExportSheetTest {};

TEST_F(ClipsExportSheetPictures, EditingRunningAndTheThreeResults)
{
    ClipsExportSheet* sheet = open(inputsFor({{0, 800}, {900, 1500}, {1600, 2400}}));
    QTest::mouseClick(sheet->modeCard(ExportMode::montage), Qt::LeftButton);
    CoachView::expectSeenWhole(*sheet, QStringLiteral("export-sheet-editing"));

    sheet->model().update([](ClipsExportSheetState& s) {
        s.exportProgressVisible = true;
        s.exportInProgress = true;
        s.exportProgress = 0.42;
    });
    ASSERT_TRUE(sheet->progressModal());
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->progressModal()->percentLabel()->text(), "42%");
    CoachView::expectSeenWhole(*sheet->progressModal(), QStringLiteral("export-progress-running"));
    sheet->model().update([](ClipsExportSheetState& s) { s.exportProgress.reset(); });
    EXPECT_TRUE(sheet->progressModal()->showsSpinner());
    EXPECT_FALSE(sheet->progressModal()->progressBar()->isVisible());

    const QList<std::tuple<QString, ExportRunOutcome, QString>> results = {
        {"Montaje guardado correctamente (0:02).", ExportRunOutcome::completed, "done"},
        {"Montaje guardado (2 de 3 clips · 0:01).", ExportRunOutcome::partial, "partial"},
        {"Exportación cancelada por el usuario.", ExportRunOutcome::cancelled, "cancelled"},
        {exportFolderIssueMessage(
             {ExportFolderProblem::full, QStringLiteral("/media/coach/Partidos de la temporada")}),
         ExportRunOutcome::failed, "full-disk"},
    };
    for (const auto& [message, outcome, name] : results) {
        sheet->model().update([&](ClipsExportSheetState& s) {
            s.exportInProgress = false;
            s.exportProgress = 1.0;
            s.exportStatusMessage = message;
            s.exportOutcome = outcome;
        });
        // A window manager resizes the window a moment later. The wait only gives it time: the
        // checks below are on what is seen, and a busy manager may still be late.
        ExportProgressModal* modal = sheet->progressModal();
        (void)QTest::qWaitFor([&] { return modal->height() == modal->sizeHint().height(); }, 1000);
        EXPECT_EQ(sheet->progressModal()->messageLabel()->text(), message);
        CoachView::expectSeenWhole(*sheet->progressModal(),
                                   QStringLiteral("export-progress-") + name);
    }
    // The progress sheet taken away: the export sheet shows the result in its status panel.
    sheet->model().update([](ClipsExportSheetState& s) { s.exportProgressVisible = false; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->progressModal());
    EXPECT_TRUE(sheet->statusPanel()->isVisible());
    CoachView::expectSeenWhole(*sheet, QStringLiteral("export-sheet-status"));
}

} // namespace

TEST_F(ClipsExportSheetTest, ClipsStartingAtOrPastTheVideosEndAreLeftOutAndNamed)
{
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    // Of a 3 s video: a clip within it, one 440 s past its end, one at its end, and one that
    // only ends past it, which is written to the video's end.
    const QList<std::pair<qint64, qint64>> ranges = {
        {200, 900}, {443000, 444000}, {3000, 4000}, {2500, 4000}};
    const struct {
        ExportMode mode;
        QuillmereLanguagePreference language;
        QString message;
        QStringList files;
    } cases[] = {
        {ExportMode::clips,
         QuillmereLanguagePreference::spanish,
         "Exportación parcial: 2 de 4 clips. No se exportaron 2 clips porque empiezan en el final "
         "de su vídeo o después: «2 Ataque», «3 Ataque».",
         {"1 Ataque.mp4", "4 Ataque.mp4"}},
        {ExportMode::clips,
         QuillmereLanguagePreference::english,
         "Partial export: 2 of 4 clips. 2 clips were left out, as they start at or after the end "
         "of their video: “2 Ataque”, “3 Ataque”.",
         {"1 Ataque.mp4", "4 Ataque.mp4"}},
        {ExportMode::montage,
         QuillmereLanguagePreference::spanish,
         "Montaje guardado (2 de 4 clips · 0:01). No se exportaron 2 clips porque empiezan en el "
         "final de su vídeo o después: «2 Ataque», «3 Ataque».",
         {"Lista.mp4"}},
        {ExportMode::montage,
         QuillmereLanguagePreference::english,
         "Montage saved (2 of 4 clips · 0:01). 2 clips were left out, as they start at or after "
         "the end of their video: “2 Ataque”, “3 Ataque”.",
         {"Lista.mp4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ScopedInterfaceLanguage language(c.language);
        for (const QString& file : destinationFiles())
            QFile::remove(QDir(destination).filePath(file));
        ClipsExportSheet* sheet = open(inputsFor(ranges));
        QTest::mouseClick(sheet->modeCard(c.mode), Qt::LeftButton);
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return runEnded(sheet); }));
        const ClipsExportSheetState& state = sheet->model().state();
        EXPECT_EQ(state.exportOutcome, ExportRunOutcome::partial);
        EXPECT_EQ(state.exportStatusMessage, c.message);
        EXPECT_EQ(sheet->progressModal()->messageLabel()->text(), c.message);
        EXPECT_EQ(destinationFiles(), c.files);
        // 0.7 s and the 0.5 s up to the video's end.
        const QString first = QDir(destination).filePath(c.files.first());
        if (c.mode == ExportMode::clips) {
            EXPECT_NEAR(double(probeFormatDurationMs(first).value_or(0)), 700, 100);
            EXPECT_NEAR(
                double(
                    probeFormatDurationMs(QDir(destination).filePath(c.files.last())).value_or(0)),
                500, 100);
        } else {
            EXPECT_NEAR(double(probeFormatDurationMs(first).value_or(0)), 1200, 150);
        }
        QTest::mouseClick(sheet->progressModal()->okButton(), Qt::LeftButton);
    }
}
