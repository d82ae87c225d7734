#include "diagram/workspace/PlayDiagramWorkspaceView.h"

#include "diagram/workspace/PlayDiagramWorkspaceMarkingPane.h"
#include "diagram/workspace/PlayDiagramWorkspaceSplitHooks.h"
#include "diagram/workspace/PlayDiagramWorkspaceVideoColumns.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"

#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

PlayDiagramWorkspaceView::PlayDiagramWorkspaceView(AppState& store, Options options,
                                                   QWidget* diagramHeader,
                                                   QWidget* diagramContent, QWidget* parent)
    : QWidget(parent), m_store(store), m_options(std::move(options))
{
    setObjectName(QStringLiteral("diagramWorkspace"));
    setAutoFillBackground(true);
    m_outer = new QVBoxLayout(this);
    m_outer->setSpacing(0);
    m_diagramColumn = new QWidget(this);
    m_diagramColumn->setObjectName(QStringLiteral("workspaceDiagramColumn"));
    auto* column = new QVBoxLayout(m_diagramColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (diagramHeader)
        column->addWidget(diagramHeader);
    if (diagramContent)
        column->addWidget(diagramContent, 1);
    else
        column->addStretch(1);
    m_diagramColumn->installEventFilter(this);
    refresh();
}

void PlayDiagramWorkspaceView::setOptions(Options options)
{
    m_options = std::move(options);
    // A new pane is a new column, even when the layout stays.
    ++m_paneGeneration;
    refresh();
}

bool PlayDiagramWorkspaceView::showsVideoPane() const
{
    return !m_options.videoPane.isNone() && !m_options.videoCollapsed.value();
}

PlayDiagramWorkspaceLayout PlayDiagramWorkspaceView::currentLayout() const
{
    return playDiagramWorkspaceLayout(showsVideoPane(), m_options.videoReviewLayout,
                                      m_options.equalColumnSplit);
}

QColor PlayDiagramWorkspaceView::backgroundColor() const
{
    return m_options.usesDarkPresentation ? QColor(Qt::black)
                                          : uiColor(UiColor::windowBackground, QPalette());
}

void PlayDiagramWorkspaceView::applyBackground()
{
    QPalette background = palette();
    background.setColor(QPalette::Window, backgroundColor());
    setPalette(background);
    const int padding = m_options.outerPadding;
    m_outer->setContentsMargins(padding, padding, padding, padding);
}

void PlayDiagramWorkspaceView::refresh()
{
    applyBackground();
    const PlayDiagramWorkspaceLayout layout = currentLayout();
    if (layout == PlayDiagramWorkspaceLayout::diagramOnly) {
        showDiagramOnly();
        return;
    }
    showSplit(layout);
    // The caller refreshes after changing what the column is bound to.
    PlayDiagramWorkspaceVideoColumns::rereadBindings(m_videoColumn);
}

void PlayDiagramWorkspaceView::showDiagramOnly()
{
    m_diagramColumn->setMinimumWidth(0);
    m_diagramColumn->setMaximumWidth(QWIDGETSIZE_MAX);
    if (m_splitter) {
        // The diagram column leaves the split; the split takes its video column and hooks along.
        m_diagramColumn->setParent(this);
        m_splitter->hide();
        m_splitter->deleteLater();
        m_splitter = nullptr;
    }
    if (m_outer->indexOf(m_diagramColumn) < 0)
        m_outer->addWidget(m_diagramColumn, 1);
    m_diagramColumn->show();
    m_builtLayout = PlayDiagramWorkspaceLayout::diagramOnly;
}

void PlayDiagramWorkspaceView::showSplit(PlayDiagramWorkspaceLayout layout)
{
    if (m_splitter && m_builtPaneGeneration != m_paneGeneration) {
        // Another pane: start over with a fresh column and fresh hooks.
        showDiagramOnly();
    }
    if (!m_splitter) {
        m_outer->removeWidget(m_diagramColumn);
        m_splitter = new QSplitter(Qt::Horizontal, this);
        m_splitter->setObjectName(QStringLiteral("workspaceSplit"));
        m_splitter->setChildrenCollapsible(false);
        m_splitter->addWidget(m_diagramColumn);
        m_diagramColumn->show();
        // The video column's holder is the split's second pane; it also carries the hooks,
        // since every direct child of a splitter becomes a pane.
        m_videoColumn = new QWidget(m_splitter);
        m_videoColumn->setObjectName(QStringLiteral("workspaceVideoColumn"));
        auto* holder = new QVBoxLayout(m_videoColumn);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(makeVideoColumn(m_videoColumn));
        m_splitter->addWidget(m_videoColumn);
        m_videoColumn->installEventFilter(this);
        m_priorityHook = new PlayDiagramWorkspaceSplitPriorityHook(false, false, m_videoColumn);
        m_positionHook = new PlayDiagramWorkspaceSplitPositionHook(
            playDiagramReviewDiagramWidth, playDiagramReviewDiagramWidth,
            playDiagramReviewDiagramWidth, false, m_videoColumn);
        m_equalHook = new PlayDiagramWorkspaceEqualSplitPositionHook(false, m_videoColumn);
        for (QWidget* hook : {static_cast<QWidget*>(m_priorityHook.data()),
                              static_cast<QWidget*>(m_positionHook.data()),
                              static_cast<QWidget*>(m_equalHook.data())})
            hook->hide();
        m_splitter->installEventFilter(this);
        m_outer->addWidget(m_splitter, 1);
        m_splitter->show();
        m_builtPaneGeneration = m_paneGeneration;
    }
    applyColumnFrames(layout);
    m_builtLayout = layout;
    updateHooks();
}

QWidget* PlayDiagramWorkspaceView::makeVideoColumn(QWidget* parent)
{
    m_markingPane = nullptr;
    const auto& pane = m_options.videoPane.value;
    const PlayDiagramWorkspaceVideoColumns& columns = PlayDiagramWorkspaceVideoColumns::shared();
    QWidget* column = nullptr;
    if (const auto* linked = std::get_if<PlayDiagramWorkspaceVideoPane::LinkedClips>(&pane)) {
        if (columns.linkedClips)
            column = columns.linkedClips(linked->play, linked->playbookId, m_store, parent);
    } else if (const auto* clip =
                   std::get_if<PlayDiagramWorkspaceVideoPane::ProductionClip>(&pane)) {
        if (columns.productionClip)
            column = columns.productionClip(clip->listId, clip->itemId, m_store, parent);
    } else if (const auto* marking = std::get_if<PlayDiagramWorkspaceVideoPane::Marking>(&pane);
               marking && marking->session && marking->viewModel) {
        m_markingPane = new PlayDiagramWorkspaceMarkingPane(*marking->session, *marking->viewModel,
                                                            marking->context, m_store, parent);
        column = m_markingPane;
    }
    if (!column)
        column = new QWidget(parent);
    return column;
}

void PlayDiagramWorkspaceView::applyColumnFrames(PlayDiagramWorkspaceLayout layout)
{
    const auto frames = playDiagramWorkspaceColumnFrames(layout);
    if (!frames || !m_videoColumn)
        return;
    // An explicit minimum overrides the column's own, so the divider could squeeze its controls:
    // never less than what its layout needs.
    m_diagramColumn->setMinimumWidth(
        std::max(frames->diagramMinWidth, m_diagramColumn->minimumSizeHint().width()));
    m_diagramColumn->setMaximumWidth(frames->diagramMaxWidth.value_or(QWIDGETSIZE_MAX));
    m_videoColumn->setMinimumWidth(
        std::max(frames->videoMinWidth, m_videoColumn->minimumSizeHint().width()));
    m_videoColumn->setMaximumWidth(QWIDGETSIZE_MAX);
}

void PlayDiagramWorkspaceView::updateHooks()
{
    const bool review = m_builtLayout == PlayDiagramWorkspaceLayout::review;
    const bool equal = m_builtLayout == PlayDiagramWorkspaceLayout::equal;
    if (m_priorityHook) {
        m_priorityHook->setLayoutFlags(review, equal);
        m_priorityHook->updateHook();
    }
    if (m_positionHook) {
        m_positionHook->setActive(review);
        m_positionHook->updateHook();
    }
    if (m_equalHook) {
        m_equalHook->setActive(equal);
        m_equalHook->updateHook();
    }
}

bool PlayDiagramWorkspaceView::eventFilter(QObject* watched, QEvent* event)
{
    // A new width of the split is an update of the hooks, as a redraw of the window would be.
    if (watched == m_splitter && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateHooks();
    // What a column needs changes with its contents (a new text, another language).
    if ((watched == m_diagramColumn || watched == m_videoColumn) &&
        event->type() == QEvent::LayoutRequest && m_splitter && m_builtLayout)
        applyColumnFrames(*m_builtLayout);
    return QWidget::eventFilter(watched, event);
}
