#pragma once

#include "export/ExportCancellation.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Joining the piece files of a montage into its final MP4 file.
//
// Threading: the joins block (they read, encode and write whole files); call them from a worker
// thread. The cancellation stops them between packets and the ffmpeg program at once.

// The montage's picture rate: its pieces are written at it, and pieces of another rate are
// encoded again at it.
inline constexpr int kMontageFramesPerSecond = 30;

// The engine's join. One piece is copied as it is. Two or more: the pictures are copied packet
// for packet when every piece is H.264 at the render size with one encoder setting (the pieces of
// a montage are written so); pieces that differ are first encoded again at the render size and
// 30 fps. With keepSound the sound is encoded once over the whole montage, each piece's own
// sound or silence where it has none, always exactly as long as its picture. Pieces encoded
// again and the output (index at the start) are written in a working folder inside the output's
// folder (ExportWorkFolder: removed on every way out, and by the next export after a crash) and
// the output is moved into place only when complete, so a failed or cancelled join (or an empty
// list, which answers false) leaves a file found at the output as it was. A piece with no picture
// or no length fails the join.
bool concatenateMontageFiles(const QStringList& pieces, const QString& outputPath, bool keepSound,
                             QSize renderSize, ExportCancellation* cancellation = nullptr);

// The engine's join by copy alone, for pieces written to be joined: when there are two or more
// and every one is H.264 at the render size with one encoder setting, their pictures are copied
// packet for packet and the sound is made as concatenateMontageFiles makes it (silence where a
// piece has none). Otherwise nothing is written and notApplicable says so, for the caller to join
// them another way. The output is moved into place only when complete.
enum class CopyJoinResult { joined, notApplicable, failed };
CopyJoinResult concatenateMatchingFiles(const QStringList& pieces, const QString& outputPath,
                                        bool keepSound, QSize renderSize,
                                        ExportCancellation* cancellation = nullptr);

// The montage's joins in order until one succeeds: the engine's join with the sound asked for,
// the same without sound, then the ffmpeg program's filtered join with that sound and without,
// all in one working folder. With the sound off each way is tried once. The cancellation is
// checked before every join.
bool concatenateMontage(const QStringList& pieces, const QString& outputPath, bool includeAudio,
                        QSize renderSize, ExportCancellation* cancellation = nullptr);

// The engine's join taken piece by piece while the montage's later pieces are still being written:
// each piece handed in (in montage order) is measured and copied into the joined file on the
// stream's own thread, so that the pieces' writing hides the join, the sound's encoding included,
// and only the last piece is left when they are done. It joins as concatenateMontageFiles does
// with the given sound, taking the picture setting from the first clip's piece (slides before it
// wait for it; slides alone take the first slide's): a piece that does not fit the render size or
// differs from that setting is encoded again first, and a piece that still differs ends the
// stream. So the clips stay as written and only the slides, written otherwise, are encoded again.
// It works in a working folder in the destination folder.
//
// Threading: append() and finish() are called from one thread (a worker); append() returns at
// once. The cancellation stops the stream between packets; destruction stops it after its piece.
class MontageJoinStream {
public:
    MontageJoinStream(const QString& destinationFolder, bool keepSound, QSize renderSize,
                      ExportCancellation* cancellation = nullptr);
    ~MontageJoinStream(); // removes its working folder with what lies in it
    MontageJoinStream(const MontageJoinStream&) = delete;
    MontageJoinStream& operator=(const MontageJoinStream&) = delete;

    enum class PieceKind { clip, slide };
    void append(const QString& piecePath, PieceKind kind = PieceKind::clip);
    // Waits for the pieces handed in, then moves the joined file to the output: true when two or
    // more pieces were handed in and every one of them went in whole (else the output is left
    // as it was, for another join to make).
    bool finish(const QString& outputPath);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

// The progress shown while the join runs, advanced every two seconds: 0.91 when nothing is shown
// yet, else 0.01 more up to 0.98.
double creptMontageProgress(std::optional<double> current);
inline constexpr int kMontageProgressCreepIntervalMs = 2000;
