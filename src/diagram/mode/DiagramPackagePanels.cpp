#include "diagram/mode/DiagramPackagePanels.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

QString DiagramFileDialogPanels::startFolder()
{
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    for (const QString& folder : folders) {
        if (QDir(folder).exists())
            return folder;
    }
    return QDir::homePath();
}

namespace {

std::optional<QString> run(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void configure(QFileDialog& dialog, const DiagramPackagePanels::Request& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(QFileDialog::Accept, request.confirmTitle);
    dialog.setNameFilter(request.nameFilter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setDirectory(DiagramFileDialogPanels::startFolder());
    dialog.setWindowModality(Qt::WindowModal);
}

} // namespace

std::optional<QString> DiagramFileDialogPanels::chooseFileToOpen(const Request& request)
{
    QFileDialog dialog(m_parent);
    configure(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<QString> DiagramFileDialogPanels::chooseFileToSave(const Request& request)
{
    QFileDialog dialog(m_parent);
    configure(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(request.proposedFileName);
    return run(dialog);
}
