#include "diagram/editor/PlayDiagramEditorView.h"

#include "diagram/editor/PlayDiagramCourtArea.h"
#include "diagram/editor/PlayDiagramCourtStage.h"
#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorCommands.h"
#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramEditorKeyMonitor.h"
#include "diagram/editor/PlayDiagramEditorSheets.h"
#include "diagram/editor/PlayDiagramEditorTools.h"
#include "diagram/editor/PlayDiagramPositionsPalette.h"
#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"
#include "diagram/editor/PlayDiagramTypographyMenu.h"
#include "diagram/playback/PlayDiagramStepCaptionBar.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "diagram/playback/PlayDiagramStepGridView.h"
#include "platform/Localization.h"
#include "ui/KeyEventInfo.h"
#include "ui/SidewaysStripScrollArea.h"
#include "ui/UiStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double dimmedOpacity = 0.55;

// A framed, rounded background for the palette column and the tool strip.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(QColor fill, std::optional<QColor> outline, QWidget* parent)
        : QWidget(parent), m_fill(fill), m_outline(outline)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(shape, m_fill);
        if (m_outline) {
            painter.setPen(QPen(*m_outline, 1));
            painter.drawPath(shape);
        }
    }

private:
    QColor m_fill;
    std::optional<QColor> m_outline;
};

// The tool strip's panel around the tool row. It lays the row out itself, without a layout of
// its own, so that the column asks the row's height at the width it is about to give: a row
// whose titles give way to fit on one line is one line high in that same pass.
class ToolRowPanel final : public RoundedPanel {
public:
    ToolRowPanel(QColor fill, QWidget* parent) : RoundedPanel(fill, std::nullopt, parent)
    {
        // Its height follows its width: a fixed one is held to the hint, the height at the width
        // the panel had, and a column made narrower would cut the lines the row wraps onto.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setRow(QWidget* row)
    {
        m_row = row;
        m_row->setParent(this);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return (m_row ? m_row->heightForWidth(std::max(1, width - 2 * sideInset)) : 0)
               + 2 * topInset;
    }
    QSize sizeHint() const override
    {
        const QSize row = m_row ? m_row->sizeHint() : QSize();
        return {row.width() + 2 * sideInset, heightForWidth(width())};
    }
    QSize minimumSizeHint() const override
    {
        const QSize row = m_row ? m_row->minimumSizeHint() : QSize();
        return {row.width() + 2 * sideInset, row.height() + 2 * topInset};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        RoundedPanel::resizeEvent(event);
        if (m_row)
            m_row->setGeometry(sideInset, topInset, std::max(1, width() - 2 * sideInset),
                               std::max(1, height() - 2 * topInset));
    }
    bool event(QEvent* event) override
    {
        // The row's wish for another height reaches the column through this panel.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return RoundedPanel::event(event);
    }

private:
    static constexpr int sideInset = 8;
    static constexpr int topInset = 6;
    QWidget* m_row = nullptr;
};

// One row that scrolls sideways where the column is narrower, with the bar to tell.
QScrollArea* stripScroller(QWidget* row, QWidget* parent)
{
    auto* scroll = new SidewaysStripScrollArea(parent);
    scroll->setRow(row);
    scroll->viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    return scroll;
}

// The square court of the clips-review layout: as wide as its column allows (within the insets),
// never wider than the owner's fixed width, so it follows the column as the video column comes
// and goes or the window is resized.
class ReviewCourtHolder final : public QWidget {
public:
    ReviewCourtHolder(QWidget* stage, std::optional<double> fixedCourtWidth, QWidget* parent)
        : QWidget(parent), m_stage(stage), m_fixedCourtWidth(fixedCourtWidth)
    {
        m_stage->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        placeStage();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return side(width); }
    QSize sizeHint() const override
    {
        const int wide = int(std::lround(m_fixedCourtWidth.value_or(300))) + 2 * inset;
        return {wide, side(wide)};
    }
    QSize minimumSizeHint() const override
    {
        return {int(clipsReviewCourtMinimumSide) + 2 * inset, int(clipsReviewCourtMinimumSide)};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeStage();
    }

private:
    static constexpr int inset = 12;

