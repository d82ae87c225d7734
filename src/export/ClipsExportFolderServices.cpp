#include "export/ClipsExportFolderServices.h"

#include "platform/Localization.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

void DialogExportFolderChooser::chooseFolder(QWidget* parent, const QString& startFolder,
                                             std::function<void(std::optional<QString>)> done)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(localizedAppString("production.export.elige.carpeta"));
    dialog->setLabelText(QFileDialog::Accept, localizedAppString("production.seleccionar"));
    dialog->setDirectory(startFolder);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [done, answered](const QString& folder) {
                         *answered = true;
                         done(folder.isEmpty() ? std::nullopt : std::optional<QString>(folder));
                     });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [done, answered](int) {
        if (!*answered) {
            *answered = true;
            done(std::nullopt);
        }
    });
    dialog->open();
}

QString exportRevealFallbackFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void DesktopExportFileRevealer::reveal(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(exportRevealFallbackFolder(path)));
}

ExportFolderChooser& defaultExportFolderChooser()
{
    static DialogExportFolderChooser chooser;
    return chooser;
}

namespace {
ExportFileRevealer* g_installedRevealer = nullptr;
}

ExportFileRevealer& defaultExportFileRevealer()
{
    static DesktopExportFileRevealer revealer;
    return g_installedRevealer ? *g_installedRevealer : revealer;
}

void setDefaultExportFileRevealer(ExportFileRevealer* revealer)
{
    g_installedRevealer = revealer;
}
