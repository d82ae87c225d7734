#pragma once

#include "buttonpanel/AlignmentGuideItem.h"
#include "buttonpanel/BulkButtonTextInterpretation.h"
#include "buttonpanel/ButtonPanelFileWriter.h"
#include "model/ButtonLayoutSnapshot.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

class PersistenceManager;

// How a panel is drawn into its host: display = offset + panel point x scale.
struct ButtonPanelDisplayTransform {
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;

    bool operator==(const ButtonPanelDisplayTransform&) const = default;
};

// A value read and written through two callbacks, as the inspectors bind it.
template <class T> struct ButtonPanelValueBinding {
    std::function<T()> get;
    std::function<void(T)> set;
};

// One button panel shown for marking or edited on its canvas, and its ".bt" file in the store's
// "Botonera" folder. Every edit ends with a whole-file save. Main thread only.
//
// Every setter of an observable field emits its signal, also when the value did not change, so
// views can rely on it as a "redraw" request. The implementation is split over the
// ButtonPanelLayout*.cpp files by topic.
class ButtonPanelLayoutModel final : public QObject {
    Q_OBJECT
public:
    using EditingModeCallback = std::function<void(bool editingMode)>;
    using LayoutChangedCallback = std::function<void(const QString& layoutName)>;
    using LayoutSavedCallback = std::function<void()>;

    static constexpr double snapAlignThreshold = 7.0;
    static constexpr double snapGridStep = 8.0;
    static constexpr double minButtonWidth = 80.0;
    static constexpr double minButtonHeight = 36.0;
    static constexpr double bulkSizeMaxWidth = 1200.0;
    static constexpr double bulkSizeMaxHeight = 800.0;

    // Loads nothing: the buttons stay empty until reloadCurrentLayout or loadLayout.
    ButtonPanelLayoutModel(PersistenceManager& store, bool editingMode,
                           const QString& currentLayoutName,
                           EditingModeCallback onEditingModeChanged = {},
                           LayoutChangedCallback onLayoutChanged = {},
                           LayoutSavedCallback onLayoutSaved = {}, QObject* parent = nullptr);
    // Waits for the panel's pending writes; failures are still reported.
    ~ButtonPanelLayoutModel() override;

    PersistenceManager& store() const { return m_store; }

    // --- Fields ----------------------------------------------------------------------------
    const QList<ButtonDefinition>& buttons() const { return m_buttons; }
    void setButtons(const QList<ButtonDefinition>& buttons);
    const QSet<QUuid>& selectedButtonIds() const { return m_selectedButtonIds; }
    void setSelectedButtonIds(const QSet<QUuid>& ids);
    std::optional<QUuid> primarySelectedButtonId() const { return m_primarySelectedButtonId; }
    void setPrimarySelectedButtonId(const std::optional<QUuid>& id);
    bool editingMode() const { return m_editingMode; }
    void setEditingMode(bool editingMode);
    const QString& currentLayoutName() const { return m_currentLayoutName; }
    void setCurrentLayoutName(const QString& name);
    std::optional<QString> buttonsLoadedForLayoutName() const
    {
        return m_buttonsLoadedForLayoutName;
    }
    bool showingLayoutPicker() const { return m_showingLayoutPicker; }
    void setShowingLayoutPicker(bool showing);
    bool showingBulkEditSheet() const { return m_showingBulkEditSheet; }
    void setShowingBulkEditSheet(bool showing);
    const QString& bulkEditDraftText() const { return m_bulkEditDraftText; }
    void setBulkEditDraftText(const QString& text);
    std::optional<QPointF> marqueeDragStart() const { return m_marqueeDragStart; }
    std::optional<QPointF> marqueeDragCurrent() const { return m_marqueeDragCurrent; }
    bool marqueeCommandExtend() const { return m_marqueeCommandExtend; }
    void setMarquee(const std::optional<QPointF>& start, const std::optional<QPointF>& current,
                    bool commandExtend);
    std::optional<QUuid> canvasManipulatingButtonId() const { return m_canvasManipulatingButtonId; }
    void setCanvasManipulatingButtonId(const std::optional<QUuid>& id);
    const std::optional<QHash<QUuid, CGRectCodable>>& canvasLiveMoveOriginFrames() const
    {
        return m_canvasLiveMoveOriginFrames;
    }
    void setCanvasLiveMoveOriginFrames(const std::optional<QHash<QUuid, CGRectCodable>>& frames)
    {
        m_canvasLiveMoveOriginFrames = frames;
    }
    QSizeF canvasSize() const { return m_canvasSize; }
    void setCanvasSize(const QSizeF& size);
    // A deferred task of the view; the canvas view cancels and clears it when it goes away.
    QPointer<QTimer> overlayResizeSaveTask;
    const QList<AlignmentGuideItem>& activeAlignmentGuides() const
    {
        return m_activeAlignmentGuides;
    }
    void setActiveAlignmentGuides(const QList<AlignmentGuideItem>& guides);
    std::optional<QUuid> pendingContextDeleteButtonId() const
    {
        return m_pendingContextDeleteButtonId;
    }
    void setPendingContextDeleteButtonId(const std::optional<QUuid>& id);
    bool viewerOverlayScalesWithHostSize() const { return m_viewerOverlayScalesWithHostSize; }
    void setViewerOverlayScalesWithHostSize(bool scales)
    {
        m_viewerOverlayScalesWithHostSize = scales;
    }
    bool allowsLayoutEditing() const { return m_allowsLayoutEditing; }
    void setAllowsLayoutEditing(bool allows) { m_allowsLayoutEditing = allows; }
    int focusCanvasToken() const { return m_focusCanvasToken; }
    void requestCanvasFocus();

