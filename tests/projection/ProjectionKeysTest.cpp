// The projection's keys: which command each key posts, repeats, text fields, the windows it
// listens to, and the commands reaching the controller after the key handler returned.

#include "ProjectionTestSupport.h"

#include "platform/NotificationCenter.h"
#include "projection/ProjectionKeyMonitor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Every projection notification posted, with its user info.
struct Posted {
    explicit Posted(NotificationCenter& center)
    {
        using namespace ProjectionNotification;
        for (const QString& name : {playPauseKey, previousClipKey, nextClipKey, frameStepKey,
                                    speedReverseKey, speedForwardKey, shortcutsHelpKey})
            center.observe(name, &receiver, [this, name](const QVariantMap& info) {
                names.append(name);
                infos.append(info);
            });
    }
    QObject receiver;
    QStringList names;
    QList<QVariantMap> infos;
};

KeyEventInfo key(PlatformKeyCode code, bool repeat = false, QString characters = {})
{
    KeyEventInfo info;
    info.keyCode = int(code);
    info.isARepeat = repeat;
    info.charactersIgnoringModifiers = std::move(characters);
    return info;
}

} // namespace

TEST(ProjectionKeys, EachKeyPostsItsCommandOnALaterTurn)
{
    using namespace ProjectionNotification;
    NotificationCenter center;
    ProjectionKeyMonitor monitor(center, [](const QWidget*) { return true; });
    struct Case {
        KeyEventInfo info;
        bool swallowed;
        QString posted; // empty: nothing
    };
    KeyEventInfo commandK = key(PlatformKeyCode::k);
    commandK.command = true;
    KeyEventInfo shiftSlash = key(PlatformKeyCode::slash, false, QStringLiteral("?"));
    shiftSlash.shift = true;
    KeyEventInfo commandQuestion = shiftSlash;
    commandQuestion.command = true;
    KeyEventInfo spanishQuestion;
    spanishQuestion.charactersIgnoringModifiers = QStringLiteral("¿");
    const QList<Case> cases{
        {key(PlatformKeyCode::h), true, nextClipKey},
        {key(PlatformKeyCode::h, true), false, {}},
        {key(PlatformKeyCode::downArrow, true), true, nextClipKey},
        {key(PlatformKeyCode::g), true, previousClipKey},
        {key(PlatformKeyCode::g, true), false, {}},
        {key(PlatformKeyCode::upArrow, true), true, previousClipKey},
        {key(PlatformKeyCode::k, true), true, playPauseKey},
        {key(PlatformKeyCode::space), true, playPauseKey},
        {commandK, true, playPauseKey},
        {key(PlatformKeyCode::l), true, speedForwardKey},
        {key(PlatformKeyCode::l, true), true, {}},
        {key(PlatformKeyCode::j), true, speedReverseKey},
        {key(PlatformKeyCode::j, true), true, {}},
        {key(PlatformKeyCode::n, true), true, frameStepKey},
        {key(PlatformKeyCode::m), true, frameStepKey},
        {shiftSlash, true, shortcutsHelpKey},
        {spanishQuestion, true, shortcutsHelpKey},
        {commandQuestion, false, {}},
        {key(PlatformKeyCode::a), false, {}},
    };
    for (const Case& c : cases) {
        Posted posted(center);
        EXPECT_EQ(monitor.handleProjectionKeyDown(c.info, false), c.swallowed)
            << c.posted.toStdString();
        EXPECT_TRUE(posted.names.isEmpty()); // not from inside the key handler
        QCoreApplication::processEvents();
        EXPECT_EQ(posted.names, c.posted.isEmpty() ? QStringList{} : QStringList{c.posted});
    }
    Posted steps(center);
    monitor.handleProjectionKeyDown(key(PlatformKeyCode::n), false);
    monitor.handleProjectionKeyDown(key(PlatformKeyCode::m), false);
    QCoreApplication::processEvents();
    ASSERT_EQ(steps.infos.size(), 2);
    EXPECT_EQ(steps.infos[0].value(forwardKey), QVariant(false));
    EXPECT_EQ(steps.infos[1].value(forwardKey), QVariant(true));
    EXPECT_FALSE(monitor.handleProjectionKeyDown(key(PlatformKeyCode::k), true)); // typing
}

