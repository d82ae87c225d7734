// The editor phase of the context editor: a header, the play-name bar and the play diagram
// editor, beside the marking video or the production clip when the context comes with one.

#include "diagram/context/PlayDiagramContextEditorView.h"

#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "diagram/catalog/CopyPlayStartPickerSheet.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "platform/Localization.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QLineEdit>

namespace {

enum class EditorLayout { marking, productionClip, standAlone };

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

} // namespace

void PlayDiagramContextEditorView::rebuildEditorPage()
{
    const PlayDiagramContextEditorServices& services = m_controller->services();
    const PlayDiagramEditorContext& context = m_controller->context();
    EditorLayout kind = EditorLayout::standAlone;
    if (services.markingSession && services.markingViewModel && services.store)
        kind = EditorLayout::marking;
    else if (context.isProductionContext() && context.productionListId() &&
             !context.productionItemIds().isEmpty() && services.store)
        kind = EditorLayout::productionClip;

    delete m_editorPage->layout();
    qDeleteAll(m_editorPage->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_editor = nullptr;
    m_editorPlayId.reset();
    m_workspace = nullptr;
    m_hasVideoPane = kind != EditorLayout::standAlone;
    auto* outer = new QVBoxLayout(m_editorPage);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_editorHeader = makeEditorHeader(m_editorPage);
    QWidget* column = makeEditorColumn(m_editorPage);
    column->setObjectName(QStringLiteral("contextDiagramColumn"));
    if (kind == EditorLayout::standAlone) {
        outer->addWidget(m_editorHeader);
        outer->addWidget(column, 1);
    } else {
        // The header over the diagram and the video beside them, in two equal columns.
        PlayDiagramWorkspaceView::Options options;
        if (kind == EditorLayout::marking) {
            options.videoPane.value = PlayDiagramWorkspaceVideoPane::Marking{
                services.markingSession, services.markingViewModel, context};
        } else {
            options.videoPane.value = PlayDiagramWorkspaceVideoPane::ProductionClip{
                *context.productionListId(), context.productionItemIds().first()};
        }
        PlayDiagramContextEditorController* c = m_controller;
        options.videoCollapsed = {[c] { return c->videoCollapsed(); }, [](bool) {}};
        options.videoReviewLayout = false;
        options.equalColumnSplit = true;
        options.outerPadding = 0;
        options.usesDarkPresentation = false;
        m_workspace = new PlayDiagramWorkspaceView(*services.store, std::move(options),
                                                   m_editorHeader, column, m_editorPage);
        outer->addWidget(m_workspace, 1);
    }
    makeDiagramEditor();
}

QWidget* PlayDiagramContextEditorView::makeEditorHeader(QWidget* parent)
{
    const PlayDiagramEditorContext& context = m_controller->context();
    const bool playbookPlay =
        std::holds_alternative<PlayDiagramEditorContext::PlaybookPlay>(context.value);
    const bool withVideo = m_hasVideoPane ||
                           (m_controller->services().markingSession &&
                            m_controller->services().markingViewModel) ||
                           (context.isProductionContext() && !context.productionItemIds().isEmpty());
    auto* buttons = new QWidget(parent);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (withVideo) {
        auto* toggle = makeButton(QString(), QStringLiteral("videoToggleButton"), false, buttons);
        const auto retitle = [this, toggle] {
            const QString key = m_controller->videoCollapsed()
                                    ? QStringLiteral("diagram.mostrar.video")
                                    : QStringLiteral("diagram.ocultar.video");
            toggle->setText(localizedAppString(key));
            toggle->setToolTip(toggle->text());
        };
        retitle();
        connect(toggle, &QPushButton::clicked, m_controller,
                &PlayDiagramContextEditorController::toggleVideoCollapsed);
        connect(m_controller, &PlayDiagramContextEditorController::videoCollapsedChanged, toggle,
                retitle);
        row->addWidget(toggle);
    }
    const bool close = !withVideo && !playbookPlay;
    auto* cancel = makeButton(
        localizedAppString(close ? QStringLiteral("app.cerrar") : QStringLiteral("app.cancelar")),
        QStringLiteral("editorCancelButton"), false, buttons);
    connect(cancel, &QPushButton::clicked, m_controller,
            &PlayDiagramContextEditorController::dismissEditor);
    row->addWidget(cancel);
    const bool markingHeader =
        m_controller->services().markingSession && m_controller->services().markingViewModel;
    if (!markingHeader && m_controller->showsUnlinkButton()) {
        auto* unlink = makeButton(localizedText(QStringLiteral("Desenlazar")),
                                  QStringLiteral("unlinkButton"), false, buttons);
        unlink->setToolTip(localizedAppString(
            QStringLiteral("diagram.quita.este.clip.de.la.jugada.sin.borrar.el.diagr")));
        connect(unlink, &QPushButton::clicked, m_controller,
                &PlayDiagramContextEditorController::unlinkProductionItems);
        row->addWidget(unlink);
    }
    m_saveButton = makeButton(localizedAppString(QStringLiteral("app.guardar")),
                              QStringLiteral("editorSaveButton"), true, buttons);
    m_saveButton->setEnabled(m_controller->play().has_value());
    connect(m_saveButton, &QPushButton::clicked, m_controller,
            &PlayDiagramContextEditorController::saveEditedPlay);
    row->addWidget(m_saveButton);

    const QString title = playbookPlay && !withVideo ? QStringLiteral("diagram.editar.diagrama")
                                                     : QStringLiteral("diagram.biblioteca");
    const auto& play = m_controller->play();
    QWidget* header = makeHeadingBar(title, play ? play->name : QStringLiteral("diagram.jugada"),
                                     buttons, parent);
    header->setObjectName(QStringLiteral("contextEditorHeader"));
    m_editorSubtitle = header->findChild<QLabel*>(QStringLiteral("headingSubtitle"));
    return header;
}

QWidget* PlayDiagramContextEditorView::makeEditorColumn(QWidget* parent)
{
    const bool marking = m_controller->inMarkingWorkspace();
    const bool production = m_controller->context().isProductionContext();
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_playName = nullptr;
    m_copyStartButton = nullptr;
    m_editorSlot = nullptr;
    if (!m_controller->libraryDocument() || !m_controller->play())
        return column;

    auto* nameBar = new QHBoxLayout;
    nameBar->setSpacing(12);
    const int nameSide = marking ? 0 : production ? 16 : 20;
    nameBar->setContentsMargins(nameSide, production ? 8 : 12, nameSide, 0);
    m_playName = new QLineEdit(column);
    m_playName->setObjectName(QStringLiteral("playNameField"));
    m_playName->setPlaceholderText(
        localizedAppString(QStringLiteral("diagram.nombre.de.la.jugada")));
    m_playName->setAccessibleName(m_playName->placeholderText());
    m_playName->setText(m_controller->playName());
    connect(m_playName, &QLineEdit::textEdited, m_controller,
            &PlayDiagramContextEditorController::setPlayName);
    nameBar->addWidget(m_playName, 1);
    m_copyStartButton = makeButton(localizedAppString(QStringLiteral("diagram.copiar.inicio")),
                                   QStringLiteral("copyStartButton"), false, column);
    m_copyStartButton->setToolTip(localizedAppString(
        QStringLiteral("diagram.copia.al.cuadro.1.la.colocacion.de.jugadores.del")));
    m_copyStartButton->setVisible(!m_controller->copyStartCandidates().isEmpty());
    connect(m_copyStartButton, &QPushButton::clicked, this,
            [this] { m_controller->showCopyStartSheet(true); });
    nameBar->addWidget(m_copyStartButton);
    layout->addLayout(nameBar);

    m_editorSlot = new QVBoxLayout;
    const int editorSide = marking ? 0 : production ? 12 : 16;
    m_editorSlot->setContentsMargins(editorSide, 8, editorSide, 12);
    layout->addLayout(m_editorSlot, 1);
    return column;
}

void PlayDiagramContextEditorView::makeDiagramEditor()
{
    if (!m_editorSlot || !m_controller->play())
        return;
    clearLayout(m_editorSlot);
    PlayDiagramContextEditorController* c = m_controller;
    PlayDiagramEditorBindings bindings;
    bindings.play = {[c] { return c->editedPlay(); },
                     [this, c](Play play) {
                         m_editorWriting = true;
                         c->setEditedPlay(play);
                         m_editorWriting = false;
                     }};
    bindings.defaultPlayerColorHex = {[c] { return c->documentSettings().defaultPlayerColorHex; },
                                      [c](QString v) { c->setDefaultPlayerColorHex(v); }};
    bindings.defaultLineColorHex = {[c] { return c->documentSettings().defaultLineColorHex; },
                                    [c](QString v) { c->setDefaultLineColorHex(v); }};
    bindings.playerFontSize = {[c] { return c->documentSettings().playerFontSize; },
                               [c](double v) { c->setPlayerFontSize(v); }};
    bindings.playerFontWeight = {[c] { return c->documentSettings().playerFontWeight; },
                                 [c](PlayDiagramFontWeight v) { c->setPlayerFontWeight(v); }};
    bindings.playerFontDesign = {[c] { return c->documentSettings().playerFontDesign; },
                                 [c](PlayDiagramFontDesign v) { c->setPlayerFontDesign(v); }};
    bindings.showGridView = {[c] { return c->showGridView(); },
                             [c](bool v) { c->setShowGridView(v); }};
    bindings.diagramZoomPercent = {[c] { return c->diagramZoomPercent(); },
                                   [c](double v) { c->setDiagramZoomPercent(v); }};
    bindings.clipsReviewLayout = false;
    bindings.allowsMultipleBallPossession = c->isExerciseLibrary();
    PlayDiagramEditorViewOptions options;
    options.diagramZoomPercent = bindings.diagramZoomPercent;
    options.showAllPlayerCircles = {[c] { return c->documentSettings().showAllPlayerCircles; },
                                    [c](bool v) { c->setShowAllPlayerCircles(v); }};
    options.showsEmbeddedViewModeToolbar = true;
    m_editor = new PlayDiagramEditorView(std::move(bindings), std::move(options),
                                         c->services().clock, m_editorPage);
    m_editor->setObjectName(QStringLiteral("contextDiagramEditor"));
    m_editorSlot->addWidget(m_editor);
    m_editorPlayId = c->play()->id;
}

void PlayDiagramContextEditorView::refreshEditorFromPlay()
{
    if (m_controller->phase() != PlayDiagramContextEditorController::Phase::editor)
        return;
    const auto& play = m_controller->play();
    if (play && m_editorPlayId && play->id != *m_editorPlayId) {
        // Another play: a new editor, with its own undo history.
        rebuildEditorPage();
        return;
    }
    if (m_editorSubtitle)
        m_editorSubtitle->setText(play ? play->name
                                       : localizedAppString(QStringLiteral("diagram.jugada")));
    if (m_playName && m_playName->text() != m_controller->playName())
        m_playName->setText(m_controller->playName());
    if (m_saveButton)
        m_saveButton->setEnabled(play.has_value());
    if (m_editor && !m_editorWriting)
        m_editor->refresh();
}

// --- Sheets ----------------------------------------------------------------------------------

void PlayDiagramContextEditorView::presentNewPlaySheet(bool shown)
{
    if (!shown) {
        if (m_newPlaySheet)
            m_newPlaySheet->dismiss();
        return;
    }
    if (m_newPlaySheet)
        return;
    NewPlayLibrarySheetConfig config;
    config.metadataCatalog = m_controller->services().metadataCatalog;
    config.libraryEntries = m_controller->libraryEntries();
    config.initialName = m_controller->defaultPlayName();
    const QStringList initial = m_controller->newPlayInitialMetadata();
    config.initialSeason = initial.value(0);
    config.initialTeam = initial.value(1);
    config.initialGroup = initial.value(2);
    PlayDiagramContextEditorController* c = m_controller;
    config.onCancel = [c] { c->showNewPlaySheet(false); };
    config.onCreate = [c](const QString& name, const QString& season, const QString& team,
                          const QString& group) { c->createPlayFromSheet(name, season, team, group); };
    m_newPlaySheet = PlayLibraryMetadataViewFactory::shared().makeNewPlayLibrarySheet(
        std::move(config), this);
    if (!m_newPlaySheet) {
        c->showNewPlaySheet(false);
        return;
    }
    // Closing the sheet any other way counts as its cancel.
    connect(m_newPlaySheet, &QDialog::finished, c, [c] {
        if (c->showingNewPlaySheet())
            c->showNewPlaySheet(false);
    });
    m_newPlaySheet->present();
}

void PlayDiagramContextEditorView::presentCopyStartSheet(bool shown)
{
    if (!shown) {
        if (m_copyStartSheet)
            m_copyStartSheet->dismiss();
        return;
    }
    if (m_copyStartSheet)
        return;
    PlayDiagramContextEditorController* c = m_controller;
    PlayLibraryMetadataCatalog* catalog = c->services().metadataCatalog;
    m_copyStartSheet = new CopyPlayStartPickerSheet(
        catalog ? *catalog : PlayLibraryMetadataCatalog::shared(), c->copyStartCandidates(),
        [c] { c->showCopyStartSheet(false); },
        [c](const Play& source) { c->selectCopyStartSource(source); }, this);
    connect(m_copyStartSheet, &QDialog::finished, c, [c] {
        if (c->showingCopyStartSheet())
            c->showCopyStartSheet(false);
    });
    m_copyStartSheet->present();
}