    // The owner may replace the callbacks; the one stored at the moment of the call runs.
    EditingModeCallback onEditingModeChanged;
    LayoutChangedCallback onLayoutChanged;
    LayoutSavedCallback onLayoutSaved;

    // --- The file and the standard buttons (ButtonPanelLayoutFile.cpp) -----------------------
    // Completes the standard buttons and fixes the file's bytes at once; the write and its sync
    // to disk run on ButtonPanelFileWriter, and onLayoutSaved follows each write on the main
    // thread. Loading, leaving edit mode and quitting wait for pending writes.
    void saveCurrentLayout();
    // For callers that read the file themselves right after a save: waits until every pending
    // write is on disk and its onLayoutSaved has run.
    void flushPendingSaves();
    void reloadCurrentLayout();
    void loadLayout(const QString& name);
    bool ensureMasterButton(const std::optional<CGRectCodable>& storedMasterFrame);
    bool ensureMasterButtonShortcut();
    bool ensureSystemPickerButton();
    bool ensurePlayerPickerButton();
    static ButtonDefinition makeMasterButton(const CGRectCodable& frame,
                                             const std::optional<QString>& shortcut);
    static ButtonDefinition makeSystemPickerButton(const CGRectCodable& frame);
    static ButtonDefinition makePlayerPickerButton(const CGRectCodable& frame);
    QString deleteConfirmationMessage() const;
    void republishButtons();

    // --- Adding, deleting, duplicating (ButtonPanelLayoutAdding.cpp) --------------------------
    void addButton(ButtonType type);
    void applyBulkText(const QList<BulkButtonTextInterpretation::Line>& lines);
    QString uniqueButtonTitle(const QUuid& excludingId, const QString& wishedTitle,
                              const QString& fallback) const;
    static std::optional<QList<CGRectCodable>> bulkColumnFrames(double canvasWidth,
                                                                double canvasHeight, int count);
    bool isSoleMasterButton(const QUuid& id) const;
    void deleteButton(const QUuid& id);
    void deleteSelectedButtons();
    void duplicateButton(const QUuid& id);

    // --- Property edits (ButtonPanelLayoutProperties.cpp) --------------------------------------
    std::optional<QUuid> inspectedButtonId() const;
    std::optional<QUuid> firstSelectedNonMasterButtonId() const;
    std::optional<QUuid> effectivePrimarySelectedButtonId() const;
    int canvasStackingOrder(const QUuid& id) const;
    bool selectionContainsDescriptor() const;
    ButtonType selectionButtonType() const;
    void setSelectionButtonType(ButtonType type);
    bool selectionRequestsCourtCoordinates() const;
    void setSelectionRequestsCourtCoordinates(bool requests);
    QString selectionBackgroundColor() const;
    void setSelectionBackgroundColor(const QString& hex);
    QString selectionForegroundColor() const;
    void setSelectionForegroundColor(const QString& hex);
    double selectionFontSize() const;
    void setSelectionFontSize(double size);
    ButtonShape selectionShape() const;
    void setSelectionShape(ButtonShape shape);
    ButtonPanelValueBinding<double> selectionWidthBinding();
    ButtonPanelValueBinding<double> selectionHeightBinding();
    void setSelectionWidth(double width);
    void setSelectionHeight(double height);
    ButtonDefinition buttonOrPlaceholder(const QUuid& id) const;
    static ButtonDefinition placeholderButton(const QUuid& id);
    void updateButton(const ButtonDefinition& newValue, const QUuid& id);
    static double scaledFontSize(double fontSize, double oldWidth, double oldHeight,
                                 double newWidth, double newHeight);

