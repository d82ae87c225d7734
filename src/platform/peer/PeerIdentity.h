#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// This install's identity on the link: its display name and one EC P-256 key with a
// self-signed certificate, made once and kept in a file only its owner can read. Peers know
// each other by the SHA-256 of the public key, not by a chain of certificates.
struct PeerIdentity {
    QString displayName;
    QByteArray privateKeyPem;
    QByteArray certificatePem;
    QString fingerprint; // lower-case hex SHA-256 of the public key (SubjectPublicKeyInfo)

    // Reads the key file, or makes a new key into it (mode 0600, written whole or not at all).
    // A file that does not read as a key is set aside as "<name>.unreadable-<time>" first.
    static std::optional<PeerIdentity> loadOrCreate(const QString& keyFilePath,
                                                    const QString& displayName, QString* error);
    // In the application's data folder, outside the store's folders.
    static QString defaultKeyFilePath();
};

// The fingerprint of a certificate in DER form, as PeerIdentity computes its own.
QString peerFingerprintOfCertificateDer(const QByteArray& der);
