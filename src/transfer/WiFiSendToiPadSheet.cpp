#include "transfer/WiFiSendToiPadSheet.h"

#include "transfer/QuillmereWiFiTransferService.h"
#include "transfer/TransferTexts.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/IPadProductionPackageWriter.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QFont weighted(UiTextStyle style, QFont::Weight weight)
{
    QFont font = uiFont(style);
    font.setWeight(weight);
    return font;
}
} // namespace

WiFiSendToiPadSheet::WiFiSendToiPadSheet(QuillmereWiFiTransferService* transferService,
                                         QList<WiFiSendableProductionList> sendableLists,
                                         SnapshotBuilder snapshotBuilder, QWidget* parent)
    : ModalSheet(parent), m_service(transferService), m_lists(std::move(sendableLists)),
      m_builder(std::move(snapshotBuilder))
{
    setObjectName(QStringLiteral("sendToiPadSheet"));
    setWindowTitle(localizedAppString(QStringLiteral("system.enviar.al.ipad")));
    auto* content = new QWidget(this);
    content->setMinimumSize(440, 420);
    layout()->addWidget(content);
    auto* main = new QVBoxLayout(content);
    main->setContentsMargins(24, 24, 24, 24);
    main->setSpacing(16);
    main->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("system.enviar.al.ipad")),
                                    weighted(UiTextStyle::title2, QFont::DemiBold),
                                    uiColor(UiColor::primary), false, this));
    main->addWidget(makeStyledLabel(
        localizedAppString(QStringLiteral("system.elige.las.listas.y.el.ipad.en.la.misma.wi.fi.el.")),
        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true, this));

    if (m_lists.isEmpty()) {
        main->addWidget(makeStyledLabel(
            localizedAppString(QStringLiteral("system.no.hay.listas.con.clips.para.enviar")),
            uiFont(UiTextStyle::footnote), uiSystemRed(), true, this));
    } else {
        auto* block = new QVBoxLayout;
        block->setSpacing(8);
        auto* header = new QHBoxLayout;
        header->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("system.listas.a.enviar")),
                                          uiFont(UiTextStyle::headline), uiColor(UiColor::primary),
                                          false, this));
        header->addStretch(1);
        for (const auto& [key, all] : {std::pair{"Todas", true}, std::pair{"Ninguna", false}}) {
            auto* button = new QPushButton(localizedAppString(QString::fromUtf8(key)), this);
            button->setObjectName(all ? QStringLiteral("selectAllLists")
                                      : QStringLiteral("selectNoLists"));
            button->setFlat(true);
            button->setFont(uiFont(UiTextStyle::footnote));
            connect(button, &QPushButton::clicked, this, [this, all = all] {
                if (all)
                    selectAll();
                else
                    selectNone();
            });
            header->addWidget(button);
        }
        block->addLayout(header);
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setMinimumHeight(140);
        scroll->setMaximumHeight(220);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* box = new QWidget;
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window,
                         uiColorWithOpacity(uiColor(UiColor::primary), 0.04));
        box->setPalette(palette);
        box->setAutoFillBackground(true);
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(8, 4, 8, 4);
        rows->setSpacing(6);
        for (const WiFiSendableProductionList& list : std::as_const(m_lists)) {
            auto* row = new QHBoxLayout;
            // Plain text: list names are the user's own words.
            auto* check = new QCheckBox(box);
            check->setText(list.name);
            check->setProperty("listId", list.id);
            connect(check, &QCheckBox::toggled, this,
                    [this, id = list.id](bool on) { setSelected(id, on); });
            m_checks.append(check);
            row->addWidget(check);
            row->addStretch(1);
            row->addWidget(makeStyledLabel(
                localizedAppFormat(QStringLiteral("%lld clips"), {qint64(list.clipCount)}),
                uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false, box));
            rows->addLayout(row);
        }
        rows->addStretch(1);
        scroll->setWidget(box);
        block->addWidget(scroll);
        main->addLayout(block);
        m_summary = makeStyledLabel({}, weighted(UiTextStyle::footnote, QFont::Medium),
                                    uiColor(UiColor::secondary), false, this);
        m_summary->setObjectName(QStringLiteral("selectionSummary"));
        main->addWidget(m_summary);
    }

    // The searching row and the tablet list take one place of the list's least height, so the
    // sheet keeps its size when tablets come and go.
    auto* tabletBlock = new QWidget(this);
    tabletBlock->setMinimumHeight(120);
    auto* tabletLayout = new QVBoxLayout(tabletBlock);
    tabletLayout->setContentsMargins(0, 0, 0, 0);
    tabletLayout->setSpacing(0);
    m_progressRow = new QWidget(tabletBlock);
    auto* progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 8, 0, 8);
    progress->setSpacing(8);
    auto* spinner = new QProgressBar(m_progressRow);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(60, 8);
    progress->addWidget(spinner);
    m_progressText = makeStyledLabel({}, uiFont(UiTextStyle::body), uiColor(UiColor::secondary),
                                     false, m_progressRow);
    m_progressText->setObjectName(QStringLiteral("tabletProgressText"));
    progress->addWidget(m_progressText, 1);
    tabletLayout->addWidget(m_progressRow, 0, Qt::AlignTop);

    auto* tabletScroll = new QScrollArea(tabletBlock);
    tabletScroll->setWidgetResizable(true);
    tabletScroll->setMinimumHeight(120);
    tabletScroll->setMaximumHeight(200);
    auto* tablets = new QWidget;
    m_tabletRows = new QVBoxLayout(tablets);
    m_tabletRows->setContentsMargins(4, 4, 4, 4);
    m_tabletRows->addStretch(1);
    tabletScroll->setWidget(tablets);
    m_tabletList = tabletScroll;
    tabletLayout->addWidget(m_tabletList);
    tabletLayout->addStretch(1);
    main->addWidget(tabletBlock);

    m_status = makeStyledLabel({}, uiFont(UiTextStyle::footnote), uiColor(UiColor::secondary),
                               true, this);
    m_status->setObjectName(QStringLiteral("transferStatus"));
    main->addWidget(m_status);
    main->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_close = new QPushButton(localizedAppString(QStringLiteral("app.cerrar")), this);
    applyButtonLook(m_close, UiButtonLook::bordered);
    connect(m_close, &QPushButton::clicked, this, [this] { dismiss(); });
    bottom->addWidget(m_close);
    main->addLayout(bottom);

    if (m_service) {
        for (auto signal : {&QuillmereWiFiTransferService::isSendingToiPadChanged,
                            &QuillmereWiFiTransferService::isBrowsingChanged,
                            &QuillmereWiFiTransferService::lastTransferStatusChanged})
            connect(m_service, signal, this, &WiFiSendToiPadSheet::refresh);
        connect(m_service, &QuillmereWiFiTransferService::discoverediPadPeersChanged, this,
                &WiFiSendToiPadSheet::rebuildTabletRows);
    }
    // Discovery stops with the sheet unless a send still needs it; a prepared file goes.
    connect(this, &QDialog::finished, this, [this] {
        dropPreparation();
        if (m_service && !m_service->isSendingToiPad())
            m_service->stopBrowsing();
    });
    // A send took the prepared package: the next press gets one once the wire is free.
    if (m_service)
        connect(m_service, &QuillmereWiFiTransferService::isSendingToiPadChanged, this, [this] {
            if (!m_service->isSendingToiPad() && isVisible() && !m_preparation)
                schedulePreparation();
        });
    rebuildTabletRows();
}

