#pragma once

#include "app/ContentController.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/JsonCoding.h"
#include "model/ProductionSnapshot.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/SettledFrames.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"
#include "ui/WindowDecorations.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

// The application as the program starts it, on a real display under a window manager: a coach's
// home, the windows' frames once the window manager has answered, an analysis opened from the
// home and the places of what must stay in sight.

inline std::string rectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

inline QRect globalRect(const QWidget* widget)
{
    return widget ? QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) : QRect();
}

// Frames and places on screen while the marking workspace shows.
struct WorkspaceOnScreen {
    using Kind = MarkingAuxiliaryWindowKind;
    QRect viewer;
    QHash<Kind, QRect> panels;
    QRect header;
    QRect buttons;
};

class AppOnScreen {
public:
    using Kind = MarkingAuxiliaryWindowKind;

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static void processEventsFor(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        processPendingEvents();
        while (clock.elapsed() < ms)
            QTest::qWait(20);
    }

    // An analysis of a real video and a button panel of its own (else the built-in one) in the
    // home, as a coach has them; the analysis.
    static AnalysisSnapshot fillHome(bool ownPanel = true)
    {
        UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                         true);
        PersistenceManager& persistence = PersistenceManager::shared();
        AnalysisSnapshot snapshot;
        snapshot.media.id = QUuid::createUuid();
        snapshot.id = snapshot.media.id;
        snapshot.media.videoFilename = QStringLiteral("Partido.mp4");
        snapshot.media.videoPath = QUrl::fromLocalFile(TestVideos::path());
        snapshot.media.fps = 25;
        snapshot.media.durationMs = 2000;
        const Category attack{QUuid::createUuid(), QStringLiteral("Ataque"),
                              QStringLiteral("#E53935")};
        snapshot.categories.append(attack);
        for (int i = 0; i < 3; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = snapshot.media.id;
            mark.categoryId = attack.id;
            mark.tInMs = 500 * i;
            mark.tOutMs = 500 * i + 400;
            snapshot.marks.append(mark);
        }
        persistence.saveAnalysis(snapshot, std::nullopt);
        if (ownPanel)
            writeOwnPanel(persistence);
        return snapshot;
    }

    // Four buttons in a row, the first the master.
    static void writeOwnPanel(PersistenceManager& persistence)
    {
        ButtonLayoutSnapshot panel;
        for (int i = 0; i < 4; ++i) {
            ButtonDefinition button;
            button.id = QUuid::createUuid();
            button.title = QStringLiteral("Botón %1").arg(i + 1);
            button.type = i == 0 ? ButtonType::master : ButtonType::category;
            button.frame = CGRectCodable{20.0 + 160 * i, 20, 140, 56};
            button.backgroundColor = QStringLiteral("#34C759");
            button.foregroundColor = QStringLiteral("#FFFFFF");
            panel.buttons.append(button);
        }
        QDir().mkpath(persistence.buttonLayoutFolder());
        QFile file(QDir(persistence.buttonLayoutFolder()).filePath("Ataque.bt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(panel.toJson().dump()));
        file.close();
        UserDefaults::standard().setString(
            QStringLiteral("quillmere.marking.preferredButtonLayoutName"), "Ataque");
    }

    // "Charla": a production file in the home whose one list holds a title card; its path.
    static QString writeTitleCardProduction()
    {
        ProductionSnapshot production;
        production.customName = QStringLiteral("Charla");
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista 1");
        ProductionItem card;
        card.id = QUuid::createUuid();
        card.kind = ProductionItemKind::titleCard;
        card.normalizeStaticContent();
        list.items.append(card);
        production.manualLists = {list};
        const QString path = QDir(PersistenceManager::shared().productionFolder())
                                 .filePath(QStringLiteral("Charla.pr"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpJsonDocument(production.toJson()));
        return path;
    }

    // Until the frames have stood still for a while: the window manager has answered everything.
    template <typename Frames> static bool waitForStillFrames(Frames frames, int timeoutMs = 20000)
    {
        return waitForSettledFrames(frames, 1200, timeoutMs);
    }

    static void waitForFramedWindow(MainWindow& window)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(&window); }, 10000))
            << "no window manager framed the window";
        ASSERT_TRUE(waitForStillFrames([&] { return window.frameGeometry(); }));
    }

    static void expectWithinTheScreen(const QWidget& window, const std::string& what)
    {
        EXPECT_TRUE(available().contains(window.frameGeometry()))
            << what << " at " << rectText(window.frameGeometry()) << " on a screen of "
            << rectText(available());
    }

    static QAbstractButton* button(QWidget& window, const char* name)
    {
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>(name)) {
            if (button->isVisible() && button->isEnabled())
                return button;
        }
        return nullptr;
    }

    static WorkspaceOnScreen workspace(MainWindow& window)
    {
        WorkspaceOnScreen on;
        on.viewer = window.frameGeometry();
        for (auto it = MarkingMultiWindowManager::shared().windows().begin();
             it != MarkingMultiWindowManager::shared().windows().end(); ++it) {
            if (it.value()->isVisible())
                on.panels.insert(it.key(), it.value()->frameGeometry());
        }
        on.header = globalRect(window.findChild<QWidget*>("markingAnalysisHeader"));
        if (QWidget* panel = MarkingMultiWindowManager::shared().windows().value(Kind::buttonPanel))
            on.buttons = globalRect(panel->findChild<QWidget*>("markingButtonPanel"));
        return on;
    }

    // Opens the analysis from the home and waits for the workspace to settle.
    static WorkspaceOnScreen openTheAnalysis(MainWindow& window)
    {
        QAbstractButton* open = button(window, "homeItemOpen");
        EXPECT_TRUE(open) << "no analysis to open on the home";
        if (!open)
            return {};
        QTest::mouseClick(open, Qt::LeftButton);
        const auto shown = [] {
            const auto& windows = MarkingMultiWindowManager::shared().windows();
            for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline}) {
                MarkingWorkspaceWindow* panel = windows.value(kind);
                if (!panel || !panel->windowHandle() || !panel->windowHandle()->isExposed())
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(shown, 20000)) << "the workspace's windows did not show";
        const auto frames = [&] {
            const WorkspaceOnScreen on = workspace(window);
            QList<QRect> all{on.viewer, on.header, on.buttons};
            for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline})
                all.append(on.panels.value(kind));
            return all;
        };
        EXPECT_TRUE(waitForStillFrames(frames, 30000));
        return workspace(window);
    }

    static void goHome(MainWindow& window)
    {
        QAbstractButton* home = button(window, "markingHomeButton");
        ASSERT_TRUE(home);
        QTest::mouseClick(home, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return window.content()->controller().currentScreen() == ContentScreen::start &&
                       MarkingMultiWindowManager::shared().windows().isEmpty();
            },
            20000));
        ASSERT_TRUE(waitForStillFrames([&] { return window.frameGeometry(); }));
    }

    // The action list, the viewer's header and the panel's buttons in sight: on the screen, and
    // under no other window of the workspace.
    static void expectInSight(const WorkspaceOnScreen& on, const std::string& when)
    {
        SCOPED_TRACE(when);
        ASSERT_TRUE(on.panels.contains(Kind::actionFeed)) << "no action list";
        ASSERT_TRUE(on.panels.contains(Kind::buttonPanel)) << "no button panel";
        ASSERT_FALSE(on.header.isEmpty()) << "no viewer header";
        ASSERT_FALSE(on.buttons.isEmpty()) << "no panel buttons";
        EXPECT_TRUE(available().contains(on.viewer)) << "viewer " << rectText(on.viewer);
        for (auto it = on.panels.begin(); it != on.panels.end(); ++it) {
            const std::string name = rawValue(it.key()).toStdString();
            EXPECT_TRUE(available().contains(it.value())) << name << " " << rectText(it.value());
            EXPECT_FALSE(it.value().intersects(on.header))
                << name << " " << rectText(it.value()) << " over the header "
                << rectText(on.header);
            if (it.key() != Kind::actionFeed) {
                EXPECT_FALSE(it.value().intersects(on.panels.value(Kind::actionFeed)))
                    << name << " " << rectText(it.value()) << " over the action list "
                    << rectText(on.panels.value(Kind::actionFeed));
            }
            if (it.key() != Kind::buttonPanel) {
                EXPECT_FALSE(it.value().intersects(on.buttons))
                    << name << " " << rectText(it.value()) << " over the panel's buttons "
                    << rectText(on.buttons);
            }
        }
        EXPECT_FALSE(on.viewer.intersects(on.panels.value(Kind::actionFeed)))
            << "the viewer " << rectText(on.viewer) << " over the action list";
        EXPECT_FALSE(on.viewer.intersects(on.buttons))
            << "the viewer " << rectText(on.viewer) << " over the panel's buttons";
    }
};
