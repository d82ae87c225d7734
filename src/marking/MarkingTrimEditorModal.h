#pragma once

#include "marking/MarkingPanelSupport.h"
#include "marking/MarkingSystemPlayResolver.h"
#include "model/ButtonLayoutSnapshot.h"
#include "state/AppStatePlayer.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class MarkingActionClipsTable;
class MarkingCourtPickerPresenter;
class MarkingTrimEditorStyleTransportBar;
class MarkingTrimEditorStyleVideoBlock;
class MarkingTrimModalCurationInfoSection;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QLabel;
class QPushButton;
class QStackedWidget;
class TimelineRangeEditor;

// The in/out editor of the view model's selected action, in a window of its own: the action's
// video in a player of its own on the same file, in and out handles over a window of 30 s
// either side of the action or the whole video, the previous and next actions, the action's
// category, descriptors, note and court position (stored at once), the table of every action,
// and Save (whole milliseconds) or Cancel (nothing written).
//
// The panel file whose titles the side column offers is read when the editor opens and when
// the active panel changes, through the store's cached reader: never on a redraw.
class MarkingTrimEditorModal : public QWidget {
    Q_OBJECT
public:
    using ZoomMode = MarkingTrimTimelineZoomMode;
    static constexpr double minimumGapMs = 500.0;
    static constexpr double clipMarginMs = 30000.0;

    struct Inputs {
        // Makes the editor's own player; without one the editor seeks the store's.
        AppStatePlayerFactory* playerFactory = nullptr;
        // The presented binding: reading tells whether the editor is wanted, writing false
        // closes it.
        std::function<bool()> isPresented;
        std::function<void(bool)> setPresented;
        MarkingSystemPlayResolver resolveSystem;
    };

    MarkingTrimEditorModal(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                           AppState& store, Inputs inputs, QWidget* parent = nullptr);
    ~MarkingTrimEditorModal() override;

    // --- State ------------------------------------------------------------------------------
    double trimStartMs() const { return m_trimStartMs; }
    double trimEndMs() const { return m_trimEndMs; }
    double anchorInMs() const { return m_anchorInMs; }
    double anchorOutMs() const { return m_anchorOutMs; }
    ZoomMode timelineZoomMode() const { return m_zoomMode; }
    void setTimelineZoomMode(ZoomMode mode);
    const QSet<qsizetype>& modalClipsTableSelection() const { return m_tableSelection; }
    const std::shared_ptr<AppStatePlayer>& modalPlayer() const { return m_modalPlayer; }
    const std::optional<ButtonLayoutSnapshot>& buttonLayout() const { return m_layout; }
    int buttonLayoutReads() const { return m_layoutReads; }

    // --- Operations -------------------------------------------------------------------------
    // 0 while neither the media nor the player knows the duration.
    qint64 videoDurationMs() const;
    // Where the track ends: the duration, or past the action while it is unknown.
    double timelineEndMs() const;
    struct Range {
        double lower = 0;
        double upper = 0;
    };
    Range visibleTimelineRange() const;
    void loadTrimFromSelection();
    void syncTableSelection();
    void preparePlayer();
    void releasePlayer();
    void handleSelectedActionChange();
    void handleTableSelectionChange(const QSet<qsizetype>& selection);
    void stepToPreviousMark();
    void stepToNextMark();
    // What the range editor's handles and track report.
    void setTrimStartMs(double ms);
    void setTrimEndMs(double ms);
    void scrubTrimPlayer(double ms);
    void saveTrim();
    void cancel();
    void openDiagram();
    static QString formatClock(double ms);
    // Reads the panel in force; an unreadable file is reported once per run.
    std::optional<ButtonLayoutSnapshot> loadActiveButtonLayout();
    void refreshTitles();

    // --- Parts, for tests -------------------------------------------------------------------
    MarkingTrimEditorStyleVideoBlock* videoBlock() const { return m_video; }
    MarkingTrimEditorStyleTransportBar* transportBar() const { return m_transport; }
    TimelineRangeEditor* rangeEditor() const { return m_range; }
    MarkingTrimModalCurationInfoSection* curationSection() const { return m_curation; }
    MarkingActionClipsTable* marksTable() const { return m_table; }
    MarkingCourtPickerPresenter* courtPicker() const { return m_courtPicker; }
    QLabel* inLabel() const { return m_inLabel; }
    QLabel* outLabel() const { return m_outLabel; }
    QLabel* categoryHeader() const { return m_categoryHeader; }
    QLabel* descriptorsHeader() const { return m_descriptorsHeader; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* diagramButton() const { return m_diagram; }
    QPushButton* clipZoomButton() const { return m_clipZoom; }
    QPushButton* fullZoomButton() const { return m_fullZoom; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeMainColumn();
    QWidget* makeTimelineBlock();
    QWidget* makeFooter();
    QWidget* makeSideColumn();
    void seekTrimPlayer(double ms);
    void close(bool save);
    void refreshHeader();
    void refreshTimeline();
    void refreshFooter();
    void refreshMarksBox();
    void reloadButtonLayout();

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_store;
    Inputs m_inputs;

    std::shared_ptr<AppStatePlayer> m_modalPlayer;
    bool m_prepared = false;
    double m_trimStartMs = 0;
    double m_trimEndMs = 0;
    QSet<qsizetype> m_tableSelection;
    double m_anchorInMs = 0;
    double m_anchorOutMs = 1000;
    ZoomMode m_zoomMode = ZoomMode::clip;
    std::optional<ButtonLayoutSnapshot> m_layout;
    int m_layoutReads = 0;

    QLabel* m_categoryHeader = nullptr;
    QLabel* m_descriptorsHeader = nullptr;
    MarkingTrimEditorStyleVideoBlock* m_video = nullptr;
    MarkingTrimEditorStyleTransportBar* m_transport = nullptr;
    QLabel* m_inLabel = nullptr;
    QLabel* m_outLabel = nullptr;
    TimelineRangeEditor* m_range = nullptr;
    QPushButton* m_clipZoom = nullptr;
    QPushButton* m_fullZoom = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_diagram = nullptr;
    QPushButton* m_save = nullptr;
    MarkingTrimModalCurationInfoSection* m_curation = nullptr;
    QStackedWidget* m_marksBody = nullptr;
    MarkingActionClipsTable* m_table = nullptr;
    MarkingCourtPickerPresenter* m_courtPicker = nullptr;
};
