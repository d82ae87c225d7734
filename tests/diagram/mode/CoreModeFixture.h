#pragma once

#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/DiagramModeCoreProjection.h"
#include "playbook/PlayLibrarySidebarView.h"
#include "model/JsonCoding.h"
#include "state/RealAppStateFixture.h"
#include "storage/PersistenceManager.h"
#include "support/InstalledPlayLibraryViews.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <memory>
#include <optional>

// Time that moves only when a test says so, and the screen's delays running on it.
class CoreManualTime {
public:
    class Timer final : public DiagramModeCoreTimer {
    public:
        explicit Timer(CoreManualTime& time) : m_time(time) { m_time.m_timers.append(this); }
        ~Timer() override { m_time.m_timers.removeAll(this); }
        void start(int delayMs, std::function<void()> action) override
        {
            m_dueMs = m_time.nowMs + delayMs;
            m_action = std::move(action);
        }
        void cancel() override { m_action = nullptr; }
        bool isPending() const override { return bool(m_action); }
        qint64 dueMs() const { return m_dueMs; }
        void fire()
        {
            auto action = std::move(m_action);
            m_action = nullptr;
            if (action)
                action();
        }

    private:
        CoreManualTime& m_time;
        qint64 m_dueMs = 0;
        std::function<void()> m_action;
    };

    DiagramModeCoreTimerFactory factory()
    {
        return [this] { return std::make_unique<Timer>(*this); };
    }

    // Moves the time on, running each delay that falls due on the way, in time order.
    void advance(qint64 ms)
    {
        const qint64 target = nowMs + ms;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* timer : m_timers) {
                if (timer->isPending() && timer->dueMs() <= target &&
                    (!next || timer->dueMs() < next->dueMs()))
                    next = timer;
            }
            if (!next)
                break;
            nowMs = next->dueMs();
            next->fire();
        }
        nowMs = target;
    }

    qint64 nowMs = 0;

private:
    QList<Timer*> m_timers;
};

// Records what the screen asks of its operations.
class CoreRecordingOperations final : public DiagramModeOperationsApi {
public:
    void createLibraryPlay(const QString& name, const QString&, const QString&,
                           const QString&) override
    {
        calls.append(QStringLiteral("create ") + name);
    }
    void duplicateLibraryEntry(const PlayLibraryEntry& entry) override
    {
        calls.append(QStringLiteral("duplicate ") + entry.playName);
    }
    void requestLibraryEntriesDeletion(const QList<PlayLibraryEntry>& entries) override
    {
        calls.append(QStringLiteral("delete %1").arg(entries.size()));
    }
    void requestSendLibraryEntriesToPlaybook(const QList<PlayLibraryEntry>& entries) override
    {
        calls.append(QStringLiteral("send %1").arg(entries.size()));
    }
    void shareLibraryEntries(const QList<PlayLibraryEntry>& entries) override
    {
        calls.append(QStringLiteral("share %1").arg(entries.size()));
    }
    void projectLibraryEntry(const PlayLibraryEntry& entry) override
    {
        calls.append(QStringLiteral("project ") + entry.playName);
    }
    void openVideoExportSheet() override { calls.append(QStringLiteral("videoExportSheet")); }
    void exportFromHeader() override { calls.append(QStringLiteral("exportFromHeader")); }
    bool exportHeaderDisabled() const override { return exportDisabled; }
    void resetExportHeaderFormat() override { calls.append(QStringLiteral("resetExportFormat")); }
    QWidget* makeOrganizeWorkspace(QWidget* parent) override { return new QWidget(parent); }
    QWidget* makeExportWorkspace(QWidget* parent) override { return new QWidget(parent); }
    QWidget* makePackageMenuButton(QWidget* parent) override { return new QWidget(parent); }
    void attachPresentations(QWidget*) override { calls.append(QStringLiteral("attach")); }

    QStringList calls;
    bool exportDisabled = true;
};

// Records the plays the screen projects.
class CoreRecordingProjection final : public DiagramModeCoreProjectionPresenter {
public:
    void present(const PlaybookDocument&, const Play& play) override { shown.append(play.name); }
    QStringList shown;
};

// The diagram screen's controller over the real store in a temporary folder, with its delays
// on manual time, the play library's own table and pickers and a projection that records.
class CoreModeTest : public RealAppStateTest {
protected:
    void SetUp() override
    {
        RealAppStateTest::SetUp();
        makeState();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
    }

    void TearDown() override
    {
        QFile::setPermissions(store->playbookFolder(), QFileDevice::ReadOwner |
                                                           QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
        controller.reset();
        catalog.reset();
        RealAppStateTest::TearDown();
    }

    DiagramModeControllerServices services()
    {
        DiagramModeControllerServices s;
        s.store = state.get();
        s.persistence = store.get();
        s.metadataCatalog = catalog.get();
        s.defaults = defaults.get();
        s.onBack = [this] { ++backs; };
        s.makeTimer = time.factory();
        s.clock = [this] { return clockSeconds ? Date{*clockSeconds} : playClockNow(); };
        s.projection = &projection;
        s.librarySidebars = &librarySidebars;
        return s;
    }

    DiagramModeController& makeController()
    {
        controller = std::make_unique<DiagramModeController>(services());
        controller->setOperations(&operations);
        return *controller;
    }

    // The start-up with its queued migration delivered.
    DiagramModeController& appear()
    {
        DiagramModeController& c = controller ? *controller : makeController();
        c.handleAppear();
        QCoreApplication::processEvents();
        return c;
    }

    static Play makePlay(const QString& name, double updatedAt = 1000.0,
                         const QString& season = {}, const QString& team = {},
                         const QString& group = {})
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.season = season;
        play.team = team;
        play.group = group;
        play.steps = {PlayStep::makeEmpty()};
        play.createdAt = Date{1000.0};
        play.updatedAt = Date{updatedAt};
        return play;
    }

    PlaybookDocument saveLibraryWith(const QList<Play>& plays)
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        library.plays = plays;
        EXPECT_TRUE(store->savePlaybook(library));
        return library;
    }

    PlaybookDocument saveUserPlaybook(const QString& name, const QList<Play>& plays = {})
    {
        PlaybookDocument playbook = PlaybookDocument::create(name, Date{1000.0});
        playbook.plays = plays;
        EXPECT_TRUE(store->savePlaybook(playbook));
        return playbook;
    }

    QString playbookPath(const QUuid& id) const
    {
        return QDir(store->playbookFolder()).filePath(uuidText(id) + QStringLiteral(".qmplaybook"));
    }

    // Every write replaces the file by a new one, so a write shows as a new file identity. The
    // delayed saves the store still has queued are written first.
    quint64 fileIdentity(const QString& path) const
    {
        store->waitForPlaybookWrites();
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return 0;
        return quint64(info.st_ino);
    }

    PlaybookDocument onDisk(const QUuid& id) const
    {
        store->waitForPlaybookWrites();
        return PlaybookDocument::decodeFile(bytesOf(playbookPath(id)));
    }

    CoreManualTime time;
    // The controller's stamps come from the real clock unless a test that compares two of them
    // sets the time here and moves it itself.
    std::optional<double> clockSeconds;
    InstalledPlayLibraryViews playLibraryViews;
    CoreRecordingOperations operations;
    CoreRecordingProjection projection;
    PlayLibrarySidebarViewFactory librarySidebars;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<DiagramModeController> controller;
    int backs = 0;
};
