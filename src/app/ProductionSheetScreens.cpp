// The sheets that the window itself presents: the name of a new production, the choice of
// productions to merge, the missing-videos card and the button layouts' sheets.

#include "app/AppProductionScreen.h"

#include "buttonpanel/ButtonLayoutModals.h"
#include "buttonpanel/ButtonLayoutSelectionModal.h"
#include "production/sheets/MergeProductionsSelectionModal.h"
#include "production/sheets/MissingProductionVideosModal.h"
#include "production/sheets/ProductionNameModal.h"

ModalSheet* AppScreenFactory::makeMergeProductionsModal(
    PersistenceManager& persistence, std::function<void(const QStringList&)> onConfirm,
    std::function<void()> onCancel, QWidget* parent)
{
    return new MergeProductionsSelectionModal(persistence, std::move(onConfirm),
                                              std::move(onCancel), parent);
}

ModalSheet*
AppScreenFactory::makeProductionNameModal(const QStringList& existingNames,
                                          std::function<void(const QString&)> onConfirm,
                                          std::function<void()> onCancel, QWidget* parent)
{
    return new ProductionNameModal(existingNames, std::move(onConfirm), std::move(onCancel),
                                   parent);
}

QWidget* AppScreenFactory::makeMissingProductionVideosModal(
    const QList<MissingVideoPair>& missing,
    std::function<void(const QList<std::pair<QUuid, QString>>&)> onApply,
    std::function<void()> onClose, QWidget* parent)
{
    return new MissingProductionVideosModal(missing, std::move(onApply), std::move(onClose),
                                            parent);
}

ModalSheet* AppScreenFactory::makeButtonLayoutSelectionModal(
    AppState& store, PersistenceManager& persistence, std::function<void(const QString&)> onSelect,
    QWidget* parent)
{
    return ::makeButtonLayoutSelectionModal(store, persistence, std::move(onSelect), parent);
}

ModalSheet* AppScreenFactory::makeButtonLayoutUsePromptModal(const QString& layoutName,
                                                             std::function<void()> onUse,
                                                             std::function<void()> onSkip,
                                                             QWidget* parent)
{
    return new ButtonLayoutUsePromptModal(layoutName, std::move(onUse), std::move(onSkip), parent);
}
