#pragma once

#include "app/ContentTypes.h"
#include "app/ShellImporters.h"
#include "app/ShellServices.h"
#include "app/ShellWiFiTransfer.h"
#include "model/AnalysisSnapshot.h"
#include "model/EditorProjectSnapshot.h"
#include "state/AppStateTypes.h"
#include "ui/FileSelectionTypes.h"

#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class EditorProjectDiskSaveQueue;
class ShellMarking;

// The root of one window content: which screen shows, where the production and projection
// screens return to, and the state of every sheet, prompt and overlay of the flows between
// screens. It owns the content's marking workspace. ContentView presents what it holds; the
// flows live here, split by topic over the ContentController*.cpp files. Main thread only.

class ContentController : public QObject {
    Q_OBJECT
public:
    explicit ContentController(const ShellServices& services, QObject* parent = nullptr);
    ~ContentController() override;

    const ShellServices& services() const { return m_services; }
    AppState& store() const { return *m_services.store; }
    PersistenceManager& persistence() const { return *m_services.persistence; }
    ShellMarking& marking() const { return *m_marking; }
    ShellWiFiTransfer& wifiTransfer() const { return *m_services.wifiTransfer; }

    // --- Fields ----------------------------------------------------------------------------
    ContentScreen currentScreen() const { return m_currentScreen; }
    void setCurrentScreen(ContentScreen screen);
    bool showingButtonLayoutModal() const { return m_showingButtonLayoutModal; }
    void setShowingButtonLayoutModal(bool value);
    const std::optional<ButtonLayoutUsePrompt>& buttonLayoutUsePrompt() const
    {
        return m_buttonLayoutUsePrompt;
    }
    void setButtonLayoutUsePrompt(const std::optional<ButtonLayoutUsePrompt>& value);
    std::optional<FileSelectionType> fileSelectionType() const { return m_fileSelectionType; }
    void setFileSelectionType(std::optional<FileSelectionType> value);
    bool showingProductionNameModal() const { return m_showingProductionNameModal; }
    void setShowingProductionNameModal(bool value);
    bool showingMergeProductionsModal() const { return m_showingMergeProductionsModal; }
    void setShowingMergeProductionsModal(bool value);
    const std::optional<QStringList>& mergeSourceProductionURLs() const
    {
        return m_mergeSourceProductionURLs;
    }
    bool showingEditorSelectionModal() const { return m_showingEditorSelectionModal; }
    void setShowingEditorSelectionModal(bool value);
    const std::optional<EditorProjectSnapshot>& selectedEditorProject() const
    {
        return m_selectedEditorProject;
    }
    const std::optional<IdentifiedMediaId>& analysisToDelete() const { return m_analysisToDelete; }
    void setAnalysisToDelete(const std::optional<IdentifiedMediaId>& value);
    const std::optional<IdentifiedMediaId>& analysisToEdit() const { return m_analysisToEdit; }
    void setAnalysisToEdit(const std::optional<IdentifiedMediaId>& value);
    const std::optional<IdentifiedProductionDelete>& productionToDelete() const
    {
        return m_productionToDelete;
    }
    void setProductionToDelete(const std::optional<IdentifiedProductionDelete>& value);
    const std::optional<ProductionEditContext>& productionToEdit() const
    {
        return m_productionToEdit;
    }
    void setProductionToEdit(const std::optional<ProductionEditContext>& value);
    bool productionsReloadToken() const { return m_productionsReloadToken; }
    void toggleProductionsReloadToken();
    bool showNacImportAlert() const { return m_showNacImportAlert; }
    void setShowNacImportAlert(bool value);
    const QString& nacImportAlertText() const { return m_nacImportAlertText; }
    bool nacImportInProgress() const { return m_nacImportInProgress; }
    bool productionTransitionInProgress() const { return m_productionTransitionInProgress; }
    bool showMissingProductionVideosModal() const { return m_showMissingProductionVideosModal; }
    void setShowMissingProductionVideosModal(bool value);
    const QList<MissingVideoPair>& missingProductionVideosPairs() const
    {
        return m_missingProductionVideosPairs;
    }
    const QUuid& missingVideosOverlaySession() const { return m_missingVideosOverlaySession; }
    const std::optional<QString>& selectedXMLFile() const { return m_selectedXMLFile; }
    const std::optional<QString>& selectedCVFile() const { return m_selectedCVFile; }
    bool projectionReturnToProduction() const { return m_projectionReturnToProduction; }
    const ProductionReturnDestination& productionReturnDestination() const
    {
        return m_productionReturnDestination;
    }
    int homeProductionCount() const { return m_homeProductionCount; }
    int homeButtonLayoutCount() const { return m_homeButtonLayoutCount; }
    int homePlaybookCount() const { return m_homePlaybookCount; }
    const QList<Mark>& editorMarks() const { return m_editorMarks; }
    // The videos of the editor's clips: the store's, then those of the stored analyses whose marks
    // the library offers and the store has not listed, so that every mark has its video.
    QList<Media> editorMediaItems() const;
    const QList<ProductionList>& editorProductionLists() const { return m_editorProductionLists; }

