#pragma once

#include "export/ExportTimeline.h"
#include "platform/media/MediaError.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AVFormatContext;

// The sound of a timeline: 48 kHz stereo float samples, piece after piece. Normal-speed pieces
// carry the source's samples as they are; slowed and ramped pieces go through one atempo graph
// for the whole clip (so the pitch stays), its tempo following the pieces (chained below 0.5);
// holds are silent. The output has exactly the timeline's length in samples, so sound and picture
// stay together.
//
// Threading: one thread renders; the sink runs on it.
class ExportAudioRenderer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    using Sink = std::function<bool(const float* interleaved, int sampleFrames)>;

    // None when the source has no sound track (the output then has none either).
    static std::unique_ptr<ExportAudioRenderer> open(const ExportTimeline& timeline,
                                                     MediaError* error);
    ~ExportAudioRenderer();

    int64_t totalSamples() const { return m_totalSamples; }
    // Renders the whole timeline into the sink in chunks; false when the sink refused a chunk or
    // the sound could not be read.
    bool render(const Sink& sink);

private:
    class SourceReader;
    class TempoGraph;

    ExportAudioRenderer() = default;
    bool writeSamples(const float* samples, int64_t count);
    bool writeSilence(int64_t count);
    bool writeSounding(const float* samples, int64_t count);
    bool flushChunk(bool all);

    ExportTimeline m_timeline;
    std::unique_ptr<SourceReader> m_reader;
    std::unique_ptr<TempoGraph> m_tempo;
    int64_t m_totalSamples = 0;
    // Holds as (position among the sounding samples, length): their silence goes in between.
    std::vector<std::pair<int64_t, int64_t>> m_holds;
    size_t m_nextHold = 0;
    int64_t m_bearingWritten = 0;
    int64_t m_written = 0;
    std::vector<float> m_chunk;
    const Sink* m_sink = nullptr;
};

// Speeds of the atempo stages whose product is the speed (each within atempo's 0.5 ... 100).
std::vector<double> atempoStages(double speed, int stageCount);
