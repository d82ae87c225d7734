#include "ui/FileChooser.h"

#include "platform/Localization.h"
#include "ui/FileDialogMessage.h"

#include <QFileDialog>

DialogFileChooser::DialogFileChooser(std::function<QWidget*()> parentWindow)
    : m_parentWindow(std::move(parentWindow))
{
}

std::optional<QString> DialogFileChooser::chooseToOpen(const OpenPanelRequest& request)
{
    const QStringList chosen = runOpenPanel(request, false);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.constFirst();
}

QStringList DialogFileChooser::chooseFilesToOpen(const OpenPanelRequest& request)
{
    return runOpenPanel(request, true);
}

QStringList DialogFileChooser::runOpenPanel(const OpenPanelRequest& request, bool several)
{
    QFileDialog dialog(m_parentWindow ? m_parentWindow() : nullptr);
    dialog.setObjectName(QStringLiteral("openPanel"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.accepts == OpenPanelRequest::Accepts::folders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
    }
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    addFileDialogMessageLine(dialog, request.message);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::optional<QString> DialogFileChooser::chooseToSave(const SavePanelRequest& request)
{
    QFileDialog dialog(m_parentWindow ? m_parentWindow() : nullptr);
    dialog.setObjectName(QStringLiteral("savePanel"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.extension.isEmpty()) {
        dialog.setNameFilter(QStringLiteral("*.%1").arg(request.extension));
        dialog.setDefaultSuffix(request.extension);
    }
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace PanelFilters {

QStringList movies()
{
    return {localizedAppString(QStringLiteral("app.filtro.videos")) +
            QStringLiteral(" (*.mp4 *.m4v *.mov *.qt *.mkv *.webm *.avi *.mpg *.mpeg *.mts *.m2ts "
                           "*.ts *.wmv *.flv *.3gp *.MP4 *.M4V *.MOV *.MKV *.AVI *.MTS)")};
}

QStringList xml()
{
    return {QStringLiteral("XML (*.xml *.XML)")};
}

QStringList byExtensions(const QString& name, const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return {name + QStringLiteral(" (") + patterns.join(u' ') + u')'};
}

} // namespace PanelFilters