    // --- Screens and their callbacks (ContentController.cpp) --------------------------------
    void returnFromProjection();
    void leaveEditor();
    void saveEditorProject(const EditorProjectSnapshot& project);
    // Returns when every project handed to saveEditorProject is on disk.
    void waitForEditorSaves();
    void goToProductionFromMarking();
    void returnToStartFromMarking();
    void resumeAnalysis();
    void openProductionFileFromHome(const QString& path);
    bool canResumeAnalysis(const QUuid& mediaId) const;

    // --- Presentation and the missing-videos check (ContentControllerPresentation.cpp) -------
    void runMissingVideosCheck(const std::optional<MissingVideoPair>& focus);
    void applyMissingVideoReplacements(const QList<std::pair<QUuid, QString>>& replacements);
    void dismissPersistenceFailureAlert();

    // --- File picker and panels (ContentControllerPanels.cpp) -------------------------------
    void pickerOpen(FileSelectionType type, const QString& path);
    void pickerCancel();
    void pickerNewAnalysis();
    void pickerImportXML();
    void pickerImportCV();
    void pickerBrowseElsewhere(FileSelectionType type);
    void pickerNewFromAnalysis();
    void pickerNewStandalone();
    void pickerMergeProductions();
    // The chosen ".pre" file is read on a worker with the import's progress showing; the videos
    // folder is asked for once it reads as a presentation.
    void pickerImportNAC();
    // The ".pre" name rule: both extensions dropped, then cleaned.
    static QString presentationProductionName(const QString& prePath);
    void startPresentationImport(const QString& prePath, const std::optional<QString>& folder);
    // The progress's Cancel: the check or import running ends, its tool stopped, and nothing it
    // found is kept or reported.
    void cancelPresentationImport();

    // --- Opening and creating (ContentControllerOpening.cpp) --------------------------------
    void requestAnalysisOpen(const QUuid& mediaId, bool useDefaultPlacement);
    // The home list's click: the analysis is read off the main thread first, so the window
    // answers while a large one is decoded; then it opens as requestAnalysisOpen opens it.
    void openAnalysisFromHome(const QUuid& mediaId);
    void openChosenFile(const QString& path, FileSelectionType type);
    void openAnalysisFile(const QString& path);
    void createProductionFromAnalysisFile(const QString& path);
    void confirmMergeSelection(const QStringList& paths);
    void cancelMergeSelection();
    void confirmProductionName(const QString& name);
    void cancelProductionName();
    QStringList existingProductionNames() const;
    void postFailure(const QString& titleKey, const QString& context, const QString& error);
    // After the store was asked to open a production file: whether one opened. One that opened
    // as nothing (its video's analysis gone, no copy of it inside) is reported.
    bool checkProductionOpened(const QString& path);

    // --- Button panels and the editor picker (ContentControllerButtonLayouts.cpp) ------------
    void buttonLayoutSelected(const QString& layoutName);
    void presentButtonLayoutUsePrompt(const QString& layoutName);
    void useButtonLayout(const QString& layoutName);
    void skipButtonLayout();
    void editorPickerOpen(const QString& path);
    void editorPickerNew();
    void editorPickerCancel();

    // --- Lifecycle and the marking hand-off (ContentControllerLifecycle.cpp) ------------------
    void handleAppear();
    void onPersistHandler(const PersistenceEvent& event);
    void saveMarkingBeforeLeaving();
    void refreshHomeStatistics();
    // The same counts read at once, for a home built into a window already on screen, whose
    // next frame shows them; a refresh still under way is dropped.
    void refreshHomeStatisticsNow();
    // The analyses' files were found other than the home's listing took them: the home takes
    // `listing`, the one that found it, if it is what is shown (the other screens list them
    // again on the way back).
    void reloadHomeAnalyses(QList<AnalysisFileSummary> listing);
    void handleScenePhaseChange(ScenePhase phase);
    // The background step's save, also run when the window closes and the application quits.
    void saveForBackground();
    void handleMarksExternallyMutated();
    void handleGoToProductionRequest();
    // Before the content is dropped: the marking screen's work ends.
    void tearDown();

