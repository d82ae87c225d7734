// What the preferences cost the user, over the real store, settings and play library in a
// temporary folder, wired as the application wires them:
//  - opening the sheet until it has painted;
//  - one event of an overlay slider drag (60 events a second for 2 s), the preview repainted,
//    and how many times the file is written for the whole drag;
//  - one keystroke in the team name field with a 2,000-play library, and the library's sync
//    when the edit ends (every play of the profile's team renamed and the library saved);
//  - picking a 4,000 x 4,000 PNG crest until the team section shows it.

#include "WidgetBenchMain.h"

#include "export/OverlayStylePreviewView.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/CrestImageDecoding.h"
#include "settings/OverlayStyleEditorForm.h"
#include "settings/PreferencesTeamSection.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "settings/QuillmereProfileSession.h"
#include "settings/SettingsCards.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "state/StoreOnDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

class BenchPanels : public SettingsPanels {
public:
    std::optional<QString> chooseImage(const QString&, const QString&, const QStringList&) override
    {
        return image;
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    QString image;
};

struct Harness {
    Harness()
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath("defaults.ini"));
        disk = std::make_unique<StoreOnDisk>(folder.filePath("data"), folder.filePath("internal"),
                                             *defaults, NotificationCenter::defaultCenter());
        AppStateServices services;
        services.storage = &disk->storage;
        services.userDefaults = defaults.get();
        store = std::make_unique<AppState>(services);
        profile = std::make_unique<QuillmereProfileSession>(
            disk->persistence.internalStorageRootURL(), *defaults);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, disk->persistence);
        window.resize(1440, 900);
        window.show();
    }

    SettingsEnvironment environment()
    {
        return {store.get(), profile.get(), catalog.get(), &QuillmereLanguageSettings::shared(),
                &NotificationCenter::defaultCenter(), defaults.get(), &panels};
    }

    std::unique_ptr<QuillmerePreferencesSheet> openSheet()
    {
        auto sheet = std::make_unique<QuillmerePreferencesSheet>(environment(), &window);
        sheet->open();
        sheet->repaint();
        QCoreApplication::processEvents();
        return sheet;
    }

    void fillLibrary(int plays)
    {
        PlaybookDocument library = disk->persistence.defaultPlaybookLibrary();
        library.plays.clear();
        for (int i = 0; i < plays; ++i) {
            Play play;
            play.id = QUuid::createUuid();
            play.name = QStringLiteral("Jugada %1").arg(i);
            play.team = i % 2 ? QStringLiteral("Robles") : QStringLiteral("Rival %1").arg(i % 7);
            library.plays.append(play);
        }
        disk->persistence.savePlaybook(library);
        catalog->registerValue(QStringLiteral("Robles"), PlayLibraryMetadataCatalog::Kind::team);
    }

    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    std::unique_ptr<AppState> store;
    std::unique_ptr<QuillmereProfileSession> profile;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    BenchPanels panels;
    QWidget window;
};

double secondsOf(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_OpenPreferencesSheet(benchmark::State& state)
{
    Harness harness;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto sheet = harness.openSheet();
        state.SetIterationTime(secondsOf(clock));
        sheet.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_OpenPreferencesSheet)->UseManualTime()->Unit(benchmark::kMillisecond);

quint64 inodeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

void BM_OverlaySliderDragEvent(benchmark::State& state)
{
    Harness harness;
    auto sheet = harness.openSheet();
    sheet->selectSection(QuillmerePreferencesSection::overlay);
    QCoreApplication::processEvents();
    QSlider* slider = sheet->overlayForm()->slider(QStringLiteral("overlayHorizontalPosition"));
    QWidget* preview = sheet->overlayPreview()->cardArea();
    const QString file = QDir(harness.disk->persistence.internalStorageRootURL())
                             .filePath(QStringLiteral("Layouts/overlay-style.json"));
    double longest = 0;
    int writes = 0;
    for (auto _ : state) {
        quint64 inode = inodeOf(file);
        double total = 0;
        for (int event = 0; event < 120; ++event) {
            QElapsedTimer clock;
            clock.start();
            slider->setValue((event * 7) % 101);
            preview->repaint();
            longest = std::max(longest, secondsOf(clock));
            total += secondsOf(clock);
            QTest::qWait(16);
            if (const quint64 now = inodeOf(file); now != inode) {
                ++writes;
                inode = now;
            }
        }
        QTest::qWait(400);
        if (inodeOf(file) != inode)
            ++writes;
        // The time of one event, on average over the drag.
        state.SetIterationTime(total / 120);
    }
    state.counters["longestEventMs"] = longest * 1000;
    state.counters["writesPerDrag"] = double(writes) / double(state.iterations());
}
BENCHMARK(BM_OverlaySliderDragEvent)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_TeamNameKeystrokeWith2000Plays(benchmark::State& state)
{
    Harness harness;
    harness.fillLibrary(2000);
    harness.profile->setTeamName(QStringLiteral("Robles"));
    auto sheet = harness.openSheet();
    sheet->selectSection(QuillmerePreferencesSection::team);
    QLineEdit* field = sheet->teamSection()->nameField();
    field->setFocus();
    field->end(false);
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(field, Qt::Key_A);
        QTest::keyClick(field, Qt::Key_Backspace);
        const double seconds = secondsOf(clock) / 2;
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["longestMs"] = longest * 1000;
}
BENCHMARK(BM_TeamNameKeystrokeWith2000Plays)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TeamNameSyncAtEditEndWith2000Plays(benchmark::State& state)
{
    Harness harness;
    harness.fillLibrary(2000);
    harness.profile->setTeamName(QStringLiteral("Robles"));
    auto sheet = harness.openSheet();
    sheet->selectSection(QuillmerePreferencesSection::team);
    int round = 0;
    for (auto _ : state) {
        QLineEdit* field = sheet->teamSection()->nameField();
        field->setFocus();
        field->end(false);
        QTest::keyClick(field, round++ % 2 ? Qt::Key_Backspace : Qt::Key_S);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(field, Qt::Key_Return); // the edit ends: one rename of every play
        state.SetIterationTime(secondsOf(clock));
    }
}
BENCHMARK(BM_TeamNameSyncAtEditEndWith2000Plays)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PickLargeCrest(benchmark::State& state)
{
    Harness harness;
    QImage picture(4000, 4000, QImage::Format_RGB32);
    picture.fill(QColor(20, 90, 170));
    harness.panels.image = harness.folder.filePath("escudo.png");
    picture.save(harness.panels.image, "PNG");
    auto sheet = harness.openSheet();
    sheet->selectSection(QuillmerePreferencesSection::team);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        sheet->pickTeamCrest();
        sheet->teamSection()->crestPreview()->repaint();
        state.SetIterationTime(secondsOf(clock));
    }
}
BENCHMARK(BM_PickLargeCrest)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The part of the pick that is the decoding of the picture alone.
void BM_DecodeLargeCrestPng(benchmark::State& state)
{
    QTemporaryDir folder;
    QImage picture(4000, 4000, QImage::Format_RGB32);
    picture.fill(QColor(20, 90, 170));
    const QString path = folder.filePath("escudo.png");
    picture.save(path, "PNG");
    const QByteArray bytes = *readCrestFileBytes(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeCrestImage(bytes));
}
BENCHMARK(BM_DecodeLargeCrestPng)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
