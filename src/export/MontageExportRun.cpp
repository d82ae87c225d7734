#include "export/MontageExportRun.h"

#include "export/ExportFileNaming.h"
#include "export/ExportFiles.h"
#include "export/ExportItemLanes.h"
#include "export/ExportOptions.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegRunner.h"
#include "export/MontageConcatenation.h"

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
        if (m_items.isEmpty())
            return finish(ExportRunOutcome::nothingExported,
                          QStringLiteral("La lista no tiene clips para unir."));
        if (!m_input.destinationFolder)
            return finish(ExportRunOutcome::nothingExported,
                          QStringLiteral("Selecciona una carpeta de destino antes de exportar."));
        // What a crashed export left in the destination goes before this one writes there.
        clearExportLeftovers(*m_input.destinationFolder);
        if (!makePieceFolder())
            return m_result;
        if (!writePieces() || cancelled())
            return finish(ExportRunOutcome::cancelled,
                          QStringLiteral("Exportación cancelada por el usuario."));
        if (m_pieces.isEmpty()) {
            report(1.0);
            return finish(ExportRunOutcome::nothingExported,
                          QStringLiteral("No se pudo exportar ningún clip."));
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
        m_result.statusMessage = message;
        return m_result;
    }

    bool makePieceFolder()
    {
        const QString root =
            m_input.temporaryRoot.isEmpty() ? QDir::tempPath() : m_input.temporaryRoot;
        // The pieces of a montage that crashed go first; a running one's hold their lock.
        clearLockedLeftovers(root, QStringLiteral("montage_"));
        m_pieceFolder = ExportWorkFolder::createNamed(
            root, QStringLiteral("montage_") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        if (!m_pieceFolder) {
            finish(ExportRunOutcome::failed,
                   QStringLiteral("No se pudo crear directorio temporal: ") +
                       QStringLiteral("no se puede escribir en %1").arg(root));
            return false;
        }
        return true;
    }

    QString piecePath(const QString& prefix, int index) const
    {
        return m_pieceFolder->filePath(QStringLiteral("%1%2.mp4").arg(prefix).arg(index));
    }

    // What writing one item gave: its piece and length, or the video to relink.
    struct Piece {
        QString path;
        qint64 expectedMs = 0;
        std::optional<ExportRelinkRequest> relink;
    };

    // The pieces, written side by side (exportItemLanes()) and gathered in item order; false
    // when cancelled before an item.
    bool writePieces()
    {
        pieceContext(); // made before the lanes share it
        const int count = int(m_items.size());
        std::vector<Piece> pieces(static_cast<size_t>(count));
        bool stopped = false;
        ExportItemLaneSteps steps;
        steps.mayTake = [&](int index) {
            report(std::min(double(index) / (count + 1), 0.88));
            stopped = cancelled();
            return !stopped;
        };
        steps.work = [&](int index) { pieces[size_t(index)] = writePiece(index); };
        runExportItemLanes(count, exportItemLanes(), steps);
        for (const Piece& piece : pieces) {
            if (piece.relink)
                m_result.relinkRequests << *piece.relink;
            if (!piece.path.isEmpty()) {
                m_pieces << piece.path;
                m_expectedTotalMs += piece.expectedMs;
            }
        }
        return !stopped;
    }

    Piece writePiece(int index)
    {
        const ProductionItem& item = m_items.at(index);
        if (item.kind != ProductionItemKind::clip) {
            const QString piece = piecePath(QStringLiteral("slide_"), index);
            if (!m_input.exportSlide)
                return {};
            // The slide writer draws with one animation writer: one slide at a time.
            const std::lock_guard slides(m_slideLock);
            if (const std::optional<qint64> length = m_input.exportSlide(item, piece, index + 1))
                return {piece, *length, std::nullopt};
            return {};
        }
        const ResolveResult resolved = resolveExportSegment(item, m_input.sources);
        if (resolved.failure) {
            if (resolved.failure->kind == ResolveFailure::Kind::videoNotFound) {
                return {QString(), 0,
                        ExportRelinkRequest{resolved.failure->mediaId,
                                            resolved.failure->videoFilename,
                                            resolved.failure->originalPath}};
            }
            return {};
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
            return {};
        return {piece,
                expectedOutputDurationMs(m_input.context, item, segment.startMs, segment.endMs),
                std::nullopt};
    }

    // Pieces are written at the join's size and rate, so that the join copies them as they are
    // instead of encoding them a second time.
    const ItemExportContext& pieceContext()
    {
        if (!m_pieceContext) {
            m_pieceContext = m_input.context;
            if (m_pieceContext->options.resolution == ExportResolution::original)
                m_pieceContext->options.resolution = ExportResolution::fullHD;
            m_pieceContext->framesPerSecond = kMontageFramesPerSecond;
        }
        return *m_pieceContext;
    }

    MontageExportRunResult join()
    {
        m_result.pieces = int(m_pieces.size());
        const QString output = reserveUniqueExportFile(
            *m_input.destinationFolder, sanitizedExportFileName(m_input.listName));
        if (output.isEmpty()) {
            report(1.0);
            return finish(ExportRunOutcome::failed,
                          QStringLiteral("Error concatenando clips del montaje."));
        }
        if (m_callbacks.joining)
            m_callbacks.joining(true);
        const bool joined =
            concatenateMontage(m_pieces, output, !m_input.context.options.mute,
                               exportJoinSize(m_input.context.options.resolution),
                               m_input.context.cancellation.get());
        if (m_callbacks.joining)
            m_callbacks.joining(false);
        report(1.0);
        if (cancelled()) {
            removeItemQuietly(output);
            return finish(ExportRunOutcome::cancelled,
                          QStringLiteral("Exportación cancelada por el usuario."));
        }
        if (!joined) {
            removeItemQuietly(output);
            return finish(ExportRunOutcome::failed,
                          QStringLiteral("Error concatenando clips del montaje."));
        }
        const std::optional<qint64> measured = probeFormatDurationMs(output);
        if (!montageDurationFits(measured, m_expectedTotalMs)) {
            removeItemQuietly(output);
            return finish(ExportRunOutcome::failed,
                          QStringLiteral("Error: el montaje generado no coincide con la duración "
                                         "esperada. No se guardó el archivo."));
        }
        m_result.completionFile = output;
        const QString length = formatExportTime(*measured);
        if (m_pieces.size() == m_items.size())
            return finish(ExportRunOutcome::completed,
                          QStringLiteral("Montaje guardado correctamente (%1).").arg(length));
        return finish(ExportRunOutcome::partial, QStringLiteral("Montaje guardado (%1 de %2 clips · %3).")
                                                     .arg(m_pieces.size())
                                                     .arg(m_items.size())
                                                     .arg(length));
    }

    const MontageExportRunInput& m_input;
    const MontageExportRunCallbacks& m_callbacks;
    QList<ProductionItem> m_items;
    std::unique_ptr<ExportWorkFolder> m_pieceFolder; // removed on every way out
    QStringList m_pieces;
    qint64 m_expectedTotalMs = 0;
    std::optional<ItemExportContext> m_pieceContext;
    std::mutex m_slideLock;
    MontageExportRunResult m_result;
};

} // namespace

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