    int side(int width) const
    {
        return int(std::lround(clipsReviewCourtSide(width - 2 * inset, m_fixedCourtWidth)));
    }
    void placeStage()
    {
        const int courtSide = side(width());
        // The clips-review column scrolls, and its scroll area sizes the court by its height
        // hint alone: the height follows the width here.
        if (minimumHeight() != courtSide || maximumHeight() != courtSide)
            setFixedHeight(courtSide);
        m_stage->setFixedSize(courtSide, courtSide);
        m_stage->move((width() - courtSide) / 2, std::max(0, (height() - courtSide) / 2));
    }

    QWidget* m_stage;
    std::optional<double> m_fixedCourtWidth;
};

// Notes grow from one to two lines.
int notesHeight(const QPlainTextEdit* notes, int lines)
{
    const int line = notes->fontMetrics().lineSpacing();
    return line * lines + 2 * int(notes->document()->documentMargin()) + 2 * notes->frameWidth()
           + 4;
}

// The keys' zoom and the court's zoom are one value, whichever of the two the owner handed over.
PlayDiagramEditorBindings withZoom(PlayDiagramEditorBindings bindings,
                                   PlayDiagramEditorViewOptions& options)
{
    if (!bindings.diagramZoomPercent)
        bindings.diagramZoomPercent = options.diagramZoomPercent;
    else if (!options.diagramZoomPercent)
        options.diagramZoomPercent = bindings.diagramZoomPercent;
    return bindings;
}

} // namespace

PlayDiagramEditorView::PlayDiagramEditorView(PlayDiagramEditorBindings bindings,
                                             PlayDiagramEditorViewOptions options,
                                             std::function<Date()> clock, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    m_state = std::make_unique<PlayDiagramEditorState>(withZoom(std::move(bindings), m_options),
                                                       std::move(clock));
    setObjectName(QStringLiteral("playDiagramEditor"));
    // One key monitor and one set of sheets for the whole editor, whichever court has the mouse.
    m_keys = new PlayDiagramEditorKeyMonitor(*m_state, this);
    m_keys->onHandled = [this] { refresh(); };
    m_sheets = new PlayDiagramEditorSheetPresenter(*m_state, this);
    m_sheets->onChanged = [this] { scheduleRefresh(); };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignTop);

    m_palettePanel = new QWidget(this);
    m_palettePanel->setObjectName(QStringLiteral("palettePanel"));
    m_palettePanel->setFixedWidth(96);
    auto* paletteLayout = new QHBoxLayout(m_palettePanel);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    auto* paletteFrame =
        new RoundedPanel(uiColor(UiColor::controlBackground, palette()),
                         uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.1),
                         m_palettePanel);
    auto* frameLayout = new QVBoxLayout(paletteFrame);
    frameLayout->setContentsMargins(10, 10, 10, 10);
    m_palette = new PlayDiagramPositionsPalette(*m_state, paletteFrame);
    frameLayout->addWidget(m_palette);
    paletteLayout->addWidget(paletteFrame);
    auto* divider = new QFrame(m_palettePanel);
    divider->setFrameShape(QFrame::VLine);
    paletteLayout->addWidget(divider);
    connect(m_palette, &PlayDiagramPositionsPalette::edited, this, [this] { refresh(); });
    row->addWidget(m_palettePanel);

    m_row = row;
    buildColumn();
    m_row->addWidget(columnHolder(), 1);

    m_lastStepIndex = m_state->stepIndex;
    m_lastStepCount = m_state->play().steps.size();
    m_lastSelection = m_state->selectedElements;
    m_lastPlayerFontSize = m_state->defaultTypography().size;
    refresh();
}

PlayDiagramEditorView::~PlayDiagramEditorView()
{
    // The keys, sheets and popovers call into the state; they go first.
    delete m_keys;
    delete m_sheets->textSheet();
    delete m_sheets->playerSheet();
    delete m_sheets->renameSheet();
    delete m_captionSheet;
    // The courts end their gestures in the state: they go while it is there.
    delete columnHolder();
}