WiFiSendToiPadSheet::~WiFiSendToiPadSheet()
{
    dropPreparation();
}

void WiFiSendToiPadSheet::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    selectAll();
    if (m_service)
        m_service->startBrowsing();
}

void WiFiSendToiPadSheet::setSelected(const QUuid& id, bool on)
{
    if (on)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    refresh();
    schedulePreparation();
}

void WiFiSendToiPadSheet::selectAll()
{
    for (const auto& list : std::as_const(m_lists))
        m_selected.insert(list.id);
    for (QCheckBox* check : std::as_const(m_checks)) {
        const QSignalBlocker block(check);
        check->setChecked(true);
    }
    refresh();
    schedulePreparation();
}

void WiFiSendToiPadSheet::selectNone()
{
    m_selected.clear();
    for (QCheckBox* check : std::as_const(m_checks)) {
        const QSignalBlocker block(check);
        check->setChecked(false);
    }
    refresh();
    schedulePreparation();
}

QList<QUuid> WiFiSendToiPadSheet::selectedIdsInOrder() const
{
    QList<QUuid> ids;
    for (const auto& list : m_lists)
        if (m_selected.contains(list.id))
            ids.append(list.id);
    return ids;
}

QString WiFiSendToiPadSheet::summaryText() const
{
    int lists = 0;
    qint64 clips = 0;
    for (const auto& list : m_lists) {
        if (m_selected.contains(list.id)) {
            ++lists;
            clips += list.clipCount;
        }
    }
    if (lists == 0)
        return localizedAppString(QStringLiteral("system.selecciona.al.menos.una.lista"));
    // Two counts, each with its own singular.
    return localizedAppFormat(QStringLiteral("system.n.listas.fmt"), {lists}) +
           QStringLiteral(" · ") +
           localizedAppFormat(QStringLiteral("system.n.clips.seleccionados.fmt"), {clips});
}

