// The diagram projection window: one at a time, its title and size, its keys taken only in its
// own window, and the embedded view's autoplay loop on a shared playback.

#include "ProjectionTestSupport.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "projection/PlayDiagramProjectionView.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

PlaybookDocument playbook()
{
    PlaybookDocument document;
    document.name = QStringLiteral("Ofensiva");
    return document;
}

} // namespace

TEST(PlayDiagramProjectionWindow, OneAtATimeTitledAndSized)
{
    PlayDiagramProjectionWindowPresenter presenter;
    presenter.present(playbook(), playOfEmptySteps(3, QStringLiteral("Cuernos")));
    QPointer<QWidget> first = presenter.activeWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Quillmere — Cuernos"));
    // Its size where the screen holds it (a real screen's title bar is tried on a display).
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(first->size(), QSize(1280, 860).boundedTo(room));
    EXPECT_EQ(first->minimumSize(), QSize(900, 700).boundedTo(room));
    EXPECT_FALSE(first->windowFlags() & Qt::WindowMinimizeButtonHint);
    presenter.present(playbook(), playOfEmptySteps(2, QStringLiteral("Flex")));
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(presenter.activeWindow());
    EXPECT_EQ(presenter.activeWindow()->windowTitle(), QStringLiteral("Quillmere — Flex"));
    auto* view = presenter.activeWindow()->findChild<PlayDiagramProjectionView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ownsPlayback());
    EXPECT_EQ(view->stepIndex(), 0);
    EXPECT_FALSE(view->playback().isPlaying());
    presenter.activeWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(presenter.activeWindow(), nullptr);
}

TEST(PlayDiagramProjectionWindow, KeysOnlyOfItsOwnWindow)
{
    PlayDiagramProjectionWindowPresenter presenter;
    presenter.present(playbook(), playOfEmptySteps(3, QStringLiteral("Cuernos")));
    QWidget* window = presenter.activeWindow();
    auto* view = window->findChild<PlayDiagramProjectionView*>();
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&other, Qt::Key_Space);
    EXPECT_EQ(view->stepIndex(), 0);
    EXPECT_FALSE(view->playback().isPlaying());
    QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->stepIndex(), 1);
    QTest::keyClick(window, Qt::Key_Right); // without Shift: not taken
    EXPECT_EQ(view->stepIndex(), 1);
    QTest::keyClick(window, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view->stepIndex(), 0);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(view->playback().isPlaying());
    window->close();
}

TEST(PlayDiagramProjectionEmbedded, AutoplayLoopsOnTheSharedPlayback)
{
    PlayDiagramPlaybackController shared;
    int index = 0;
    PlayDiagramProjectionView view(playbook(), playOfEmptySteps(3, QStringLiteral("Cuernos")),
                                   PlayDiagramProjectionView::Layout::embedded, &shared,
                                   UiBinding<int>::of(index));
    EXPECT_FALSE(view.ownsPlayback());
    view.resize(480, 600);
    view.show();
    view.setAutoPlayAnimation(true);
    EXPECT_TRUE(shared.isPlaying());
    EXPECT_TRUE(shared.loopPlayback());
    view.hide(); // the caller's playback goes on
    EXPECT_TRUE(shared.isPlaying());
    view.setAutoPlayAnimation(false);
    EXPECT_FALSE(shared.isPlaying());

    // One step: no autoplay.
    PlayDiagramProjectionView single(playbook(), playOfEmptySteps(1, QStringLiteral("Uno")),
                                     PlayDiagramProjectionView::Layout::embedded);
    single.setAutoPlayAnimation(true);
    EXPECT_FALSE(single.playback().isPlaying());
    // No steps: Space is taken and changes nothing.
    PlayDiagramProjectionView empty(playbook(), playOfEmptySteps(0, QStringLiteral("Nada")),
                                    PlayDiagramProjectionView::Layout::fullWindow);
    EXPECT_TRUE(empty.handleKey(Qt::Key_Space, {}));
    EXPECT_FALSE(empty.playback().isPlaying());
}
