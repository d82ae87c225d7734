#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"

#include <QToolButton>
#include <QWidget>

class QLabel;

// One round label button of the positions palette; highlighted while its label is armed.
class PlayDiagramPlacementButton : public QToolButton {
    Q_OBJECT
public:
    PlayDiagramPlacementButton(const QString& label, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    void setArmed(bool armed);
    bool isArmed() const { return m_armed; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_armed = false;
};

// The column beside the court: own-side labels 1 to 5, the base formation, opponents x1 to x5
// and, while a label is armed, the hint for the next click.
class PlayDiagramPositionsPalette : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramPositionsPalette(PlayDiagramEditorState& editor, QWidget* parent = nullptr);

    // Highlight and hint follow the armed label.
    void refresh();
    PlayDiagramPlacementButton* placementButton(const QString& label) const;
    QToolButton* baseFormationButton() const { return m_formation; }
    QLabel* hintLabel() const { return m_hint; }

signals:
    // A label was armed or the base formation placed.
    void edited();

private:
    PlayDiagramEditorState& m_editor;
    QList<PlayDiagramPlacementButton*> m_buttons;
    QToolButton* m_formation;
    QLabel* m_hint;
};
