#include "platform/LocalizedFormat.h"
#include "ui/FileSelectionModal.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/ModalManageableRow.h"
#include "ui/ModalNameEntrySheet.h"
#include "ui/RenameModal.h"
#include "ui/UiStyle.h"

#include <QMenu>

void FileSelectionModal::showMenu(const QString& path, const QPoint& globalAnchor)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("fileSelectionRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ManageableRowActions actions;
    actions.onRename = [this, path] { requestRename(path); };
    actions.onDuplicate = [this, path] { requestDuplicate(path); };
    actions.onDelete = [this, path] { requestDelete(path); };
    populateManageableRowMenu(*menu, actions);
    menu->popup(globalAnchor);
}

void FileSelectionModal::requestRename(const QString& path)
{
    const IdentifiedFileURL record{QUuid::createUuid(), path, displayName(path)};
    m_fileToRename = record;
    auto* sheet = new RenameModal(
        record.displayName, existingNames(record.url),
        [this, record](const QString& newName) { performRename(record.url, newName); }, {}, this);
    connect(sheet, &QDialog::finished, this, [this, sheet, id = record.id] {
        if (m_fileToRename && m_fileToRename->id == id)
            m_fileToRename.reset();
        sheet->deleteLater();
    });
    m_renameSheet = sheet;
    sheet->present();
}

void FileSelectionModal::requestDuplicate(const QString& path)
{
    const QString name = displayName(path);
    const IdentifiedDuplicateFile record{
        QUuid::createUuid(), path,
        localizedAppFormat(QStringLiteral("app.nombre.copia.fmt"), {name})};
    m_fileToDuplicate = record;
    const bool analysis = m_fileType == FileSelectionType::analysis;
    auto* sheet = new ModalNameEntrySheet(
        analysis ? QStringLiteral("production.duplicar.analisis")
                 : QStringLiteral("production.duplicar.produccion"),
        localizedAppFormat(QStringLiteral("production.copia.de.nombre.fmt"), {name}),
        QStringLiteral("production.nombre.de.la.copia"), QStringLiteral("app.duplicar"),
        existingNames(), record.suggestedName,
        [this, url = record.url](const QString& copyName) { performDuplicate(url, copyName); }, {},
        this);
    connect(sheet, &QDialog::finished, this, [this, sheet, id = record.id] {
        if (m_fileToDuplicate && m_fileToDuplicate->id == id)
            m_fileToDuplicate.reset();
        sheet->deleteLater();
    });
    m_duplicateSheet = sheet;
    sheet->present();
}

void FileSelectionModal::requestDelete(const QString& path)
{
    const IdentifiedFileURL record{QUuid::createUuid(), path, displayName(path)};
    m_fileToDelete = record;
    const bool analysis = m_fileType == FileSelectionType::analysis;
    auto* sheet = new ModalConfirmSheet(
        analysis ? QStringLiteral("production.eliminar.analisis")
                 : QStringLiteral("production.eliminar.produccion"),
        localizedAppFormat(QStringLiteral("production.se.borrara.permanentemente.fmt"),
                           {record.displayName}),
        QStringLiteral("exclamationmark.triangle"), uiSystemOrange(),
        QStringLiteral("app.eliminar"), ModalButtonRole::destructive,
        [this, url = record.url] { performDelete(url); }, {}, this);
    connect(sheet, &QDialog::finished, this, [this, sheet, id = record.id] {
        if (m_fileToDelete && m_fileToDelete->id == id)
            m_fileToDelete.reset();
        sheet->deleteLater();
    });
    m_deleteSheet = sheet;
    sheet->present();
}

void FileSelectionModal::performRename(const QString& path, const QString& newName)
{
    m_operations->performRename(path, newName, displayName(path));
    afterOperation(newName);
}

void FileSelectionModal::performDuplicate(const QString& path, const QString& name)
{
    m_operations->performDuplicate(path, name);
    afterOperation(FileSelectionOperations::cleanCopyName(name));
}

void FileSelectionModal::performDelete(const QString& path)
{
    m_operations->performDelete(path);
    if (m_selectedFile == path)
        m_selectedFile.reset();
    afterOperation(std::nullopt);
}

void FileSelectionModal::afterOperation(const std::optional<QString>& selectName)
{
    // The file just renamed or copied is selected once the new list is in; a file that went
    // away, or one that cannot be read, simply is not there.
    m_pendingSelectionName = selectName;
    if (selectName)
        m_selectedFile.reset();
    loadFiles();
}
