#include "export/MontageExportRun.h"

#include "export/ExportFileNaming.h"
#include "export/ExportFiles.h"
#include "export/ExportItemLanes.h"
#include "export/ExportOptions.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegRunner.h"
#include "export/MontageConcatenation.h"
#include "export/ProductionItemExport.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

class MontageRun {
public:
    MontageRun(const MontageExportRunInput& input, const MontageExportRunCallbacks& callbacks)
        : m_input(input), m_callbacks(callbacks)
    {
    }

    MontageExportRunResult run()
    {
        m_items = m_input.items;
        sortProductionItemsByPosition(m_items);
        m_result.total = int(m_items.size());
        report(0);
        // A destination that takes no file refuses the run before its first piece.
        if (m_input.destinationFolder) {
            if (const auto issue = probeExportFolder(*m_input.destinationFolder))
                return failedBy(*issue);
        }
        if (m_items.isEmpty())
            return finish(ExportRunOutcome::nothingExported,
                          localizedAppString("production.montaje.lista.sin.clips"));
        if (!m_input.destinationFolder)
            return finish(
                ExportRunOutcome::nothingExported,
                localizedAppString("production.selecciona.una.carpeta.antes.de.exportar"));
        // What a crashed export left in the destination goes before this one writes there.
        clearExportLeftovers(*m_input.destinationFolder);
        if (!makePieceFolder())
            return m_result;
        m_stream = std::make_unique<MontageJoinStream>(
            *m_input.destinationFolder, !m_input.context.options.mute,
            exportJoinSize(m_input.context.options.resolution), m_input.context.cancellation.get());
        const bool taken = writePieces();
        if (m_folderIssue) // the pieces written before it make no montage
            return failedBy(*m_folderIssue);
        if (!taken || cancelled())
            return finish(ExportRunOutcome::cancelled,
                          localizedAppString("production.export.cancelada.por.el.usuario"));
        if (m_pieces.isEmpty()) {
            report(1.0);
            return finish(ExportRunOutcome::nothingExported,
                          localizedAppString("production.export.no.se.pudo.exportar.ningun.clip"));
        }
        report(0.92);
        return join();
    }

private:
    bool cancelled() const
    {
        return m_input.context.cancellation && m_input.context.cancellation->isCancelled();
    }

    void report(double value)
    {
        m_result.progress = value;
        if (m_callbacks.progress)
            m_callbacks.progress(value);
    }

    MontageExportRunResult finish(ExportRunOutcome outcome, const QString& message)
    {
        m_result.outcome = outcome;
        m_result.statusMessage = withPastVideoEndItems(message, m_result.pastVideoEnd);
        return m_result;
    }

    // A folder the montage cannot be written into, named; no file is kept.
    MontageExportRunResult failedBy(const ExportFolderIssue& issue)
    {
        m_result.completionFile.reset();
        return finish(ExportRunOutcome::failed, exportFolderIssueMessage(issue));
    }

    QString pieceRoot() const
    {
        return m_input.temporaryRoot.isEmpty() ? QDir::tempPath() : m_input.temporaryRoot;
    }

    // After a write failed: whether the destination (where the montage goes) or the pieces'
    // folder is to blame, for a file of about that many bytes.
    std::optional<ExportFolderIssue> folderIssueAfterFailure(qint64 expectedBytes) const
    {
        if (cancelled())
            return std::nullopt;
        for (const QString& folder : {*m_input.destinationFolder, pieceRoot()}) {
            if (auto issue = exportFolderIssueAfterFailure(folder, expectedBytes))
                return issue;
        }
        return std::nullopt;
    }

