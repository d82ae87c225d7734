#pragma once

#include "marking/AnalysisExportPayload.h"
#include "model/AnalysisSnapshot.h"
#include "model/Date.h"
#include "model/Mark.h"
#include "state/AppStateTypes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;

// The model behind tagging: the marked actions of the open analysis as display lines with a
// parallel list of records, the stage of the marking flow, the current category and
// descriptors, the selected action and its edit mode, the court-position wait and a transient
// banner. Every storable change of an action goes to onPersist as a PersistenceEvent; the view
// model never writes marks itself. Main thread only; no widgets.
//
// Published fields emit their signal when their value changes. The operations are split by
// topic over the MarkingViewModel*.cpp files.
class MarkingViewModel final : public QObject {
    Q_OBJECT
public:
    enum class Stage { idle, master, category, descriptors };
    // The text an analysis file stores for a stage ("" for descriptors).
    static QString rawValue(Stage stage);
    static std::optional<Stage> stageFromRawValue(const QString& text);

    using PersistenceEvent = ::PersistenceEvent;

    // The record behind one action line; its id is the id of the mark it is stored as.
    struct ActionMetadata {
        QUuid id;
        Stage stage = Stage::master;
        std::optional<QString> category;
        QList<QString> descriptors;
        std::optional<qint64> startMs;
        std::optional<qint64> endMs;
        std::optional<QString> note;
        Date timestamp;

        // Equal in everything but the timestamp.
        bool sameContent(const ActionMetadata& other) const;
    };

    // Lead seconds of a category press.
    struct MarkLead {
        double pre = 0.0;
        double post = 0.0;
        bool operator==(const MarkLead&) const = default;
    };

    // "Marcación iniciada": the body a line keeps in the actions, which the document stores and the
    // parser reads, whatever the interface's language; the views show shownActionLine.
    static const QString defaultMasterLabel;
    static const QString iaSegmentCategory;    // "IA · segmento"
    static const QString bannerMarkStartFirst; // keys of the banner texts
    static const QString bannerChooseSystemFirst;
    static const QString bannerDeselectOrEdit;
    static constexpr double bannerSeconds = 2.5;

    explicit MarkingViewModel(QObject* parent = nullptr);
    ~MarkingViewModel() override;

    // --- Published fields ------------------------------------------------------------------
    Stage stage() const { return m_stage; }
    void setStage(Stage stage);
    const QList<QString>& actions() const { return m_actions; }
    void setActions(const QList<QString>& actions);
    const std::optional<QString>& currentCategory() const { return m_currentCategory; }
    void setCurrentCategory(const std::optional<QString>& category);
    const QList<QString>& currentDescriptors() const { return m_currentDescriptors; }
    void setCurrentDescriptors(const QList<QString>& descriptors);
    std::optional<qsizetype> selectedActionIndex() const { return m_selectedActionIndex; }
    void setSelectedActionIndex(std::optional<qsizetype> index);
    bool isEditingAction() const { return m_isEditingAction; }
    void setIsEditingAction(bool editing);
    bool awaitingCourtCoordinateTap() const { return m_awaitingCourtCoordinateTap; }
    const std::optional<QString>& markingFlowBanner() const { return m_markingFlowBanner; }
    // An action's line as the views show it: the master label reads in the interface's language.
    QString shownActionLine(qsizetype index) const;

    // What the latest actionsChanged did: one line appended at the end, one line rewritten (its
    // action kept), or anything else. Views that show one row per line take in that one line.
    struct ActionsChange {
        enum class Kind { reset, appended, replaced };
        Kind kind = Kind::reset;
        qsizetype index = -1;
    };
    const ActionsChange& lastActionsChange() const { return m_lastActionsChange; }

    // --- Plain fields ----------------------------------------------------------------------
    const QString& masterLabel() const { return m_masterLabel; }
    const QList<ActionMetadata>& metadata() const { return m_metadata; }
    std::optional<qint64> pendingTimeMs() const { return m_pendingTimeMs; }
    std::optional<qint64> currentStartMs() const { return m_currentStartMs; }
    const std::optional<MarkLead>& pendingMarkLead() const { return m_pendingMarkLead; }
    void setPendingMarkLead(const std::optional<MarkLead>& lead) { m_pendingMarkLead = lead; }
    std::optional<QUuid> pendingCourtCoordsMarkId() const { return m_pendingCourtCoordsMarkId; }

