#include "production/sheets/ProductionImportSheets.h"

#include "production/sheets/SheetRows.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "ui/ModalCards.h"
#include "ui/ModalSearchField.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/NameOrdering.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

ProductionImportContext productionImportContext(const AppState& store)
{
    return {store.productionLists(), store.marks(), store.productionMediaIdToFilename(),
            store.productionMediaItems()};
}

// --- The shared sheet ----------------------------------------------------------------------

ProductionImportSheet::ProductionImportSheet(const QString& productionFile,
                                             ProductionImportContext context,
                                             std::function<QList<AnalysisSnapshot>()> loadAnalyses,
                                             std::function<void()> onCancel, QWidget* parent)
    : ModalSheet(parent), m_productionFile(productionFile), m_context(std::move(context)),
      m_loadAnalyses(std::move(loadAnalyses)), m_onCancel(std::move(onCancel))
{
    m_rowFill.setSingleShot(true);
    m_rowFill.setInterval(0);
    connect(&m_rowFill, &QTimer::timeout, this, [this] { addPendingRows(); });
}

void ProductionImportSheet::begin(const Texts& texts)
{
    m_texts = texts;
    setWindowTitle(localizedIfKey(texts.title));
    m_loadingView = new ModalLoadingState(QStringLiteral("production.cargando.produccion"),
                                          QStringLiteral("production.leyendo.listas.y.clips"), 400,
                                          200, this);
    m_loadingView->setObjectName(QStringLiteral("importLoading"));
    layout()->addWidget(m_loadingView);
    const QString path = m_productionFile;
    const ProductionImportContext context = m_context;
    const auto loadAnalyses = m_loadAnalyses;
    m_load.start<ProductionImportResult>(
        this,
        [path, context, loadAnalyses](const std::atomic_bool& cancelled) {
            return loadProductionImport(path, context, loadAnalyses, &cancelled);
        },
        [this](ProductionImportResult result) {
            if (result.loaded)
                showLoaded(std::move(*result.loaded));
            else
                showFailure(result.error);
            emit loadFinished();
        });
}

const ProductionSnapshot* ProductionImportSheet::snapshot() const
{
    return m_snapshot ? &*m_snapshot : nullptr;
}

void ProductionImportSheet::showFailure(const QString& error)
{
    m_state = State::failed;
    m_loadError = error;
    m_loadingView->hide();
    m_errorView = new ModalErrorState(
        QStringLiteral("production.error.al.cargar.el.archivo"), error,
        QStringLiteral("app.cerrar"), [this] { cancel(); }, this);
    m_errorView->setObjectName(QStringLiteral("importError"));
    layout()->addWidget(m_errorView);
}

void ProductionImportSheet::showLoaded(LoadedProductionImport loaded)
{
    m_state = State::loaded;
    m_snapshot = std::move(loaded.snapshot);
    m_entries = std::move(loaded.lists);
    m_loadingView->hide();
    buildLoadedBody();
    refreshLoaded();
}

