#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"
#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"
#include "ui/ModalSheet.h"

#include <QPointer>

#include <functional>

class QLineEdit;

// Edits the label of one player; the field is bound to the editor's editingPlayerLabel. Return in
// the field does nothing; Save writes through the editor, Cancel and closing only close.
class PlayDiagramPlayerEditSheet : public ModalSheet {
public:
    PlayDiagramPlayerEditSheet(PlayDiagramEditorState& state, const QUuid& playerId,
                               QWidget* parent = nullptr);

    QLineEdit* labelField() const { return m_field; }
    void save();
    void cancel();

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    PlayDiagramEditorState& m_state;
    QUuid m_playerId;
    QLineEdit* m_field = nullptr;
};

// Gives a step its own name; an empty name brings back the numbered one.
class RenameStepSheet : public ModalSheet {
public:
    RenameStepSheet(const QString& defaultName, const QString& name,
                    std::function<void(const QString&)> onConfirm, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_field; }
    void save();

private:
    std::function<void(const QString&)> m_onConfirm;
    QLineEdit* m_field = nullptr;
};

// Shows the editor's sheets (player, step name, text) exactly while their fields say so, and
// clears a field when its sheet is closed by the window. One per editor: the editor view holds it,
// a canvas on its own holds its own.
class PlayDiagramEditorSheetPresenter : public QObject {
public:
    PlayDiagramEditorSheetPresenter(PlayDiagramEditorState& state, QWidget* host);

    void sync();
    // Runs after a sheet changed the editor state (the owner redraws).
    std::function<void()> onChanged;

    PlayDiagramPlayerEditSheet* playerSheet() const { return m_player; }
    RenameStepSheet* renameSheet() const { return m_rename; }
    PlayDiagramStyledTextEditSheet* textSheet() const { return m_text; }

private:
    void changed();

    PlayDiagramEditorState& m_state;
    QPointer<QWidget> m_host;
    QPointer<PlayDiagramPlayerEditSheet> m_player;
    QPointer<RenameStepSheet> m_rename;
    QPointer<PlayDiagramStyledTextEditSheet> m_text;
    QUuid m_textId;
    int m_renameIndex = -1;
};
