#include "diagram/mode/DiagramDrawMode.h"

#include "diagram/editor/PlayDiagramEditorView.h"
#include "diagram/mode/DiagramDrawHeader.h"
#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/PlayDiagramLibrarySidebar.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kLibraryMinimumWidth = 480;

// The play and the document settings the editor draws from.
QByteArray editorSignature(const DiagramModeController& controller)
{
    const auto play = controller.selectedPlay();
    const PlaybookDocument document = controller.drawDocumentOrEmpty();
    QByteArray signature = play ? dumpJsonDocument(play->toJson()) : QByteArray();
    signature += QByteArray::number(document.showAllPlayerCircles) +
                 document.defaultPlayerColorHex.toUtf8() + document.defaultLineColorHex.toUtf8() +
                 QByteArray::number(document.playerFontSize) +
                 QByteArray::number(static_cast<int>(document.playerFontWeight)) +
                 QByteArray::number(static_cast<int>(document.playerFontDesign)) +
                 QByteArray::number(static_cast<int>(document.courtStyle)) +
                 QByteArray::number(controller.fields().showGridView) +
                 QByteArray::number(controller.fields().diagramZoomPercent);
    return signature;
}

// The court's width while the video column shows beside it; none lets it fill its column.
std::optional<double> drawCourtWidth(bool videoCollapsed)
{
    return videoCollapsed ? std::nullopt : std::optional<double>(300);
}

} // namespace