// Video work already queued (frames to draw, player events) waits behind the command: the press
// is answered on the next turn of the event loop, however much is queued.
TEST(ProjectionKeys, CommandsRunAheadOfWorkQueuedBeforeThem)
{
    NotificationCenter center;
    ProjectionKeyMonitor monitor(center, [](const QWidget*) { return true; });
    Posted posted(center);
    // Qt places a post of higher priority only among the events its last delivery had not yet
    // seen; a delivery of one kind (deferred deletes, layouts) earlier in this process can leave
    // that mark stale. A full delivery of a queue holding something sets it afresh.
    QObject flush;
    QMetaObject::invokeMethod(&flush, [] {}, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents();
    QStringList order;
    QObject queue;
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(&queue, [&] { order.append(QStringLiteral("queued")); },
                                  Qt::QueuedConnection);
    monitor.handleProjectionKeyDown(key(PlatformKeyCode::downArrow), false);
    center.observe(ProjectionNotification::nextClipKey, &queue,
                   [&](const QVariantMap&) { order.append(QStringLiteral("command")); });
    // The order is what counts; whatever else a busy loop has to do meanwhile may come first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() >= 4; }, 20000));
    EXPECT_EQ(order, (QStringList{QStringLiteral("command"), QStringLiteral("queued"),
                                  QStringLiteral("queued"), QStringLiteral("queued")}));
    EXPECT_EQ(posted.names, QStringList{ProjectionNotification::nextClipKey});
}

TEST(ProjectionKeys, OnlyTheScreensWindowsAreListenedTo)
{
    NotificationCenter center;
    QWidget main;
    auto* layout = new QVBoxLayout(&main);
    auto* area = new QWidget(&main);
    area->setFocusPolicy(Qt::StrongFocus);
    auto* field = new QLineEdit(&main);
    layout->addWidget(area);
    layout->addWidget(field);
    QWidget other;
    auto* otherArea = new QWidget(&other);
    otherArea->setFocusPolicy(Qt::StrongFocus);
    main.show();
    other.show();
    ProjectionKeyMonitor monitor(center, [&](const QWidget* window) { return window == &main; });
    monitor.installProjectionKeyMonitor();
    Posted posted(center);
    QTest::keyClick(otherArea, Qt::Key_K);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted.names.isEmpty());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_K);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted.names.isEmpty());
    EXPECT_EQ(field->text(), QStringLiteral("k"));
    area->setFocus();
    QTest::keyClick(area, Qt::Key_K);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.names, QStringList{ProjectionNotification::playPauseKey});
    monitor.removeProjectionKeyMonitor();
    QTest::keyClick(area, Qt::Key_K);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.names.size(), 1);
}

using ProjectionKeyCommands = ProjectionTest;

TEST_F(ProjectionKeyCommands, PostedCommandsDriveTheScreenWhileItIsShown)
{
    ProjectionViewController& p = openProjection();
    ProjectionKeyMonitor monitor(notifications, [](const QWidget*) { return true; });
    monitor.handleProjectionKeyDown(key(PlatformKeyCode::downArrow), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.currentClipIndex(), 1);
    monitor.handleProjectionKeyDown(key(PlatformKeyCode::l), false);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(p.playbackRate(), 2.0);
    monitor.handleProjectionKeyDown(key(PlatformKeyCode::k), false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.isPlayingClip());
    monitor.handleProjectionKeyDown(key(PlatformKeyCode::slash, false, QStringLiteral("?")), false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(p.showingProjectionShortcutsHelp());
    p.handleDisappear();
    monitor.handleProjectionKeyDown(key(PlatformKeyCode::upArrow), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.currentClipIndex(), 1);
}

TEST_F(ProjectionKeyCommands, StrokesAreDroppedAtTheirMoments)
{
    ProjectionViewController& p = openProjection();
    const ProjectionStrokes strokes{{QPointF(0.1, 0.1), QPointF(0.2, 0.2)}};
    p.setIsDrawModeActive(true);
    p.setDrawingStrokes(strokes);
    p.setDiagramDrawingStrokes(strokes);
    EXPECT_EQ(p.outputModel().drawingStrokes(), strokes); // mirrored to the output
    p.togglePlayPause();
    EXPECT_TRUE(p.drawingStrokes().isEmpty());
    EXPECT_EQ(p.diagramDrawingStrokes(), strokes);
    p.setDrawingStrokes(strokes);
    p.nextClip(); // draw mode stays on, both go
    EXPECT_TRUE(p.drawingStrokes().isEmpty());
    EXPECT_TRUE(p.diagramDrawingStrokes().isEmpty());
    p.setDrawingStrokes(strokes);
    p.setDiagramDrawingStrokes(strokes);
    p.setIsDrawModeActive(false);
    EXPECT_TRUE(p.drawingStrokes().isEmpty());
    EXPECT_TRUE(p.diagramDrawingStrokes().isEmpty());
    EXPECT_EQ(p.drawingToggleHelpKey(), QStringLiteral("projection.activar.dibujo.en.video"));
    p.setIsDrawModeActive(true);
    EXPECT_EQ(p.drawingToggleHelpKey(),
              QStringLiteral("projection.desactivar.dibujo.arrastra.video"));
}
