#include "production/slides/TitleCardImagePicker.h"

#include "platform/Localization.h"
#include "ui/FileDialogMessage.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QTimer>

namespace {

QStringList imageNameFilters()
{
    return {localizedAppString(QStringLiteral("production.imagenes")) +
                QStringLiteral(" (*.png *.jpg *.jpeg *.heic *.heif *.gif *.bmp *.tif *.tiff "
                               "*.webp *.PNG *.JPG *.JPEG *.HEIC *.HEIF)"),
            QStringLiteral("PNG (*.png *.PNG)"), QStringLiteral("JPEG (*.jpg *.jpeg *.JPG *.JPEG)"),
            QStringLiteral("HEIC (*.heic *.heif *.HEIC *.HEIF)")};
}

} // namespace

void DialogTitleCardImagePicker::chooseTitleCardImage(
    QWidget* parent, std::function<void(const std::optional<QString>& path)> completion)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QString message = localizedAppString(QStringLiteral("production.elige.imagen.portada"));
    dialog->setWindowTitle(message);
    // Qt's own dialog, so that the message shows on every desktop.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(imageNameFilters());
    dialog->setObjectName(QStringLiteral("titleCardImagePanel"));
    addFileDialogMessageLine(*dialog, message);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        const QStringList files =
            result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        const std::optional<QString> chosen =
            files.isEmpty() ? std::nullopt : std::optional<QString>(files.first());
        // After the panel closed, on the main thread.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [completion, chosen] { completion(chosen); });
    });
    dialog->open();
}

std::shared_ptr<TitleCardImagePicker> defaultTitleCardImagePicker()
{
    static const auto picker = std::make_shared<DialogTitleCardImagePicker>();
    return picker;
}