    // --- Production screen (ContentControllerProduction.cpp) --------------------------------
    ProductionScreenContext productionScreenContext();
    void leaveProductionScreen();
    void openProjectionFromProduction();
    void openProductionForMedia(const QUuid& mediaId, bool fromMarking);
    void runPresentationImportResult(std::optional<ProductionSnapshot> snapshot,
                                     const QString& error, const QString& name,
                                     const std::optional<QString>& folder);
    void saveImportedProduction(ProductionSnapshot snapshot, const QString& name);
    QString freeProductionName(const QString& name) const;

    // --- Analysis opening and prompts (ContentControllerAnalysis.cpp) ------------------------
    // Answers false when the store could not load the analysis; the window then stays. The
    // marking screen comes up in a later turn of the event loop (markingScreenPending meanwhile).
    bool enterMarking(const QUuid& mediaId, bool keepPlayer, bool useDefaultPlacement);
    bool markingScreenPending() const { return m_markingWanted.has_value(); }
    // While an analysis loads for marking and until its screen comes (or is no longer wanted):
    // home need not be rebuilt for what the load changes.
    bool holdsHomeRefresh() const { return m_loadingForMarking || m_markingWanted.has_value(); }
    void startNewAnalysis(const QString& videoPath);
    bool confirmLeavingActiveAnalysis();
    std::optional<QString> chooseVideoForAnalysis(const std::optional<QString>& suggestedName);
    std::optional<BasketballCourtRegulation> askCourtRegulation();
    void startXMLImport();
    // Loads a chosen video; a file that does not load as a video is reported by name. The
    // completion answers whether it took the loaded video; one it did not take is let go.
    void loadChosenVideo(const QString& videoPath,
                         std::function<bool(std::optional<Media>)> completion);

    // --- Wi-Fi prompts (ContentControllerWiFi.cpp) -------------------------------------------
    void answerInvitation(bool accept);
    void answerConflict(bool importAsCopy);
    void acceptReceivedAnalysis(const WiFiReceivedAnalysisPrompt& prompt);
    void dismissReceivedAnalysis();
    static QString receivedVideoName(const QString& name);

    // --- Editor projects and loaders (ContentControllerEditor.cpp) -----------------------------
    void openEditorProject(const QString& path);
    void createEditorProject();
    void syncMarkingViewModel();
    void loadEditorSources();
    bool isEditorProjectFile(const EditorProjectSnapshot& project, const QString& path) const;

    // --- Delete, rename and failure prompts (ContentControllerPrompts.cpp) ---------------------
    void confirmDeleteAnalysis(const QUuid& mediaId);
    void confirmDeleteProduction(const IdentifiedProductionDelete& record);
    void deleteProductionAndLeave(const IdentifiedProductionDelete& record);
    void confirmRenameAnalysis(const QUuid& mediaId, const QString& newName);
    void confirmRenameProduction(const ProductionEditContext& context, const QString& newName);
    QString analysisDisplayName(const QUuid& mediaId) const;
    QStringList analysisRenameExistingNames() const;

