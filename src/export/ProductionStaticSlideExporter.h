#pragma once

#include "export/SlideContent.h"
#include "export/SlideDiagramAnimationWriter.h"
#include "export/SlideImageLoading.h"
#include "model/ProductionItem.h"
#include "storage/StoreSettingsRecords.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

class PersistenceManager;

// Turns one slide of a production (title card, still image, play diagram) into a silent H.264
// MP4 so that a montage can join it with the clips. A still slide is drawn once and encoded as
// many frames as it lasts, at 30 frames per second; an animated diagram is written by the
// diagram animation writer. The file appears only when complete: a failed or cancelled slide
// leaves no file (and an older file at the path stays until a new one replaces it).
//
// Two halves: prepareStaticSlideContent looks the slide's play, files and crest up on the main
// thread; writeStaticSlide draws and encodes on the caller's thread (a worker). The job below
// runs both.

// The errors of the slide exporter itself.
struct ProductionStaticSlideExportError {
    enum class Kind { writeFailed, unsupportedKind, missingContent, cannotCreateVideo };
    Kind kind = Kind::cannotCreateVideo;
    QString text; // writeFailed: a sentence or a localisation key

    static ProductionStaticSlideExportError of(Kind kind) { return {kind, QString()}; }
    static ProductionStaticSlideExportError writeFailed(const QString& text)
    {
        return {Kind::writeFailed, text};
    }
    // What the user is told: the localised text of the case; writeFailed's own text, looked up
    // when it is a localisation key.
    QString errorDescription() const;

    bool operator==(const ProductionStaticSlideExportError&) const = default;
};

inline const QString kSlideFrameWriteFailedText =
    QStringLiteral("No se pudo escribir un fotograma del vídeo.");
inline const QString kSlideEncodingFailedText = QStringLiteral("Error al codificar el vídeo.");

// Fixed values of slide videos.
constexpr int kSlideFramesPerSecond = 30;
constexpr qint64 kSlideDefaultDurationMs = 3000;
constexpr qint64 kSlideMinDurationMs = 1000;
constexpr qint64 kSlideMaxDurationMs = 30000;

int64_t slideAverageBitRate(ExportBitrate bitrate); // 2, 5 or 10 Mbit/s
// Where title cards, images and diagram stills are drawn: 1920 x 1080 for original and full HD.
QSize slideRenderSize(ExportResolution resolution);
// The size of an animated diagram: 1080 x 1080 (square) for original, else the render size.
QSize slideAnimationOutputSize(ExportResolution resolution);
// The frames of a still slide: 90 without a duration, else its duration held to 1...30 s at 30
// frames per second, halves rounded up.
int staticSlideFrameCount(std::optional<qint64> staticDurationMs);
// The length a still slide reports: 3000 without a duration, else the held duration.
qint64 staticSlideDurationMs(std::optional<qint64> staticDurationMs);

// What the main thread looks up for one slide.
struct ProductionStaticSlideContent {
    ProductionItem item;
    std::optional<DiagramSlideContent> diagram;
    QList<Play> animatedPlays; // the plays an animated diagram writes
    ProductionTitleCardConfig titleCard;
    TitleCardImagePlan titleCardImages;
    std::optional<QImage> crest;
    std::optional<QString> staticImagePath;
};
ProductionStaticSlideContent prepareStaticSlideContent(const ProductionItem& item,
                                                       PersistenceManager& store);

struct ProductionStaticSlideExportSettings {
    QString outputPath;
    ExportResolution resolution = ExportResolution::original;
    ExportBitrate bitrate = ExportBitrate::media;
    QSize renderSize{1920, 1080};
    QString encoderPreset = QStringLiteral("medium");
};

struct ProductionStaticSlideExportOutcome {
    enum class Status { finished, failed, cancelled };
    Status status = Status::finished;
    qint64 durationMs = 0;                                // finished only
    std::optional<ProductionStaticSlideExportError> error; // the exporter's own failures
    QString otherErrorDescription; // failures of the animation writer or the platform

    QString errorDescription() const;
};

// Draws and writes the slide; an animated diagram through `animationWriter` (none: its export
// fails). Blocks; any thread but the main one in the application.
ProductionStaticSlideExportOutcome
writeStaticSlide(const ProductionStaticSlideContent& content,
                 const ProductionStaticSlideExportSettings& settings,
                 SlideDiagramAnimationWriter* animationWriter, const std::atomic<bool>* cancel,
                 const std::function<void(double)>& progress);

// The picture of a still slide at the render size, with the pictures it needs decoded; or the
// error that stops its export.
struct StaticSlidePicture {
    QImage image;
    QColor background = Qt::black;
    std::optional<ProductionStaticSlideExportError> error;
};
StaticSlidePicture renderStaticSlidePicture(const ProductionStaticSlideContent& content,
                                            QSize renderSize);
