#include "production/sheets/MergeProductionsSelectionModal.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/sheets/SheetRows.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

enum BodyPage { loadingPage, rowsPage, emptyPage };

MergeProductionsSelectionModal::Row rowOf(const ProductionFileSummary& summary)
{
    return {summary.url.toLocalFile(), summary.displayName, summary.listCount, summary.itemCount};
}

QString rowSubtitle(const MergeProductionsSelectionModal::Row& row)
{
    return localizedAppFormat("production.n.listas.fmt", {qint64(row.listCount)}) +
           QStringLiteral(" · ") + clipsCountText(row.itemCount);
}

} // namespace

MergeProductionsSelectionModal::MergeProductionsSelectionModal(
    PersistenceManager& persistence, std::function<void(const QStringList&)> onConfirm,
    std::function<void()> onCancel, QWidget* parent)
    : ModalSheet(parent), m_persistence(persistence), m_onConfirm(std::move(onConfirm)),
      m_onCancel(std::move(onCancel)), m_filesPanel(defaultFilesPanel(persistence.productionFolder()))
{
    setObjectName(QStringLiteral("mergeProductionsModal"));
    auto* body = new ModalSheetLayout(480, std::nullopt, this);
    body->addContent(new ModalHeader(
        QStringLiteral("production.fusionar.producciones"),
        QStringLiteral("production.selecciona.al.menos.2.producciones.las.listas.co"), body));
    m_body = new QStackedWidget(body);
    m_body->addWidget(new ModalLoadingState(QStringLiteral("production.cargando.producciones"),
                                            QStringLiteral("production.preparando.la.lista.de.archivos"),
                                            480 - 48, 160, m_body));
    m_scroll = makeSheetRowsArea(280, m_rowsLayout, m_body);
    m_body->addWidget(m_scroll);
    m_body->addWidget(new ModalEmptyState(QStringLiteral("square.stack.3d.up"),
                                          QStringLiteral("production.sin.producciones.guardadas"),
                                          QStringLiteral("production.usa.anadir.archivo.para.elegir.archivos.pr"),
                                          std::nullopt, {}, m_body));
    body->addContent(m_body);
    m_summary = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                uiColor(UiColor::secondary), false, body);
    m_summary->setObjectName(QStringLiteral("mergeProductionsSummary"));
    body->addContent(m_summary);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.secondaryButtons = {
        {QStringLiteral("production.anadir.archivo"), [this] { presentAddFilesPanel(); }}};
    footer.primaryTitle = QStringLiteral("app.continuar");
    footer.onPrimary = [this] { confirmSelection(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    setSheetLayout(body);
    rebuildRows();
}

MergeProductionsSelectionModal::FilesPanel
MergeProductionsSelectionModal::defaultFilesPanel(const QString& folder)
{
    return [folder](QWidget* parent, std::function<void(const QStringList&)> done) {
        auto* panel =
            new QFileDialog(parent, localizedAppString("production.seleccionar.producciones"),
                            folder, QStringLiteral("(*.pr)"));
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setFileMode(QFileDialog::ExistingFiles);
        panel->setLabelText(QFileDialog::Accept, localizedAppString("production.anadir"));
        panel->setWindowModality(Qt::ApplicationModal);
        QObject::connect(panel, &QFileDialog::filesSelected, panel,
                         [done](const QStringList& paths) { done(paths); });
        panel->show();
    };
}

void MergeProductionsSelectionModal::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    startLoading();
}

void MergeProductionsSelectionModal::hideEvent(QHideEvent* event)
{
    cancelLoading();
    ModalSheet::hideEvent(event);
}

void MergeProductionsSelectionModal::startLoading()
{
    m_loading = true;
    rebuildRows();
    PersistenceManager* persistence = &m_persistence;
    m_loadJob.start<QList<Row>>(
        this,
        [persistence](const std::atomic_bool& cancelled) {
            QList<Row> rows;
            if (cancelled)
                return rows;
            for (const ProductionFileSummary& summary :
                 persistence->listProductionSummaries(true))
                rows.append(rowOf(summary));
            return rows;
        },
        [this](QList<Row> rows) {
            m_rows = std::move(rows);
            m_loading = false;
            rebuildRows();
        });
}

