#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"

#include <QWidget>

// The court stage of the play diagram editor: paints the current step of the editor state with
// its selection and previews, keeps the state's canvas size from its own size, and turns the
// mouse into the canvas gesture (press and moves as changes, the release as the end; location,
// start location and translation in its own coordinates). Delete and undo keys act while it has
// the keyboard.
class PlayDiagramEditorCanvas : public QWidget {
public:
    PlayDiagramEditorCanvas(PlayDiagramEditorState& state, QWidget* parent = nullptr);

    PlayDiagramEditorState& state() { return m_state; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PlayDiagramEditorState& m_state;
    std::optional<QPointF> m_pressPoint;
    Qt::KeyboardModifiers m_modifiers;
};
