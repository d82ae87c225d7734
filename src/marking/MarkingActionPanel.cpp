#include "marking/MarkingActionPanel.h"

#include "marking/MarkingActionClipsTable.h"
#include "marking/MarkingClipsExportPresenter.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "marking/NotesEditorModal.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiAlerts.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr qsizetype confirmationLineLimit = 120;

QLabel* makeCenteredNote(const QString& key, QWidget* parent)
{
    QLabel* label = makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::callout),
                                    uiColor(UiColor::secondary), true, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(12, 12, 12, 12);
    return label;
}

QPushButton* makeToolButton(const QString& titleKey, const QString& tooltipKey, const QString& name,
                            QWidget* parent)
{
    auto* button = new QPushButton(localizedAppString(titleKey), parent);
    button->setObjectName(name);
    button->setToolTip(localizedAppString(tooltipKey));
    button->setAutoDefault(false);
    return button;
}

} // namespace

MarkingActionPanel::MarkingActionPanel(MarkingWorkspaceSession& session,
                                       MarkingViewModel& viewModel, AppState& store,
                                       MarkingClipsExportPresenter* exportPresenter,
                                       QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_store(store),
      m_exportPresenter(exportPresenter)
{
    setObjectName(QStringLiteral("markingActionPanel"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, uiColor(UiColor::windowBackground, palette()));
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_banner = makeBanner();
    column->addWidget(m_banner);

    m_header = makeStyledLabel(QString(), uiFont(UiTextStyle::headline), uiColor(UiColor::primary),
                               false, this);
    m_header->setObjectName(QStringLiteral("actionPanelHeader"));
    m_header->setContentsMargins(12, 10, 12, 6);
    column->addWidget(m_header);

    auto* body = new QWidget(this);
    m_body = new QStackedLayout(body);
    m_empty = makeCenteredNote(QStringLiteral("marking.sin.marcas.registradas"), body);
    m_empty->setObjectName(QStringLiteral("actionPanelEmpty"));
    auto* tableHost = new QWidget(body);
    auto* tableLayout = new QVBoxLayout(tableHost);
    tableLayout->setContentsMargins(8, 0, 8, 0);
    m_table =
        new MarkingActionClipsTable(m_viewModel, MarkingActionClipsTableKind::actionPanel,
                                    {[this](qsizetype index) { openTrimEditorForAction(index); },
                                     [this](qsizetype index) { openPlayDiagramForAction(index); }},
                                    tableHost);
    tableLayout->addWidget(m_table);
    m_body->addWidget(m_empty);
    m_body->addWidget(tableHost);
    column->addWidget(body, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    column->addWidget(makeToolbar());

    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(0);
    connect(&m_syncTimer, &QTimer::timeout, this, &MarkingActionPanel::syncWithViewModel);

    connect(m_table, &MarkingActionClipsTable::selectionEdited, this,
            &MarkingActionPanel::handleTableSelectionChange);
    connect(&m_viewModel, &MarkingViewModel::selectedActionIndexChanged, this, [this] {
        refreshToolbar();
        scheduleSync();
    });
    connect(&m_viewModel, &MarkingViewModel::actionsChanged, this, [this] {
        takeActionsChangeIntoIds();
        refreshRows();
        // Rows keep their marks while the deferred reactions wait.
        applySelectionToTable();
        refreshToolbar();
        if (m_viewModel.actions().size() != m_seenActionCount)
            scheduleSync();
    });
    connect(&m_session, &MarkingWorkspaceSession::isIAClipTaggingModeChanged, this, [this] {
        refreshRows();
        applySelectionToTable();
        refreshToolbar();
    });
    connect(&m_session, &MarkingWorkspaceSession::showingNotesEditorChanged, this,
            &MarkingActionPanel::updateNotesSheet);

    m_seenSelectedIndex = m_viewModel.selectedActionIndex();
    m_seenActionCount = m_viewModel.actions().size();
    refreshRows();
    refreshToolbar();
}

MarkingActionPanel::~MarkingActionPanel()
{
    if (m_notesSheet)
        delete m_notesSheet.data();
    if (m_confirmation)
        delete m_confirmation.data();
}

QWidget* MarkingActionPanel::makeBanner()
{
    auto* banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("iaTaggingBanner"));
    banner->setAutoFillBackground(true);
    QPalette tint = banner->palette();
    tint.setColor(QPalette::Window, uiColorWithOpacity(uiColor(UiColor::accent, palette()), 0.08));
    banner->setPalette(tint);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QFont title = uiFont(UiTextStyle::subheadline);
    title.setWeight(QFont::DemiBold);
    texts->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.modo.etiquetar")),
                                     title, uiColor(UiColor::primary), false, banner));
    m_instruction = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                    uiColor(UiColor::secondary), true, banner);
    m_instruction->setObjectName(QStringLiteral("iaTaggingInstruction"));
    texts->addWidget(m_instruction);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    m_done = new QPushButton(localizedAppString(QStringLiteral("marking.listo")), banner);
    m_done->setObjectName(QStringLiteral("iaTaggingDone"));
    m_done->setAutoDefault(false);
    applyButtonLook(m_done, UiButtonLook::bordered);
    connect(m_done, &QPushButton::clicked, this,
            [this] { m_session.setIsIAClipTaggingMode(false); });
    row->addWidget(m_done, 0, Qt::AlignTop);
    return banner;
}