    // --- Canvas geometry, moves and resizes (ButtonPanelLayoutCanvas.cpp) ----------------------
    QRectF contentBounds() const;
    QSizeF canvasContentSize(const QSizeF& hostSize) const;
    // The viewer overlay's mapping of panel points into its host: shrunk, never enlarged, so
    // that the whole panel shows 12 points in from the host's edges.
    ButtonPanelDisplayTransform overlayDisplayTransform(const QSizeF& hostSize) const;
    void beginCanvasManipulation(const QUuid& id);
    void liveMoveSelection(const QUuid& id, double x, double y);
    void commitCanvasFrame(const QUuid& id, const CGRectCodable& frame);
    struct SnappedMove {
        CGRectCodable frame;
        QList<AlignmentGuideItem> guides;
    };
    SnappedMove snappedMoveFrame(const QUuid& id, const CGRectCodable& proposed) const;
    void applySnappedMove(qsizetype index, const QUuid& id, const CGRectCodable& snapped, double dx,
                          double dy);
    // The end of every manipulation: clears the gesture state and saves.
    void endCanvasManipulation();

    // --- Selection, marquee and nudging (ButtonPanelLayoutSelection.cpp) ------------------------
    void selectButton(const QUuid& id, bool extend);
    void selectAll();
    // `commandHeld`: whether Command (Ctrl here) is down in the current input event.
    void beginMarquee(const QPointF& start, const QPointF& current, bool commandHeld);
    void updateMarqueeSelection();
    std::optional<QRectF> marqueeRect() const;
    bool handleCanvasKeyPress(int key, Qt::KeyboardModifiers modifiers);
    void nudgeSelection(double dx, double dy);

    // --- Arrangement (ButtonPanelLayoutArrangement.cpp)
    // -------------------------------------------
    void alignSelectionLeft();
    void alignSelectionHorizontalCenters();
    void distributeSelectionHorizontally();
    void distributeSelectionVertically();
    void matchSelectionWidthsToLargest();
    void matchSelectionHeightsToLargest();
    void matchSelectionSizesToLargest();
    void matchSelectionWidthsToSmallest();
    void matchSelectionHeightsToSmallest();
    void matchSelectionSizesToSmallest();
    void snapSelectionPositionsToGrid();
    void snapSelectionSizesToGrid();

signals:
    void buttonsChanged();
    void selectionChanged(); // selectedButtonIds or primarySelectedButtonId
    void editingModeChanged();
    void currentLayoutNameChanged();
    void showingLayoutPickerChanged();
    void showingBulkEditSheetChanged();
    void bulkEditDraftTextChanged();
    void marqueeChanged();
    void canvasManipulatingButtonIdChanged();
    void canvasSizeChanged();
    void activeAlignmentGuidesChanged();
    void pendingContextDeleteButtonIdChanged();
    void focusCanvasTokenChanged();

private:
    // Appends the master and picker buttons a panel lacks; true when the list changed.
    bool completeStandardButtons();
    void readLayoutFile(const QString& name);
    void finishSave(const QString& path, const QString& name,
                    const ButtonPanelFileWriter::Outcome& outcome);
    bool protectUnreadableFile(const QString& path);
    qsizetype indexOfButton(const QUuid& id) const;
    QList<qsizetype> selectedIndices() const;
    // Gives every selected button the largest (or smallest) width and/or height of the selection,
    // never below the minimum size, keeping each centre.
    void matchSelectionSize(bool widths, bool heights, bool toLargest);
    // Applies `change` to the frame of every selected button when at least `minimum` ids are
    // selected, then saves.
    void arrangeSelection(qsizetype minimum,
                          const std::function<CGRectCodable(const CGRectCodable&)>& change);
    void setButtonsSilently(QList<ButtonDefinition> buttons) { m_buttons = std::move(buttons); }

    PersistenceManager& m_store;
    QList<ButtonDefinition> m_buttons;
    QSet<QUuid> m_selectedButtonIds;
    std::optional<QUuid> m_primarySelectedButtonId;
    bool m_editingMode = false;
    QString m_currentLayoutName;
    std::optional<QString> m_buttonsLoadedForLayoutName;
    bool m_showingLayoutPicker = false;
    bool m_showingBulkEditSheet = false;
    QString m_bulkEditDraftText;
    std::optional<QPointF> m_marqueeDragStart;
    std::optional<QPointF> m_marqueeDragCurrent;
    bool m_marqueeCommandExtend = false;
    std::optional<QUuid> m_canvasManipulatingButtonId;
    std::optional<QHash<QUuid, CGRectCodable>> m_canvasLiveMoveOriginFrames;
    QSizeF m_canvasSize;
    QList<AlignmentGuideItem> m_activeAlignmentGuides;
    std::optional<QUuid> m_pendingContextDeleteButtonId;
    bool m_viewerOverlayScalesWithHostSize = false;
    bool m_allowsLayoutEditing = true;
    int m_focusCanvasToken = 0;
    bool m_destroying = false;

    // Files this model read as panels or wrote itself: no need to look at them before a save.
    QSet<QString> m_knownPanelFiles;
    // Files that exist but did not decode, with the error, until they are copied aside.
    QHash<QString, QString> m_unreadableFiles;
    // Panels whose last save failed and was reported; the next success clears the entry.
    QSet<QString> m_failedSaves;
    // Files this model made where nothing lay, also under a name they do not list under.
    QSet<QString> m_filesMadeHere;
};
