#pragma once

#include "production/addclips/ProductionAddClipsViewerController.h"

#include <QWidget>

#include <memory>

class CourtPistaKeyboardMonitorView;
class PlayerSurface;
class QLabel;
class QStackedWidget;
class QToolButton;

// The viewer window's content of the add-clips flow: over black, the previewed mark's video with
// a transport bar (caption, speed badge, play/pause), or a hint to pick a mark. Its keys, and
// those the timeline window forwards, go to the controller.
class ProductionAddClipsViewerView : public QWidget {
    Q_OBJECT
public:
    ProductionAddClipsViewerView(ProductionAddClipsSession& session,
                                 ProductionAddClipsViewerServices services,
                                 QWidget* parent = nullptr);
    ~ProductionAddClipsViewerView() override;

    ProductionAddClipsViewerController& controller() const { return *m_controller; }
    bool showsPlayerPage() const;
    QLabel* captionLabel() const { return m_caption; }
    QLabel* speedBadge() const { return m_badge; }
    QToolButton* playPauseButton() const { return m_playPause; }
    PlayerSurface* surface() const { return m_surface; } // null where surfaces cannot show

private:
    QWidget* buildEmptyState();
    QWidget* buildPlayerPage();
    void refresh();
    void refreshPlayer();

    std::unique_ptr<ProductionAddClipsViewerController> m_controller;
    QStackedWidget* m_stack = nullptr;
    PlayerSurface* m_surface = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_badge = nullptr;
    QToolButton* m_playPause = nullptr;
    CourtPistaKeyboardMonitorView* m_keyMonitor = nullptr;
};
