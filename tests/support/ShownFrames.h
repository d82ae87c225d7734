#pragma once

#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "support/TestVideos.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <string>

// Every picture a drawing player hands its surfaces from now on, as the counters of TestVideos'
// videos: what a user could have seen, a frame shown for a moment included. Needs a player that
// draws (MpvCoreSettings{true, ...}) on a real display (support/RealDisplay.h).
class ShownFrames {
public:
    explicit ShownFrames(MediaPlayer* player) { follow(player); }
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
            if (m_host)
                m_frames.append(TestVideos::frameNumberInImage(m_host->frameImage()));
        });
    }
    bool draws() const { return m_host != nullptr; }
    void clear() { m_frames.clear(); }
    const QList<int>& frames() const { return m_frames; }
    // "87 88 90 …" for a failure's message.
    std::string text() const
    {
        std::string out;
        for (const int frame : m_frames)
            out += std::to_string(frame) + ' ';
        return out;
    }
    // The counters shown outside first..last (a picture without a counter is -1, outside too).
    QList<int> outside(int first, int last) const
    {
        QList<int> found;
        for (const int frame : m_frames)
            if (frame < first || frame > last)
                found.append(frame);
        return found;
    }

private:
    QPointer<MpvRenderHost> m_host;
    QMetaObject::Connection m_connection;
    QList<int> m_frames;
};
