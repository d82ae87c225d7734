#pragma once

#include "export/ExportTimeline.h"
#include "platform/media/MediaError.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AVFormatContext;

// The sound of a timeline: 48 kHz stereo float samples, piece after piece, each piece exactly in
// its own stretch of the output clock, so that every output instant sounds the source instant its
// picture shows. Normal-speed pieces carry the source's samples as they are; slowed and ramped
// pieces go through an atempo chain of their own (so the pitch stays, chained below 0.5), read
// with a lead on both sides so that the filter runs steady over the piece, and placed by where
// the filter puts a sound's attack at that speed; holds are silent. Each piece fades in over the
// last 5 ms of the one before, so no cut clicks. The output has exactly the timeline's length in
// samples.
//
// Threading: one thread renders; the sink runs on it. The filter's placement at a speed is
// measured once per process and shared under a lock.
class ExportAudioRenderer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    using Sink = std::function<bool(const float* interleaved, int sampleFrames)>;

    // None when the source has no sound track (the output then has none either).
    static std::unique_ptr<ExportAudioRenderer> open(const ExportTimeline& timeline,
                                                     MediaError* error);
    ~ExportAudioRenderer();

    // The length of a file's sound (the container's, else its sound stream's), also of a file
    // without pictures; none when it has no sound or does not say. Blocks on the file.
    static std::optional<double> soundDurationSeconds(const QString& path);

    int64_t totalSamples() const { return m_totalSamples; }
    // Renders the whole timeline into the sink in chunks; false when the sink refused a chunk or
    // the sound could not be read.
    bool render(const Sink& sink);

    // Stretches interleaved stereo samples to the speed through one chain (flushed at the end).
    static bool stretchSamples(double speed, const std::vector<float>& input,
                               std::vector<float>& output);

private:
    class SourceReader;
    class TempoGraph;

    ExportAudioRenderer() = default;
    bool writeSamples(const float* samples, int64_t count);
    bool flushChunk(bool all);
    bool renderPlain(const ExportTimelinePiece& piece, int64_t length);
    bool renderStretched(const ExportTimelinePiece& piece, int64_t length);
    // The samples of one piece in order: its length, then what follows it for the next fade.
    void beginPiece(int64_t length);
    bool appendPiece(const float* samples, int64_t count);
    bool endPiece();

    ExportTimeline m_timeline;
    std::unique_ptr<SourceReader> m_reader;
    int64_t m_totalSamples = 0;
    int64_t m_written = 0;
    std::vector<float> m_chunk;
    const Sink* m_sink = nullptr;
    int64_t m_pieceLength = 0;
    int64_t m_pieceDone = 0;
    std::vector<float> m_tail;     // the piece before, going on past its end
    std::vector<float> m_nextTail; // the current piece's
    std::vector<float> m_faded;
};

// Speeds of the atempo stages whose product is the speed (each within atempo's 0.5 ... 100).
std::vector<double> atempoStages(double speed, int stageCount);
// How many stages a speed needs (one from 0.5 up).
int atempoStageCount(double speed);
// Where an atempo chain at the speed puts the attack of a sound that enters it at input sample q:
// at output sample q / speed + this offset (negative: earlier).
int64_t atempoAttackOffsetSamples(double speed);