void ProductionImportSheet::buildLoadedBody()
{
    auto* body = new ModalSheetLayout(480, 420, this);
    body->setObjectName(QStringLiteral("importLoaded"));
    body->addContent(new ModalHeader(m_texts.title, m_texts.subtitle, body));
    if (m_entries.isEmpty()) {
        body->addContent(makeSheetNote(
            QStringLiteral("production.no.hay.listas.manuales.en.esta.produccion"), body));
    } else {
        // The summary and the no-match text show only with content: empty, their holders would
        // leave bands of spacing in the sheet.
        auto* summaryHolder = new QWidget(body);
        m_summaryHolder = new QVBoxLayout(summaryHolder);
        m_summaryHolder->setContentsMargins(0, 0, 0, 0);
        summaryHolder->hide();
        body->addContent(summaryHolder);
        m_search = new ModalSearchField(QStringLiteral("production.buscar.listas"), body);
        m_search->setObjectName(QStringLiteral("importSearch"));
        connect(m_search, &ModalSearchField::textChanged, this,
                [this](const QString& text) { setSearchText(text); });
        body->addContent(m_search);
        if (QWidget* line = makeSelectionLine(body))
            body->addContent(line);
        auto* noMatchHolder = new QWidget(body);
        m_noMatchHolder = new QVBoxLayout(noMatchHolder);
        m_noMatchHolder->setContentsMargins(0, 0, 0, 0);
        noMatchHolder->hide();
        body->addContent(noMatchHolder);
        m_scroll = makeSheetRowsArea(m_texts.rowsMaximumHeight, m_rowsLayout, body);
        letSheetRowsAreaTakeTheRoom(m_scroll);
        body->addContent(m_scroll, 1);
    }
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = QStringLiteral("production.importar");
    footer.onPrimary = [this] { confirmImport(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    m_loadedView = body;
    setSheetLayout(body);
    if (m_search)
        focusAfterShowing(m_search->lineEdit());
    rebuildRows();
}

QList<ImportListEntry> ProductionImportSheet::filteredLists() const
{
    const QString query = m_searchText.trimmed();
    if (query.isEmpty())
        return m_entries;
    QList<ImportListEntry> matches;
    for (const ImportListEntry& entry : m_entries) {
        if (foldedContains(entry.name, query))
            matches.append(entry);
    }
    return matches;
}

void ProductionImportSheet::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    if (m_search && m_search->text() != text)
        m_search->setText(text);
    rebuildRows();
}

void ProductionImportSheet::rebuildRows()
{
    if (!m_rowsLayout)
        return;
    m_rowFill.stop();
    clearSheetRows(m_rowsLayout);
    m_pendingRows = filteredLists();
    if (m_noMatch) {
        m_noMatch->deleteLater();
        m_noMatch->hide();
        m_noMatch = nullptr;
    }
    if (m_pendingRows.isEmpty()) {
        m_noMatch = makeNoMatchText(m_searchText.trimmed(), m_noMatchHolder->parentWidget());
        m_noMatch->setObjectName(QStringLiteral("importNoMatch"));
        m_noMatchHolder->addWidget(m_noMatch);
    }
    m_noMatchHolder->parentWidget()->setVisible(m_noMatch != nullptr);
    addPendingRows();
    refreshLoaded();
}

// A file of hundreds of lists gets its rows a few at a time, so the window keeps answering.
void ProductionImportSheet::addPendingRows()
{
    const qsizetype count = std::min<qsizetype>(kRowsPerTurn, m_pendingRows.size());
    for (qsizetype i = 0; i < count; ++i) {
        const ImportListEntry& entry = m_pendingRows[i];
        QWidget* row = makeRow(entry, m_scroll->widget());
        row->setProperty("qmListId", entry.id);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
    }
    m_pendingRows.remove(0, count);
    fitSheetRowsArea(m_scroll);
    if (!m_pendingRows.isEmpty())
        m_rowFill.start();
}

QList<QWidget*> ProductionImportSheet::rowViews() const
{
    if (!m_scroll)
        return {};
    QList<QWidget*> rows;
    for (QWidget* child : m_scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property("qmListId").isValid())
            rows.append(child);
    }
    return rows;
}

QList<ModalSummaryLabel> ProductionImportSheet::importSummaryLabels() const
{
    const QList<ImportListEntry> lists = listsToImport();
    const qsizetype present = std::count_if(lists.begin(), lists.end(), [](const auto& entry) {
        return entry.isAlreadyInProduction();
    });
    const qsizetype fresh = lists.size() - present;
    QList<ModalSummaryLabel> labels;
    if (present > 0)
        labels.append({localizedAppFormat(QStringLiteral("production.ya.en.produccion.fmt"),
                                          {qint64(present)}),
                       QStringLiteral("exclamationmark.triangle")});
    if (fresh > 0)
        labels.append({fresh == 1 ? localizedAppString(QStringLiteral("production.una.lista.nueva"))
                                  : localizedAppFormat(QStringLiteral("production.listas.nuevas.fmt"),
                                                       {qint64(fresh)}),
                       QStringLiteral("plus.circle")});
    return labels;
}