QWidget* MarkingActionPanel::makeToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("actionPanelToolbar"));
    bar->setAutoFillBackground(true);
    QPalette fill = bar->palette();
    fill.setColor(QPalette::Window, uiColor(UiColor::controlBackground, palette()));
    bar->setPalette(fill);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_edit =
        makeToolButton(QStringLiteral("app.editar"),
                       QStringLiteral("marking.abre.el.editor.in.out.tambien.puedes.hacer.doble"),
                       QStringLiteral("editAction"), bar);
    m_diagram =
        makeToolButton(QStringLiteral("marking.diagrama"),
                       QStringLiteral("marking.crea.o.edita.la.jugada.enlazada.a.esta.marca"),
                       QStringLiteral("diagramAction"), bar);
    m_delete = makeToolButton(QStringLiteral("marking.borrar"),
                              QStringLiteral("marking.elimina.la.accion.seleccionada.del.analisis"),
                              QStringLiteral("deleteAction"), bar);
    applyButtonLook(m_delete, UiButtonLook::borderedDestructive);
    m_export =
        makeToolButton(QStringLiteral("marking.exportar"),
                       QStringLiteral("marking.exporta.los.clips.seleccionados.clic.para.elegir"),
                       QStringLiteral("exportActions"), bar);
    // Edit and Diagram act on the selected action at the moment of the click.
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (const auto selected = m_viewModel.selectedActionIndex())
            openTrimEditorForAction(*selected);
    });
    connect(m_diagram, &QPushButton::clicked, this, [this] {
        if (const auto selected = m_viewModel.selectedActionIndex())
            openPlayDiagramForAction(*selected);
    });
    connect(m_delete, &QPushButton::clicked, this, &MarkingActionPanel::requestDelete);
    connect(m_export, &QPushButton::clicked, this, &MarkingActionPanel::exportSelectedActions);
    for (QPushButton* button : {m_edit, m_diagram, m_delete, m_export})
        row->addWidget(button);
    // The status wraps in a narrow window rather than running past its edge.
    m_status = makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                               true, bar);
    m_status->setObjectName(QStringLiteral("actionPanelStatus"));
    m_status->setMinimumWidth(60);
    row->addWidget(m_status, 1);
    return bar;
}

void MarkingActionPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        handleAppear();
}

// --- Drawing ----------------------------------------------------------------------------------

QList<qsizetype> MarkingActionPanel::rowList() const
{
    return m_viewModel.actionIndices(m_session.isIAClipTaggingMode());
}

void MarkingActionPanel::refreshRows()
{
    m_table->setRowIndices(rowList());
    refreshBanner();
    refreshBody();
}

void MarkingActionPanel::refreshBanner()
{
    const bool tagging = m_session.isIAClipTaggingMode();
    m_banner->setVisible(tagging);
    m_header->setText(localizedAppString(tagging
                                             ? QStringLiteral("marking.acciones.etiquetar.cortes")
                                             : QStringLiteral("marking.acciones")));
    if (tagging)
        m_instruction->setText(
            localizedAppFormat(QStringLiteral("marking.etiquetar.cortes.instruccion.fmt"),
                               {int(m_viewModel.iaSegmentActionIndices().size())}));
}

void MarkingActionPanel::refreshBody()
{
    if (m_viewModel.actions().isEmpty()) {
        m_empty->setText(localizedAppString(QStringLiteral("marking.sin.marcas.registradas")));
        m_body->setCurrentIndex(0);
    } else if (m_session.isIAClipTaggingMode() && m_table->tableModel()->rowCount() == 0) {
        m_empty->setText(
            localizedAppString(QStringLiteral("marking.todos.los.cortes.ia.ya.tienen.categoria")));
        m_body->setCurrentIndex(0);
    } else {
        m_body->setCurrentIndex(1);
    }
}

int MarkingActionPanel::exportableCount() const
{
    int count = 0;
    for (const qsizetype index : tableSelection()) {
        if (m_viewModel.actionHasCategoryAndStart(index))
            ++count;
    }
    return count;
}