QWidget* PlayDiagramEditorView::columnHolder() const
{
    return m_columnScroll ? static_cast<QWidget*>(m_columnScroll) : m_column;
}

void PlayDiagramEditorView::setCourtLayout(bool clipsReviewLayout,
                                           std::optional<double> fixedCourtWidth)
{
    m_state->bindings.clipsReviewLayout = clipsReviewLayout;
    m_options.fixedCourtWidth = fixedCourtWidth;
    refresh();
}

void PlayDiagramEditorView::rebuildColumnIfNeeded()
{
    if (m_builtReviewLayout == m_state->bindings.clipsReviewLayout
        && m_builtFixedCourtWidth == m_options.fixedCourtWidth)
        return;
    // Only the column is made again: the state, with its undo history, step and tool, stays.
    // The old column goes at once, with the events posted to its views, which read the state;
    // the owner asks for the change from outside the column.
    QWidget* old = columnHolder();
    m_row->removeWidget(old);
    delete old;
    m_columnScroll = nullptr;
    m_notes = nullptr;
    m_notesSpacer = nullptr;
    m_grid = nullptr;
    m_courtArea = nullptr;
    m_reviewCourt = nullptr;
    buildColumn();
    m_row->addWidget(columnHolder(), 1);
    columnHolder()->show();
}

