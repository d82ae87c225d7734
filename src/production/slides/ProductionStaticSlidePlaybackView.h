#pragma once

#include "export/SlideContent.h"
#include "export/SlideLayout.h"
#include "model/ProductionItem.h"
#include "production/slides/SlideDiagramPlayback.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PersistenceManager;
class ProductionTitleCardCanvasView;

// Shows a production item that is not a clip wherever a production plays: a title card, a still
// image, or a play diagram, still or animated from its first step to its last. The clip preview
// shows names, never plays and asks for no report; the projection screen plays with the host and
// is told once when an animation reached its end by itself; the output window hides the names.
//
// The play of a diagram is looked up once per item (and again after storeDidChange()), and a
// still image is decoded once per file, never on each draw. Main thread only.
class ProductionStaticSlidePlaybackView : public QWidget {
    Q_OBJECT
public:
    using Layout = ProductionStaticSlideLayout;

    explicit ProductionStaticSlidePlaybackView(PersistenceManager& store,
                                               SlideDiagramPlaybackFactory playbackFactory = {},
                                               QWidget* parent = nullptr);
    ~ProductionStaticSlidePlaybackView() override;

    void setItem(const ProductionItem& item);
    const ProductionItem& item() const { return m_item; }
    void setShowHeader(bool showHeader);
    void setSlideLayout(Layout layout);
    void setPlaying(bool isPlaying);
    bool isPlaying() const { return m_isPlaying; }

    // Called once when an animated diagram reached its last step while playing; never when the
    // host paused it or the item changed.
    std::function<void()> onDiagramPlaybackFinished;

    // The playbooks changed: the diagram's play is looked up again at the next draw.
    void storeDidChange();

    int diagramStepIndex() const { return m_diagramStepIndex; }
    bool animationFinished() const { return m_animationFinished; }
    SlideDiagramPlayback* diagramPlayback() const { return m_playback.get(); }
    ProductionTitleCardCanvasView* titleCardCanvas() const { return m_canvas; }
    // The play shown, looked up when first needed.
    const std::optional<DiagramSlideContent>& diagramContent();
    // The decoded picture of a still image, once it arrived.
    const std::optional<QImage>& stillImage() const { return m_stillImage; }
    bool isLoadingStillImage() const { return m_stillImageLoading; }

signals:
    void stillImageChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void handleAppear();
    void handleItemIdChanged();
    void handlePlayingChanged();
    void handleControllerPlayingChanged(bool isPlaying);
    void startDiagramAnimationIfNeeded();
    void stopController();
    void ensureController();
    void refreshKind();
    void loadStillImage();
    int diagramStepCount();
    SlideDiagramPlayback::StepIndex stepIndexBinding();
    PlayStep shownDiagramStep();

    PersistenceManager& m_store;
    SlideDiagramPlaybackFactory m_playbackFactory;
    ProductionItem m_item;
    bool m_hasItem = false;
    bool m_showHeader = true;
    Layout m_layout = Layout::preview;
    bool m_isPlaying = false;
    std::unique_ptr<SlideDiagramPlayback> m_playback;
    int m_diagramStepIndex = 0;
    bool m_animationFinished = false;
    bool m_viewIsStopping = false;
    // The diagram's play, looked up for this item id and these play ids.
    struct ResolvedContent {
        QUuid itemId;
        std::optional<QUuid> playbookId;
        std::optional<QUuid> playId;
        std::optional<DiagramSlideContent> content;
    };
    std::optional<ResolvedContent> m_resolved;
    ProductionTitleCardCanvasView* m_canvas;
    QString m_stillImagePath;
    std::optional<QImage> m_stillImage;
    bool m_stillImageLoading = false;
};