void MarkingActionPanel::refreshToolbar()
{
    const bool selected = m_viewModel.selectedActionIndex().has_value();
    m_edit->setEnabled(selected && m_viewModel.selectedActionHasCategoryAndStart());
    m_diagram->setEnabled(selected);
    m_delete->setEnabled(selected);
    const int exportable = exportableCount();
    m_export->setEnabled(exportable > 0);
    const qsizetype count = m_tableSelection.size();
    if (count == 0)
        m_status->setText(
            localizedAppString(QStringLiteral("marking.selecciona.una.o.mas.marcas.en.la.tabla")));
    else if (count == 1)
        m_status->clear();
    else
        m_status->setText(localizedAppFormat(
            QStringLiteral("marking.n.seleccionadas.n.exportables.fmt"), {int(count), exportable}));
}

void MarkingActionPanel::applySelectionToTable()
{
    m_table->setSelectedActionIndices(indicesOf(m_tableSelection));
}

// --- Sheets and dialogs ---------------------------------------------------------------------

void MarkingActionPanel::updateNotesSheet()
{
    if (!m_session.showingNotesEditor()) {
        if (m_notesSheet) {
            m_notesSheet->dismiss();
            m_notesSheet->deleteLater();
        }
        return;
    }
    if (m_notesSheet)
        return;
    // The sheet starts from the selected action's note, so saving untouched keeps it.
    NotesEditorModal::Binding note{
        [this] { return m_viewModel.selectedActionNote().value_or(QString()); },
        [this](const QString& text) { m_viewModel.updateSelectedActionNote(text); }};
    m_notesSheet = new NotesEditorModal(
        std::move(note), [this] { saveNotesEditor(); },
        [this] { m_session.setShowingNotesEditor(false); }, this);
    m_notesSheet->present();
}

void MarkingActionPanel::saveNotesEditor()
{
    m_viewModel.commitSelectedActionEdit();
    if (const auto selected = m_viewModel.selectedActionIndex()) {
        if (const auto start = m_viewModel.actionStartMs(*selected))
            m_session.seekPlayerToSeconds(double(*start) / 1000.0, m_store);
    }
    m_session.setShowingNotesEditor(false);
}

QString MarkingActionPanel::deleteConfirmationMessage() const
{
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected || *selected < 0 || *selected >= m_viewModel.actions().size())
        return localizedAppString(QStringLiteral("marking.se.eliminara.accion.seleccionada"));
    const QString line = m_viewModel.shownActionLine(*selected);
    if (line.size() <= confirmationLineLimit)
        return line;
    return line.left(confirmationLineLimit) + QChar(0x2026);
}

void MarkingActionPanel::requestDelete()
{
    if (!m_viewModel.selectedActionIndex() || m_confirmation)
        return;
    m_confirmDelete = true;
    auto* box =
        new QMessageBox(QMessageBox::Warning,
                        localizedAppString(QStringLiteral("marking.eliminar.esta.accion.confirm")),
                        localizedAppString(QStringLiteral("marking.eliminar.esta.accion.confirm")),
                        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("deleteActionConfirmation"));
    box->setInformativeText(deleteConfirmationMessage());
    QPushButton* remove = box->addButton(localizedAppString(QStringLiteral("app.eliminar")),
                                         QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    QPushButton* cancel =
        box->addButton(localizedAppString(QStringLiteral("app.cancelar")), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    box->setEscapeButton(cancel);
    box->setDefaultButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    uiKeepAlertTitleWhole(box);
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        const bool confirmed = box->clickedButton() == remove;
        m_confirmDelete = false;
        box->deleteLater();
        if (confirmed)
            deleteSelectedActionConfirmed();
    });
    m_confirmation = box;
    box->open();
}

void MarkingActionPanel::deleteSelectedActionConfirmed()
{
    m_session.setShowingTrimEditor(false);
    m_session.setShowingNotesEditor(false);
    if (MarkingWindowManager* windows = m_session.windowManager())
        windows->closeTrimEditorWindow();
    m_viewModel.deleteSelectedAction();
}

void MarkingActionPanel::exportSelectedActions()
{
    QList<qsizetype> chosen;
    const QSet<qsizetype> selection = tableSelection();
    for (const qsizetype index : rowList()) {
        if (selection.contains(index))
            chosen.append(index);
    }
    m_exportPayload = m_viewModel.makeAnalysisExportPayload(m_store, chosen);
    if (!m_exportPayload || !m_exportPresenter)
        return;
    m_exportPresenter->presentClipsExportSheet(
        *m_exportPayload, m_store, this, [this] { m_session.pausePlayback(m_store); },
        [this] { closeExportSheet(); });
}

void MarkingActionPanel::closeExportSheet()
{
    m_exportPayload.reset();
}
