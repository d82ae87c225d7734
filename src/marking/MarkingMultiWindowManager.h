#pragma once

#include "marking/MarkingWindowManager.h"
#include "marking/MarkingWorkspaceFrames.h"
#include "marking/MarkingWorkspaceGeometry.h"
#include "marking/MarkingWorkspaceScreens.h"
#include "marking/PlayDiagramEditorContext.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <optional>

class AppState;
class MarkingFirstClickMonitor;
class MarkingViewModel;
class MarkingWindowContentFactory;
class MarkingWorkspaceSession;
class MarkingWorkspaceWindow;
class MarkingWorkspaceWindowDelegate;
class NotificationCenter;
class UserDefaults;
class QWindow;
struct MarkingWindowContentContext;
enum class MarkingWindowContentKind;

// While the marking screen is shown, the marking workspace spreads over several windows: the
// window that hosts the screen becomes the main viewer, up to five auxiliary windows (button
// panel, actions, graphic timeline, court shot chart, rough-cut assistant) host the panels, and
// floating tool windows hold the trim editor, the play diagram, the two pickers and the
// button-panel edit window. This object owns that arrangement: the registry of windows, their
// titles and contents, their geometry and remembered frames, and the focus rules that make the
// windows act as one group.
//
// Main thread only. It refers to the session, view model, store and main viewer weakly; windows
// hide on close and are dropped by its close handling. Topic files:
// MarkingMultiWindowManager.cpp (workspace, titles), ...Auxiliary.cpp, ...Geometry.cpp,
// ...Tools.cpp, ...EditWindow.cpp, ...Focus.cpp.
class MarkingMultiWindowManager final : public QObject, public MarkingWindowManager {
    Q_OBJECT
public:
    using Kind = MarkingAuxiliaryWindowKind;

    static constexpr int refitDebounceMs = 150;
    static constexpr int editWindowRefreshDelayMs = 120;
    // The first geometry waits for the workspace's windows to be mapped, this long at most.
    static constexpr int initialGeometryPollMs = 2;
    static constexpr int initialGeometryWaitLimitMs = 1500;
    // The panels an activation shows make and draw their contents one a turn of the event loop,
    // after the turn in which the viewer draws, so that no turn builds or draws every window.
    static constexpr int revealTurnsForViewer = 1;
    // A press on the main viewer this soon before its activation counts as the click that
    // activated it.
    static constexpr int clickFocusWindowMs = 400;
    // An activation of the main viewer hands the keyboard to the button panel this long after
    // it, unless a press on the viewer comes meanwhile: a window manager that activates a window
    // on a click (openbox) hands it the keyboard before the click's press reaches it.
    static constexpr int clickAfterActivationMs = 250;

    MarkingMultiWindowManager(UserDefaults& defaults, NotificationCenter& notifications,
                              QObject* parent = nullptr);
    ~MarkingMultiWindowManager() override;

    // The application's manager over the standard defaults and the default notification centre,
    // created on first use and kept to the end of the process.
    static MarkingMultiWindowManager& shared();

    void setContentFactory(MarkingWindowContentFactory* factory) { m_contentFactory = factory; }
    MarkingWindowContentFactory* contentFactory() const override { return m_contentFactory; }
    void setScreens(std::unique_ptr<MarkingWorkspaceScreens> screens);
    MarkingWorkspaceFrames& frames() { return m_frames; }

    // --- The workspace (MarkingMultiWindowManager.cpp) ----------------------------------------
    void activateWorkspace(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                           AppState& store, bool topLeadingHalf) override;
    void closeAllWorkspaceWindows() override;
    MarkingWorkspaceSession* activeSession() const override;
    MarkingViewModel* activeViewModel() const;
    AppState* activeAppState() const;
    // "Quillmere — " and the kind's title.
    QString windowTitle(Kind kind) const;
    static QString titled(const QString& key);
    void retitleWindows();
    // Panels whose contents wait for their turn to be made and drawn.
    bool hasHeldContents() const { return !m_heldContents.isEmpty(); }
    // Makes the native windows of the panels an activation shows, hidden, one a turn, while an
    // analysis is read: showing them then costs the window system's replies no longer.
    void prepareWorkspaceWindows();
    qsizetype preparedWindowCount() const { return m_preparedWindows.size(); }

