#pragma once

#include "platform/media/FrameScrubberDecoder.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Frames for a drag along a timeline, decoded off the main thread as fast as the pointer moves.
// show(t) asks for the frame at t (FrameTiming.h); a newer request replaces one not yet begun.
// A later time not far ahead is decoded on from the frame reached before, instead of a new seek
// to a key frame each time; the frames decoded since the last seek are kept, scaled, for drags
// that come back. While a far time takes long to decode, the frame reached so far is handed out
// every FrameScrubberDecoder::progressIntervalMs, so the picture keeps moving.
//
// Threading: create, call and destroy on the main thread. Decoding runs on a thread of the
// scrubber's own, started by the first show(); frameReady is emitted on the main thread, never
// from inside show(). The destructor stops and joins the thread.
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
    // The decoding thread.
    void run();
    void deliver(ScrubFrame frame); // hands a frame to the main thread
    std::optional<double> takeNewerRequest();
    bool isStopping();
    // The main thread.
    Q_INVOKABLE void handleDelivery();

    const QString m_path;
    std::mutex m_mutex; // guards everything below
    std::condition_variable m_wake;
    std::optional<double> m_requestSeconds; // the latest time asked for, not yet begun
    QSize m_maxSize{960, 540};
    bool m_stopping = false;
    bool m_releasing = false;
    std::optional<ScrubFrame> m_delivery; // the latest frame, not yet taken by the main thread
    bool m_deliveryPosted = false;
    std::thread m_thread; // last: started after, joined before everything above
};
