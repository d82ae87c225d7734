#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr int kMaximumPeerNameBytes = 63;

// A display name as a peer sends it: valid UTF-8, 1 to 63 bytes, no control characters.
std::optional<QString> peerNameFromUtf8(const QByteArray& utf8);
bool isValidPeerName(const QString& name);

// The longest start of `text` that fits in `maximumBytes` of UTF-8, cut between characters.
QString truncatedToUtf8Bytes(const QString& text, int maximumBytes);

// "Quillmere · " and the computer's pretty name (PRETTY_HOSTNAME in the machine-info file),
// else its host name, else "Mac", within 63 bytes.
QString
computerPeerDisplayName(const QString& machineInfoPath = QStringLiteral("/etc/machine-info"));
// The computer's own name without the prefix, as above.
QString computerName(const QString& machineInfoPath = QStringLiteral("/etc/machine-info"));

// A 64-character lower-case hexadecimal SHA-256.
bool isValidFingerprint(const QString& text);
