#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"
#include "diagram/editor/PlayDiagramEditorTextEditing.h"
#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"
#include "ui/UiBinding.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class PlayDiagramCourtArea;
class PlayDiagramCourtStage;
class PlayDiagramEditorCanvas;
class PlayDiagramEditorHeaderToolbar;
class PlayDiagramEditorKeyMonitor;
class PlayDiagramEditorSheetPresenter;
class PlayDiagramEditorStepBar;
class PlayDiagramPositionsPalette;
class PlayDiagramStepCaptionBar;
class PlayDiagramStepFilmstrip;
class PlayDiagramStepGridView;
class QHBoxLayout;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

// What the owner hands the editor besides the state's bindings.
struct PlayDiagramEditorViewOptions {
    UiBinding<double> diagramZoomPercent;
    UiBinding<bool> showAllPlayerCircles;
    std::optional<double> fixedCourtWidth;
    bool showsEmbeddedViewModeToolbar = true;
};

// The play diagram editor: the positions palette beside the editor column (notes, filmstrip,
// tool strip, court or step grid, step bar) and the text and caption sheets, all driven by the
// editor state it owns. After every user action it redraws from the state and runs the change
// handlers for what changed.
class PlayDiagramEditorView : public QWidget {
    Q_OBJECT
public:
    PlayDiagramEditorView(PlayDiagramEditorBindings bindings, PlayDiagramEditorViewOptions options,
                          std::function<Date()> clock = playClockNow, QWidget* parent = nullptr);
    ~PlayDiagramEditorView() override;

    PlayDiagramEditorState& state() { return *m_state; }
    // Redraws everything from the state and runs the change handlers. A column built for
    // another layout than the state's `clipsReviewLayout` is made again first.
    void refresh();
    // Switches between the clips-review layout (a court as wide as the column allows, at most
    // `fixedCourtWidth`) and the editing layout (a zoomable court that fills the column) without
    // a new editor: the undo history, step, tool and selection stay. Called by the owner, never
    // from a control inside the editor's column, which it makes again.
    void setCourtLayout(bool clipsReviewLayout, std::optional<double> fixedCourtWidth);
    void setReviewPlayMode(bool reviewing);
    // The editor's delete command: deletes the selection unless a text sheet is open or text
    // entry has the keyboard. The Delete and Backspace keys go through the key monitor.
    void handleDeleteCommand();
    void beginCaptionEdit(int index);

    PlayDiagramEditorHeaderToolbar* headerToolbar() const { return m_header; }
    PlayDiagramEditorStepBar* stepBar() const { return m_stepBar; }
    PlayDiagramPositionsPalette* positionsPalette() const { return m_palette; }
    QWidget* palettePanel() const { return m_palettePanel; }
    QPlainTextEdit* notesField() const { return m_notes; }
    PlayDiagramStepFilmstrip* filmstrip() const { return m_filmstrip; }
    PlayDiagramStepGridView* stepGrid() const { return m_grid; }
    PlayDiagramCourtArea* courtArea() const { return m_courtArea; }
    PlayDiagramEditorCanvas* canvas() const { return m_canvas; }
    // The canvas in its frame: a square of the fixed court width, when there is one, centred.
    PlayDiagramCourtStage* courtStage() const { return m_stage; }
    PlayDiagramStepCaptionBar* captionBar() const { return m_captionBar; }
    QWidget* toolStrip() const { return m_toolStrip; }
    QWidget* bottomStrip() const { return m_bottomStrip; }
    PlayDiagramStyledTextEditSheet* textSheet() const;
    // The editor's shortcuts, taken while the editor is on screen.
    PlayDiagramEditorKeyMonitor* keyMonitor() const { return m_keys; }
    // The player, step-name and text sheets.
    PlayDiagramEditorSheetPresenter* sheets() const { return m_sheets; }
    PlayDiagramStyledTextEditSheet* captionSheet() const { return m_captionSheet; }
    // The sections of the column shown now, top to bottom, by object name.
    QStringList shownSections() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildColumn();
    void rebuildColumnIfNeeded();
    QWidget* columnHolder() const;
    // A court stage whose keys and sheets are the editor's.
    PlayDiagramEditorCanvas* makeCanvas();
    void scheduleRefresh();
    void runChangeHandlers();
    void syncSheets();
    // Moves the focus from the editor's text fields to the court when the state asks for it.
    void handOverKeyboard();
    void applyDimming(QWidget* section, bool dimmed);
    void updateSteps();

    std::unique_ptr<PlayDiagramEditorState> m_state;
    PlayDiagramEditorViewOptions m_options;
    PlayDiagramCaptionEdit m_captionEdit;
    bool m_refreshScheduled = false;
    bool m_refreshing = false;
    // What the change handlers saw last.
    int m_lastStepIndex = 0;
    qsizetype m_lastStepCount = 0;
    QSet<PlayDiagramSelection> m_lastSelection;
    double m_lastPlayerFontSize = 0;

    QHBoxLayout* m_row = nullptr;
    // What the column was built for.
    bool m_builtReviewLayout = false;
    std::optional<double> m_builtFixedCourtWidth;

    QWidget* m_palettePanel = nullptr;
    PlayDiagramPositionsPalette* m_palette = nullptr;
    QScrollArea* m_columnScroll = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QWidget* m_notesSpacer = nullptr;
    QWidget* m_filmstripSection = nullptr;
    PlayDiagramStepFilmstrip* m_filmstrip = nullptr;
    QWidget* m_toolStrip = nullptr;
    PlayDiagramEditorHeaderToolbar* m_header = nullptr;
    PlayDiagramStepGridView* m_grid = nullptr;
    PlayDiagramCourtArea* m_courtArea = nullptr;
    QWidget* m_reviewCourt = nullptr;
    PlayDiagramEditorCanvas* m_canvas = nullptr;
    PlayDiagramCourtStage* m_stage = nullptr;
    PlayDiagramStepCaptionBar* m_captionBar = nullptr;
    QWidget* m_bottomStrip = nullptr;
    PlayDiagramEditorStepBar* m_stepBar = nullptr;
    PlayDiagramEditorKeyMonitor* m_keys = nullptr;
    PlayDiagramEditorSheetPresenter* m_sheets = nullptr;
    QPointer<PlayDiagramStyledTextEditSheet> m_captionSheet;
};
