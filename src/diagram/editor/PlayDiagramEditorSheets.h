#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"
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

// What the editor asks of the text sheet: edit the draft's words and style, then answer with
// commit (the words typed) or cancel. The full styled sheet plugs in here; a plain stand-in edits
// the words only.
struct PlayDiagramTextSheetRequest {
    PlayTextAnnotation draft;
    std::function<void(const QString& text, const PlayTextAnnotation& style)> onCommit;
    std::function<void()> onCancel;
};
using PlayDiagramTextSheetFactory =
    std::function<ModalSheet*(const PlayDiagramTextSheetRequest& request, QWidget* parent)>;
ModalSheet* makeStandInTextSheet(const PlayDiagramTextSheetRequest& request, QWidget* parent);

// Shows the editor's sheets exactly while their fields say so, and clears a field when its sheet
// is closed by the window.
class PlayDiagramEditorSheetPresenter : public QObject {
public:
    PlayDiagramEditorSheetPresenter(PlayDiagramEditorState& state, QWidget* host);

    void sync();
    PlayDiagramTextSheetFactory textSheetFactory = makeStandInTextSheet;
    std::function<void()> onChanged;

    PlayDiagramPlayerEditSheet* playerSheet() const { return m_player; }
    RenameStepSheet* renameSheet() const { return m_rename; }
    ModalSheet* textSheet() const { return m_text; }

private:
    void changed();

    PlayDiagramEditorState& m_state;
    QPointer<QWidget> m_host;
    QPointer<PlayDiagramPlayerEditSheet> m_player;
    QPointer<RenameStepSheet> m_rename;
    QPointer<ModalSheet> m_text;
    int m_renameIndex = -1;
};