    // Installed by the window; the view model never clears them.
    std::function<void(const PersistenceEvent&)> onPersist;
    std::function<bool()> courtCoordinatesEnabled = [] { return false; };
    std::function<bool(const QString& descriptorName)> descriptorRequestsCourtCoords =
        [](const QString&) { return false; };
    std::function<bool(const QUuid& markId)> courtCoordinatesAlreadySetForMark = [](const QUuid&) {
        return false;
    };
    std::function<void(const QUuid& markId, double x, double y)> onCourtCoordinatesCommit;

    // --- State and records (MarkingViewModel.cpp) -----------------------------------------
    MarkingViewState makeViewState() const;
    ActionMetadata metadataForAction(qsizetype index);
    static QString formatActionLine(const QString& body, std::optional<qint64> startMs,
                                    std::optional<qint64> endMs);
    void showMarkingFlowBanner(const QString& text, double seconds);
    // The marking trace: it writes nothing anywhere.
    void debugLog(const QString& event, const QString& detail) const;
    std::optional<QUuid> targetActionId();
    bool isEditingSelectedAction() const;
    bool isIASegmentAction(qsizetype index);
    QList<qsizetype> iaSegmentActionIndices();
    QList<qsizetype> actionIndices(bool onlyIASegments);

    // --- Presses (MarkingViewModelPresses.cpp) ---------------------------------------------
    void recordPlaybackTime(double seconds);
    void handleMasterTap();
    void handleCategoryTap(const QString& category, double pre, double post);
    void handleSystemPickerCategoryTap(const QString& category, double pre, double post);
    void handleDescriptorToggle(const QString& descriptor);
    void updateSummary();
    void applyCapturedTime(double seconds, bool refreshSummary);

    // --- Selection, editing, court position and events (MarkingViewModelSelection.cpp) -----
    // The start in seconds; none for an invalid index (nothing changes) or an action without
    // a start.
    std::optional<double> selectAction(qsizetype index);
    void clearEditingState();
    void cancelSelectedActionEdit();
    void commitSelectedActionEdit();
    void deleteSelectedAction();
    void requestCourtCoordinatesForSelectedAction();
    void commitCourtCoordinates(double x, double y);
    // Skip, or the picker closing any other way: the wait ends without a position.
    void endCourtCoordinateWait();
    void persistAction(const ActionMetadata& record, PersistenceEvent::Operation operation);

    // --- Restoring from marks (MarkingViewModelRestore.cpp) --------------------------------
    void reset();
    void restoreState(const MarkingViewState& state, const QList<Mark>& marks,
                      const QList<Category>& categories, const QList<Descriptor>& descriptors);
    void restoreFromMarks(const QList<Mark>& marks, const QList<Category>& categories,
                          const QList<Descriptor>& descriptors);
    void rebuildMetadataFromMarks(const QList<Mark>& marks, const QList<Category>& categories,
                                  const QList<Descriptor>& descriptors);
    bool syncIncrementalWithMarks(const QList<Mark>& marks, const QList<Category>& categories,
                                  const QList<Descriptor>& descriptors);

    // --- Action list operations (MarkingViewModelActions.cpp) -------------------------------
    std::optional<qint64> actionStartMs(qsizetype index);
    std::optional<qint64> actionEndMs(qsizetype index);
    std::optional<QString> actionCategory(qsizetype index);
    QString actionCategoryText(qsizetype index);
    QList<QString> actionDescriptors(qsizetype index);
    QString actionDescriptorsText(qsizetype index);
    bool actionHasCategoryAndStart(qsizetype index);
    std::optional<QUuid> actionIdentifier(qsizetype index) const;
    std::optional<QString> selectedActionNote() const;
    std::optional<QString> selectedActionCategory() const;
    QList<QString> selectedActionDescriptors() const;
    std::optional<double> selectedActionEndSeconds() const;
    bool selectedActionHasCategoryAndStart() const;
    struct Range {
        double startMs = 0.0;
        double endMs = 0.0;
        bool operator==(const Range&) const = default;
    };
    // Clamped to the video; a duration of 0 or less means unknown and clamps only below.
    std::optional<Range> selectedActionRange(qint64 durationMs) const;
    bool canMoveSelection(qsizetype delta) const;
    bool beginEditingAction(const QUuid& markId);
    void updateSelectedActionNote(const QString& text);
    void updateActionCuration(qsizetype index, const std::optional<QString>& category,
                              const QList<QString>& descriptors, const QString& note);
    void updateActionTimes(qint64 startMs, qint64 endMs, qint64 durationMs, bool persist);
    void selectNextIASegment(qsizetype after, bool fromFirst);

