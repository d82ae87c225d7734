#pragma once

#include "model/FreezeFrameEvent.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "model/ProductionItem.h"
#include "projection/ProjectionTypes.h"
#include "storage/StoreSettingsRecords.h"

#include <QObject>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class AppStatePlayer;
class PlayDiagramPlaybackController;

// What the output window shows, shared by the projection screen (which writes it) and the output
// window's views (which redraw on `changed`). Every setter announces, equal values included.
// Main thread only.
class ProjectionOutputModel : public QObject {
    Q_OBJECT
public:
    enum class DisplayMode { video, diagram, videoAndDiagram };

    explicit ProjectionOutputModel(QObject* parent = nullptr);
    ~ProjectionOutputModel() override;

    const std::shared_ptr<AppStatePlayer>& player() const { return m_player; }
    void setPlayer(const std::shared_ptr<AppStatePlayer>& value);
    const std::optional<ProductionItem>& staticSlideItem() const { return m_staticSlideItem; }
    void setStaticSlideItem(const std::optional<ProductionItem>& value);
    bool staticSlideIsPlaying() const { return m_staticSlideIsPlaying; }
    void setStaticSlideIsPlaying(bool value);
    // False while the current clip starts past the end of its video: the player's picture is
    // one of no clip, so the players see black.
    bool showsVideoPicture() const { return m_showsVideoPicture; }
    void setShowsVideoPicture(bool value);
    const std::optional<QString>& clipCategoryName() const { return m_clipCategoryName; }
    void setClipCategoryName(const std::optional<QString>& value);
    const QStringList& clipDescriptorNames() const { return m_clipDescriptorNames; }
    void setClipDescriptorNames(const QStringList& value);
    const std::optional<QString>& clipNote() const { return m_clipNote; }
    void setClipNote(const std::optional<QString>& value);
    const OverlayStyleSettings& overlayStyleSettings() const { return m_overlayStyleSettings; }
    void setOverlayStyleSettings(const OverlayStyleSettings& value);
    const ProjectionStrokes& drawingStrokes() const { return m_drawingStrokes; }
    void setDrawingStrokes(const ProjectionStrokes& value);
    const ProjectionStrokes& diagramDrawingStrokes() const { return m_diagramDrawingStrokes; }
    void setDiagramDrawingStrokes(const ProjectionStrokes& value);
    // The strokes in progress over the video and over the diagram, mirrored point by point on
    // `currentStrokesChanged` alone, so a pointer move redraws only the strokes.
    const ProjectionStroke& currentDrawingStroke() const { return m_currentDrawingStroke; }
    void setCurrentDrawingStroke(const ProjectionStroke& value);
    const ProjectionStroke& currentDiagramDrawingStroke() const
    {
        return m_currentDiagramDrawingStroke;
    }
    void setCurrentDiagramDrawingStroke(const ProjectionStroke& value);
    const std::optional<FreezeFrameEvent>& activeFreezeFrame() const { return m_activeFreezeFrame; }
    void setActiveFreezeFrame(const std::optional<FreezeFrameEvent>& value);
    bool isOutputWindowOpen() const { return m_isOutputWindowOpen; }
    void setIsOutputWindowOpen(bool value);
    DisplayMode displayMode() const { return m_displayMode; }
    void setDisplayMode(DisplayMode value);
    const std::optional<PlaybookDocument>& diagramDocument() const { return m_diagramDocument; }
    const std::optional<Play>& diagramPlay() const { return m_diagramPlay; }
    const std::optional<QUuid>& diagramClipItemId() const { return m_diagramClipItemId; }
    int diagramStepIndex() const { return m_diagramStepIndex; }
    void setDiagramStepIndex(int value);
    // Created with the model and never replaced.
    PlayDiagramPlaybackController& diagramPlayback() const { return *m_diagramPlayback; }

    bool canShowDiagram() const;
    // A new clip item id restarts the shared playback; the same one keeps step and playback.
    void setDiagram(const std::optional<PlaybookDocument>& document, const std::optional<Play>& play,
                    const std::optional<QUuid>& clipItemId);
    void resetDiagramPlayback();
    void clearDiagram();
    void updateDisplayMode(bool showLinkedDiagram);

signals:
    void changed();
    void currentStrokesChanged();

private:
    std::shared_ptr<AppStatePlayer> m_player;
    std::optional<ProductionItem> m_staticSlideItem;
    bool m_staticSlideIsPlaying = false;
    bool m_showsVideoPicture = true;
    std::optional<QString> m_clipCategoryName;
    QStringList m_clipDescriptorNames;
    std::optional<QString> m_clipNote;
    OverlayStyleSettings m_overlayStyleSettings;
    ProjectionStrokes m_drawingStrokes;
    ProjectionStrokes m_diagramDrawingStrokes;
    ProjectionStroke m_currentDrawingStroke;
    ProjectionStroke m_currentDiagramDrawingStroke;
    std::optional<FreezeFrameEvent> m_activeFreezeFrame;
    bool m_isOutputWindowOpen = false;
    DisplayMode m_displayMode = DisplayMode::video;
    std::optional<PlaybookDocument> m_diagramDocument;
    std::optional<Play> m_diagramPlay;
    std::optional<QUuid> m_diagramClipItemId;
    int m_diagramStepIndex = 0;
    PlayDiagramPlaybackController* m_diagramPlayback = nullptr;
};
