// The linked-clip columns as the diagram workspace builds them: bound to the owner's play, and
// sharing a window with the diagram editor, whose keys come first.

#include "FakeLinkedClipPlayers.h"
#include "LinkedClipStoreFixture.h"
#include "TestPlayLinks.h"

#include "diagram/EditorToolsTestHost.h"
#include "diagram/linked/PlayDiagramProductionClipColumnView.h"
#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "diagram/linked/PlayLinkedClipWorkspaceColumns.h"
#include "diagram/linked/PlayLinkedClipsColumnView.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace {

using Pane = PlayDiagramWorkspaceVideoPane;

class LinkedClipWorkspaceColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlayDiagramWorkspaceVideoColumns::setShared(linkedClipWorkspaceColumns(players));
    }

    void TearDown() override
    {
        view.reset();
        PlayDiagramWorkspaceVideoColumns::setShared({});
    }

    // Items of one production file, each playing the same outside video from its start.
    QList<ProductionItem> writeItems(int count)
    {
        QList<ProductionItem> items;
        for (int i = 0; i < count; ++i) {
            ProductionItem item = LinkedClipStoreFixture::item();
            item.externalVideoURL = QUrl::fromLocalFile(m_video);
            item.overrideInMs = 1000 * (i + 1);
            item.overrideOutMs = 1000 * (i + 3);
            items.append(item);
        }
        const ProductionSnapshot snapshot = LinkedClipStoreFixture::production("Clips", items);
        listId = snapshot.manualLists.first().id;
        fixture.writeProduction("Clips.pr", snapshot);
        return items;
    }

    static Play playOf(const QList<ProductionItem>& items)
    {
        Play play = editorViewPlay(3);
        play.id = QUuid::createUuid();
        for (const ProductionItem& item : items)
            play.links.append(itemLink(item.id));
        return play;
    }

    void make(Pane pane, QWidget* diagram = nullptr)
    {
        PlayDiagramWorkspaceView::Options options;
        options.videoPane = std::move(pane);
        options.videoCollapsed = UiBinding<bool>::of(collapsed);
        view = std::make_unique<PlayDiagramWorkspaceView>(fixture.store(), std::move(options),
                                                          nullptr, diagram ? diagram : new QWidget);
        view->resize(1300, 800);
        view->show();
        QCoreApplication::processEvents();
    }

    PlayLinkedClipsColumnView* linkedColumn() const
    {
        return view->videoColumn() ? view->videoColumn()->findChild<PlayLinkedClipsColumnView*>()
                                   : nullptr;
    }

    static QList<QUuid> clipIds(const PlayLinkedClipsColumnView& column)
    {
        QList<QUuid> ids;
        for (const PlayLinkedClip& clip : column.resolvedClips())
            ids.append(clip.id());
        return ids;
    }

    LinkedClipStoreFixture fixture;
    QString m_video = fixture.videoFile("Partido.mp4");
    std::shared_ptr<FakeLinkedClipPlayers> players = std::make_shared<FakeLinkedClipPlayers>();
    QUuid listId;
    bool collapsed = false;
    Play held; // the owner's play
    std::unique_ptr<PlayDiagramWorkspaceView> view;
};

} // namespace

TEST_F(LinkedClipWorkspaceColumnsTest, TheLinkedColumnFollowsTheOwnersPlayAndWritesMovesBack)
{
    const QList<ProductionItem> items = writeItems(3);
    held = playOf({items[0], items[1]});
    make({Pane::LinkedClips{UiBinding<Play>::of(held), QUuid::createUuid()}});
    PlayLinkedClipsColumnView* column = linkedColumn();
    ASSERT_TRUE(column);
    EXPECT_EQ(clipIds(*column), QList<QUuid>({items[0].id, items[1].id}));

    // The owner renames the play: the column shows it without resolving again.
    column->playback().playClip(1, true);
    fakePlayerOf(column->playback()).finishAllSeeks();
    ASSERT_TRUE(column->playback().isPlaying());
    held.name = "Cuernos 2";
    view->refresh();
    EXPECT_EQ(column->play().name, "Cuernos 2");
    EXPECT_TRUE(column->playback().isPlaying());

    // The owner links a third clip.
    held.links.append(itemLink(items[2].id));
    view->refresh();
    EXPECT_EQ(clipIds(*column), QList<QUuid>({items[0].id, items[1].id, items[2].id}));

    // A move in the column reaches the owner's play.
    column->rowDownButton(0)->click();
    ASSERT_EQ(held.links.size(), 3);
    EXPECT_EQ(held.links[0].targetId, items[1].id);
    EXPECT_EQ(held.links[1].targetId, items[0].id);
    EXPECT_EQ(held.name, "Cuernos 2");

    // While the workspace is off screen the owner shows another play: it comes back with it.
    view->hide();
    held = playOf({items[2]});
    view->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(linkedColumn(), column);
    EXPECT_EQ(column->play().id, held.id);
    EXPECT_EQ(clipIds(*column), QList<QUuid>({items[2].id}));
}

TEST_F(LinkedClipWorkspaceColumnsTest, TheProductionPaneIsTheItemsClipColumn)
{
    const QList<ProductionItem> items = writeItems(2);
    make({Pane::ProductionClip{listId, items[1].id}});
    ASSERT_TRUE(view->videoColumn());
    auto* column = view->videoColumn()->findChild<PlayDiagramProductionClipColumnView*>();
    ASSERT_TRUE(column);
    ASSERT_TRUE(column->resolvedClip().has_value());
    EXPECT_EQ(column->resolvedClip()->id(), items[1].id);
    EXPECT_EQ(column->resolvedClip()->startMs, 2000);
    EXPECT_TRUE(column->isKeyMonitorInstalled());
}

// Space is the one key both the editor and the column take: the editor has it.
TEST_F(LinkedClipWorkspaceColumnsTest, TheEditorSeesKeysBeforeTheColumnOfItsWindow)
{
    const QList<ProductionItem> items = writeItems(2);
    held = playOf(items);
    EditorViewHost editor(held);
    PlayDiagramEditorView* editorView = editor.view.release();
    make({Pane::LinkedClips{UiBinding<Play>::of(held), QUuid::createUuid()}}, editorView);
    QApplication::setActiveWindow(view.get());
    PlayLinkedClipsColumnView* column = linkedColumn();
    ASSERT_TRUE(column);
    ASSERT_TRUE(column->isKeyMonitorInstalled());
    fakePlayerOf(column->playback()).finishAllSeeks();
    PlayDiagramPlaybackController& diagramPlayback = editorView->state().playback;

    // Keys go to the window, no text field having the focus.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    ASSERT_FALSE(editorView->state().playNotesFocused);
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_TRUE(diagramPlayback.isPlaying()) << "the editor did not see Space";
    EXPECT_FALSE(column->playback().isPlaying()) << "the column took the editor's Space too";
    // What the editor lets through reaches the column.
    QTest::keyClick(view.get(), Qt::Key_L);
    EXPECT_EQ(fakePlayerOf(column->playback()).rate(), 2.0);
    view.reset(); // before the editor's owner goes
}
