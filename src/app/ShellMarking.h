#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/DynamicButtonPalette.h"
#include "state/AppStateTypes.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;
class QWidget;

// The marking workspace of one window content as the window wires and calls it: the marking
// view model, the workspace session with its picker memory, and the marking screen they drive.
// One is made for each content and dropped with it.
class ShellMarking {
public:
    // The closures the view model calls while marking.
    struct Wiring {
        std::function<void(const PersistenceEvent&)> onPersist;
        std::function<bool()> courtCoordinatesEnabled;
        std::function<bool(const QString& descriptorName)> descriptorRequestsCourtCoords;
        std::function<void(const QUuid& markId, double x, double y)> onCourtCoordinatesCommit;
        std::function<bool(const QUuid& markId)> courtCoordinatesAlreadySetForMark;
    };

    virtual ~ShellMarking() = default;

    // --- The view model ------------------------------------------------------------------
    virtual void installWiring(const Wiring& wiring) = 0;
    virtual MarkingViewState makeViewState() const = 0;
    virtual void resetViewModel() = 0;
    virtual void restoreState(const MarkingViewState& state, const QList<Mark>& marks,
                              const QList<Category>& categories,
                              const QList<Descriptor>& descriptors) = 0;
    virtual void restoreFromMarks(const QList<Mark>& marks, const QList<Category>& categories,
                                  const QList<Descriptor>& descriptors) = 0;
    virtual std::optional<qsizetype> selectedActionIndex() const = 0;
    // Selects the next segmentation action after `after` (the first when absent or none
    // follows); clears the selection when there is none.
    virtual void selectNextIASegment(std::optional<qsizetype> after) = 0;
    virtual std::optional<qint64> actionStartMs(qsizetype index) = 0;

    // --- The workspace session -------------------------------------------------------------
    virtual bool courtCoordinatesEnabled() const = 0;
    virtual void setCourtCoordinatesEnabled(bool enabled) = 0;
    virtual bool isIAClipTaggingMode() const = 0;
    virtual void resetPickerMemory() = 0;
    virtual void restorePickerMemory(const std::optional<DynamicButtonPalette>& palette) = 0;
    virtual DynamicButtonPalette makeDynamicButtonPalette() const = 0;
    virtual void resolvePendingSystemDiagramLink(AppState& store) = 0;
    virtual void seekPlayerToSeconds(double seconds) = 0;

    // --- The screen ------------------------------------------------------------------------
    // An analysis is about to open: what its screen needs first may be readied meanwhile.
    virtual void prepareForOpening() {}
    virtual QWidget* makeMarkingScreen(std::function<void()> onGoToProduction,
                                       std::function<void()> onReturnToStart, QWidget* parent) = 0;
    // Ends the work of the marking screen: its key monitor, player observers, pending captures
    // and auxiliary windows. Called before the content it belongs to is dropped.
    virtual void tearDown() = 0;
};
