#include "platform/peer/PeerLog.h"

Q_LOGGING_CATEGORY(lcPeer, "quillmere.peer", QtInfoMsg)