void ProductionImportSheet::refreshSummary()
{
    if (!m_summaryHolder)
        return;
    if (m_summary) {
        m_summary->hide();
        m_summary->deleteLater();
        m_summary = nullptr;
    }
    const QList<ModalSummaryLabel> labels = importSummaryLabels();
    m_summaryHolder->parentWidget()->setVisible(!labels.isEmpty());
    if (labels.isEmpty())
        return;
    m_summary = new ModalSummaryLabels(labels, m_summaryHolder->parentWidget());
    m_summary->setObjectName(QStringLiteral("importSummary"));
    m_summaryHolder->addWidget(m_summary);
}

void ProductionImportSheet::refreshLoaded()
{
    if (m_state != State::loaded || !m_footer)
        return;
    refreshSummary();
    m_footer->setPrimaryDisabled(primaryDisabled());
}

void ProductionImportSheet::confirmImport()
{
    if (m_state != State::loaded || primaryDisabled())
        return;
    const QList<ImportListEntry> lists = listsToImport();
    const bool anyNew = std::any_of(lists.begin(), lists.end(), [](const auto& entry) {
        return !entry.isAlreadyInProduction();
    });
    if (anyNew) {
        handOn();
        return;
    }
    if (m_warning)
        return;
    m_warning =
        new QMessageBox(QMessageBox::Warning, localizedAppString("production.importar.de.nuevo"),
                        localizedAppString(m_texts.warningMessage), QMessageBox::NoButton, this);
    m_warning->setObjectName(QStringLiteral("importDuplicateWarning"));
    m_warning->setAttribute(Qt::WA_DeleteOnClose);
    m_warning->setWindowModality(Qt::WindowModal);
    QPushButton* cancel =
        m_warning->addButton(localizedAppString("app.cancelar"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("importWarningCancel"));
    QPushButton* anyway = m_warning->addButton(localizedAppString("production.importar.igualmente"),
                                               QMessageBox::DestructiveRole);
    anyway->setObjectName(QStringLiteral("importWarningAnyway"));
    m_warning->setEscapeButton(cancel);
    connect(anyway, &QPushButton::clicked, this, [this] { importAnyway(); });
    m_warning->open();
}

void ProductionImportSheet::importAnyway()
{
    if (m_warning) {
        m_warning->close();
        m_warning = nullptr;
    }
    if (m_state == State::loaded)
        handOn();
}

void ProductionImportSheet::cancel()
{
    m_load.cancel();
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
}

// --- Choosing lists --------------------------------------------------------------------------

ImportListsModal::ImportListsModal(
    const QString& productionFile, ProductionImportContext context,
    std::function<QList<AnalysisSnapshot>()> loadAnalyses,
    std::function<void(const ProductionSnapshot&, const QSet<QUuid>&)> onImport,
    std::function<void()> onCancel, QWidget* parent)
    : ProductionImportSheet(productionFile, std::move(context), std::move(loadAnalyses),
                            std::move(onCancel), parent),
      m_onImport(std::move(onImport))
{
    setObjectName(QStringLiteral("importListsModal"));
    begin({QStringLiteral("production.importar.listas"),
           QStringLiteral("production.selecciona.las.listas.a.importar.solo.se.acumula"), 280,
           QStringLiteral("production.todas.las.listas.seleccionadas.ya.estan.en.esta.")});
}

QList<ImportListEntry> ImportListsModal::listsToImport() const
{
    QList<ImportListEntry> chosen;
    for (const ImportListEntry& entry : fileLists()) {
        if (m_selected.contains(entry.id))
            chosen.append(entry);
    }
    return chosen;
}

void ImportListsModal::toggleListSelection(const QUuid& id)
{
    if (!m_selected.remove(id))
        m_selected.insert(id);
    refreshSelection();
}

void ImportListsModal::selectAllVisibleLists()
{
    for (const ImportListEntry& entry : filteredLists())
        m_selected.insert(entry.id);
    refreshSelection();
}

void ImportListsModal::deselectVisibleLists()
{
    for (const ImportListEntry& entry : filteredLists())
        m_selected.remove(entry.id);
    refreshSelection();
}

void ImportListsModal::refreshSelection()
{
    for (QWidget* row : rowViews()) {
        if (auto* selectable = qobject_cast<ModalSelectableRow*>(row))
            selectable->setSelected(m_selected.contains(row->property("qmListId").toUuid()));
    }
    if (m_selectionLabel) {
        const QList<ImportListEntry> visible = filteredLists();
        m_selectionLabel->setText(localizedAppFormat(
            QStringLiteral("production.seleccionadas.visibles.fmt"),
            {qint64(m_selected.size()), qint64(visible.size()), qint64(fileLists().size())}));
        const qsizetype chosenVisible =
            std::count_if(visible.begin(), visible.end(),
                          [this](const auto& entry) { return m_selected.contains(entry.id); });
        m_all->setEnabled(!visible.isEmpty() && chosenVisible < visible.size());
        m_none->setEnabled(chosenVisible > 0);
    }
    refreshLoaded();
}

QWidget* ImportListsModal::makeSelectionLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    m_selectionLabel = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                       uiColor(UiColor::secondary), false, line);
    m_selectionLabel->setObjectName(QStringLiteral("importSelectionLine"));
    row->addWidget(m_selectionLabel);
    row->addStretch(1);
    m_all = new QPushButton(localizedAppString("production.todas"), line);
    m_all->setObjectName(QStringLiteral("importSelectAll"));
    m_none = new QPushButton(localizedAppString("production.ninguna"), line);
    m_none->setObjectName(QStringLiteral("importSelectNone"));
    for (QPushButton* button : {m_all, m_none}) {
        applyButtonLook(button, UiButtonLook::bordered);
        button->setFont(uiFont(UiTextStyle::caption));
        row->addWidget(button);
    }
    connect(m_all, &QPushButton::clicked, this, [this] { selectAllVisibleLists(); });
    connect(m_none, &QPushButton::clicked, this, [this] { deselectVisibleLists(); });
    return line;
}