void PlayDiagramEditorView::buildColumn()
{
    const bool review = m_state->bindings.clipsReviewLayout;
    m_builtReviewLayout = review;
    m_builtFixedCourtWidth = m_options.fixedCourtWidth;
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("editorColumn"));
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, review ? 12 : 10);
    m_columnLayout->setSpacing(10);

    // 1. Notes (a spacer in the clips-review layout).
    if (review) {
        m_notesSpacer = new QWidget(m_column);
        m_notesSpacer->setObjectName(QStringLiteral("notesSpacer"));
        m_notesSpacer->setFixedHeight(4);
        m_columnLayout->addWidget(m_notesSpacer);
    } else {
        m_notes = new QPlainTextEdit(m_column);
        m_notes->setObjectName(QStringLiteral("playNotes"));
        m_notes->setPlaceholderText(localizedAppString(QStringLiteral("diagram.notas.de.jugada")));
        m_notes->setAccessibleName(m_notes->placeholderText());
        m_notes->setFont(uiFont(UiTextStyle::callout));
        m_notes->setTabChangesFocus(true);
        // Past its two lines, the bar tells that the notes go on.
        m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_notes->setPlainText(playNotesBinding(*m_state).value());
        m_notes->installEventFilter(this);
        connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
            if (m_refreshing)
                return;
            playNotesBinding(*m_state).write(m_notes->toPlainText());
            const int lines = m_notes->document()->lineCount() > 1
                                      || m_notes->document()->size().height() > 1
                                  ? 2
                                  : 1;
            m_notes->setFixedHeight(notesHeight(m_notes, lines));
        });
        m_notes->setFixedHeight(notesHeight(m_notes, 1));
        auto* notesBox = new QWidget(m_column);
        notesBox->setObjectName(QStringLiteral("notesSection"));
        auto* notesLayout = new QVBoxLayout(notesBox);
        notesLayout->setContentsMargins(12, 10, 12, 0);
        notesLayout->addWidget(m_notes);
        m_columnLayout->addWidget(notesBox);
    }

    // 2. Filmstrip and its divider.
    m_filmstripSection = new QWidget(m_column);
    m_filmstripSection->setObjectName(QStringLiteral("filmstripSection"));
    auto* filmLayout = new QVBoxLayout(m_filmstripSection);
    filmLayout->setContentsMargins(12, 0, 12, 0);
    m_filmstrip = new PlayDiagramStepFilmstrip(m_filmstripSection);
    m_filmstrip->setStepIndexBinding({[this] { return m_state->stepIndex; },
                                      [this](int index) {
                                          m_state->setStepIndex(index);
                                          scheduleRefresh();
                                      }});
    m_filmstrip->followController(&m_state->playback);
    // The strip's step buttons show only an icon: a screen reader names them by what they do.
    for (const char* name : {"stepBackButton", "stepForwardButton", "repeatButton"}) {
        auto* button = m_filmstrip->findChild<QAbstractButton*>(QLatin1String(name));
        if (button && button->accessibleName().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
    m_filmstrip->setThumbSize(112);
    PlayDiagramStepFilmstrip::Actions filmActions;
    const auto rawIndex = UiBinding<int>{[this] { return m_state->stepIndex; },
                                         [this](int index) {
                                             m_state->stepIndex = index;
                                             scheduleRefresh();
                                         }};
    filmActions.onPlayPause = [this, rawIndex] {
        m_state->playback.togglePlayback(int(m_state->play().steps.size()), rawIndex);
    };
    filmActions.onStepBack = [this, rawIndex] { m_state->playback.stepBackward(rawIndex); };
    filmActions.onStepForward = [this, rawIndex] {
        m_state->playback.stepForward(int(m_state->play().steps.size()), rawIndex);
    };
    filmActions.onScrub = [this] { m_state->playback.stop(); };
    filmActions.onAddStep = [this] {
        addStepFromFilmstrip(*m_state);
        refresh();
    };
    filmActions.onDuplicate = [this](int index) {
        performUndoableStepCommand(*m_state, index, [this](int i) { duplicateStep(*m_state, i); });
        refresh();
    };
    filmActions.onDelete = [this](int index) {
        performUndoableStepCommand(*m_state, index, [this](int i) { deleteStep(*m_state, i); });
        refresh();
    };
    filmActions.onRename = [this](int index) {
        m_state->renameStepIndex = index;
        refresh();
    };
    m_filmstrip->setActions(filmActions);
    filmLayout->addWidget(m_filmstrip);
    // Its height follows its width (the thumbnails' bar): a fixed one is held to the hint, the
    // height at the width it had.
    m_filmstripSection->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* filmDivider = new QFrame(m_filmstripSection);
    filmDivider->setFrameShape(QFrame::HLine);
    filmLayout->addWidget(filmDivider);
    m_columnLayout->addWidget(m_filmstripSection);

    // 3. Tool strip.
    m_toolStrip = new QWidget(m_column);
    m_toolStrip->setObjectName(QStringLiteral("toolbarStrip"));
    auto* toolOuter = new QVBoxLayout(m_toolStrip);
    toolOuter->setContentsMargins(12, 0, 12, 0);
    auto* toolPanel = new ToolRowPanel(
        uiColorWithOpacity(uiColor(UiColor::controlBackground, palette()), 0.65), m_toolStrip);
    m_header = new PlayDiagramEditorHeaderToolbar(
        *m_state,
        {m_options.diagramZoomPercent, m_options.showAllPlayerCircles,
         m_options.showsEmbeddedViewModeToolbar});
    connect(m_header, &PlayDiagramEditorHeaderToolbar::changed, this, [this] { refresh(); });
    // The row wraps onto a second line in a narrow column instead of cutting its last tools.
    toolPanel->setRow(m_header);
    toolOuter->addWidget(toolPanel);
    m_columnLayout->addWidget(m_toolStrip);

    // 4. Court area: the zoomable court, the fixed review court, or the grid.
    m_canvas = makeCanvas();
    m_canvas->setObjectName(QStringLiteral("courtCanvas"));
    // In the clips-review layout the holder sizes the stage, which then fills it.
    m_stage = new PlayDiagramCourtStage(m_canvas, review ? std::nullopt : m_options.fixedCourtWidth);
    m_captionBar = new PlayDiagramStepCaptionBar;
    m_captionBar->setObjectName(QStringLiteral("stepCaptionBar"));
    m_captionBar->setOnRequestEdit([this] { beginCaptionEdit(m_state->stepIndex); });
    if (review) {
        m_reviewCourt = new ReviewCourtHolder(m_stage, m_options.fixedCourtWidth, m_column);
        m_reviewCourt->setObjectName(QStringLiteral("clipsReviewCourt"));
        m_captionBar->setParent(m_reviewCourt);
        m_captionBar->hide();
        m_columnLayout->addWidget(m_reviewCourt);
    } else {
        m_courtArea = new PlayDiagramCourtArea(m_stage, m_captionBar, m_options.diagramZoomPercent,
                                               m_options.fixedCourtWidth, m_column);
        connect(m_courtArea, &PlayDiagramCourtArea::zoomChanged, this, [this] { refresh(); });
        m_columnLayout->addWidget(m_courtArea, 1);
        m_grid = new PlayDiagramStepGridView(m_column);
        m_grid->setObjectName(QStringLiteral("stepGrid"));
        m_grid->setStepIndexBinding(
            {[this] { return m_state->stepIndex; }, [this](int index) {
                 m_state->setStepIndex(index);
                 scheduleRefresh();
             }});
        m_grid->setZoomPercentBinding(m_options.diagramZoomPercent);
        m_grid->setColumnCount(m_options.fixedCourtWidth ? 1 : 2);
        m_grid->setPreferredCellWidth(m_options.fixedCourtWidth);
        PlayDiagramStepGridView::Actions gridActions;
        gridActions.onCaptionRequestEdit = [this](int index) { beginCaptionEdit(index); };
        gridActions.onAddStep = [this] {
            addStepFromGrid(*m_state);
            refresh();
        };
        gridActions.onDuplicate = filmActions.onDuplicate;
        gridActions.onDelete = filmActions.onDelete;
        gridActions.onRename = filmActions.onRename;
        m_grid->setActions(gridActions);
        m_grid->setActiveCourt([this](double width) {
            auto* stage = new PlayDiagramCourtStage(makeCanvas(), m_options.fixedCourtWidth);
            const int side = stage->fixedCourtWidth().value_or(
                std::isfinite(width) ? int(std::lround(std::max(width, 0.0))) : 0);
            stage->setFixedSize(side, side);
            return static_cast<QWidget*>(stage);
        });
        m_columnLayout->addWidget(m_grid, 1);
    }

    // 5. Bottom strip.
    m_bottomStrip = new QWidget(m_column);
    m_bottomStrip->setObjectName(QStringLiteral("bottomActionStrip"));
    auto* bottomLayout = new QVBoxLayout(m_bottomStrip);
    bottomLayout->setContentsMargins(12, 0, 12, 0);
    m_stepBar = new PlayDiagramEditorStepBar(*m_state);
    connect(m_stepBar, &PlayDiagramEditorStepBar::changed, this, [this] { refresh(); });
    bottomLayout->addWidget(stripScroller(m_stepBar, m_bottomStrip));
    m_bottomStrip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_columnLayout->addWidget(m_bottomStrip);

    if (review) {
        m_columnLayout->addStretch(1);
        m_columnScroll = new QScrollArea(this);
        m_columnScroll->setObjectName(QStringLiteral("editorColumnScroll"));
        m_columnScroll->setFrameShape(QFrame::NoFrame);
        m_columnScroll->setWidgetResizable(true);
        m_columnScroll->setWidget(m_column);
    } else {
        m_column->setParent(this);
    }
}

PlayDiagramStyledTextEditSheet* PlayDiagramEditorView::textSheet() const
{
    return m_sheets->textSheet();
}

QStringList PlayDiagramEditorView::shownSections() const
{
    QStringList names;
    for (int i = 0; i < m_columnLayout->count(); ++i) {
        QWidget* widget = m_columnLayout->itemAt(i)->widget();
        if (widget && !widget->isHidden())
            names << widget->objectName();
    }
    return names;
}

PlayDiagramEditorCanvas* PlayDiagramEditorView::makeCanvas()
{
    auto* canvas =
        new PlayDiagramEditorCanvas(*m_state, nullptr, PlayDiagramEditorCanvas::Services::fromHost);
    canvas->setFocusPolicy(Qt::StrongFocus);
    canvas->installEventFilter(this);
    canvas->onEdited = [this] { scheduleRefresh(); };
    return canvas;
}

void PlayDiagramEditorView::scheduleRefresh()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshScheduled = false;
        refresh();
    });
}