    // --- Analysis imports (ContentControllerImports.cpp) ------------------------------------
    // The import completions answer whether the loaded video was taken into an analysis.
    bool completeXMLImport(const std::optional<Media>& media, const QString& xmlPath);
    void importSelectedCVFile();
    bool importSiblingData(const std::optional<Media>& media, const QByteArray& data,
                           const std::optional<QString>& newVideoFilename, bool openAfterwards,
                           bool useDefaultPlacement, const QString& displayName);
    void importAnalysisData(const QByteArray& data, const QString& fileName, bool openAfterwards,
                            bool useDefaultPlacement);
    void importIPadLoggerData(const QByteArray& data, const QString& fileName, bool openAfterwards);

signals:
    // Any field that the view presents changed.
    void presentationChanged();
    void currentScreenChanged(ContentScreen oldScreen, ContentScreen newScreen);
    void productionsReloadTokenChanged();
    void homeStatisticsChanged();
    void selectedEditorProjectChanged();

private:
    void handleScreenChange(ContentScreen oldScreen, ContentScreen newScreen);
    void handleReloadTokenChange();
    void installObservers();
    void takeOverOpenAnalysis();
    void applyHomeStatistics(int productions, int buttonLayouts, int playbooks);
    void setNacImportInProgress(bool value);
    void setProductionTransitionInProgress(bool value);
    void setSelectedEditorProject(const std::optional<EditorProjectSnapshot>& project);
    bool finishNewAnalysisVideoLoad(const std::optional<Media>& media);
    void finishPresentationImportFailure(const QString& error);
    void reportUnplayableVideo(const QString& videoPath);
    void showMarkingScreenSoon(const QUuid& mediaId, bool syncLists);
    // Saves the open analysis and closes it before another video loads; answers the analysis
    // that was on the marking screen, to bring back if the video fails.
    std::optional<QUuid> letGoOfOpenAnalysis();
    // Whether the data is a Chalkvane file; if not, the failure alert names it.
    bool isChalkvaneData(const QByteArray& data, const QString& displayName);
    // One step of a ".pre" import on a worker while the progress shows; `done` gets its result
    // (or its failure's text) on the main thread, unless the import was cancelled meanwhile.
    using PresentationStep = std::function<std::optional<ProductionSnapshot>(ShellImporters&)>;
    using PresentationStepDone =
        std::function<void(std::optional<ProductionSnapshot>, std::optional<QString> error)>;
    void runPresentationStep(PresentationStep step, PresentationStepDone done);
    void askPresentationVideosFolder(const QString& prePath);
    // Tells how many imported marks start after the end of their video, when any do.
    void reportMarksPastVideoEnd(const AnalysisSnapshot& snapshot);
    void continueIPadLoggerImport(const ShellImporters::IPadLoggerPayload& payload,
                                  const std::optional<QString>& videoPath, bool openAfterwards);

    ShellServices m_services;
    std::unique_ptr<ShellMarking> m_marking;
    // The analysis whose marking screen is posted to the next turn.
    std::optional<QUuid> m_markingWanted;
    bool m_loadingForMarking = false;
    // A weak handle the deferred steps check before they touch the content.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    ContentScreen m_currentScreen = ContentScreen::start;
    bool m_showingButtonLayoutModal = false;
    std::optional<ButtonLayoutUsePrompt> m_buttonLayoutUsePrompt;
    std::optional<FileSelectionType> m_fileSelectionType;
    bool m_showingProductionNameModal = false;
    bool m_showingMergeProductionsModal = false;
    std::optional<QStringList> m_mergeSourceProductionURLs;
    bool m_showingEditorSelectionModal = false;
    std::optional<EditorProjectSnapshot> m_selectedEditorProject;
    std::optional<IdentifiedMediaId> m_analysisToDelete;
    std::optional<IdentifiedMediaId> m_analysisToEdit;
    std::optional<IdentifiedProductionDelete> m_productionToDelete;
    std::optional<ProductionEditContext> m_productionToEdit;
    bool m_productionsReloadToken = false;
    bool m_showNacImportAlert = false;
    QString m_nacImportAlertText;
    bool m_nacImportInProgress = false;
    // Of the ".pre" import step running; a cancel moves it on, so that the step's end is dropped.
    quint64 m_presentationStep = 0;
    bool m_productionTransitionInProgress = false;
    bool m_showMissingProductionVideosModal = false;
    QList<MissingVideoPair> m_missingProductionVideosPairs;
    QUuid m_missingVideosOverlaySession = QUuid::createUuid();
    std::optional<QString> m_selectedXMLFile;
    std::optional<QString> m_selectedCVFile;
    bool m_projectionReturnToProduction = false;
    ProductionReturnDestination m_productionReturnDestination;
    int m_homeProductionCount = 0;
    int m_homeButtonLayoutCount = 0;
    int m_homePlaybookCount = 0;
    int m_homeStatisticsGeneration = 0;
    QList<Mark> m_editorMarks;
    QList<Media> m_editorAnalysisMedia; // of the analyses m_editorMarks came from
    QList<ProductionList> m_editorProductionLists;
    // The editor's projects are written off the main thread, the latest edit of each winning.
    std::unique_ptr<EditorProjectDiskSaveQueue> m_editorSaves;
    bool m_appeared = false;
    // Home after an analysis or a production was let go: a quiet moment to give back what the
    // allocator keeps of them.
    QTimer m_memoryReleaseTimer;
};
