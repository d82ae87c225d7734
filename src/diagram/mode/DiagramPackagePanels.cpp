#include "diagram/mode/DiagramPackagePanels.h"

#include "storage/StorageFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

QString pathWithSaveSuffix(const QString& path, const QString& suffix)
{
    if (suffix.isEmpty() || pathExtension(path).compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    QString stem = path;
    while (stem.endsWith(u'.'))
        stem.chop(1);
    return stem + u'.' + suffix;
}

namespace {

// The dialog's own default suffix goes only on a name without any: "x.json" would keep ".json".
class SuffixedSaveDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.first()).isDir()) {
            const QString suffixed = pathWithSaveSuffix(files.first(), defaultSuffix());
            if (suffixed != files.first())
                selectFile(suffixed);
        }
        QFileDialog::accept();
    }
};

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
    SuffixedSaveDialog dialog(m_parent);
    // Qt's own dialog, whose accept() the suffix rule runs in.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    configure(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(request.proposedFileName);
    return run(dialog);
}
