#include "EditorTestHost.h"

#include <gtest/gtest.h>

namespace {

KeyEventInfo key(PlatformKeyCode code, QString characters, bool command = false, bool shift = false)
{
    KeyEventInfo info;
    info.keyCode = int(code);
    info.charactersIgnoringModifiers = std::move(characters);
    info.command = command;
    info.shift = shift;
    return info;
}

// Three steps; the first holds players 1 (ball) and 2 and a movement of player 1.
Play keysPlay()
{
    Play play = testPlay(3);
    play.steps[0].players = {testPlayer(1, 0.2, 0.5, true), testPlayer(2, 0.6, 0.5)};
    return play;
}

struct KeysHost : EditorTestHost {
    double zoom = 100;
    bool textField = false;
    bool ownWindow = true;

    KeysHost() : EditorTestHost(keysPlay())
    {
        editor->bindings.diagramZoomPercent = UiBinding<double>::of(zoom);
        editor->canvasSize = QSizeF(600, 600);
    }
    bool press(const KeyEventInfo& info)
    {
        return editor->handleKeyDown(info, ownWindow, textField);
    }
};

const PlayDiagramSelection player1 = PlayDiagramSelection::player(testId(1));
const PlayDiagramSelection player2 = PlayDiagramSelection::player(testId(2));

} // namespace