QWidget* ImportListsModal::makeRow(const ImportListEntry& entry, QWidget* parent)
{
    const QUuid id = entry.id;
    return new ModalSelectableRow(entry.name, importRowSubtitle(entry), m_selected.contains(id),
                                  [this, id] { toggleListSelection(id); }, parent);
}

QWidget* ImportListsModal::makeNoMatchText(const QString& trimmedSearch, QWidget* parent)
{
    return makeSheetNote(localizedAppFormat(
                             QStringLiteral("production.ninguna.lista.coincide.busqueda.fmt"),
                             {trimmedSearch}),
                         parent);
}

void ImportListsModal::handOn()
{
    const auto onImport = m_onImport;
    if (onImport && snapshot())
        onImport(*snapshot(), m_selected);
}

// --- The whole production ----------------------------------------------------------------------

ImportProductionModal::ImportProductionModal(
    const QString& productionFile, ProductionImportContext context,
    std::function<QList<AnalysisSnapshot>()> loadAnalyses,
    std::function<void(const ProductionSnapshot&)> onImport, std::function<void()> onCancel,
    QWidget* parent)
    : ProductionImportSheet(productionFile, std::move(context), std::move(loadAnalyses),
                            std::move(onCancel), parent),
      m_onImport(std::move(onImport))
{
    setObjectName(QStringLiteral("importProductionModal"));
    begin({QStringLiteral("production.importar.produccion"),
           QStringLiteral("production.se.incorporaran.todas.las.listas.solo.se.acumula"), 300,
           QStringLiteral("production.todas.las.listas.de.este.archivo.ya.estan.en.la.")});
}

QWidget* ImportProductionModal::makeRow(const ImportListEntry& entry, QWidget* parent)
{
    const bool present = entry.isAlreadyInProduction();
    return new ModalInfoRow(entry.name, importRowSubtitle(entry),
                            present ? QStringLiteral("exclamationmark.triangle")
                                    : QStringLiteral("plus.circle"),
                            present ? uiSystemOrange() : QColor(0x34, 0xC7, 0x59), parent);
}

QWidget* ImportProductionModal::makeNoMatchText(const QString&, QWidget* parent)
{
    return makeSheetNote(QStringLiteral("production.ninguna.lista.coincide.con.la.busqueda"),
                         parent);
}

void ImportProductionModal::handOn()
{
    const auto onImport = m_onImport;
    if (onImport && snapshot())
        onImport(*snapshot());
}
