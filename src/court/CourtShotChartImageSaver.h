#pragma once

#include "court/CourtShotChartExport.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Saves a shot chart image where the user chooses. The file chooser and the alert are
// injectable so that tests run the whole flow without dialogs.
class CourtShotChartImageSaver {
public:
    struct SaveRequest {
        QString title;        // "Guardar mapa de calor" / "Guardar pista O / X"
        QString proposedName; // shotChartImageFileName
        QString message;      // "Se exportan las marcas visibles con los filtros actuales."
        QWidget* parent = nullptr;
    };
    // The chosen path, or nothing when the user cancels.
    using FileChooser = std::function<std::optional<QString>(const SaveRequest&)>;
    using AlertPresenter =
        std::function<void(QWidget* parent, const QString& title, const QString& message)>;

    enum class Result { saved, nothingToSave, cancelled, failed };

    // A modal save panel for PNG files, and a warning box.
    static FileChooser defaultFileChooser();
    static AlertPresenter defaultAlertPresenter();

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void setAlertPresenter(AlertPresenter presenter) { m_alert = std::move(presenter); }

    // Renders the composite, asks for a path and writes the PNG atomically: a failed encode or
    // write is shown with the file and the error, and leaves an earlier file at the path intact.
    Result save(const CourtShotChartExportComposite& composite, QWidget* parent = nullptr,
                const QDateTime& now = QDateTime::currentDateTime());

    // The last path written (for the caller's tests and logs); empty before.
    const QString& lastSavedPath() const { return m_lastSavedPath; }

private:
    void alert(QWidget* parent, const QString& message);

    FileChooser m_chooser = defaultFileChooser();
    AlertPresenter m_alert = defaultAlertPresenter();
    QString m_lastSavedPath;
};