TEST(PlayDiagramEditorKeys, BindingsTable)
{
    using K = PlatformKeyCode;
    struct Case {
        const char* name;
        KeyEventInfo key;
        std::function<void(KeysHost&)> arrange;
        bool taken;
        std::function<void(KeysHost&)> check;
    };
    const auto none = [](KeysHost&) {};
    const Case cases[] = {
        {"a: select tool", key(K::a, "a"), none, true,
         [](KeysHost& h) { EXPECT_EQ(h.editor->tool, PlayDiagramTool::select); }},
        {"s: draw tool", key(K::s, "s"), [](KeysHost& h) { h.editor->tool = PlayDiagramTool::zone; },
         true, [](KeysHost& h) { EXPECT_EQ(h.editor->tool, PlayDiagramTool::draw); }},
        {"t: text tool", key(K::t, "t"), none, true,
         [](KeysHost& h) { EXPECT_EQ(h.editor->tool, PlayDiagramTool::text); }},
        {"t typed in a field", key(K::t, "t"), [](KeysHost& h) { h.textField = true; }, false,
         [](KeysHost& h) { EXPECT_EQ(h.editor->tool, PlayDiagramTool::draw); }},
        // From the notes: PlayDiagramEditorViewKeys.ToolsAndSelectAllTakeTheKeysFromTheNotes.
        {"Cmd+A selects all", key(K::a, "a", true), none, true,
         [](KeysHost& h) {
             EXPECT_EQ(h.editor->selectedElements, h.play.steps[0].allElementSelections());
         }},
        {"Cmd+- floors at 40", key(K::minus, "-", true), [](KeysHost& h) { h.zoom = 40; }, true,
         [](KeysHost& h) { EXPECT_EQ(h.zoom, 40); }},
        {"Cmd+= ceils at 200", key(K::equal, "=", true), [](KeysHost& h) { h.zoom = 198; }, true,
         [](KeysHost& h) { EXPECT_EQ(h.zoom, 200); }},
        {"Delete with nothing selected", key(K::deleteKey, "\u007f"), none, false, none},
        {"Delete removes the selection", key(K::forwardDelete, "\uf728"),
         [](KeysHost& h) { h.editor->setSelection({player2}); }, true,
         [](KeysHost& h) { EXPECT_EQ(h.play.steps[0].players.size(), 1); }},
        {"Delete while typing", key(K::deleteKey, "\u007f"),
         [](KeysHost& h) {
             h.editor->setSelection({player2});
             h.textField = true;
         },
         false, [](KeysHost& h) { EXPECT_EQ(h.play.steps[0].players.size(), 2); }},
        {"Escape clears the selection", key(K::escape, "\u001b"),
         [](KeysHost& h) { h.editor->setSelection({player2}); }, true,
         [](KeysHost& h) { EXPECT_TRUE(h.editor->selectedElements.isEmpty()); }},
        {"Escape with a pending label keeps it and the selection", key(K::escape, "\u001b"),
         [](KeysHost& h) {
             h.editor->setSelection({player2});
             h.editor->pendingPlayerLabel = QStringLiteral("5");
         },
         true,
         [](KeysHost& h) {
             EXPECT_EQ(h.editor->pendingPlayerLabel, QStringLiteral("5"));
             EXPECT_EQ(h.editor->selectedElements.size(), 1);
         }},
        {"b gives the ball", key(K::b, "b"), [](KeysHost& h) { h.editor->setSelection({player2}); },
         true, [](KeysHost& h) { EXPECT_TRUE(h.play.steps[0].players[1].hasBall); }},
        {"b with two selected", key(K::b, "b"),
         [](KeysHost& h) { h.editor->setSelection({player1, player2}); }, false, none},
        // Typing "b" into the play notes is a letter, not the ball action.
        {"b while typing in the notes", key(K::b, "b"),
         [](KeysHost& h) {
             h.editor->setSelection({player2});
             h.editor->playNotesFocused = true;
         },
         false, [](KeysHost& h) { EXPECT_FALSE(h.play.steps[0].players[1].hasBall); }},
        {"Shift+Right: next step", key(K::rightArrow, "\uf703", false, true), none, true,
         [](KeysHost& h) { EXPECT_EQ(h.editor->stepIndex, 1); }},
        {"Shift+Left on the first step", key(K::leftArrow, "\uf702", false, true), none, false,
         none},
        // Shift+arrows select text in the notes.
        {"Shift+Right while typing", key(K::rightArrow, "\uf703", false, true),
         [](KeysHost& h) { h.editor->playNotesFocused = true; }, false,
         [](KeysHost& h) { EXPECT_EQ(h.editor->stepIndex, 0); }},
        {"plain Right passes", key(K::rightArrow, "\uf703"), none, false, none},
        {"Space plays", key(K::space, " "), none, true,
         [](KeysHost& h) { EXPECT_TRUE(h.editor->playback.isPlaying()); }},
        {"Space in the clips review layout", key(K::space, " "),
         [](KeysHost& h) { h.editor->bindings.clipsReviewLayout = true; }, false, none},
        {"Cmd+Z with nothing to undo is still taken", key(K::z, "z", true), none, true, none},
        {"another window", key(K::a, "a"), [](KeysHost& h) { h.ownWindow = false; }, false,
         [](KeysHost& h) { EXPECT_EQ(h.editor->tool, PlayDiagramTool::draw); }},
        {"a sheet is open", key(K::space, " "),
         [](KeysHost& h) { h.editor->playerEditSheetId = testId(1); }, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysHost host;
        c.arrange(host);
        EXPECT_EQ(host.press(c.key), c.taken);
        c.check(host);
    }
}

TEST(PlayDiagramEditorKeys, UndoAndRedoAndRepeatedKeys)
{
    KeysHost host;
    host.editor->setSelection({player2});
    ASSERT_TRUE(host.press(key(PlatformKeyCode::deleteKey, "\u007f")));
    EXPECT_EQ(host.play.steps[0].players.size(), 1);
    EXPECT_TRUE(host.press(key(PlatformKeyCode::z, "z", true)));
    EXPECT_EQ(host.play.steps[0].players.size(), 2);
    EXPECT_TRUE(host.press(key(PlatformKeyCode::z, "Z", true, true)));
    EXPECT_EQ(host.play.steps[0].players.size(), 1);
    EXPECT_TRUE(host.press(key(PlatformKeyCode::z, "z", true)));
    EXPECT_TRUE(host.press(key(PlatformKeyCode::y, "y", true)));
    EXPECT_EQ(host.play.steps[0].players.size(), 1);

    // A held Shift+Right stops at the last step.
    KeyEventInfo right = key(PlatformKeyCode::rightArrow, "\uf703", false, true);
    right.isARepeat = true;
    for (int i = 0; i < 5; ++i)
        host.press(right);
    EXPECT_EQ(host.editor->stepIndex, 2);
    // Review mode takes keys but writes nothing.
    host.editor->handleReviewModeChange(true);
    const int writes = host.writes;
    host.editor->setSelection({PlayDiagramSelection::player(testId(1))});
    host.press(key(PlatformKeyCode::deleteKey, "\u007f"));
    host.press(key(PlatformKeyCode::b, "b"));
    host.press(key(PlatformKeyCode::z, "z", true));
    EXPECT_EQ(host.writes, writes);
}

TEST(PlayDiagramEditorKeys, PlayerLabelsAreTrimmedAndBlanksRefused)
{
    struct Case {
        QString typed;
        QString stored;
        int undo;
    };
    const QString thousand(1000, QLatin1Char('x'));
    for (const Case& c : {Case{QStringLiteral("  7 \n"), QStringLiteral("7"), 1},
                          Case{QStringLiteral(" \t\n"), QStringLiteral("2"), 0},
                          Case{thousand, thousand, 1}}) {
        SCOPED_TRACE(c.typed.left(10).toStdString());
        KeysHost host;
        host.editor->openPlayerEditor(testId(2));
        ASSERT_EQ(host.editor->playerEditSheetId, testId(2));
        EXPECT_EQ(host.editor->selectedElements, QSet<PlayDiagramSelection>({player2}));
        host.editor->editingPlayerLabel = c.typed;
        host.editor->savePlayerEdit(testId(2));
        EXPECT_EQ(host.play.steps[0].players[1].label, c.stored);
        EXPECT_EQ(host.editor->undoStack.undoCount(), c.undo);
        EXPECT_FALSE(host.editor->playerEditSheetId);
    }
    // A player deleted meanwhile: nothing written.
    KeysHost host;
    host.editor->openPlayerEditor(testId(2));
    host.play.steps[0].players.removeLast();
    host.editor->editingPlayerLabel = QStringLiteral("9");
    host.editor->savePlayerEdit(testId(2));
    EXPECT_EQ(host.play.steps[0].players.size(), 1);
}
