#include "court/CourtShotChartImageSaver.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/StorageFiles.h"

#include <QBuffer>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

CourtShotChartImageSaver::FileChooser CourtShotChartImageSaver::defaultFileChooser()
{
    return [](const SaveRequest& request) -> std::optional<QString> {
        // The panel's own widgets, so that the message can be shown above its fields.
        QFileDialog dialog(request.parent, request.title);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("PNG (*.png)"));
        dialog.setDefaultSuffix(QStringLiteral("png"));
        dialog.selectFile(request.proposedName);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* message = new QLabel(request.message, &dialog);
            message->setWordWrap(true);
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    };
}

CourtShotChartImageSaver::AlertPresenter CourtShotChartImageSaver::defaultAlertPresenter()
{
    return [](QWidget* parent, const QString& title, const QString& message) {
        QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, parent);
        box.exec();
    };
}

void CourtShotChartImageSaver::alert(QWidget* parent, const QString& message)
{
    if (m_alert)
        m_alert(parent,
                localizedAppString(QStringLiteral("court.no.se.pudo.guardar.la.imagen.de.pista")),
                message);
}

CourtShotChartImageSaver::Result
CourtShotChartImageSaver::save(const CourtShotChartExportComposite& composite, QWidget* parent,
                               const QDateTime& now)
{
    if (composite.samples.isEmpty())
        return Result::nothingToSave;
    const QImage image = composite.render();
    if (image.isNull()) {
        alert(parent, localizedAppString(QStringLiteral("court.no.se.pudo.generar.la.imagen")));
        return Result::failed;
    }
    const bool heatmap = composite.mode == CourtShotChartDisplayMode::heatmap;
    SaveRequest request;
    request.title = localizedAppString(heatmap ? QStringLiteral("court.guardar.mapa.de.calor")
                                               : QStringLiteral("court.guardar.pista.o.x"));
    request.proposedName = shotChartImageFileName(composite.mode, now);
    request.message = localizedAppString(QStringLiteral("court.se.exportan.marcas.visibles"));
    request.parent = parent;
    const std::optional<QString> path = m_chooser ? m_chooser(request) : std::nullopt;
    if (!path || path->isEmpty())
        return Result::cancelled;

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A light compression: a quarter of the default's time for a file a quarter larger.
    constexpr int kPngQuality = 80;
    if (!image.save(&buffer, "PNG", kPngQuality) || png.isEmpty()) {
        alert(parent, localizedAppFormat(QStringLiteral("court.no.se.pudo.guardar.la.imagen.fmt"),
                                         {*path, localizedAppString(QStringLiteral(
                                                     "court.no.se.pudo.codificar.el.png"))}));
        return Result::failed;
    }
    StorageError error;
    if (!writeFileAtomically(*path, png, &error)) {
        alert(parent, localizedAppFormat(QStringLiteral("court.no.se.pudo.guardar.la.imagen.fmt"),
                                         {*path, error.description}));
        return Result::failed;
    }
    m_lastSavedPath = *path;
    return Result::saved;
}
