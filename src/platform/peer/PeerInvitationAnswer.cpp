#include "platform/peer/PeerInvitationAnswer.h"

#include "platform/peer/PeerLink.h"
#include "platform/peer/PeerSession.h"

struct PeerInvitationAnswer::State {
    QPointer<PeerLink> link;
    bool answered = false;

    void answer(bool accept)
    {
        answered = true;
        if (link && link->phase() == PeerLink::Phase::invitation)
            link->sendFrame(PeerFrameType::inviteReply, QByteArray(1, char(accept ? 1 : 0)));
    }
    ~State()
    {
        if (!answered && link) {
            answer(false);
            link->close();
        }
    }
};

PeerInvitationAnswer::PeerInvitationAnswer(PeerLink* link) : m_state(std::make_shared<State>())
{
    m_state->link = link;
}

bool PeerInvitationAnswer::operator()(bool accept, PeerSession* session) const
{
    if (!m_state || m_state->answered)
        return false;
    PeerLink* link = m_state->link;
    if (!link || link->phase() != PeerLink::Phase::invitation) {
        m_state->answered = true;
        return false;
    }
    if (!accept || !session) {
        m_state->answer(false);
        link->close();
        return false;
    }
    m_state->answer(true);
    if (!session->attach(link)) {
        link->close();
        return false;
    }
    return true;
}

bool PeerInvitationAnswer::isAnswered() const
{
    return !m_state || m_state->answered;
}