void PlayDiagramEditorView::runChangeHandlers()
{
    PlayDiagramEditorState& state = *m_state;
    const qsizetype count = state.play().steps.size();
    if (count != m_lastStepCount) {
        m_lastStepCount = count;
        state.handleStepCountChange();
    }
    bool refreshSize = false;
    if (state.stepIndex != m_lastStepIndex) {
        // The caption sheet asked for on another step stays open: it opens after this reset.
        const bool caption = state.showingCaptionEditor;
        m_lastStepIndex = state.stepIndex;
        state.resetInteractionState();
        state.showingCaptionEditor = caption;
        state.syncEditingPlayerLabel();
        state.normalizeCurrentStepBallPossession();
        refreshSize = true;
    }
    if (state.selectedElements != m_lastSelection) {
        m_lastSelection = state.selectedElements;
        state.handleSelectionChange();
        refreshSize = true;
    }
    const double fontSize = state.defaultTypography().size;
    if (fontSize != m_lastPlayerFontSize) {
        m_lastPlayerFontSize = fontSize;
        refreshSize = true;
    }
    if (refreshSize && m_header)
        m_header->typographyMenu()->refreshDisplayedSize();
}

void PlayDiagramEditorView::setReviewPlayMode(bool reviewing)
{
    if (reviewing == m_state->reviewPlayMode)
        return;
    m_state->handleReviewModeChange(reviewing);
    refresh();
}

