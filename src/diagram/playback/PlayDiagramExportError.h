#pragma once

#include <QString>

#include <optional>

// The error of the diagram exports. exportFailed carries its own text: a Spanish sentence or a
// localisation key, shown through the localisation tables (a text they lack is shown as is).
struct PlayDiagramExportError {
    enum class Kind {
        exportFailed,
        noPlaysToExport,
        noStepsToExport,
        noLinkedClips,
        cannotCreateVideo,
        writeFailed,
        exportCancelled,
    };

    Kind kind = Kind::exportFailed;
    QString message; // exportFailed only

    static PlayDiagramExportError exportFailed(const QString& message)
    {
        return {Kind::exportFailed, message};
    }
    static PlayDiagramExportError of(Kind kind) { return {kind, QString()}; }

    // None for a cancelled export, which tells the user nothing.
    std::optional<QString> localizedDescription() const;

    bool operator==(const PlayDiagramExportError&) const = default;
};

// The texts this program puts into exportFailed.
inline const QString kPlayDiagramFrameWriteFailedText =
    QStringLiteral("No se pudo escribir un fotograma del vídeo.");
inline const QString kPlayDiagramEncodingFailedText =
    QStringLiteral("Error al codificar el vídeo.");
inline const QString kPlayDiagramFrameRenderFailedText =
    QStringLiteral("No se pudo dibujar un fotograma del vídeo.");
