#include "projection/ProjectionViewController.h"

void ProjectionViewController::toggleShortcutsHelp()
{
    m_showingProjectionShortcutsHelp = !m_showingProjectionShortcutsHelp;
    emit changed();
}

void ProjectionViewController::setIsDrawModeActive(bool value)
{
    const bool changedValue = value != m_isDrawModeActive;
    m_isDrawModeActive = value;
    if (m_shown && changedValue)
        handleDrawModeChange(value);
    react();
}

void ProjectionViewController::handleDrawModeChange(bool active)
{
    if (active)
        return;
    m_drawingStrokes.clear();
    m_diagramDrawingStrokes.clear();
}

void ProjectionViewController::handleDiagramPlaybackChange(bool wasPlaying, bool isPlaying)
{
    if (!wasPlaying && isPlaying) {
        m_diagramDrawingStrokes.clear();
        react();
    }
}

void ProjectionViewController::clearDiagramDrawing()
{
    m_diagramDrawingStrokes.clear();
    react();
}

QString ProjectionViewController::drawingToggleHelpKey() const
{
    const bool linked = currentItemHasLinkedPlay() && m_showLinkedDiagram;
    if (!m_isDrawModeActive)
        return linked ? QStringLiteral("projection.activar.dibujo.en.video.y.pista")
                      : QStringLiteral("projection.activar.dibujo.en.video");
    return linked ? QStringLiteral("projection.desactivar.dibujo.arrastra.video.pista")
                  : QStringLiteral("projection.desactivar.dibujo.arrastra.video");
}

void ProjectionViewController::setDrawingStrokes(const ProjectionStrokes& strokes)
{
    m_drawingStrokes = strokes;
    react();
}

void ProjectionViewController::setDiagramDrawingStrokes(const ProjectionStrokes& strokes)
{
    m_diagramDrawingStrokes = strokes;
    react();
}