void PlayDiagramEditorView::updateSteps()
{
    const Play play = m_state->play();
    PlayDiagramThumbnailStyle style;
    style.showAllPlayerCircles = m_options.showAllPlayerCircles.value();
    style.defaultPlayerColorHex = m_state->bindings.defaultPlayerColorHex.value();
    style.defaultLineColorHex = m_state->bindings.defaultLineColorHex.value();
    const PlayDiagramEditorTypography typography = m_state->defaultTypography();
    style.typography = {typography.size, typography.weight, typography.design};
    if (!m_state->bindings.showGridView.value() || m_state->bindings.clipsReviewLayout) {
        m_filmstrip->setThumbnailStyle(style);
        m_filmstrip->setSteps(play.steps);
        m_filmstrip->stepIndexDidChange();
    }
    // A hidden grid is brought up to date when it is shown.
    if (m_grid && state().bindings.showGridView.value()) {
        m_grid->setThumbnailStyle(style);
        m_grid->setSteps(play.steps);
        m_grid->setCaptionEditing(!m_state->reviewPlayMode,
                                  m_state->showingCaptionEditor
                                      ? std::optional<int>(m_captionEdit.index)
                                      : std::nullopt,
                                  std::nullopt);
        m_grid->stepIndexDidChange();
        m_grid->zoomPercentDidChange();
    }
    const std::optional<PlayStepCaption> caption =
        m_state->hasCurrentStep() ? m_state->currentStep().caption : std::nullopt;
    m_captionBar->setCaption(caption);
    m_captionBar->setFallbackColorHex(m_state->bindings.defaultLineColorHex.value());
    m_captionBar->setEditable(!m_state->isEditingLocked() && m_state->hasCurrentStep());
    m_captionBar->setEditing(m_state->showingCaptionEditor
                             && m_captionEdit.index == m_state->stepIndex);
}

void PlayDiagramEditorView::applyDimming(QWidget* section, bool dimmed)
{
    if (!section)
        return;
    section->setEnabled(!dimmed);
    if (!dimmed) {
        section->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(section);
    effect->setOpacity(dimmedOpacity);
    section->setGraphicsEffect(effect);
}

void PlayDiagramEditorView::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    rebuildColumnIfNeeded();
    runChangeHandlers();
    PlayDiagramEditorState& state = *m_state;
    const bool review = state.bindings.clipsReviewLayout;
    const bool grid = !review && state.bindings.showGridView.value();
    m_palettePanel->setVisible(state.showPlayerPalette && !state.reviewPlayMode);
    m_palette->refresh();
    if (m_notes) {
        const QString notes = playNotesBinding(state).value();
        if (m_notes->toPlainText() != notes)
            m_notes->setPlainText(notes);
    }
    m_filmstripSection->setVisible(!grid);
    if (m_courtArea) {
        m_courtArea->setVisible(!grid);
        m_courtArea->setReviewMode(state.reviewPlayMode);
        m_courtArea->relayout();
    }
    if (m_grid)
        m_grid->setVisible(grid);
    updateSteps();
    m_header->refresh();
    m_stepBar->refresh();
    for (QWidget* section : {static_cast<QWidget*>(m_notes ? m_notes->parentWidget() : nullptr),
                             m_toolStrip, static_cast<QWidget*>(m_grid), m_bottomStrip})
        applyDimming(section, state.reviewPlayMode);
    m_canvas->refresh();
    syncSheets();
    handOverKeyboard();
    m_refreshing = false;
}

