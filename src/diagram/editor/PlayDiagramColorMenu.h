#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"

#include <QWidget>

class HexColorWellView;
class QLabel;

// The content of the colour popover: a title and a colour well showing the selection's colour;
// a pick recolours the selection, or with nothing selected the whole step and the defaults.
class PlayDiagramColorMenu : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramColorMenu(PlayDiagramEditorState& editor, QWidget* parent = nullptr);

    // Title and well follow the selection; nothing is written.
    void refresh();
    // What a pick in the well's dialog does.
    void pickColor(const QString& colorHex);

    HexColorWellView* colorWell() const { return m_well; }
    QLabel* titleLabel() const { return m_title; }

signals:
    void edited();

private:
    PlayDiagramEditorState& m_editor;
    QLabel* m_title;
    HexColorWellView* m_well;
};
