#include "production/sheets/ProductionTransferSheets.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "ui/ModalSheet.h"
#include "ui/ModalSheetFrame.h"

#include <algorithm>

namespace {

class StandInTransferSheet : public ModalSheet {
public:
    StandInTransferSheet(const QString& title, QWidget* parent) : ModalSheet(parent)
    {
        setObjectName(QStringLiteral("standInTransferSheet"));
        auto* body = new ModalSheetLayout(420, std::nullopt, this);
        body->addContent(new ModalHeader(
            title, QStringLiteral("app.disponible.en.una.version.posterior"), body));
        ModalFooterConfig footer;
        footer.cancelTitle = QStringLiteral("app.cerrar");
        footer.onCancel = [this] { dismiss(); };
        footer.cancelOnlyTrailing = true;
        body->addContent(new ModalFooter(footer, body));
        setSheetLayout(body);
    }
};

} // namespace

ProductionList productionExportList(const ProductionList& list, const QSet<QUuid>& actionItemIds)
{
    if (actionItemIds.size() < 2)
        return list;
    QList<ProductionItem> ordered = list.items;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return precedesInItemOrder(a.position, a.id, b.position, b.id);
    });
    QList<ProductionItem> kept;
    for (const ProductionItem& item : ordered) {
        if (actionItemIds.contains(item.id))
            kept.append(item);
    }
    if (kept.size() < 2)
        return list;
    ProductionList marked = list;
    marked.name = localizedAppFormat(QStringLiteral("production.listas.marcadas.fmt"),
                                     {list.name, qint64(kept.size())});
    marked.items = kept;
    return marked;
}

SendToiPadSheetInputs sendToiPadSheetInputs(AppState& store)
{
    AppState* state = &store;
    return {store.wiFiSendableProductionLists(), [state](const QList<QUuid>& ids) {
                return state->productionSnapshotForWiFiSend(ids);
            }};
}

ModalSheet* StandInTransferSheets::makeClipsExportSheet(AppState&, const ClipsExportSheetInputs&,
                                                        QWidget* parent)
{
    return new StandInTransferSheet(QStringLiteral("production.exportar"), parent);
}

ModalSheet* StandInTransferSheets::makeSendToiPadSheet(AppState&, const SendToiPadSheetInputs&,
                                                       QWidget* parent)
{
    return new StandInTransferSheet(QStringLiteral("production.enviar.al.ipad"), parent);
}