    bool makePieceFolder()
    {
        const QString root = pieceRoot();
        // The pieces of a montage that crashed go first; a running one's hold their lock.
        clearLockedLeftovers(root, QStringLiteral("montage_"));
        m_pieceFolder = ExportWorkFolder::createNamed(
            root, QStringLiteral("montage_") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        if (!m_pieceFolder) {
            finish(ExportRunOutcome::failed,
                   localizedAppFormat("production.montaje.no.se.pudo.crear.temporal.fmt", {root}));
            return false;
        }
        return true;
    }

    QString piecePath(const QString& prefix, int index) const
    {
        return m_pieceFolder->filePath(QStringLiteral("%1%2.mp4").arg(prefix).arg(index));
    }

    // What writing one item gave: its piece and length, the video to relink, or the folder
    // that took no piece.
    struct Piece {
        QString path;
        qint64 expectedMs = 0;
        std::optional<ExportRelinkRequest> relink;
        std::optional<ExportFolderIssue> folderIssue;
        bool failedWriting = false; // a write was tried and failed
        bool slide = false;
        std::optional<QString> pastVideoEnd; // the item's name
    };

    static Piece failedWrite()
    {
        Piece piece;
        piece.failedWriting = true;
        return piece;
    }

    // The pieces, written side by side (exportItemLanes()) and gathered in item order, each
    // handed to the join stream once those before it are done; false when cancelled before an
    // item.
    bool writePieces()
    {
        pieceContext(); // made before the lanes share it
        const int count = int(m_items.size());
        std::vector<Piece> pieces(static_cast<size_t>(count));
        std::vector<bool> done(static_cast<size_t>(count), false);
        int handed = 0;
        bool stopped = false;
        ExportItemLaneSteps steps;
        steps.mayTake = [&](int index) {
            if (m_folderIssue)
                return false;
            report(std::min(double(index) / (count + 1), 0.88));
            stopped = cancelled();
            return !stopped;
        };
        steps.work = [&](int index) { pieces[size_t(index)] = writePiece(index); };
        steps.finished = [&](int index) {
            done[size_t(index)] = true;
            if (!m_folderIssue)
                m_folderIssue = pieces[size_t(index)].folderIssue;
            for (; handed < count && done[size_t(handed)]; ++handed) {
                const Piece& piece = pieces[size_t(handed)];
                if (!piece.path.isEmpty())
                    m_stream->append(piece.path, piece.slide ? MontageJoinStream::PieceKind::slide
                                                             : MontageJoinStream::PieceKind::clip);
            }
        };
        runExportItemLanes(count, m_lanes, steps);
        if (m_folderIssue)
            return true;
        for (const Piece& piece : pieces) {
            if (piece.relink)
                m_result.relinkRequests << *piece.relink;
            if (piece.pastVideoEnd)
                m_result.pastVideoEnd << *piece.pastVideoEnd;
            if (!piece.path.isEmpty()) {
                m_pieces << piece.path;
                m_expectedTotalMs += piece.expectedMs;
            }
        }
        return !stopped;
    }

    Piece writePiece(int index)
    {
        Piece piece = writePieceOf(m_items.at(index), index);
        if (piece.path.isEmpty() && piece.failedWriting)
            piece.folderIssue = folderIssueAfterFailure(
                expectedExportBytes(m_input.context, m_items.at(index), m_input.sources));
        return piece;
    }

    Piece writePieceOf(const ProductionItem& item, int index)
    {
        if (item.kind != ProductionItemKind::clip) {
            const QString piece = piecePath(QStringLiteral("slide_"), index);
            if (!m_input.exportSlide)
                return {};
            // The slide writer draws with one animation writer: one slide at a time.
            const std::lock_guard slides(m_slideLock);
            if (const std::optional<qint64> length = m_input.exportSlide(item, piece, index + 1)) {
                Piece written{piece, *length, std::nullopt};
                written.slide = true;
                return written;
            }
            return failedWrite();
        }
        const ResolveResult resolved = resolveExportSegment(item, m_input.sources);
        if (resolved.failure) {
            if (resolved.failure->kind == ResolveFailure::Kind::videoNotFound) {
                return {QString(), 0,
                        ExportRelinkRequest{resolved.failure->mediaId,
                                            resolved.failure->videoFilename,
                                            resolved.failure->originalPath}};
            }
            Piece left;
            // Nothing of it lies in its video: no piece, and the result names it.
            if (resolved.failure->kind == ResolveFailure::Kind::pastVideoEnd)
                left.pastVideoEnd =
                    exportItemName(index + 1, itemTitle(item, resolved.failure->mark));
            return left;
        }
        const ResolvedSegment& segment = *resolved.segment;
        if (!QFileInfo(segment.sourcePath).isFile())
            return {};
        const QString piece = piecePath(QStringLiteral("clip_"), index);
        const bool detailed = effectiveDetailedEdit(item, m_input.context.legacyDetailedEdit)
                                  .has_value();
        const bool overlays = m_input.includeOverlayText;
        if (!exportPreparedItem(pieceContext(), item, segment.mark, segment.sourcePath,
                                segment.startMs, segment.endMs, piece, overlays,
                                detailed ? true : overlays))
            return failedWrite();
        return {piece,
                expectedOutputDurationMs(m_input.context, item, segment.startMs, segment.endMs),
                std::nullopt};
    }

    QString itemTitle(const ProductionItem& item, const std::optional<Mark>& mark) const
    {
        if (m_input.itemTitle)
            return m_input.itemTitle(item, mark);
        return item.titleOverride.value_or(QString());
    }

    const ItemExportContext& pieceContext()
    {
        if (!m_pieceContext)
            m_pieceContext = montagePieceContext(m_input.context, m_items, m_lanes);
        return *m_pieceContext;
    }

    qint64 expectedMontageBytes() const
    {
        qint64 bytes = 0;
        for (const ProductionItem& item : m_items)
            bytes += expectedExportBytes(m_input.context, item, m_input.sources);
        return bytes;
    }

    MontageExportRunResult join()
    {
        m_result.pieces = int(m_pieces.size());
        // Held until the montage is written over its name or its name is given back.
        const ReservedExportFile reserved = reserveUniqueExportFile(
            *m_input.destinationFolder, sanitizedExportFileName(m_input.listName));
        const QString output = reserved.path;
        if (output.isEmpty()) {
            report(1.0);
            if (const auto issue = folderIssueAfterFailure(expectedMontageBytes()))
                return failedBy(*issue);
            return finish(ExportRunOutcome::failed,
                          localizedAppString("production.montaje.error.concatenando"));
        }
        if (m_callbacks.joining)
            m_callbacks.joining(true);
        // The stream has joined all but the last pieces meanwhile; the other joins are the way
        // when it could not.
        const bool joined =
            m_stream->finish(output) ||
            (!cancelled() && concatenateMontage(m_pieces, output, !m_input.context.options.mute,
                                                exportJoinSize(m_input.context.options.resolution),
                                                m_input.context.cancellation.get()));
        m_stream.reset();
        if (m_callbacks.joining)
            m_callbacks.joining(false);
        report(1.0);
        if (cancelled()) {
            removeItemQuietly(output);
            return finish(ExportRunOutcome::cancelled,
                          localizedAppString("production.export.cancelada.por.el.usuario"));
        }
        if (!joined) {
            removeItemQuietly(output);
            if (const auto issue = folderIssueAfterFailure(expectedMontageBytes()))
                return failedBy(*issue);
            return finish(ExportRunOutcome::failed,
                          localizedAppString("production.montaje.error.concatenando"));
        }
        const std::optional<qint64> measured =
            measuredExportDurationMs(output, ExportDurationProbe::containerFirst);
        if (!montageDurationFits(measured, m_expectedTotalMs)) {
            removeItemQuietly(output);
            return finish(ExportRunOutcome::failed,
                          localizedAppString("production.montaje.duracion.no.coincide"));
        }
        m_result.completionFile = output;
        const QString length = formatExportTime(*measured);
        if (m_pieces.size() == m_items.size())
            return finish(ExportRunOutcome::completed,
                          localizedAppFormat("production.montaje.guardado.fmt", {length}));
        return finish(
            ExportRunOutcome::partial,
            localizedAppFormat("production.montaje.guardado.parcial.fmt",
                               {qint64(m_pieces.size()), qint64(m_items.size()), length}));
    }

    const MontageExportRunInput& m_input;
    const MontageExportRunCallbacks& m_callbacks;
    QList<ProductionItem> m_items;
    std::unique_ptr<ExportWorkFolder> m_pieceFolder; // removed on every way out
    std::unique_ptr<MontageJoinStream> m_stream;     // ends before the piece folder goes
    std::optional<ExportFolderIssue> m_folderIssue;  // the lanes' own while they run
    QStringList m_pieces;
    qint64 m_expectedTotalMs = 0;
    std::optional<ItemExportContext> m_pieceContext;
    const int m_lanes = exportItemLanes();
    std::mutex m_slideLock;
    MontageExportRunResult m_result;
};

} // namespace

