#pragma once

#include "platform/media/FrameScrubberDecoder.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// Frames for a drag along a timeline, decoded off the main thread as fast as the pointer moves.
// show(t) asks for the frame at t (FrameTiming.h); a newer request replaces one not yet begun.
// A later time not far ahead is decoded on from the frame reached before, instead of a new seek
// to a key frame each time; the frames decoded since the last seek are kept, scaled, for drags
// that come back. While a far time takes long to decode, the frame reached so far is handed out
// every FrameScrubberDecoder::progressIntervalMs, so the picture keeps moving.
//
// Threading: create, call and destroy on the main thread. Decoding runs on a thread of the
// scrubber's own, started by the first show(); frameReady is emitted on the main thread, never
// from inside show(). The destructor does not wait for that thread: it tells it to stop, and the
// thread frees the decoder itself once its frame in progress is done (a player that goes while
// the user drags on to another file must not hold the window up). Nothing is handed out after
// the destructor.
class FrameScrubber : public QObject {
    Q_OBJECT
public:
    explicit FrameScrubber(const QString& path, QObject* parent = nullptr);
    ~FrameScrubber() override;

    // The largest picture handed out (960 x 540 unless set); applies to frames decoded later.
    void setMaxSize(QSize maxSize);
    void show(double seconds);
    // Drops the frames kept for drags that come back (after a drag, until the next).
    void releaseMemory();

signals:
    void frameReady(const ScrubFrame& frame);

private:
    // What the scrubber and its thread share; the thread holds it until it ends.
    struct Shared {
        QString path;
        std::mutex mutex; // guards everything below
        std::condition_variable wake;
        std::optional<double> requestSeconds; // the latest time asked for, not yet begun
        QSize maxSize{960, 540};
        bool stopping = false;
        bool releasing = false;
        std::optional<ScrubFrame> delivery; // the latest frame, not yet taken by the main thread
        bool deliveryPosted = false;
        FrameScrubber* owner = nullptr; // null once the scrubber has gone
    };

    // The decoding thread.
    static void run(const std::shared_ptr<Shared>& shared);
    static void deliver(Shared& shared, ScrubFrame frame); // hands a frame to the main thread
    static std::optional<double> takeNewerRequest(Shared& shared);
    static bool isStopping(Shared& shared);
    // The main thread.
    Q_INVOKABLE void handleDelivery();

    std::shared_ptr<Shared> m_shared;
    bool m_started = false;
};
