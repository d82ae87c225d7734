#include "editor/EditorSelectionModal.h"

#include "platform/LocalizedFormat.h"
#include "production/sheets/SheetRows.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

enum ProjectListPage { loadingProjectsPage, projectRowsPage, noProjectsPage };

} // namespace

EditorSelectionModal::EditorSelectionModal(PersistenceManager& persistence,
                                           std::function<void(const QString&)> onOpen,
                                           std::function<void()> onNew,
                                           std::function<void()> onCancel, QWidget* parent)
    : ModalSheet(parent), m_persistence(persistence), m_onOpen(std::move(onOpen)),
      m_onNew(std::move(onNew)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("editorSelectionModal"));
    auto* body = new ModalSheetLayout(480, 400, this);
    body->addContent(new ModalHeader(
        QStringLiteral("editor.titulo"),
        QStringLiteral("editor.proyectos.de.edicion.de.video.guardados.en.quill"), body));
    m_body = new QStackedWidget(body);
    m_body->addWidget(new ModalLoadingState(QStringLiteral("editor.cargando.proyectos"),
                                            QStringLiteral("editor.preparando.lista.archivos"),
                                            480 - 48, 160, m_body));
    m_body->addWidget(makeSheetRowsArea(300, m_rowsLayout, m_body));
    m_body->addWidget(new ModalEmptyState(QStringLiteral("film"),
                                          QStringLiteral("editor.sin.proyectos.guardados"),
                                          QStringLiteral("editor.pulsa.nuevo.para.crear.tu.primer.proyecto"),
                                          std::nullopt, {}, m_body));
    body->addContent(m_body);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.secondaryButtons = {{QStringLiteral("diagram.nuevo"), [this] { createNew(); }}};
    footer.primaryTitle = QStringLiteral("app.abrir");
    footer.onPrimary = [this] { openSelected(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    setSheetLayout(body);
    rebuild();
}

std::optional<QString> EditorSelectionModal::modifiedLine(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return std::nullopt;
    return localizedAppFormat(QStringLiteral("editor.modificado.fmt"),
                              {localizedDateTime(modified)});
}

void EditorSelectionModal::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    // Built once when the sheet comes on screen; not refreshed while it stays.
    if (!m_loaded)
        loadProjects();
}

void EditorSelectionModal::loadProjects()
{
    m_loading = true;
    rebuild();
    QList<QString> paths;
    for (const EditorProjectSnapshot& project : m_persistence.loadEditorProjects())
        paths.append(m_persistence.editorProjectFileURL(project));
    m_projects = paths;
    m_loading = false;
    m_loaded = true;
    rebuild();
}

void EditorSelectionModal::selectProject(const QString& path)
{
    m_selected = path;
    for (ModalSelectableRow* row : rowViews())
        row->setSelected(row->property("qmPath").toString() == path);
    m_footer->setPrimaryDisabled(false);
}

void EditorSelectionModal::openSelected()
{
    if (!m_selected)
        return;
    const QString path = *m_selected;
    const auto onOpen = m_onOpen;
    dismiss();
    if (onOpen)
        onOpen(path);
}

void EditorSelectionModal::createNew()
{
    const auto onNew = m_onNew;
    dismiss();
    if (onNew)
        onNew();
}

void EditorSelectionModal::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

QList<ModalSelectableRow*> EditorSelectionModal::rowViews() const
{
    return m_body->findChildren<ModalSelectableRow*>();
}

void EditorSelectionModal::rebuild()
{
    clearSheetRows(m_rowsLayout);
    for (const QString& path : m_projects) {
        auto* row = new ModalSelectableRow(QFileInfo(path).completeBaseName(), modifiedLine(path),
                                           m_selected == path,
                                           [this, path] { selectProject(path); });
        row->setProperty("qmPath", path);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
    }
    m_body->setCurrentIndex(m_loading              ? loadingProjectsPage
                            : m_projects.isEmpty() ? noProjectsPage
                                                   : projectRowsPage);
    m_footer->setPrimaryDisabled(!m_selected);
}
