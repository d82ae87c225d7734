#pragma once

#include "app/ContentController.h"
#include "app/StartScreen.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QMessageBox;
class QVBoxLayout;
class StartScreen;

// The window's content: the shown screen with the overlays above it, and the sheets and alerts
// of the root's flows, each presented while its field in the controller holds a value. It reads
// everything from its ContentController and the store; it keeps no state of its own beyond
// which widgets stand for which fields. A language change builds a new one.
class ContentView : public QWidget {
    Q_OBJECT
public:
    // The preferences and the first-run sheet outlive a rebuild for a new language: they follow
    // the language themselves and keep what the user is doing in them.
    struct KeptSheets {
        QPointer<QDialog> preferences;
        QPointer<QDialog> profileSetup;
    };

    explicit ContentView(const ShellServices& services, QWidget* parent = nullptr,
                         KeptSheets kept = {});
    ~ContentView() override;

    ContentController& controller() const { return *m_controller; }
    QWidget* currentScreenWidget() const { return m_screen; }
    StartScreen* startScreen() const;

    // The dialog shown for a piece of the presentation, for tests and the window; null when
    // that piece is not shown.
    enum class Piece {
        preferences,
        profileSetup,
        buttonLayoutLibrary,
        buttonLayoutUsePrompt,
        filePicker,
        nacImportAlert,
        mergeProductions,
        productionName,
        editorSelection,
        failureAlert,
        deleteAnalysis,
        deleteProduction,
        renameAnalysis,
        renameProduction,
        wifiInvitation,
        wifiConflict,
    };
    QDialog* presentedDialog(Piece piece) const;
    QWidget* loadingOverlay() const { return m_loadingOverlay; }
    QWidget* missingVideosOverlay() const { return m_missingVideosOverlay; }
    QWidget* receivedAnalysisBanner() const { return m_banner; }

    // Ends the content's work before it is dropped (a language change, the window closing).
    void tearDown();
    // Hands the sheets that follow the language to the content that replaces this one.
    KeptSheets releaseKeptSheets();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct DialogSlot {
        QPointer<QDialog> dialog;
        QString identity;
        // Made before the content showed: it opens once the content is laid out in its window.
        bool waitingToOpen = false;
    };

    // Screens (ContentView.cpp).
    void rebuildScreen();
    QWidget* makeScreen();
    StartScreenInputs startScreenInputs();
    void refreshStartScreen();

    // Sheets, alerts and overlays (ContentViewPresentation.cpp).
    void syncPresentation();
    void syncDialogs();
    void syncOverlays();
    void syncDialog(Piece piece, bool wanted, const QString& identity,
                    const std::function<QDialog*()>& make, std::function<void()> onClosed);
    void watchDialog(Piece piece, QDialog* dialog, std::function<void()> onClosed);
    void openWaitingDialogs();
    void adoptKeptSheets(const KeptSheets& kept);
    // The first-run sheet does not block the window by modality: the screen under it is
    // disabled while it is up.
    void followFirstRunSheet();
    QDialog* makeFailureAlert();
    QDialog* makeNacImportAlert();
    QDialog* makeInvitationAlert();
    QDialog* makeConflictAlert();
    QDialog* makeDeleteAnalysisSheet();
    QDialog* makeDeleteProductionSheet();
    QDialog* makeRenameAnalysisSheet();
    QDialog* makeRenameProductionSheet();
    QDialog* makeFilePicker();
    void layoutOverlays();

    ShellServices m_services;
    std::unique_ptr<ContentController> m_controller;
    QVBoxLayout* m_screenLayout;
    QPointer<QWidget> m_screen;
    ContentScreen m_builtScreen = ContentScreen::start;
    bool m_screenBuilt = false;
    // The project the editor screen was built for: its own saves change the selected project
    // at every edit, and only another project builds the screen again.
    std::optional<QUuid> m_builtEditorProjectId;
    // Brings home up to date once an opening that held its refresh is over.
    QTimer m_heldHomeRefresh;

    std::map<Piece, DialogSlot> m_dialogs;
    QPointer<QWidget> m_loadingOverlay;
    QString m_loadingIdentity;
    QPointer<QWidget> m_missingVideosOverlay;
    QUuid m_missingVideosIdentity;
    QPointer<QWidget> m_banner;
    QUuid m_bannerIdentity;
    bool m_syncing = false;
    bool m_syncAgain = false;
    bool m_tornDown = false;
};
