#include "platform/peer/PeerTimings.h"

PeerTimings& peerTimings()
{
    static PeerTimings timings;
    return timings;
}
