#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class MarkingAnalysisHeader;
class MarkingViewModel;
class MarkingViewerPanel;
class MarkingWorkspaceSession;
class MarkingZoneEditorFactory;
class QLabel;
class QStackedLayout;

// The marking screen: the header over the video viewer, or over the court-zone editor while the
// rough cut's zones are drawn on the main viewer. Coming on screen it starts the workspace (panel
// name, window manager, key monitor); going away it tears it down; while shown it turns the
// session's and view model's fields into window-manager calls. It saves nothing itself: the
// window saves when its screen changes.
class MarkingView : public QWidget {
    Q_OBJECT
public:
    // Until the next issue wires real timings, the one-shot panel name clears this long after
    // the screen comes on screen.
    static constexpr int clearSelectedLayoutDelayMs = 120;

    MarkingView(MarkingViewModel& viewModel, AppState& store, MarkingWorkspaceSession& session,
                std::function<void()> onGoToProduction, std::function<void()> onReturnToStart,
                MarkingZoneEditorFactory* zoneEditors = nullptr, QWidget* parent = nullptr);
    ~MarkingView() override;

    MarkingAnalysisHeader* header() const { return m_header; }
    MarkingViewerPanel* viewerPanel() const { return m_viewer; }
    QWidget* noPlayerState() const { return m_noPlayer; }
    QWidget* zoneEditor() const { return m_zoneEditor; }
    // The marking flow's banner, drawn over the viewer's video.
    QLabel* bannerLabel() const;
    bool isOnScreen() const { return m_onScreen; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void appear();
    void disappear();
    void registerHostWindow();
    void updateMainArea();
    QWidget* makeNoPlayerState();
    QWidget* makeZoneEditor();
    void clearSelectedLayoutName();

    // Change reactions.
    void onShowingTrimEditorChanged();
    void onPlayDiagramTargetChanged();
    void onConsultContextChanged();
    void onSystemPickerChanged();
    void onPlayerPickerChanged();
    void onAwaitingCourtTapChanged();
    void onZoneEditingChanged();

    MarkingViewModel& m_viewModel;
    AppState& m_store;
    MarkingWorkspaceSession& m_session;
    std::function<void()> m_onGoToProduction;
    std::function<void()> m_onReturnToStart;
    MarkingZoneEditorFactory* m_zoneEditors;

    MarkingAnalysisHeader* m_header = nullptr;
    QStackedLayout* m_mainArea = nullptr;
    MarkingViewerPanel* m_viewer = nullptr;
    QWidget* m_noPlayer = nullptr;
    QPointer<QWidget> m_zoneEditor;
    QPointer<QWidget> m_hostWindow;
    QTimer m_clearSelectedLayoutTimer;
    bool m_onScreen = false;

    // The values the reactions last saw, so each reacts to a change only.
    bool m_lastShowingTrimEditor = false;
    std::optional<QUuid> m_lastPlayDiagramTarget;
    std::optional<QString> m_lastConsultKey;
    std::optional<QUuid> m_lastSystemPicker;
    std::optional<QUuid> m_lastPlayerPicker;
    bool m_lastAwaitingCourtTap = false;
    bool m_lastZoneEditing = false;
};
