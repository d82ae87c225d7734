#pragma once

#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "support/TestVideos.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <algorithm>
#include <initializer_list>
#include <string>

// Every picture a drawing player hands its surfaces from now on, as the counters of TestVideos'
// videos: what a user could have seen, a frame shown for a moment included. Needs a player that
// draws (MpvCoreSettings{true, ...}) on a real display (support/RealDisplay.h).
class ShownFrames {
public:
    // A picture black all over: a new player's, before its first frame (no frame of the video,
    // though its counter would read 0).
    static constexpr int blank = -2;

    explicit ShownFrames(MediaPlayer* player)
    {
        m_clock.start();
        follow(player);
    }
    ~ShownFrames() { QObject::disconnect(m_connection); }
    ShownFrames(const ShownFrames&) = delete;
    ShownFrames& operator=(const ShownFrames&) = delete;

    // A screen that replaces its player: the new one's pictures count from now on.
    void follow(MediaPlayer* player)
    {
        QObject::disconnect(m_connection);
        m_host = player ? player->renderHost() : nullptr;
        if (!m_host)
            return;
        m_connection = QObject::connect(m_host, &MpvRenderHost::frameReady, [this] {
            if (!m_host)
                return;
            m_frames.append(frameIn(m_host->frameImage()));
            m_times.append(m_clock.elapsed());
        });
    }
    bool draws() const { return m_host != nullptr; }
    void clear()
    {
        m_frames.clear();
        m_times.clear();
        m_clock.restart();
    }
    const QList<int>& frames() const { return m_frames; }
    // "87 88 90 …" for a failure's message.
    std::string text() const
    {
        std::string out;
        for (const int frame : m_frames)
            out += std::to_string(frame) + ' ';
        return out;
    }
    // What is wrong with the pictures, which should go through the runs in turn, each from its
    // first frame on in order up to its last (a run that need not reach it ends the pictures):
    // each frame after the one before it (a frame a busy decoder dropped may be missing, never a
    // run's first, nor a last it reaches), none twice but for redraws of the frame shown, a blank
    // picture only before the first frame. Empty when nothing is.
    struct Run {
        int first;
        int last;
        bool reachesLast = true;
    };
    std::string orderFault(std::initializer_list<Run> runs) const
    {
        return orderFaultAfter(blank, runs);
    }
    // The same, but for the picture shown before the runs, which may be drawn again first.
    std::string orderFaultAfter(int shownBefore, std::initializer_list<Run> runs) const
    {
        QList<int> pictures;
        for (const int frame : m_frames)
            if (pictures.isEmpty() ? frame != blank && frame != shownBefore
                                   : frame != pictures.last())
                pictures.append(frame);
        const auto fault = [&](const std::string& what) { return what + ": " + text(); };
        qsizetype at = 0;
        for (const Run& run : runs) {
            const std::string name =
                "the run " + std::to_string(run.first) + "-" + std::to_string(run.last);
            if (at == pictures.size() || pictures[at] != run.first)
                return fault(name + " does not start on its first frame");
            int previous = pictures[at++];
            while (run.reachesLast ? previous != run.last : at < pictures.size()) {
                if (at == pictures.size())
                    return fault(name + " ends before its last frame");
                if (pictures[at] <= previous || pictures[at] > run.last)
                    return fault("frame " + std::to_string(pictures[at]) + " after " +
                                 std::to_string(previous) + " in " + name);
                previous = pictures[at++];
            }
        }
        if (at != pictures.size())
            return fault("pictures after the last run");
        return {};
    }
    // What is wrong with the pictures, which should be the `count` frames from `first` on, each
    // once and in turn, after any redraws of the picture shown before (the frame at rest that play
    // goes on from). Empty when nothing is.
    std::string inTurnFault(int first, int count, int shownBefore) const
    {
        QList<int> pictures;
        for (const int frame : m_frames)
            if (pictures.isEmpty() ? frame != blank && frame != shownBefore
                                   : frame != pictures.last())
                pictures.append(frame);
        for (int i = 0; i < count; ++i) {
            if (i >= pictures.size())
                return "only " + std::to_string(i) + " frames from " + std::to_string(first) +
                       ": " + text();
            if (pictures[i] != first + i)
                return "frame " + std::to_string(pictures[i]) + " where " +
                       std::to_string(first + i) + " comes: " + text();
        }
        return {};
    }
    // What is wrong with the pictures from frame `first` on (what came before it is not looked
    // at) up to frame `last`: each frame in between once and in turn, redraws of a frame aside.
    // Empty when nothing is.
    std::string everyFrameFault(int first, int last) const
    {
        QList<int> pictures;
        for (const int frame : m_frames)
            if (pictures.isEmpty() || frame != pictures.last())
                pictures.append(frame);
        const qsizetype at = pictures.indexOf(first);
        if (at < 0)
            return "frame " + std::to_string(first) + " never shown: " + text();
        for (int frame = first + 1; frame <= last; ++frame) {
            const qsizetype i = at + frame - first;
            if (i >= pictures.size())
                return "only up to frame " + std::to_string(pictures.last()) + ": " + text();
            if (pictures[i] != frame)
                return "frame " + std::to_string(pictures[i]) + " where " + std::to_string(frame) +
                       " comes: " + text();
        }
        return {};
    }
    // The counters shown outside first..last (a picture without a counter is -1, outside too;
    // blank pictures are not frames of the video).
    QList<int> outside(int first, int last) const
    {
        QList<int> found;
        for (const int frame : m_frames)
            if (frame != blank && (frame < first || frame > last))
                found.append(frame);
        return found;
    }

    // The longest the picture stood still, in milliseconds: from the clear (or the construction)
    // to the first new frame, and from each new frame to the next one, up to the last picture.
    // Redraws of a frame, or of the one shown before, are not new frames.
    qint64 longestStandMs(int shownBefore = blank) const
    {
        qint64 longest = 0;
        qint64 since = 0;
        int last = shownBefore;
        for (qsizetype i = 0; i < m_frames.size(); ++i) {
            if (m_frames[i] == last)
                continue;
            longest = std::max(longest, m_times[i] - since);
            since = m_times[i];
            last = m_frames[i];
        }
        return longest;
    }

private:
    static int frameIn(const QImage& image)
    {
        const int counter = TestVideos::frameNumberInImage(image);
        if (counter > 0 || image.isNull())
            return counter;
        // Drawn before the player knew the video's shape, the picture lies between black bars at
        // its sides; frame 0's counter is black, over the video's grey-blue ground. Where the
        // middle row is not black is the picture.
        int left = image.width();
        int right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, image.height() / 2)) > 16) {
                left = std::min(left, x);
                right = x;
            }
        }
        if (right - left < 16)
            return blank;
        const QRect picture(left, 0, right - left + 1, image.height());
        return TestVideos::frameNumberInImage(image.copy(picture));
    }

    QPointer<MpvRenderHost> m_host;
    QMetaObject::Connection m_connection;
    QList<int> m_frames;
    QList<qint64> m_times; // when each picture came, in ms from the clear
    QElapsedTimer m_clock;
};
