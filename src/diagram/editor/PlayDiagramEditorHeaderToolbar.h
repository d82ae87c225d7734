#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"
#include "ui/UiBinding.h"

#include <QWidget>

class PlayDiagramColorMenu;
class PlayDiagramGridZoomToolbar;
class PlayDiagramPassMenuButton;
class PlayDiagramToolPopover;
class PlayDiagramTypographyMenu;
class QLabel;
class QLineEdit;
class QToolButton;

// The editor's tool row: undo and redo, the select and draw tools, the positions palette switch,
// the ball, hand-off, pass, zones and text tools, the colour and typography popovers, delete,
// the player label field and, when embedded, the grid and zoom controls.
class PlayDiagramEditorHeaderToolbar : public QWidget {
    Q_OBJECT
public:
    struct Options {
        UiBinding<double> diagramZoomPercent;
        UiBinding<bool> showAllPlayerCircles;
        bool showsEmbeddedViewModeToolbar = true;
    };

    PlayDiagramEditorHeaderToolbar(PlayDiagramEditorState& editor, Options options,
                                   QWidget* parent = nullptr);

    // Enabled states, presence, titles and highlights follow the state.
    void refresh();

    QToolButton* undoButton() const { return m_undo; }
    QToolButton* redoButton() const { return m_redo; }
    QToolButton* toolButton(PlayDiagramTool tool) const;
    QToolButton* paletteButton() const { return m_palette; }
    QToolButton* ballButton() const { return m_ball; }
    QToolButton* handoffButton() const { return m_handoff; }
    // The colour of the hand-off glyph now: the accent while the tool is on, else the primary.
    QColor handoffIconColor() const { return m_handoffIconColor; }
    PlayDiagramPassMenuButton* passButton() const { return m_pass; }
    QToolButton* zonesButton() const { return m_zones; }
    QToolButton* textButton() const { return m_text; }
    QToolButton* colorButton() const { return m_color; }
    QToolButton* typographyButton() const { return m_typography; }
    QToolButton* deleteButton() const { return m_delete; }
    QLineEdit* playerLabelField() const { return m_label; }
    PlayDiagramGridZoomToolbar* gridZoomToolbar() const { return m_gridZoom; }
    PlayDiagramToolPopover* colorPopover() const { return m_colorPopover; }
    PlayDiagramToolPopover* typographyPopover() const { return m_typographyPopover; }
    PlayDiagramTypographyMenu* typographyMenu() const { return m_typographyMenu; }
    PlayDiagramColorMenu* colorMenu() const { return m_colorMenu; }
    void toggleColorPopover();
    void toggleTypographyPopover();
    // The row's height at a width, with the titles that width shows.
    int heightForWidth(int width) const override;

signals:
    // Something in the state or the play changed.
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The titled tools give up their titles from the trailing end, as far as it takes for the
    // whole row to fit on one line; only a row of icons still too wide goes on a second line.
    struct TitledSizes {
        QString text; // the title the sizes are of
        QSize titled;
        QSize iconOnly;
    };

    QToolButton* addButton(const QString& name, const QString& symbol, const QString& title);
    void acted();
    void measureTitles();
    void showTitles(int iconOnly);
    int iconOnlyCountFor(int width) const;
    QList<QSize> itemSizes(int iconOnly, bool shownOnly) const;

    PlayDiagramEditorState& m_editor;
    Options m_options;
    QToolButton* m_undo;
    QToolButton* m_redo;
    QList<QToolButton*> m_tools;
    QToolButton* m_palette;
    QToolButton* m_ball;
    QToolButton* m_handoff;
    // The colour the hand-off glyph was last drawn in.
    QColor m_handoffIconColor;
    PlayDiagramPassMenuButton* m_pass;
    QToolButton* m_zones;
    QToolButton* m_text;
    QToolButton* m_color;
    QToolButton* m_typography;
    QWidget* m_deleteDivider;
    QToolButton* m_delete;
    QLineEdit* m_label;
    PlayDiagramGridZoomToolbar* m_gridZoom = nullptr;
    PlayDiagramColorMenu* m_colorMenu;
    PlayDiagramTypographyMenu* m_typographyMenu;
    PlayDiagramToolPopover* m_colorPopover;
    PlayDiagramToolPopover* m_typographyPopover;
    QList<QToolButton*> m_titled; // leading to trailing
    QList<TitledSizes> m_titledSizes;
    QString m_ballTitle;
    int m_iconOnlyCount = 0;
};

// The row under the court: add a continued step, delete the current one, and the key hint.
class PlayDiagramEditorStepBar : public QWidget {
    Q_OBJECT
public:
    PlayDiagramEditorStepBar(PlayDiagramEditorState& editor, QWidget* parent = nullptr);
    void refresh();
    QToolButton* addButton() const { return m_add; }
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void changed();

private:
    PlayDiagramEditorState& m_editor;
    QToolButton* m_add;
    QToolButton* m_delete;
};
