#pragma once

#include <QMetaType>
#include <QPointer>

#include <memory>

class PeerLink;
class PeerSession;

// The answer to one invitation. It may be kept for minutes and copied; the first call answers,
// later calls do nothing. When the last copy goes unanswered, the invitation is declined.
class PeerInvitationAnswer {
public:
    PeerInvitationAnswer() = default;
    explicit PeerInvitationAnswer(PeerLink* link);

    // True when the peer joined `session`: accepted, the link still up, no peer of that name in
    // the session already (a refused join ends the link).
    bool operator()(bool accept, PeerSession* session) const;
    bool isAnswered() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
Q_DECLARE_METATYPE(PeerInvitationAnswer)