void MergeProductionsSelectionModal::cancelLoading()
{
    m_loadJob.cancel();
}

void MergeProductionsSelectionModal::toggleSelection(const QString& path)
{
    if (!m_selected.remove(path))
        m_selected.insert(path);
    for (ModalSelectableRow* row : rowViews())
        row->setSelected(m_selected.contains(row->property("qmPath").toString()));
    refresh();
}

void MergeProductionsSelectionModal::presentAddFilesPanel()
{
    if (!m_filesPanel)
        return;
    QPointer<MergeProductionsSelectionModal> self(this);
    m_filesPanel(this, [self](const QStringList& paths) {
        if (self)
            self->addPickedFiles(paths);
    });
}

void MergeProductionsSelectionModal::addPickedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (QFileInfo(path).suffix() != u"pr")
            continue;
        m_selected.insert(path);
        if (!m_pendingPicked.contains(path))
            m_pendingPicked.append(path);
    }
    rebuildRows();
    if (m_pendingPicked.isEmpty() || m_addJob.isRunning())
        return;
    const QStringList picked = std::exchange(m_pendingPicked, {});
    PersistenceManager* persistence = &m_persistence;
    m_addJob.start<QList<Row>>(
        this,
        [persistence, picked](const std::atomic_bool& cancelled) {
            QList<Row> rows;
            for (const QString& path : picked) {
                if (cancelled)
                    break;
                if (const auto summary = persistence->readProductionSummary(path, true))
                    rows.append(rowOf(*summary));
                else
                    rows.append({path, QString(), -1, -1}); // no summary: not listed
            }
            return rows;
        },
        [this](QList<Row> rows) {
            for (const Row& row : rows) {
                const bool listed = std::any_of(m_rows.begin(), m_rows.end(),
                                                [&](const Row& r) { return r.path == row.path; });
                if (!listed && row.listCount >= 0)
                    m_rows.append(row);
            }
            rebuildRows();
            if (!m_pendingPicked.isEmpty())
                addPickedFiles({});
        });
}

void MergeProductionsSelectionModal::confirmSelection()
{
    if (m_selected.size() < 2)
        return;
    QStringList paths;
    for (const Row& row : m_rows) {
        if (m_selected.contains(row.path) && !paths.contains(row.path))
            paths.append(row.path);
    }
    QStringList rest(m_selected.begin(), m_selected.end());
    rest.sort();
    for (const QString& path : rest) {
        if (!paths.contains(path))
            paths.append(path);
    }
    cancelLoading();
    m_addJob.cancel();
    const auto onConfirm = m_onConfirm;
    if (onConfirm)
        onConfirm(paths);
    dismiss();
}

void MergeProductionsSelectionModal::cancel()
{
    cancelLoading();
    m_addJob.cancel();
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

QList<ModalSelectableRow*> MergeProductionsSelectionModal::rowViews() const
{
    return m_scroll->widget()->findChildren<ModalSelectableRow*>(Qt::FindDirectChildrenOnly);
}

void MergeProductionsSelectionModal::rebuildRows()
{
    clearSheetRows(m_rowsLayout);
    for (const Row& row : m_rows) {
        const QString path = row.path;
        auto* view = new ModalSelectableRow(row.displayName, rowSubtitle(row),
                                            m_selected.contains(path),
                                            [this, path] { toggleSelection(path); },
                                            m_scroll->widget());
        view->setProperty("qmPath", path);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, view);
    }
    fitSheetRowsArea(m_scroll);
    m_body->setCurrentIndex(m_loading ? loadingPage : m_rows.isEmpty() ? emptyPage : rowsPage);
    refresh();
    emit filesChanged();
}

void MergeProductionsSelectionModal::refresh()
{
    const bool enough = m_selected.size() >= 2;
    m_summary->setVisible(enough);
    if (enough)
        m_summary->setText(localizedAppFormat(
            QStringLiteral("production.se.fusionaran.n.producciones.fmt"), {qint64(m_selected.size())}));
    m_footer->setPrimaryDisabled(!enough);
}