ItemExportContext montagePieceContext(const ItemExportContext& context,
                                      const QList<ProductionItem>& items, int lanes)
{
    ItemExportContext pieces = context;
    if (pieces.options.resolution == ExportResolution::original)
        pieces.options.resolution = ExportResolution::fullHD;
    pieces.framesPerSecond = kMontageFramesPerSecond;
    pieces.encoderThreads = exportEncoderThreads(lanes);
    // Detailed edits are always the engine's composition: the plain clips beside them are too.
    pieces.composeEveryClip =
        std::any_of(items.begin(), items.end(), [&](const ProductionItem& item) {
            return item.kind == ProductionItemKind::clip &&
                   effectiveDetailedEdit(item, context.legacyDetailedEdit).has_value();
        });
    return pieces;
}

bool montageDurationFits(std::optional<qint64> measuredMs, qint64 expectedTotalMs)
{
    if (!measuredMs)
        return false;
    const qint64 upper = std::max(expectedTotalMs + 90000,
                                  qint64(std::trunc(double(expectedTotalMs) * 1.75)));
    const qint64 lower = qint64(std::trunc(double(expectedTotalMs) * 0.45));
    return *measuredMs <= upper && *measuredMs >= lower;
}

MontageExportRunResult runMontageExport(const MontageExportRunInput& input,
                                        const MontageExportRunCallbacks& callbacks)
{
    MontageRun run(input, callbacks);
    return run.run();
}