    // --- Export (MarkingViewModelExport.cpp) -------------------------------------------------
    std::optional<AnalysisExportPayload> makeAnalysisExportPayload(const AppState& store,
                                                                   const QList<qsizetype>& indices);
    std::optional<AnalysisExportPayload>
    makeAnalysisExportPayload(const QList<Mark>& marks, const std::optional<QUuid>& mediaId,
                              const QList<Category>& categories,
                              const QList<Descriptor>& descriptors,
                              const QList<qsizetype>& indices);
    static std::optional<Mark> markForExport(const ActionMetadata& record, const QList<Mark>& marks,
                                             const std::optional<QUuid>& mediaId,
                                             const QList<Category>& categories,
                                             const QList<Descriptor>& descriptors);

signals:
    void stageChanged();
    void actionsChanged();
    void currentCategoryChanged();
    void currentDescriptorsChanged();
    void selectedActionIndexChanged();
    void isEditingActionChanged();
    void awaitingCourtCoordinateTapChanged();
    void markingFlowBannerChanged();

private:
    // Line and record of an action as they were before the first unstored edit-mode change.
    struct PreEditCopy {
        QString line;
        ActionMetadata record;
    };

    static Date nowDate();
    // The body of a line: the master label, the category, or "category > descriptors".
    QString lineBody(const std::optional<QString>& category, const QList<QString>& descriptors,
                     bool emptyCategoryBeforeDescriptors) const;
    // The selected index when it names an action (of `actions`, or of `metadata`).
    std::optional<qsizetype> validSelectedAction() const;
    std::optional<qsizetype> validSelectedRecord() const;
    // Edit mode applies to a selected action only.
    bool isInEditMode() const;
    void replaceAction(qsizetype index, const QString& line, const ActionMetadata& record);
    void rememberPreEdit(qsizetype index);
    void setCourtWait(std::optional<QUuid> markId);
    void runCourtCheckAfterUpsert(const ActionMetadata& record);
    void setMarkingFlowBanner(const std::optional<QString>& banner);
    // Publishes the lines; without a change described, as a reset.
    void publishActions();
    void publishActions(const ActionsChange& change);
    void replaceLists(QList<ActionMetadata> metadata, QList<QString> actions);
    void clearMarkingContext();
    void buildActionsFromSortedMarks(const QList<const Mark*>& sorted,
                                     const QHash<QUuid, QString>& categoryNames,
                                     const QHash<QUuid, QString>& descriptorNames);
    bool applyIncrementalMarkChanges(const QList<Mark>& marks,
                                     const QHash<QUuid, QString>& categoryNames,
                                     const QHash<QUuid, QString>& descriptorNames);
    ActionMetadata recordOfMark(const Mark& mark, const QHash<QUuid, QString>& categoryNames,
                                const QHash<QUuid, QString>& descriptorNames) const;
    QString lineOfRecord(const ActionMetadata& record) const;

    Stage m_stage = Stage::idle;
    QList<QString> m_actions;
    ActionsChange m_lastActionsChange;
    std::optional<QString> m_currentCategory;
    QList<QString> m_currentDescriptors;
    std::optional<qsizetype> m_selectedActionIndex;
    bool m_isEditingAction = false;
    QString m_masterLabel = defaultMasterLabel;
    QList<ActionMetadata> m_metadata;
    std::optional<qint64> m_pendingTimeMs;
    std::optional<qint64> m_currentStartMs;
    std::optional<MarkLead> m_pendingMarkLead;
    bool m_awaitingCourtCoordinateTap = false;
    std::optional<QUuid> m_pendingCourtCoordsMarkId;
    std::optional<QString> m_markingFlowBanner;
    QTimer m_markingFlowBannerClearTimer;
    QHash<QUuid, PreEditCopy> m_preEditCopies;
};