void WiFiSendToiPadSheet::rebuildTabletRows()
{
    for (QPushButton* row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    const QList<PeerId> peers = m_service ? m_service->discoverediPadPeers() : QList<PeerId>{};
    for (const PeerId& peer : peers) {
        auto* row = new QPushButton(m_tabletList);
        row->setFlat(true);
        row->setObjectName(QStringLiteral("tabletRow"));
        row->setProperty("peerName", peer.displayName);
        row->setAccessibleName(peer.displayName);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->addWidget(
            new UiSymbolView(QStringLiteral("ipad.and.arrow.forward"), uiSystemRed(), 16, 0, row));
        // Plain text: the name comes from the network.
        layout->addWidget(makeStyledLabel(peer.displayName, uiFont(UiTextStyle::body),
                                          uiColor(UiColor::primary), false, row));
        layout->addStretch(1);
        layout->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("Enviar")),
                                          uiFont(UiTextStyle::body), uiColor(UiColor::secondary),
                                          false, row));
        row->setMinimumHeight(layout->sizeHint().height());
        connect(row, &QPushButton::clicked, this, [this, peer] { sendTo(peer); });
        m_tabletRows->insertWidget(m_tabletRows->count() - 1, row);
        m_rows.append(row);
    }
    refresh();
}

QPushButton* WiFiSendToiPadSheet::tabletRow(const QString& displayName) const
{
    for (QPushButton* row : m_rows)
        if (row->property("peerName").toString() == displayName)
            return row;
    return nullptr;
}

void WiFiSendToiPadSheet::refresh()
{
    const bool sending = m_service && m_service->isSendingToiPad();
    const bool found = m_service && !m_service->discoverediPadPeers().isEmpty();
    // A search that could not run is not shown as going on: the status line says why.
    const bool searching = m_service && m_service->isBrowsing();
    std::optional<QString> status = m_service ? m_service->lastTransferStatus() : std::nullopt;
    if (!m_service && !m_unavailableText.isEmpty())
        status = m_unavailableText;
    if (m_summary)
        m_summary->setText(summaryText());
    m_progressRow->setVisible(sending || (!found && searching));
    m_progressText->setText(
        sending ? status.value_or(localizedAppString(QStringLiteral("system.enviando")))
                : localizedAppString(QStringLiteral("system.buscando.ipad")));
    m_tabletList->setVisible(!sending && found);
    for (QPushButton* row : std::as_const(m_rows))
        row->setEnabled(!sending && !m_selected.isEmpty());
    m_status->setVisible(status.has_value() && !sending);
    if (status) {
        m_status->setText(*status);
        uiApplyTextColor(m_status, !m_service || m_service->lastTransferStatusIsFailure()
                                       ? uiSystemRed()
                                       : uiColor(UiColor::secondary));
    }
    m_close->setEnabled(!sending);
}

