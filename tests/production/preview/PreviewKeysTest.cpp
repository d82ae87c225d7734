// The preview's keys as its handler decides them.

#include "PreviewTestSupport.h"

namespace {

PreviewKeyPress press(PlatformKeyCode code, const QString& characters = {}, bool repeat = false)
{
    PreviewKeyPress p;
    p.info.keyCode = int(code);
    p.info.charactersIgnoringModifiers = characters;
    p.info.isARepeat = repeat;
    p.characters = characters;
    return p;
}

PreviewKeyPress command(PlatformKeyCode code, const QString& characters)
{
    PreviewKeyPress p = press(code, characters);
    p.info.command = true;
    return p;
}

} // namespace

class PreviewKeys : public PreviewTest {};

TEST_F(PreviewKeys, ShuttleKeysIgnoreRepeatsAndFrameKeysDoNot)
{
    openPreview();
    player().time = 10;
    EXPECT_TRUE(preview->handlePreviewKeyDown(press(PlatformKeyCode::l, "l")));
    EXPECT_FALSE(preview->handlePreviewKeyDown(press(PlatformKeyCode::l, "l", true)));
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::forward(1));
    EXPECT_TRUE(preview->handlePreviewKeyDown(press(PlatformKeyCode::n, "n", true)));
    EXPECT_TRUE(preview->handlePreviewKeyDown(press(PlatformKeyCode::n, "n", true)));
    EXPECT_EQ(player().seeks.size() >= 2, true);
    // A layout that types other letters on those keys still finds them by position.
    EXPECT_TRUE(preview->handlePreviewKeyDown(press(PlatformKeyCode::space, " ")));
    EXPECT_DOUBLE_EQ(player().rate(), 1);
}

TEST_F(PreviewKeys, EscapeAndCommandWCloseUnlessASheetIsShown)
{
    openPreview();
    preview->requestDeleteItems({list.items[0].id});
    EXPECT_FALSE(preview->handlePreviewKeyDown(command(PlatformKeyCode::w, "w")));
    EXPECT_FALSE(preview->handlePreviewKeyDown(press(PlatformKeyCode::escape)));
    EXPECT_TRUE(calls.closes.isEmpty());
    preview->cancelDeleteItems();
    PreviewKeyPress escape = press(PlatformKeyCode::escape);
    escape.textInputFocused = true; // typing in a field outside any sheet
    EXPECT_TRUE(preview->handlePreviewKeyDown(escape));
    ASSERT_EQ(calls.closes.size(), 1);
    EXPECT_EQ(calls.closes.first(), list.items[0].id);
}

TEST_F(PreviewKeys, CommandShortcuts)
{
    openPreview();
    EXPECT_TRUE(preview->handlePreviewKeyDown(command(PlatformKeyCode::z, "z")));
    EXPECT_EQ(calls.undos, 1);
    EXPECT_TRUE(preview->handlePreviewKeyDown(command(PlatformKeyCode::c, "c")));
    EXPECT_TRUE(state->listEditor().canPasteProductionItems());
    EXPECT_TRUE(preview->handlePreviewKeyDown(command(PlatformKeyCode::v, "v")));
    EXPECT_EQ(preview->previewItems().size(), 5);
    EXPECT_NE(preview->selectedItemIds(), QSet<QUuid>{list.items[0].id}); // the pasted copy
    PreviewKeyPress typing = command(PlatformKeyCode::c, "c");
    typing.textInputFocused = true;
    EXPECT_FALSE(preview->handlePreviewKeyDown(typing));
}

TEST_F(PreviewKeys, TheFocusedTableKeepsItsKeys)
{
    openPreview();
    PreviewKeyPress up = press(PlatformKeyCode::upArrow);
    up.clipsTableFocused = true;
    EXPECT_FALSE(preview->handlePreviewKeyDown(up));
    PreviewKeyPress remove = press(PlatformKeyCode::deleteKey);
    remove.clipsTableFocused = true;
    EXPECT_FALSE(preview->handlePreviewKeyDown(remove));
    // Without the table's focus the same keys act on the preview.
    EXPECT_TRUE(preview->handlePreviewKeyDown(press(PlatformKeyCode::downArrow)));
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->selectedItemIds(), QSet<QUuid>{list.items[1].id});
    EXPECT_TRUE(preview->handlePreviewKeyDown(press(PlatformKeyCode::deleteKey)));
    EXPECT_TRUE(preview->showingDeleteClipConfirmation());
}

