#pragma once

#include "export/ClipsExportRun.h"
#include "export/ExportCancellation.h"
#include "export/ExportOverlayImages.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "storage/StoreSettingsRecords.h"
#include "ui/ModalCards.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The data of one export sheet: what its presenter hands over and the state that the options,
// the run and the progress sheet share. Main thread only.

// What the presenter hands over.
struct ClipsExportSheetInputs {
    ProductionList list;
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QList<Media> mediaItems;
    std::optional<Media> currentMedia;
    // Asked after a run for each video that was not linked (media id, file name, original path).
    std::function<void(const QUuid&, const QString&, const std::optional<QString>&)>
        onVideoNeedsRelinking;
    // Called once when a run has passed its checks, before anything is written.
    std::function<void()> onBeginExport;
};

// The sheet's state, with the values a new sheet starts from. Paths stand for the URLs: the
// destination is a folder, the completion a folder or a file.
struct ClipsExportSheetState {
    ExportMode exportMode = ExportMode::clips;
    bool exportIncludeCategoryName = true;
    bool exportIncludeDescriptors = false;
    bool exportIncludeNotes = true;
    bool exportMute = true;
    ExportResolution exportResolution = ExportResolution::original;
    ExportBitrate exportBitrate = ExportBitrate::alta;
    std::optional<QString> exportDestinationURL = defaultExportMoviesFolder();
    std::optional<QString> exportStatusMessage;
    QString exportProgressCaption;
    bool exportInProgress = false;
    bool exportProgressVisible = false;
    std::optional<QString> exportCompletionURL;
    std::optional<double> exportProgress;
    bool exportCancellationRequested = false;
    // How the last run ended, beside its message: the sheets head and sign the result by it.
    std::optional<ExportRunOutcome> exportOutcome;

    // The user's Movies folder, or none when the platform names none.
    static std::optional<QString> defaultExportMoviesFolder();
};

class ClipsExportSheetModel : public QObject {
    Q_OBJECT
public:
    explicit ClipsExportSheetModel(ClipsExportSheetInputs inputs, QObject* parent = nullptr);

    const ClipsExportSheetInputs& inputs() const { return m_inputs; }
    const ClipsExportSheetState& state() const { return m_state; }
    // Changes the state and tells the views once.
    void update(const std::function<void(ClipsExportSheetState&)>& change);

    // The cancel of the export that is writing now; none between runs.
    const ExportCancellationPtr& activeExportSession() const { return m_activeExportSession; }
    void setActiveExportSession(ExportCancellationPtr session);

signals:
    void changed();

private:
    ClipsExportSheetInputs m_inputs;
    ClipsExportSheetState m_state;
    ExportCancellationPtr m_activeExportSession;
};

// The stored default folder when its absolute path names an existing folder, else the user's Movies folder,
// else the home folder's "Movies". Never empty.
QString resolvedExportDestinationFolder(const ExportPreferences& preferences);
// The seven options and the folder from the stored defaults.
void applyExportPreferences(ClipsExportSheetState& state, const ExportPreferences& preferences);

// The callout's text (a localisation key): no items, then no folder; none when all is set.
std::optional<QString> clipsExportValidationMessage(const ProductionList& list,
                                                    const ClipsExportSheetState& state);
bool isClipsExportDisabled(const ProductionList& list, const ClipsExportSheetState& state);
// The header's subtitle, localised.
QString clipsExportSubtitle(const ProductionList& list);
// Count, mode and resolution, localised; empty for an empty list.
QList<ModalSummaryLabel> clipsExportSummaryLabels(const ProductionList& list,
                                                  const ClipsExportSheetState& state);
// The montage takes longer with burnt-in titles: shown for a montage with any title on.
bool showsMontageTitlesCaption(const ClipsExportSheetState& state);
bool includesOverlayText(const ClipsExportSheetState& state);

// The sign before the status message: a spinner while a run goes on, else a warning or a check.
// A run's outcome decides when known; the words "Error" and "parcial" otherwise.
enum class ClipsExportStatusSign { spinner, warning, success };
ClipsExportStatusSign clipsExportStatusSign(const ClipsExportSheetState& state);

// The texts burnt into a clip under the sheet's three toggles; none when all three are absent.
std::optional<OverlayTexts> clipsExportOverlayTexts(const ProductionItem& item,
                                                    const std::optional<Mark>& mark,
                                                    const QList<Category>& categories,
                                                    const QList<Descriptor>& descriptors,
                                                    const ClipsExportSheetState& state);