    // --- Auxiliary windows (MarkingMultiWindowManagerAuxiliary.cpp) ---------------------------
    const QHash<Kind, MarkingWorkspaceWindow*>& windows() const { return m_windows; }
    QWidget* auxiliaryWindow(Kind kind) const override;
    void showAuxiliaryWindow(Kind kind, MarkingViewModel& viewModel, AppState& store) override;
    void showAuxiliaryWindow(Kind kind, MarkingWorkspaceSession& session,
                             MarkingViewModel& viewModel, AppState& store);
    // Brings the kind's window forward, opening it when missing; never hides one.
    void presentAuxiliaryWindow(Kind kind);
    void bringAuxiliaryWindowToFront(Kind kind) override { presentAuxiliaryWindow(kind); }
    // Shows the kind's window (opening it when missing) or hides it when it is shown.
    void toggleAuxiliaryWindow(Kind kind) override;
    void closeAuxiliaryWindow(Kind kind) override;
    void focusButtonPanelWindow(MarkingWorkspaceSession& session) override;
    // The close handling of an auxiliary window.
    void auxiliaryWindowWillClose(Kind kind);
    void hideAuxiliaryWindowsForIAPanel();
    void restoreIAHiddenWindows();
    const QSet<Kind>& auxiliaryKindsHiddenForIAPanel() const { return m_hiddenForIAPanel; }

    // --- Geometry (MarkingMultiWindowManagerGeometry.cpp) --------------------------------------
    void registerMainViewerWindow(QWidget* window) override;
    QWidget* mainViewerWindow() const { return m_mainViewer; }
    void applyLayoutPreset(MarkingWorkspaceLayoutPreset preset, bool animated = false) override;
    MarkingWorkspaceLayoutPreset loadStoredLayoutPreset() const;
    QHash<Kind, QRectF> loadAuxiliaryFrames() const { return m_frames.loadAuxiliaryFrames(); }
    void saveAuxiliaryFrame(Kind kind, const QRectF& frame);
    std::optional<QRectF> loadMainViewerFrame() const { return m_frames.loadMainViewerFrame(); }
    // Only while a session is active.
    void saveMainViewerFrame(const QRectF& frame);
    void refitAuxiliaryWindows();
    void scheduleAuxiliaryRefit();
    bool hasPendingRefit() const { return m_refitTimer.isActive(); }
    // A frame asked for the main viewer is taken as its frame for a while, whatever it reports.
    bool isAwaitingMainViewerFrame() const;
    // The first geometry of an activation waits for the windows to be mapped.
    bool hasPendingInitialGeometry() const { return m_initialGeometryTimer.isActive(); }
    void resizeMainViewerToTopLeadingHalf();
    void resizeMainViewer(MarkingViewerSizeOption option) override;

    // --- Tool windows (MarkingMultiWindowManagerTools.cpp) --------------------------------------
    void showTrimEditorWindow(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                              AppState& store) override;
    void closeTrimEditorWindow() override;
    QWidget* trimEditorWindow() const override;
    void showMarkPlayDiagramWindow(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                   AppState& store, const QUuid& markId);
    void showConsultedPlayDiagramWindow(MarkingWorkspaceSession& session,
                                        MarkingViewModel& viewModel, AppState& store);
    void showPlayDiagramConsultWindow(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                      AppState& store, const QUuid& markId) override
    {
        showMarkPlayDiagramWindow(session, viewModel, store, markId);
    }
    void showPlayDiagramEditWindow(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                   AppState& store) override
    {
        showConsultedPlayDiagramWindow(session, viewModel, store);
    }
    struct PresentedBinding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    void presentPlayDiagramWindow(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                  AppState& store, const PlayDiagramEditorContext& context,
                                  const QString& title, PresentedBinding presented,
                                  std::function<void()> dismiss);
    void closePlayDiagramWindow() override;
    QWidget* playDiagramWindow() const;
    const std::optional<PlayDiagramEditorContext>& activePlayDiagramContext() const
    {
        return m_activePlayDiagramContext;
    }
    void showSystemPickerWindow(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                AppState& store) override;
    void closeSystemPickerWindow() override;
    QWidget* systemPickerWindow() const;
    void showPlayerPickerWindow(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                AppState& store) override;
    void closePlayerPickerWindow() override;
    QWidget* playerPickerWindow() const;

    // --- Button-panel edit window (MarkingMultiWindowManagerEditWindow.cpp) ---------------------
    QWidget* buttonPanelEditWindow() const override;
    void showButtonPanelEditWindow() override;
    void closeButtonPanelEditWindow() override;
    void applyButtonPanelPlacement() override;
    void refreshButtonPanelEditWindow(AppState& store, MarkingViewModel& viewModel);
    QRectF loadButtonPanelEditFrame(const QRectF& visible,
                                    const std::optional<QRectF>& anchor) const;
    void ensureMinimumEditWindowSize(QWidget* window);
    void keepButtonPanelEditWindowInFront();