DiagramDrawMode::DiagramDrawMode(DiagramModeController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("diagramDrawMode"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("drawLibrarySplit"));
    m_split->setChildrenCollapsible(false);
    layout->addWidget(m_split);
    makeSidebar();

    m_area = new QStackedWidget(m_split);
    m_area->setObjectName(QStringLiteral("drawArea"));
    m_empty = makeEmptyState();
    m_area->addWidget(m_empty);
    m_workspacePage = new QWidget(m_area);
    auto* pageLayout = new QVBoxLayout(m_workspacePage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_area->addWidget(m_workspacePage);
    m_split->addWidget(m_area);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    // The draw area comes first: the library starts at its minimum width and the court takes
    // the rest (the user may widen the library up to its maximum).
    m_split->setSizes({kLibraryMinimumWidth, QWIDGETSIZE_MAX / 4});
    refresh();
}

PlayDiagramWorkspaceView* DiagramDrawMode::workspace() const
{
    return m_workspace;
}

PlayDiagramEditorView* DiagramDrawMode::editor() const
{
    return m_editor;
}

DiagramDrawHeader* DiagramDrawMode::header() const
{
    return m_header;
}

void DiagramDrawMode::makeSidebar()
{
    DiagramModeController* c = &m_controller;
    const DiagramModeFields& f = c->fields();
    const auto filter = [c](QString DiagramModeFields::*field,
                            PlayLibraryMetadataCatalog::Kind kind) -> UiBinding<QString> {
        return {[c, field] { return c->fields().*field; },
                [c, kind](QString value) { c->setLibraryFilter(kind, value); }};
    };
    PlayDiagramLibrarySidebarConfig config;
    config.metadataCatalog = &c->metadataCatalog();
    config.entries = f.libraryEntries;
    config.selectedEntryId = c->selectedLibraryEntryId();
    config.seasonFilter = filter(&DiagramModeFields::seasonFilter,
                                 PlayLibraryMetadataCatalog::Kind::season);
    config.groupFilter = filter(&DiagramModeFields::groupFilter,
                                PlayLibraryMetadataCatalog::Kind::group);
    config.teamFilter = filter(&DiagramModeFields::teamFilter,
                               PlayLibraryMetadataCatalog::Kind::team);
    config.nameFilter = {[c] { return c->fields().nameFilter; },
                         [c](QString value) { c->setNameFilter(value); }};
    const auto operations = [c] { return c->operations(); };
    config.onSelect = [c](const PlayLibraryEntry& entry) { c->selectLibraryEntry(entry); };
    config.onRefresh = [c] { c->reloadPlaybooks(); };
    config.onDuplicate = [operations](const PlayLibraryEntry& entry) {
        if (auto* ops = operations())
            ops->duplicateLibraryEntry(entry);
    };
    config.onDelete = [operations](const QList<PlayLibraryEntry>& entries) {
        if (auto* ops = operations())
            ops->requestLibraryEntriesDeletion(entries);
    };
    config.onRename = [c](const PlayLibraryEntry& entry) { c->requestLibraryEntryRename(entry); };
    config.onExportVideo = [c](const PlayLibraryEntry& entry) {
        c->openLibraryEntryVideoExport(entry);
    };
    config.onOpenExport = [c](const PlayLibraryEntry& entry) { c->openLibraryEntryInExport(entry); };
    config.onProject = [operations](const PlayLibraryEntry& entry) {
        if (auto* ops = operations())
            ops->projectLibraryEntry(entry);
    };
    config.onOrganize = [c](const PlayLibraryEntry& entry) { c->organizeLibraryEntry(entry); };
    config.onSendToPlaybook = [operations](const QList<PlayLibraryEntry>& entries) {
        if (auto* ops = operations())
            ops->requestSendLibraryEntriesToPlaybook(entries);
    };
    config.onSharePlays = [operations](const QList<PlayLibraryEntry>& entries) {
        if (auto* ops = operations())
            ops->shareLibraryEntries(entries);
    };
    config.onMetadataCatalogChanged = [c] { c->handleMetadataCatalogChange(); };
    m_sidebar = c->services().librarySidebars->makeSidebar(std::move(config), m_split);
    m_sidebar->setMinimumWidth(kLibraryMinimumWidth);
    m_sidebar->setMaximumWidth(720);
    m_split->addWidget(m_sidebar);
}

QWidget* DiagramDrawMode::makeEmptyState()
{
    auto* empty = new QWidget(m_area);
    empty->setObjectName(QStringLiteral("drawEmptyState"));
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(12);
    column->addStretch(1);
    auto* prompt = makeStyledLabel(
        localizedAppString(QStringLiteral("diagram.selecciona.una.jugada.en.la.biblioteca.o.crea.un")),
        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true, empty);
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setContentsMargins(32, 0, 32, 0);
    column->addWidget(prompt);
    m_emptyNewPlay = new QPushButton(localizedAppString(QStringLiteral("diagram.nueva.jugada")), empty);
    m_emptyNewPlay->setObjectName(QStringLiteral("drawEmptyNewPlayButton"));
    applyButtonLook(m_emptyNewPlay, UiButtonLook::prominent);
    DiagramModeController* c = &m_controller;
    connect(m_emptyNewPlay, &QPushButton::clicked, this, [c] { c->setShowingNewPlaySheet(true); });
    column->addWidget(m_emptyNewPlay, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

void DiagramDrawMode::refresh()
{
    const DiagramModeFields& f = m_controller.fields();
    m_sidebar->setVisible(!f.librarySidebarCollapsed);
    m_sidebar->setEntries(f.libraryEntries);
    m_sidebar->setSelectedEntryId(m_controller.selectedLibraryEntryId());
    m_sidebar->refreshFilters();

    const auto play = m_controller.selectedPlay();
    if (!play) {
        dropWorkspace();
        m_area->setCurrentWidget(m_empty);
        return;
    }
    if (!m_workspace || m_editorPlayId != play->id || m_editorDocumentId != f.drawDocument->id)
        rebuildWorkspace(play->id);
    m_area->setCurrentWidget(m_workspacePage);
    refreshWorkspace();
}

void DiagramDrawMode::dropWorkspace()
{
    if (m_workspace) {
        m_workspace->hide();
        m_workspace->deleteLater();
    }
    m_workspace = nullptr;
    m_editor = nullptr;
    m_header = nullptr;
    m_editorPlayId.reset();
    m_editorDocumentId.reset();
}

void DiagramDrawMode::rebuildWorkspace(const QUuid& playId)
{
    dropWorkspace();
    DiagramModeController* c = &m_controller;
    const DiagramModeFields& f = c->fields();

    PlayDiagramEditorBindings bindings;
    bindings.play = {[c, playId] { return c->readSelectedPlay(playId); },
                     [this, c, playId](Play play) {
                         m_editorWriting = true;
                         c->writeSelectedPlay(playId, play);
                         m_editorWriting = false;
                     }};
    bindings.defaultPlayerColorHex = {[c] { return c->drawDocumentOrEmpty().defaultPlayerColorHex; },
                                      [c](QString v) { c->setDefaultPlayerColorHex(v); }};
    bindings.defaultLineColorHex = {[c] { return c->drawDocumentOrEmpty().defaultLineColorHex; },
                                    [c](QString v) { c->setDefaultLineColorHex(v); }};
    bindings.playerFontSize = {[c] { return c->drawDocumentOrEmpty().playerFontSize; },
                               [c](double v) {
                                   c->setDrawDocumentNumber(&PlaybookDocument::playerFontSize, v);
                               }};
    bindings.playerFontWeight = {[c] { return c->drawDocumentOrEmpty().playerFontWeight; },
                                 [c](PlayDiagramFontWeight v) {
                                     c->setDrawDocumentChoice(&PlaybookDocument::playerFontWeight, v);
                                 }};
    bindings.playerFontDesign = {[c] { return c->drawDocumentOrEmpty().playerFontDesign; },
                                 [c](PlayDiagramFontDesign v) {
                                     c->setDrawDocumentChoice(&PlaybookDocument::playerFontDesign, v);
                                 }};
    bindings.showGridView = {[c] { return c->fields().showGridView; },
                             [c](bool v) { c->setShowGridView(v); }};
    bindings.diagramZoomPercent = {[c] { return c->fields().diagramZoomPercent; },
                                   [c](double v) { c->setDiagramZoomPercent(v); }};
    bindings.clipsReviewLayout = !f.videoCollapsed;
    bindings.allowsMultipleBallPossession = c->allowsMultipleBallPossession();
    PlayDiagramEditorViewOptions options;
    options.diagramZoomPercent = bindings.diagramZoomPercent;
    options.showAllPlayerCircles = {[c] { return c->drawDocumentOrEmpty().showAllPlayerCircles; },
                                    [c](bool v) { c->setShowAllPlayerCircles(v); }};
    options.showsEmbeddedViewModeToolbar = false;
    options.fixedCourtWidth = drawCourtWidth(f.videoCollapsed);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(24, 0, 24, 16);
    m_editor = new PlayDiagramEditorView(std::move(bindings), std::move(options), playClockNow,
                                         content);
    m_editor->setObjectName(QStringLiteral("drawDiagramEditor"));
    contentLayout->addWidget(m_editor);
    m_header = new DiagramDrawHeader(*c, playId);

    PlayDiagramWorkspaceView::Options workspaceOptions;
    PlayDiagramWorkspaceVideoPane::LinkedClips linked;
    linked.play = {[c, playId] { return c->readSelectedPlay(playId); },
                   [c, playId](Play play) { c->writeSelectedPlay(playId, play); }};
    linked.playbookId = f.drawDocument->id;
    workspaceOptions.videoPane.value = linked;
    workspaceOptions.videoCollapsed = {[c] { return c->fields().videoCollapsed; },
                                       [c](bool v) { c->setVideoCollapsed(v); }};
    workspaceOptions.videoReviewLayout = !f.videoCollapsed;
    m_workspace = new PlayDiagramWorkspaceView(c->appState(), workspaceOptions, m_header, content,
                                               m_workspacePage);
    m_workspacePage->layout()->addWidget(m_workspace);
    m_editorPlayId = playId;
    m_editorDocumentId = f.drawDocument->id;
    m_shownSignature = editorSignature(*c);
    m_workspace->refresh();
}

void DiagramDrawMode::refreshWorkspace()
{
    const DiagramModeFields& f = m_controller.fields();
    if (m_workspace) {
        PlayDiagramWorkspaceView::Options options = m_workspace->options();
        if (options.videoReviewLayout != !f.videoCollapsed) {
            options.videoReviewLayout = !f.videoCollapsed;
            m_workspace->setOptions(options);
        }
        m_workspace->refresh();
    }
    if (m_header)
        m_header->refresh();
    if (!m_editor)
        return;
    const bool review = !f.videoCollapsed;
    const QByteArray signature = editorSignature(m_controller);
    m_editor->state().bindings.allowsMultipleBallPossession =
        m_controller.allowsMultipleBallPossession();
    if (m_editor->state().bindings.clipsReviewLayout != review) {
        // The same editor changes its court: the play's undo history stays.
        m_editor->setCourtLayout(review, drawCourtWidth(f.videoCollapsed));
    } else if (signature != m_shownSignature && !m_editorWriting) {
        // The editor already drew its own writes.
        m_editor->refresh();
    }
    m_shownSignature = signature;
}
