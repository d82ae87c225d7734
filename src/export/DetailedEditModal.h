#pragma once

#include "export/DetailedEditModalModel.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class AppState;
class AppStatePlayerFactory;
class PersistenceManager;
class DetailedEditFreezeAnnotationLayer;
class DetailedEditTimelineBar;
class DetailedEditVideoOverlay;
class ElidedLabel;
class PlayerSurface;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class VideoTapPlayPauseOverlay;

// The detailed-edit modal: the per-clip effects editor of a production clip (slow motion with
// ramps and replays, freeze frames with drawings) with a preview that plays the clip as the export
// will make it. A window-modal QDialog of 1280 x 860 that handles its own keys.
//
// Entry for the clip preview: DetailedEditModal::present(store, services, context, onSave,
// onCancel, onClearAll, parent). The store gives the overlay style. The services (both optional):
// the store's player factory, for the preview's own muted player (none, or a missing video, leaves
// the modal without preview but fully editable), and the on-disk store, whose older per-item files
// fill an item without an embedded edit and are removed after a save or a clear, so that removed
// effects cannot come back from them. `onSave` receives the edited configuration (possibly empty:
// the presenter decides what an empty edit means for the item); `onClearAll` asks the presenter to
// remove the item's effects; each closing action calls exactly one callback, then the modal
// closes and deletes itself. Closing it any other way (Escape, the window's close button) counts
// as cancel.
struct DetailedEditModalServices {
    AppStatePlayerFactory* playerFactory = nullptr;
    PersistenceManager* persistence = nullptr;
};

class DetailedEditModal : public QDialog {
    Q_OBJECT
public:
    using SaveCallback = std::function<void(const DetailedEditConfig&)>;

    static DetailedEditModal* present(AppState& store, const DetailedEditModalServices& services,
                                      const DetailedEditContext& context, SaveCallback onSave,
                                      std::function<void()> onCancel,
                                      std::function<void()> onClearAll, QWidget* parent);

    explicit DetailedEditModal(DetailedEditModalInputs inputs, QWidget* parent = nullptr);
    ~DetailedEditModal() override;

    DetailedEditModalModel& model() { return *m_model; }
    DetailedEditTimelineBar* timelineBar() const { return m_bar; }
    DetailedEditFreezeAnnotationLayer* annotationLayer() const { return m_annotationLayer; }
    DetailedEditVideoOverlay* videoOverlay() const { return m_videoOverlay; }
    QWidget* sidebarContent() const { return m_sidebarContent; }

    // Asks before removing every effect (the header's remove button).
    void requestClearEffects();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    QWidget* buildHeader();
    QWidget* buildVideoPane();
    QWidget* buildTransport();
    QWidget* buildTimelineSection();
    void rebuildSidebar();
    void syncFromModel();
    void syncAnnotationLayer();
    void presentTextSheet(const QUuid& objectId);
    QString sidebarKey() const;

    std::unique_ptr<DetailedEditModalModel> m_model;
    QPointer<QWidget> m_stage;
    PlayerSurface* m_surface = nullptr;
    VideoTapPlayPauseOverlay* m_tapOverlay = nullptr;
    DetailedEditVideoOverlay* m_videoOverlay = nullptr;
    DetailedEditFreezeAnnotationLayer* m_annotationLayer = nullptr;
    DetailedEditTimelineBar* m_bar = nullptr;
    QLabel* m_durationLabel = nullptr;
    QLabel* m_outputTimeLabel = nullptr;
    QWidget* m_countdownStrip = nullptr;
    QLabel* m_pastVideoEnd = nullptr; // the notice of a clip past its video's end
    QLabel* m_countdownText = nullptr;
    QProgressBar* m_countdownBar = nullptr;
    QToolButton* m_playButton = nullptr;
    QToolButton* m_reverseButton = nullptr;
    QToolButton* m_forwardButton = nullptr;
    QToolButton* m_muteButton = nullptr;
    ElidedLabel* m_footerHint = nullptr;
    QScrollArea* m_sidebar = nullptr;
    QWidget* m_sidebarContent = nullptr;
    QString m_sidebarKey;
    QList<std::function<void()>> m_sidebarRefreshers;
    bool m_applyingLayerEdit = false;
    bool m_closing = false;
};

// The panels of the sidebar, built for the model's current selection; each refresher brings a
// built control back to the model's values without rebuilding it.
QWidget* buildDetailedEditOverview(DetailedEditModalModel& model);
QWidget* buildDetailedEditSlowMotionPanel(DetailedEditModalModel& model,
                                          QList<std::function<void()>>& refreshers);
QWidget* buildDetailedEditFreezeInspector(DetailedEditModalModel& model, const QUuid& freezeId,
                                          QList<std::function<void()>>& refreshers,
                                          std::function<void(const QUuid&)> editText);
// "mm:ss.hh" of a time in ms (negative as 0); minutes do not wrap.
QString detailedEditClipTimeText(qint64 ms);