    // --- Focus (MarkingMultiWindowManagerFocus.cpp) ---------------------------------------------
    bool isWorkspaceWindow(const QWidget* window) const;
    void raiseWorkspaceGroup(QWidget* window);
    void returnKeyFocusToButtonPanel(QWidget* window);
    bool isPlayDiagramWindowKey(QWidget* eventWindow) const override;
    bool hasKeyWindowObserver() const { return bool(m_keyWindowObserver); }
    bool hasFirstMouseMonitor() const { return m_firstMouseMonitor != nullptr; }
    // The became-key handler and the first-click monitor's steps, public for the monitor.
    void handleWindowBecameKey(QWidget* window);
    void handleFirstClick(QWidget* window);
    // A press or release of any button on a widget of the window.
    void noteMouseButtonEvent(const QWidget* window);
    // The main viewer was activated without a click: the keyboard goes to the button panel
    // unless the click comes after all.
    bool hasPendingKeyFocusReturn() const { return m_keyFocusReturnTimer.isActive(); }

protected:
    // Follows the main viewer's moves and resizes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FramePersistenceDelegate;

    // Workspace.
    std::optional<QRectF> mainVisibleFrame() const;
    std::optional<QRectF> visibleFrameOf(const QWidget* window) const;
    MarkingWindowContentContext contentContext(MarkingWorkspaceSession& session,
                                               MarkingViewModel& viewModel, AppState& store) const;
    QWidget* makeContent(MarkingWindowContentKind kind, const MarkingWindowContentContext& context,
                         QWidget* parent) const;
    void ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session, AppState& store);
    // Closes a window with its delegate cleared: its close handling does not run.
    void closeWithoutDelegate(MarkingWorkspaceWindow* window);
    void revealNextContent();
    // Whether the main viewer has yet to show the first picture of the video just opened (the
    // resume point's frame of an analysis), for as long as the panels wait for it.
    bool viewerAwaitsFirstPicture() const;
    void firstPictureWaitChanged();
    // Makes the held content of a window still shown, and draws it.
    bool revealHeldContent(MarkingWorkspaceWindow* window);
    // Drops a window that is closed, once the current event is done with it.
    static void dropWindow(MarkingWorkspaceWindow* window);
    MarkingWorkspaceWindow* makeToolWindow(const QString& title, const QString& objectName);

    // Auxiliary.
    void makeAuxiliaryContent(Kind kind, MarkingWorkspaceWindow* window,
                              MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                              AppState& store);
    void fitButtonPanelWindowToContent(MarkingWorkspaceWindow* window);
    void forgetAuxiliaryWindow(Kind kind);

    // Geometry.
    void applyInitialWorkspaceGeometry();
    bool workspaceWindowsAreMapped() const;
    // Takes the main viewer out of the maximized or full-screen state, where a window manager
    // keeps a window's frame: the workspace's frames are asked for once it has answered.
    void unzoomMainViewer();
    bool isMainViewerUnzoomAwaited() const;
    void noteMainViewerUnzoomAnswer();
    void endMainViewerUnzoomWait();
    void applyInitialWorkspaceGeometryOnceMapped();
    QWidget* findMainViewerCandidate() const;
    QWidget* mainViewerOrCandidate();
    void setMainViewerFrame(const QRectF& frame);
    // The main viewer's frame: the one asked for last while that request is awaited.
    QRectF mainViewerFrame() const;
    void endMainViewerAnswerWait();
    void forgetMainViewerRequest();
    void installMainViewerFrameObservers();
    void removeMainViewerFrameObservers();
    void handleMainViewerFrameChange();
    void auxiliaryWindowDidMove(Kind kind, MarkingWorkspaceWindow* window);
    void auxiliaryWindowDidResize(Kind kind, MarkingWorkspaceWindow* window);

    // Tools.
    void clearTrimEditorWindow();
    void clearPlayDiagramWindow();
    void clearSystemPickerWindow();
    void clearPlayerPickerWindow();

    // Edit window.
    void clearButtonPanelEditWindow();
    void saveButtonPanelEditWindowFrame(const QWidget* window);
    void buttonPanelEditWindowWillClose(QWidget* window);

    // Focus.
    void installKeyWindowObserver();
    void removeKeyWindowObserver();
    void installFirstMouseMonitor();
    void removeFirstMouseMonitor();
    QWidget* widgetForWindow(QWindow* window) const;
    bool viewerIsBeingClicked() const;
    // Whether nothing of the session, the store or the view model needs the keyboard on the
    // viewer, and the button panel's window is there to take it.
    bool keyFocusMayGoToButtonPanel() const;
    void finishKeyFocusReturn();

    UserDefaults& m_defaults;
    NotificationCenter& m_notifications;
    MarkingWindowContentFactory* m_contentFactory = nullptr;
    std::unique_ptr<MarkingWorkspaceScreens> m_screens;
    MarkingWorkspaceFrames m_frames;

    QHash<Kind, MarkingWorkspaceWindow*> m_windows;
    std::map<Kind, std::unique_ptr<MarkingWorkspaceWindowDelegate>> m_delegateByKind;
    std::vector<std::unique_ptr<MarkingWorkspaceWindowDelegate>> m_retiredDelegates;
    bool m_didApplyInitialWorkspaceGeometry = false;
    bool m_pendingMainViewerTopLeadingHalf = false;
    QPointer<MarkingWorkspaceSession> m_activeSession;
    QPointer<MarkingViewModel> m_activeViewModel;
    QPointer<AppState> m_activeAppState;
    QPointer<QWidget> m_mainViewer;
    std::optional<QRectF> m_mainWindowFrameBeforeMarkingWorkspace;
    // Maximized or full screen before the workspace: closing gives that state back.
    Qt::WindowStates m_mainWindowStatesBeforeMarkingWorkspace;
    // The workspace asked the window manager to take the main viewer out of the maximized or
    // full-screen state: the first geometry waits for its answer.
    struct MainViewerUnzoom {
        QPointer<QWindow> window;
        QRectF zoomedFrame;
        // The frame's size before it was zoomed, where Qt knows it.
        std::optional<QSizeF> normalSize;
        bool stateReported = false;
        // The window manager has given the window a size of its own.
        bool sizeGivenBack = false;
    };
    std::optional<MainViewerUnzoom> m_mainViewerUnzoom;
    QMetaObject::Connection m_keyWindowObserver;
    bool m_isRaisingWorkspaceGroup = false;
    MarkingFirstClickMonitor* m_firstMouseMonitor = nullptr;
    QElapsedTimer m_sinceViewerClick;
    QTimer m_keyFocusReturnTimer;
    bool m_mainViewerObserved = false;
    MarkingAskedFrame m_mainViewerAskedFrame;
    bool m_askingMainViewerFrame = false;
    // Counts the requests, so that the end of an earlier one's wait does nothing.
    int m_mainViewerRequest = 0;

    QPointer<MarkingWorkspaceWindow> m_trimEditorWindow;
    std::unique_ptr<MarkingWorkspaceWindowDelegate> m_trimEditorWindowDelegate;
    QPointer<MarkingWorkspaceWindow> m_playDiagramWindow;
    std::unique_ptr<MarkingWorkspaceWindowDelegate> m_playDiagramWindowDelegate;
    std::optional<PlayDiagramEditorContext> m_activePlayDiagramContext;
    QPointer<MarkingWorkspaceWindow> m_systemPickerWindow;
    std::unique_ptr<MarkingWorkspaceWindowDelegate> m_systemPickerWindowDelegate;
    QPointer<MarkingWorkspaceWindow> m_playerPickerWindow;
    std::unique_ptr<MarkingWorkspaceWindowDelegate> m_playerPickerWindowDelegate;
    QPointer<MarkingWorkspaceWindow> m_buttonPanelEditWindow;
    std::unique_ptr<MarkingWorkspaceWindowDelegate> m_buttonPanelEditWindowDelegate;

    QTimer m_refitTimer;
    QTimer m_initialGeometryTimer;
    bool m_holdingContents = false;
    QList<QPointer<MarkingWorkspaceWindow>> m_heldContents;
    int m_revealTurnsToWait = 0;
    QTimer m_revealTimer;
    QList<QPointer<MarkingWorkspaceWindow>> m_preparedWindows;
    QTimer m_prepareTimer;
    void prepareNextWindow();
    MarkingWorkspaceWindow* takePreparedWindow();
    QElapsedTimer m_sinceInitialGeometryRequest;
    QElapsedTimer m_sinceActivation;
    bool m_viewerShowedPicture = false;
    QMetaObject::Connection m_resumeFrameObserver;
    QMetaObject::Connection m_viewerPictureObserver;
    QTimer m_editRefreshTimer;
    QPointer<AppState> m_editRefreshStore;
    QPointer<MarkingViewModel> m_editRefreshViewModel;
    QSet<Kind> m_hiddenForIAPanel;
};
