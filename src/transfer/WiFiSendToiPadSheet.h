#pragma once

#include "model/ProductionSnapshot.h"
#include "state/WiFiSendableProductionList.h"
#include "transfer/TransferStatus.h"
#include "ui/ModalSheet.h"

#include "platform/peer/PeerId.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class QuillmereWiFiTransferService;

// The sheet from which lists of the open production go to a tablet: the user ticks lists and
// presses the row of a tablet the service found. It owns only the selection; everything about
// discovery and sending is the service's published state.
class WiFiSendToiPadSheet : public ModalSheet {
    Q_OBJECT
public:
    using SnapshotBuilder =
        std::function<std::optional<ProductionSnapshot>(const QList<QUuid>& listIds)>;

    WiFiSendToiPadSheet(QuillmereWiFiTransferService* transferService,
                        QList<WiFiSendableProductionList> sendableLists,
                        SnapshotBuilder snapshotBuilder, QWidget* parent = nullptr);
    ~WiFiSendToiPadSheet() override;

    QSet<QUuid> selectedListIds() const { return m_selected; }
    QString summaryText() const;

    // For tests: the row of a tablet by its display name.
    QPushButton* tabletRow(const QString& displayName) const;
    void selectAll();
    void selectNone();
    void sendTo(const PeerId& peer);
    // Without a service: why nothing can be sent, said in the status line.
    void setUnavailableText(const QString& text);
    // The production behind the lists changed: what was prepared for a send is of no use.
    void productionChanged();
    // For tests and the bench: the preparation of the current choice is over (its failure
    // found or its file written).
    bool isSendPrepared() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setSelected(const QUuid& id, bool on);
    void refresh();
    void rebuildTabletRows();
    QList<QUuid> selectedIdsInOrder() const;
    void schedulePreparation();
    void prepareForChoice();
    void dropPreparation();

    // What a send was prepared from, and what came of it: the sheet's own failure, or the
    // service's preparation.
    struct Preparation {
        QList<QUuid> ids;
        quint64 productionRevision = 0;
        std::optional<TransferStatus> failure;
        quint64 service = 0;
    };
    bool preparedForCurrentChoice() const;

    QPointer<QuillmereWiFiTransferService> m_service;
    QList<WiFiSendableProductionList> m_lists;
    SnapshotBuilder m_builder;
    QSet<QUuid> m_selected;
    bool m_shownOnce = false;
    quint64 m_productionRevision = 0;
    std::optional<Preparation> m_preparation;
    bool m_preparationScheduled = false;
    QString m_unavailableText;

    QList<QCheckBox*> m_checks;
    QLabel* m_summary = nullptr;
    QWidget* m_progressRow = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_tabletList = nullptr;
    QVBoxLayout* m_tabletRows = nullptr;
    QList<QPushButton*> m_rows;
    QLabel* m_status = nullptr;
    QPushButton* m_close = nullptr;
};
