#pragma once

#include "export/ClipsExportSheetModel.h"
#include "model/AnalysisSnapshot.h"
#include "model/ProductionSnapshot.h"
#include "state/WiFiSendableProductionList.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;
class ModalSheet;
class QWidget;

// The export and send sheets the production screen opens. Their contents belong to the export
// engine and to the Wi-Fi transfer, which live to the right of production: the screen asks
// these interfaces, and the application plugs the real sheets in. Each sheet closes itself
// (ModalSheet::finished).

// The list an export takes: with two or more action ids that are items of `list`, a list of
// those items in list order, under `list`'s id and colours, named "<name> (N marcadas)"
// (production.listas.marcadas.fmt); otherwise `list` itself.
ProductionList productionExportList(const ProductionList& list, const QSet<QUuid>& actionItemIds);

class ClipsExportSheetFactory {
public:
    virtual ~ClipsExportSheetFactory() = default;
    virtual ModalSheet* makeClipsExportSheet(AppState& store, const ClipsExportSheetInputs& inputs,
                                             QWidget* parent) = 0;
};

struct SendToiPadSheetInputs {
    QList<WiFiSendableProductionList> sendableLists;
    std::function<std::optional<ProductionSnapshot>(const QList<QUuid>& listIds)> snapshotBuilder;
};

class SendToiPadSheetFactory {
public:
    virtual ~SendToiPadSheetFactory() = default;
    virtual ModalSheet* makeSendToiPadSheet(AppState& store, const SendToiPadSheetInputs& inputs,
                                            QWidget* parent) = 0;
};

// What the screen hands each factory, taken from the store when the sheet is built.
SendToiPadSheetInputs sendToiPadSheetInputs(AppState& store);

// Until the real sheets are plugged in: a sheet that names what it will hold and closes.
class StandInTransferSheets : public ClipsExportSheetFactory, public SendToiPadSheetFactory {
public:
    ModalSheet* makeClipsExportSheet(AppState& store, const ClipsExportSheetInputs& inputs,
                                     QWidget* parent) override;
    ModalSheet* makeSendToiPadSheet(AppState& store, const SendToiPadSheetInputs& inputs,
                                    QWidget* parent) override;
};
