#include "playbook/PlayDiagramPDFWriter.h"

#include "platform/Localization.h"
#include "platform/MainThreadHandOff.h"
#include "playbook/PlayDiagramPDFTeamLogo.h"
#include "storage/StorageFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>

#include <cmath>

namespace {

constexpr int kPDFResolution = 216; // three dots per point, the page images' own density

double devicePerPoint()
{
    return kPDFResolution / 72.0;
}

QPageLayout playbookPageLayout()
{
    return QPageLayout(QPageSize(QSizeF(kPlayDiagramPDFContentWidth, kPlayDiagramPDFContentHeight),
                                 QPageSize::Point),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Replaces `from` by `to` (of the same length) wherever it stands; the count of replacements.
int replaceInPlace(QByteArray& bytes, const QByteArray& from, const QByteArray& to,
                   qsizetype end = -1)
{
    Q_ASSERT(from.size() == to.size());
    int count = 0;
    for (qsizetype at = bytes.indexOf(from); at >= 0 && (end < 0 || at < end);
         at = bytes.indexOf(from, at + from.size())) {
        bytes.replace(at, to.size(), to);
        ++count;
    }
    return count;
}

QByteArray mediaBoxEntry(double width, double height)
{
    return "/MediaBox [0 0 " + QByteArray::number(width, 'f', 6) + ' ' +
           QByteArray::number(height, 'f', 6) + ']';
}

} // namespace

// --- The document -------------------------------------------------------------------------------

PlayDiagramPDFContext::PlayDiagramPDFContext(QIODevice* device)
{
    if (!device || !device->isWritable())
        return;
    m_writer = std::make_unique<QPdfWriter>(device);
    m_writer->setResolution(kPDFResolution);
    if (!m_writer->setPageLayout(playbookPageLayout())) {
        m_writer.reset();
        return;
    }
    m_writer->setTitle(QString());
    m_writer->setCreator(QString());
}

PlayDiagramPDFContext::~PlayDiagramPDFContext()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool PlayDiagramPDFContext::isOpen() const
{
    return m_writer != nullptr;
}

bool PlayDiagramPDFContext::beginPage()
{
    if (!m_writer)
        return false;
    if (!m_painter) {
        // The painter opens the document and its first page.
        if (!openPainter())
            return false;
    } else if (!m_writer->newPage()) {
        return false;
    }
    ++m_pageCount;
    return true;
}

bool PlayDiagramPDFContext::openPainter()
{
    m_painter = std::make_unique<QPainter>();
    return m_painter->begin(m_writer.get());
}

QPainter& PlayDiagramPDFContext::painter()
{
    return *m_painter;
}

QRectF PlayDiagramPDFContext::pageRect() const
{
    // Qt flips its pages about their height in whole points; the page is laid at the bottom of
    // that height, where the exact media box puts it.
    const double qtHeight = m_writer ? m_writer->pageLayout().fullRectPoints().height()
                                     : std::round(kPlayDiagramPDFContentHeight);
    return {0, (qtHeight - kPlayDiagramPDFContentHeight) * devicePerPoint(),
            kPlayDiagramPDFContentWidth * devicePerPoint(),
            kPlayDiagramPDFContentHeight * devicePerPoint()};
}

bool PlayDiagramPDFContext::close()
{
    if (!m_writer)
        return false;
    // A document without pages still needs its painter opened once to be written.
    if (!m_painter && !openPainter())
        return false;
    return m_painter->end();
}

bool drawPDFPageImage(const QImage& image, PlayDiagramPDFContext& context)
{
    if (image.isNull() || !context.beginPage())
        return false;
    QPainter& painter = context.painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Width and height stretched each by its own factor, so the whole image covers the page.
    painter.drawImage(context.pageRect(), image, QRectF(image.rect()));
    painter.restore();
    return true;
}

QByteArray finishedPlayDiagramPDFBytes(QByteArray bytes)
{
    const QSizeF qtPoints = playbookPageLayout().fullRectPoints().size();
    replaceInPlace(bytes, mediaBoxEntry(qtPoints.width(), qtPoints.height()),
                   mediaBoxEntry(kPlayDiagramPDFContentWidth, kPlayDiagramPDFContentHeight));
    // The information dictionary comes first: its empty entries become blanks.
    const qsizetype infoEnd = bytes.indexOf("endobj");
    for (const QByteArray& entry : {QByteArray("/Title ()"), QByteArray("/Creator ()")})
        replaceInPlace(bytes, entry, QByteArray(entry.size(), ' '), infoEnd);
    return bytes;
}

// --- Writing ------------------------------------------------------------------------------------

void writePlayDiagramPDF(const PlayDiagramExportConfiguration& configuration,
                         const PlaybookDocument& document,
                         const std::optional<PlaybookDocument>& libraryDocument,
                         const QString& destinationPath, const PlayDiagramPDFWriteOptions& options)
{
    const PlayDiagramPDFPageSequence sequence(
        {document, libraryDocument, configuration.scope, configuration.pdfSettings,
         options.searchStore},
        options.teamLogoLoaded ? options.teamLogo
                               : loadPDFTeamLogoImage(configuration.pdfSettings.teamLogoPath));
    writePlayDiagramPDF(sequence, destinationPath, options);
}

void writePlayDiagramPDF(const PlayDiagramPDFPageSequence& sequence, const QString& destinationPath,
                         const PlayDiagramPDFWriteOptions& options)
{
    using Error = PlayDiagramPDFExportError;
    const auto cancelled = [&] {
        return options.cancelRequested && options.cancelRequested->load();
    };
    if (sequence.exportItems().isEmpty())
        throw Error{Error::Kind::noPlaysToExport};

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw Error{Error::Kind::cannotCreatePDF};
    {
        PlayDiagramPDFContext context(&buffer);
        if (!context.isOpen())
            throw Error{Error::Kind::cannotCreatePDF};
        bool drawFailed = false;
        const auto outcome = renderPDFPageImages(
            sequence,
            [&](int index, int count, const QImage& image) {
                if (!drawPDFPageImage(image, context)) {
                    drawFailed = true;
                    return false;
                }
                if (options.progress)
                    options.progress(index + 1, count);
                return !cancelled();
            },
            options.pageRenderer);
        if (cancelled())
            throw PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
        if (outcome != PlayDiagramPDFRenderOutcome::finished || drawFailed || !context.close())
            throw Error{Error::Kind::cannotCreatePDF};
    }
    buffer.close();
    if (cancelled())
        throw PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    if (destinationPath.isEmpty() ||
        !writeFileAtomically(destinationPath, finishedPlayDiagramPDFBytes(std::move(bytes))))
        throw Error{Error::Kind::writeFailed};
}

// --- The job ------------------------------------------------------------------------------------

PlayDiagramPDFExportJob::PlayDiagramPDFExportJob(PlayDiagramExportConfiguration configuration,
                                                 PlaybookDocument document,
                                                 std::optional<PlaybookDocument> libraryDocument,
                                                 QString destinationPath,
                                                 PlaybookPlaySearch searchStore, QObject* parent)
    : QObject(parent), m_configuration(std::move(configuration)), m_document(std::move(document)),
      m_libraryDocument(std::move(libraryDocument)), m_destinationPath(std::move(destinationPath)),
      m_searchStore(std::move(searchStore))
{
}

PlayDiagramPDFExportJob::~PlayDiagramPDFExportJob()
{
    m_shared->cancelRequested = true;
}

QString PlayDiagramPDFExportJob::caption()
{
    return localizedAppString(QStringLiteral("Generando PDF…"));
}

void PlayDiagramPDFExportJob::start()
{
    if (m_state != State::idle)
        return;
    m_state = State::running;
    // The plays are looked up and the logo read here, on the main thread, where the store and
    // the crests live; the worker only renders, draws and writes.
    auto sequence = std::make_shared<const PlayDiagramPDFPageSequence>(
        PlayDiagramPDFDocumentInputs{m_document, m_libraryDocument, m_configuration.scope,
                                     m_configuration.pdfSettings, m_searchStore},
        loadPDFTeamLogoImage(m_configuration.pdfSettings.teamLogoPath));
    PlayDiagramPDFWriteOptions options;
    options.pageRenderer = m_pageRenderer;
    QPointer<PlayDiagramPDFExportJob> self(this);
    options.progress = [self](int done, int count) {
        const double fraction = count > 0 ? double(done) / double(count) : 1.0;
        // Delivered on the application object's thread, which outlives every job.
        handOffToMainThread([self, fraction] {
            if (!self || self->m_state != State::running)
                return;
            self->m_progress = fraction;
            emit self->progressChanged(fraction);
        });
    };
    handOffToThreadPool(
        [self, shared = m_shared, options, sequence, destination = m_destinationPath]() mutable {
            options.cancelRequested = &shared->cancelRequested;
            State state = State::finished;
            std::optional<PlayDiagramPDFExportError> error;
            try {
                writePlayDiagramPDF(*sequence, destination, options);
            } catch (const PlayDiagramPDFExportError& failure) {
                state = State::failed;
                error = failure;
            } catch (const PlayDiagramExportError&) {
                state = State::cancelled;
            }
            handOffToMainThread([self, state, error] {
                if (self)
                    self->complete(state, error);
            });
        });
}

void PlayDiagramPDFExportJob::cancel()
{
    m_shared->cancelRequested = true;
}

void PlayDiagramPDFExportJob::complete(State state, std::optional<PlayDiagramPDFExportError> error)
{
    if (m_state != State::running)
        return;
    m_state = state;
    m_error = error;
    if (state == State::finished)
        m_progress = 1.0;
    emit finished();
}