void WiFiSendToiPadSheet::setUnavailableText(const QString& text)
{
    m_unavailableText = text;
    refresh();
}

void WiFiSendToiPadSheet::productionChanged()
{
    ++m_productionRevision;
    schedulePreparation();
}

// Changes of one turn (a row ticked, the store's signals of one edit) make one preparation.
void WiFiSendToiPadSheet::schedulePreparation()
{
    if (m_preparationScheduled || !m_shownOnce)
        return;
    m_preparationScheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (m_preparationScheduled)
            prepareForChoice();
    });
}

bool WiFiSendToiPadSheet::preparedForCurrentChoice() const
{
    return m_preparation && m_preparation->ids == selectedIdsInOrder() &&
           m_preparation->productionRevision == m_productionRevision;
}

bool WiFiSendToiPadSheet::isSendPrepared() const
{
    return preparedForCurrentChoice() && !m_preparationScheduled &&
           (m_preparation->failure ||
            (m_service && m_service->isProductionPrepared(m_preparation->service)));
}

void WiFiSendToiPadSheet::dropPreparation()
{
    m_preparationScheduled = false;
    if (m_preparation && m_service)
        m_service->discardPreparedProduction(m_preparation->service);
    m_preparation.reset();
}

// The snapshot is taken here, on the main thread, as the store is read there; the package and
// its file are the service's worker's. Newest choice wins.
void WiFiSendToiPadSheet::prepareForChoice()
{
    m_preparationScheduled = false;
    if (!m_service || preparedForCurrentChoice())
        return;
    dropPreparation();
    const QList<QUuid> ids = selectedIdsInOrder();
    if (ids.isEmpty())
        return;
    Preparation preparation{ids, m_productionRevision, std::nullopt, 0};
    const std::optional<ProductionSnapshot> document = m_builder ? m_builder(ids) : std::nullopt;
    if (!document) {
        preparation.failure = TransferStatus::failure(
            localizedAppString(QStringLiteral("system.no.se.pudieron.preparar.listas")));
    } else {
        // Counted as the package the tablet gets holds them (a list whose marks are gone is
        // left out of it), without writing the package here on the main thread.
        const qsizetype count =
            iPadProductionPackageListCount(*document).value_or(document->manualLists.size());
        // Not told as a failure: unticking the lists that lost their marks sends the others.
        if (count != ids.size())
            preparation.failure = TransferStatus::note(onlySomeListsText(
                count, ids.size(), "system.solo.n.de.m.listas.clips.validos.fmt",
                "system.solo.n.de.m.listas.clips.validos.one.fmt"));
        else
            preparation.service = m_service->prepareProduction(*document);
    }
    m_preparation = std::move(preparation);
}

void WiFiSendToiPadSheet::sendTo(const PeerId& peer)
{
    if (!m_service || m_service->isSendingToiPad())
        return;
    if (selectedIdsInOrder().isEmpty())
        return;
    // False when the service no longer holds this preparation (another sheet replaced it).
    const auto go = [&] {
        if (m_preparation->failure) {
            m_service->setLastTransferStatus(*m_preparation->failure);
            return true;
        }
        if (!m_service->sendPreparedProduction(m_preparation->service, peer))
            return false;
        m_preparation.reset(); // it went with this send
        return true;
    };
    // A change of this turn not prepared yet: prepared now, and sent once written.
    if (m_preparationScheduled || !preparedForCurrentChoice())
        prepareForChoice();
    if (m_preparation && !go()) {
        m_preparation.reset();
        prepareForChoice();
        if (m_preparation)
            go();
    }
}
