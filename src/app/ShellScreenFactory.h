#pragma once

#include "model/EditorProjectSnapshot.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "projection/ProjectionTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class AppState;
class ModalSheet;
class PersistenceManager;
class QWidget;
class ShellWiFiTransfer;
class UserDefaults;

using MissingVideoPair = std::pair<QUuid, QString>;

// What the window hands the production screen: the store it shows and the routing callbacks.
// The screen's list and item edits go to the store directly.
struct ProductionScreenContext {
    AppState* store = nullptr;
    PersistenceManager* persistence = nullptr;
    UserDefaults* defaults = nullptr;
    ShellWiFiTransfer* wifiTransfer = nullptr;
    std::function<void()> onBack;
    std::function<void()> onOpenProjection;
    std::function<void()> onWillDisappear;
    std::function<void(const QUuid& mediaId, const QString& videoFilename,
                       const std::optional<QString>& formerPath)>
        onVideoNeedsRelinking;
    std::function<void()> onOpenMissingVideosModal;
};

struct EditorScreenInputs {
    EditorProjectSnapshot project;
    QList<Media> mediaItems;
    QList<Mark> marks;
    QList<ProductionList> productionLists;
    std::function<void()> onBack;
    std::function<void(const EditorProjectSnapshot&)> onSave;
};

// The screens and sheets of other subsystems that the window places (the application's are
// AppScreenFactory's). Sheets are presented by the window and end with ModalSheet::finished.
class ShellScreenFactory {
public:
    virtual ~ShellScreenFactory() = default;

    virtual QWidget* makeProductionScreen(const ProductionScreenContext& context,
                                          QWidget* parent) = 0;
    virtual QWidget* makeDiagramScreen(AppState& store, std::function<void()> onBack,
                                       QWidget* parent) = 0;
    virtual QWidget* makeProjectionScreen(AppState& store, const ProjectionScreenInputs& inputs,
                                          QWidget* parent) = 0;
    virtual QWidget* makeEditorScreen(AppState& store, const EditorScreenInputs& inputs,
                                      QWidget* parent) = 0;

    // The editor projects kept in `persistence`'s editor folder.
    virtual ModalSheet* makeEditorSelectionModal(PersistenceManager& persistence,
                                                 std::function<void(const QString& path)> onOpen,
                                                 std::function<void()> onNew,
                                                 std::function<void()> onCancel,
                                                 QWidget* parent) = 0;
    virtual ModalSheet*
    makeButtonLayoutSelectionModal(AppState& store, PersistenceManager& persistence,
                                   std::function<void(const QString& layoutName)> onSelect,
                                   QWidget* parent) = 0;
    virtual ModalSheet* makeButtonLayoutUsePromptModal(const QString& layoutName,
                                                       std::function<void()> onUse,
                                                       std::function<void()> onSkip,
                                                       QWidget* parent) = 0;
    virtual ModalSheet* makePreferencesSheet(AppState& store, QWidget* parent) = 0;
    virtual ModalSheet* makeProfileSetupSheet(AppState& store, QWidget* parent) = 0;
    virtual ModalSheet*
    makeMergeProductionsModal(PersistenceManager& persistence,
                              std::function<void(const QStringList& paths)> onConfirm,
                              std::function<void()> onCancel, QWidget* parent) = 0;
    virtual ModalSheet* makeProductionNameModal(const QStringList& existingNames,
                                                std::function<void(const QString& name)> onConfirm,
                                                std::function<void()> onCancel,
                                                QWidget* parent) = 0;

    // The modal over the backdrop of the missing-videos overlay; `onApply` takes the user's
    // replacement files, `onClose` ends the overlay.
    virtual QWidget* makeMissingProductionVideosModal(
        const QList<MissingVideoPair>& missing,
        std::function<void(const QList<std::pair<QUuid, QString>>& replacements)> onApply,
        std::function<void()> onClose, QWidget* parent) = 0;
    virtual QWidget* makeReceivedAnalysisBanner(const QString& peerName,
                                                std::function<void()> onOpen,
                                                std::function<void()> onDismiss,
                                                QWidget* parent) = 0;
};