void PlayDiagramEditorView::handOverKeyboard()
{
    if (!m_state->keyboardFocusRequested)
        return;
    m_state->keyboardFocusRequested = false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus) || !isTextInputFocused(focus))
        return;
    // The court on screen takes the keys: the grid's current card while the grid shows.
    QWidget* court = m_canvas;
    if (m_grid && m_grid->isVisible()) {
        // The canvas declares no meta-object of its own: found by its C++ type.
        const QList<QWidget*> children = m_grid->findChildren<QWidget*>();
        const auto card = std::find_if(children.begin(), children.end(), [](QWidget* child) {
            return dynamic_cast<PlayDiagramEditorCanvas*>(child) != nullptr;
        });
        court = card == children.end() ? nullptr : *card;
    }
    if (court && court->isVisible())
        court->setFocus(Qt::OtherFocusReason);
    else
        focus->clearFocus();
}

void PlayDiagramEditorView::beginCaptionEdit(int index)
{
    if (::beginCaptionEdit(*m_state, m_captionEdit, index)) {
        // The step change has been handled; the reset it brings must not close this sheet.
        m_lastStepIndex = m_state->stepIndex;
    }
    refresh();
}

void PlayDiagramEditorView::syncSheets()
{
    PlayDiagramEditorState& state = *m_state;
    m_sheets->sync();
    if (state.showingCaptionEditor && !m_captionSheet) {
        m_captionSheet = new PlayDiagramStyledTextEditSheet(
            QStringLiteral("diagram.editar.pie.del.cuadro"), QStringLiteral("diagram.eliminar.pie"),
            captionTextBinding(m_captionEdit), captionStyleBinding(m_captionEdit),
            state.bindings.defaultLineColorHex.value(),
            [this] {
                commitCaptionEdit(*m_state, m_captionEdit);
                refresh();
            },
            [this] {
                cancelCaptionEdit(*m_state);
                refresh();
            },
            this);
        m_captionSheet->setAttribute(Qt::WA_DeleteOnClose);
        m_captionSheet->open();
    } else if (!state.showingCaptionEditor && m_captionSheet) {
        m_captionSheet->dismiss();
    }
}

void PlayDiagramEditorView::handleDeleteCommand()
{
    // What a Delete key the key monitor took never reaches; from a menu it asks the same.
    if (m_state->selectedElements.isEmpty() || m_state->showingTextEditor
        || m_state->isTypingInTextField(isTextInputFocused()))
        return;
    m_state->deleteSelection();
    refresh();
}

void PlayDiagramEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_state->appear();
    refresh();
}

void PlayDiagramEditorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_state->disappear();
}

bool PlayDiagramEditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_notes) {
        if (event->type() == QEvent::FocusIn)
            m_state->playNotesFocused = true;
        else if (event->type() == QEvent::FocusOut)
            m_state->playNotesFocused = false;
        return false;
    }
    // Keys reach the editor through its key monitor only; a canvas reports its focus here.
    if (dynamic_cast<PlayDiagramEditorCanvas*>(watched)) {
        if (event->type() == QEvent::FocusIn)
            m_state->diagramKeyboardFocused = true;
        else if (event->type() == QEvent::FocusOut)
            m_state->diagramKeyboardFocused = false;
    }
    return QWidget::eventFilter(watched, event);
}
