#include "diagram/context/PlayDiagramContextEditorHosts.h"

#include "platform/Localization.h"

#include <QPointer>
#include <QVBoxLayout>

PlayDiagramContextEditorSheet::PlayDiagramContextEditorSheet(
    const PlayDiagramEditorContext& context, AppState& store, PersistenceManager& persistence,
    PlayLibraryMetadataCatalog* metadataCatalog, std::function<void()> onDismiss, QWidget* parent)
    : ModalSheet(parent)
{
    setObjectName(QStringLiteral("playDiagramContextEditorSheet"));
    setWindowTitle(localizedAppString(QStringLiteral("diagram.editar.diagrama")));
    PlayDiagramContextEditorServices services;
    services.store = &store;
    services.persistence = &persistence;
    services.metadataCatalog = metadataCatalog;
    QPointer<PlayDiagramContextEditorSheet> self(this);
    services.onDismiss = [self, onDismiss = std::move(onDismiss)] {
        if (self)
            self->dismiss();
        if (onDismiss)
            onDismiss();
    };
    // The sheet's own layout holds the view; unlike other sheets this one can be resized.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    m_view = new PlayDiagramContextEditorView(context, std::move(services), this);
    layout()->addWidget(m_view);
    resize(m_view->minimumSize());
}

void PlayDiagramContextEditorSheet::cancelFromKeyboard()
{
    if (m_view->controller().isDismissed())
        dismiss();
    else
        m_view->controller().dismissEditor();
}

QWidget* PlayDiagramContextMarkingContentFactory::makeContent(
    MarkingWindowContentKind kind, const MarkingWindowContentContext& context, QWidget* parent)
{
    if (kind != MarkingWindowContentKind::playDiagram)
        return m_others ? m_others->makeContent(kind, context, parent) : nullptr;
    if (!context.playDiagramContext)
        return nullptr;
    PlayDiagramContextEditorServices services;
    services.store = &context.store;
    services.persistence = &m_persistence;
    services.metadataCatalog = m_metadataCatalog;
    services.markingSession = &context.session;
    services.markingViewModel = &context.viewModel;
    services.setPresented = context.setPresented;
    services.onDismiss = context.dismiss;
    return new PlayDiagramContextEditorView(*context.playDiagramContext, std::move(services),
                                            parent);
}

bool PlayDiagramContextMarkingContentFactory::makesContent(MarkingWindowContentKind kind) const
{
    if (kind == MarkingWindowContentKind::playDiagram)
        return true;
    return m_others && m_others->makesContent(kind);
}

void PlayDiagramContextMarkingContentFactory::ensureButtonPanelLayoutModel(
    MarkingWorkspaceSession& session, AppState& store)
{
    if (m_others)
        m_others->ensureButtonPanelLayoutModel(session, store);
}

MarkingOverlayTextPainter* PlayDiagramContextMarkingContentFactory::overlayTextPainter()
{
    return m_others ? m_others->overlayTextPainter() : nullptr;
}