TEST_F(PreviewKeys, TheDetailedEditorTakesTheTransportKeys)
{
    openPreview();
    preview->openDetailedEdit();
    ASSERT_TRUE(preview->detailedEditContext());
    struct Row {
        PreviewKeyPress key;
        PreviewDetailedEditKeyCommand command;
    };
    const Row rows[] = {
        {press(PlatformKeyCode::space, " "), PreviewDetailedEditKeyCommand::togglePlay},
        {press(PlatformKeyCode::n, "n"), PreviewDetailedEditKeyCommand::stepFrameBackward},
        {press(PlatformKeyCode::l, "l"), PreviewDetailedEditKeyCommand::forwardSpeed},
        {press(PlatformKeyCode::forwardDelete), PreviewDetailedEditKeyCommand::deleteSelection},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(preview->handlePreviewKeyDown(row.key));
        EXPECT_EQ(preview->takeDetailedEditKeyCommand(), row.command);
    }
    EXPECT_DOUBLE_EQ(players.made.first()->rate(), 0); // the preview's player stays still
}

TEST_F(PreviewKeys, ShortcutsPanelAndBulkEditKeys)
{
    openPreview();
    EXPECT_TRUE(preview->handlePreviewKeyDown(press(PlatformKeyCode::minus, "¿")));
    EXPECT_TRUE(preview->showingShortcutsHelp());
    PreviewKeyPress shifted = press(PlatformKeyCode::minus, "_");
    shifted.info.shift = true;
    EXPECT_TRUE(preview->handlePreviewKeyDown(shifted));
    EXPECT_FALSE(preview->showingShortcutsHelp());
    preview->setCheckedItemIds({list.items[0].id, list.items[1].id, list.items[2].id});
    EXPECT_TRUE(preview->handlePreviewKeyDown(press(PlatformKeyCode::semicolon, "ñ")));
    EXPECT_TRUE(preview->isBulkEdit());
    EXPECT_EQ(preview->previewBulkEditIds().size(), 3);
}

TEST_F(PreviewKeys, InAndOutKeepTheShortestClip)
{
    inputs.initialItemId = list.items[2].id; // 2 s to 5 s
    openPreview();
    struct Row {
        double playhead;
        PlatformKeyCode key;
        qint64 in;
        qint64 out;
    };
    const Row rows[] = {
        {1.5, PlatformKeyCode::o, 2000, 2500}, // an out before the in stops 500 ms after it
        {4.8, PlatformKeyCode::i, 4800, 5300}, // an in past the out pushes the out along
        {3.0, PlatformKeyCode::i, 3000, 5300},
        {4.2, PlatformKeyCode::o, 3000, 4200},
    };
    for (const Row& row : rows) {
        player().time = row.playhead;
        EXPECT_TRUE(preview->handlePreviewKeyDown(press(row.key)));
        ASSERT_FALSE(calls.times.isEmpty());
        EXPECT_EQ(calls.times.last().inMs, row.in) << row.playhead;
        EXPECT_EQ(calls.times.last().outMs, row.out) << row.playhead;
    }
}

TEST_F(PreviewKeys, TrimDragsCommitOnceOnRelease)
{
    inputs.initialItemId = list.items[2].id;
    openPreview();
    preview->handleTrimEditingChanged(true);
    for (double ms : {2500.0, 4800.0, 9000.0})
        preview->handleTrimStartChanged(ms);
    EXPECT_DOUBLE_EQ(preview->currentStartMs(), 4500); // stops 500 ms before the out
    EXPECT_TRUE(calls.times.isEmpty());
    preview->handleTrimEndChanged(1000);
    EXPECT_DOUBLE_EQ(preview->currentEndMs(), 5000);
    preview->handleTrimEditingChanged(false);
    ASSERT_EQ(calls.times.size(), 1);
    EXPECT_EQ(calls.times.first().inMs, 4500);
    EXPECT_EQ(calls.times.first().outMs, 5000);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 4.5);
    // The drag's trailing seek never lands after the release put the playhead at the in point.
    EXPECT_FALSE(preview->hasPendingThrottledSeek());
}
