#include "projection/ProjectionOutputModel.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "state/AppStatePlayer.h"

ProjectionOutputModel::ProjectionOutputModel(QObject* parent)
    : QObject(parent), m_diagramPlayback(new PlayDiagramPlaybackController(this))
{
}

ProjectionOutputModel::~ProjectionOutputModel() = default;

void ProjectionOutputModel::setPlayer(const std::shared_ptr<AppStatePlayer>& value)
{
    m_player = value;
    emit changed();
}

void ProjectionOutputModel::setStaticSlideItem(const std::optional<ProductionItem>& value)
{
    m_staticSlideItem = value;
    emit changed();
}

void ProjectionOutputModel::setStaticSlideIsPlaying(bool value)
{
    m_staticSlideIsPlaying = value;
    emit changed();
}

void ProjectionOutputModel::setShowsVideoPicture(bool value)
{
    m_showsVideoPicture = value;
    emit changed();
}

void ProjectionOutputModel::setClipCategoryName(const std::optional<QString>& value)
{
    m_clipCategoryName = value;
    emit changed();
}

void ProjectionOutputModel::setClipDescriptorNames(const QStringList& value)
{
    m_clipDescriptorNames = value;
    emit changed();
}

void ProjectionOutputModel::setClipNote(const std::optional<QString>& value)
{
    m_clipNote = value;
    emit changed();
}

void ProjectionOutputModel::setOverlayStyleSettings(const OverlayStyleSettings& value)
{
    m_overlayStyleSettings = value;
    emit changed();
}

void ProjectionOutputModel::setDrawingStrokes(const ProjectionStrokes& value)
{
    m_drawingStrokes = value;
    emit changed();
}

void ProjectionOutputModel::setDiagramDrawingStrokes(const ProjectionStrokes& value)
{
    m_diagramDrawingStrokes = value;
    emit changed();
}

void ProjectionOutputModel::setCurrentDrawingStroke(const ProjectionStroke& value)
{
    m_currentDrawingStroke = value;
    emit currentStrokesChanged();
}

void ProjectionOutputModel::setCurrentDiagramDrawingStroke(const ProjectionStroke& value)
{
    m_currentDiagramDrawingStroke = value;
    emit currentStrokesChanged();
}

void ProjectionOutputModel::setActiveFreezeFrame(const std::optional<FreezeFrameEvent>& value)
{
    m_activeFreezeFrame = value;
    emit changed();
}

void ProjectionOutputModel::setIsOutputWindowOpen(bool value)
{
    m_isOutputWindowOpen = value;
    emit changed();
}

void ProjectionOutputModel::setDisplayMode(DisplayMode value)
{
    m_displayMode = value;
    emit changed();
}

void ProjectionOutputModel::setDiagramStepIndex(int value)
{
    m_diagramStepIndex = value;
    emit changed();
}

bool ProjectionOutputModel::canShowDiagram() const
{
    return m_diagramPlay && m_diagramDocument && !m_diagramPlay->steps.isEmpty();
}

void ProjectionOutputModel::setDiagram(const std::optional<PlaybookDocument>& document,
                                       const std::optional<Play>& play,
                                       const std::optional<QUuid>& clipItemId)
{
    const bool otherClip = clipItemId != m_diagramClipItemId;
    m_diagramDocument = document;
    m_diagramPlay = play;
    m_diagramClipItemId = clipItemId;
    emit changed();
    if (otherClip)
        resetDiagramPlayback();
}

void ProjectionOutputModel::resetDiagramPlayback()
{
    m_diagramPlayback->stop();
    m_diagramPlayback->setLoopPlayback(false);
    m_diagramPlayback->setPlaybackSpeed(PlayDiagramPlaybackController::normalSpeed);
    setDiagramStepIndex(0);
}

void ProjectionOutputModel::clearDiagram()
{
    m_diagramDocument.reset();
    m_diagramPlay.reset();
    m_diagramClipItemId.reset();
    m_diagramPlayback->stop();
    m_diagramStepIndex = 0;
    m_diagramDrawingStrokes.clear();
    m_displayMode = DisplayMode::video;
    emit changed();
}

void ProjectionOutputModel::updateDisplayMode(bool showLinkedDiagram)
{
    setDisplayMode(showLinkedDiagram && canShowDiagram() ? DisplayMode::videoAndDiagram
                                                         : DisplayMode::video);
}
