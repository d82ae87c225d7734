#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "diagram/playback/PlayDiagramExportError.h"
#include "model/PlaybookDocument.h"
#include "model/PlaybookExportResolution.h"
#include "playbook/PlayDiagramPDFPageChrome.h"
#include "playbook/PlayDiagramPDFPageSequence.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QPainter;
class QPdfWriter;

// The playbook PDF: every page one picture of its page view, stretched over an A4 page of
// 595.28 x 841.89 points. Pages are rendered, drawn and dropped one at a time, so a long
// document costs one page image of memory plus the compressed file.

// An open PDF document in memory: A4 pages without margins at 216 dots per inch.
class PlayDiagramPDFContext {
public:
    explicit PlayDiagramPDFContext(QIODevice* device);
    ~PlayDiagramPDFContext();
    PlayDiagramPDFContext(const PlayDiagramPDFContext&) = delete;
    PlayDiagramPDFContext& operator=(const PlayDiagramPDFContext&) = delete;

    bool isOpen() const;
    // Starts the next page (the first call the first page); false when the page cannot be added.
    bool beginPage();
    QPainter& painter();
    // Where the page lies in the painter's coordinates.
    QRectF pageRect() const;
    int pageCount() const { return m_pageCount; }
    // Completes the document; false when it could not be finished.
    bool close();

private:
    bool openPainter();

    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pageCount = 0;
};

// Adds one page to the context with the image over the whole page: the image is scaled to the
// page width and height each by its own factor, margins included, nothing cut off.
bool drawPDFPageImage(const QImage& image, PlayDiagramPDFContext& context);

// The document's bytes as the file keeps them: the pages' media boxes exactly 595.28 x 841.89
// points (Qt writes whole points) and no title or creator entry (Qt's producer line stays).
// Offsets in the file are unchanged.
QByteArray finishedPlayDiagramPDFBytes(QByteArray bytes);

struct PlayDiagramPDFWriteOptions {
    PlaybookPlaySearch searchStore; // plays that the library and the document lack
    // The export's logo read beforehand on the main thread, where the crests live; without it
    // the writer reads it (call it on the main thread then).
    bool teamLogoLoaded = false;
    std::optional<QImage> teamLogo;
    // Pages drawn so far and the page count, after each page.
    std::function<void(int pagesDone, int pageCount)> progress;
    // Checked between pages; a cancelled write leaves nothing behind.
    const std::atomic<bool>* cancelRequested = nullptr;
    PlayDiagramPDFPageRenderer pageRenderer; // none: each page's own render
};

// Builds the document and writes it to `destinationPath` in one atomic write (the old file stays
// until the new one is complete). Throws PlayDiagramPDFExportError: noPlaysToExport (nothing
// touched), cannotCreatePDF (also when any page cannot be rendered; nothing written),
// writeFailed. A cancelled write throws PlayDiagramExportError::exportCancelled.
void writePlayDiagramPDF(const PlayDiagramExportConfiguration& configuration,
                         const PlaybookDocument& document,
                         const std::optional<PlaybookDocument>& libraryDocument,
                         const QString& destinationPath,
                         const PlayDiagramPDFWriteOptions& options = {});
// The same for pages already planned; the search store and logo of the options are not used.
void writePlayDiagramPDF(const PlayDiagramPDFPageSequence& sequence, const QString& destinationPath,
                         const PlayDiagramPDFWriteOptions& options = {});

// One PDF export run off the main thread. The logo is read on the main thread at start();
// progress (a fraction per page) and the end arrive on the main thread. A job deleted while it
// runs is cancelled and reports nothing.
class PlayDiagramPDFExportJob : public QObject {
    Q_OBJECT
public:
    enum class State { idle, running, finished, failed, cancelled };

    PlayDiagramPDFExportJob(PlayDiagramExportConfiguration configuration, PlaybookDocument document,
                            std::optional<PlaybookDocument> libraryDocument,
                            QString destinationPath, PlaybookPlaySearch searchStore,
                            QObject* parent = nullptr);
    ~PlayDiagramPDFExportJob() override;

    // "Generando PDF…", localised.
    static QString caption();

    void start();
    void cancel();

    State state() const { return m_state; }
    double progress() const { return m_progress; }
    const std::optional<PlayDiagramPDFExportError>& error() const { return m_error; }

    // For tests: how each page is turned into its image.
    void setPageRenderer(PlayDiagramPDFPageRenderer renderer)
    {
        m_pageRenderer = std::move(renderer);
    }

signals:
    void progressChanged(double fraction);
    // The final state is state(); error() holds the failure.
    void finished();

private:
    struct Shared {
        std::atomic<bool> cancelRequested{false};
    };
    void complete(State state, std::optional<PlayDiagramPDFExportError> error);

    PlayDiagramExportConfiguration m_configuration;
    PlaybookDocument m_document;
    std::optional<PlaybookDocument> m_libraryDocument;
    QString m_destinationPath;
    PlaybookPlaySearch m_searchStore;
    PlayDiagramPDFPageRenderer m_pageRenderer;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    State m_state = State::idle;
    double m_progress = 0.0;
    std::optional<PlayDiagramPDFExportError> m_error;
};
