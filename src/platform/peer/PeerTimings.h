#pragma once

// Every timer and wait of the peer link and of the transfer built on it, in one place: the
// application keeps the defaults, tests shorten them. Read on the main thread only.
struct PeerTimings {
    int helloTimeoutMs = 5000; // from the TCP connection to the peer's LINK_HELLO
    int pingIntervalMs = 5000;
    int silenceTimeoutMs = 15000; // no byte for this long: the peer is gone
    int sendRetryWaitMs = 50;     // between two attempts to send one envelope
    int closingLingerMs = 10000;  // a closed link's last bytes may take this long to leave
};

PeerTimings& peerTimings();
