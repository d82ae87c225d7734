// The production sheets that the window itself presents: the name of a new production, the
// choice of productions to merge and the missing-videos card.

#include "app/StandInScreens.h"

#include "production/sheets/MergeProductionsSelectionModal.h"
#include "production/sheets/MissingProductionVideosModal.h"
#include "production/sheets/ProductionNameModal.h"

ModalSheet* StandInScreenFactory::makeMergeProductionsModal(
    PersistenceManager& persistence, std::function<void(const QStringList&)> onConfirm,
    std::function<void()> onCancel, QWidget* parent)
{
    return new MergeProductionsSelectionModal(persistence, std::move(onConfirm),
                                              std::move(onCancel), parent);
}

ModalSheet*
StandInScreenFactory::makeProductionNameModal(const QStringList& existingNames,
                                              std::function<void(const QString&)> onConfirm,
                                              std::function<void()> onCancel, QWidget* parent)
{
    return new ProductionNameModal(existingNames, std::move(onConfirm), std::move(onCancel),
                                   parent);
}

QWidget* StandInScreenFactory::makeMissingProductionVideosModal(
    const QList<MissingVideoPair>& missing,
    std::function<void(const QList<std::pair<QUuid, QString>>&)> onApply,
    std::function<void()> onClose, QWidget* parent)
{
    return new MissingProductionVideosModal(missing, std::move(onApply), std::move(onClose),
                                            parent);
}
