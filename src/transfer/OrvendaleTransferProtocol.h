#pragma once

#include "model/Date.h"
#include "model/Json.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

// The envelopes exchanged with the tablet applications: one compact JSON object per session
// message. The reader is strict: whole-second UTC dates ending in "Z", 64-bit integers, UUIDs in
// either case, known message types and error codes only; unknown keys are ignored and null
// reads as absent. The texts written here are read by the tablets and stay exactly as they are.
struct OrvendaleTransferProtocol {
    OrvendaleTransferProtocol() = delete;

    enum class MessageType {
        hello,
        analysisOffer,
        analysisPayload,
        productionOffer,
        productionPayload,
        conflictQuery,
        conflictResponse,
        offerAccepted,
        ack,
        error,
    };

    enum class TransferErrorCode {
        unsupportedVersion,
        invalidPayload,
        payloadTooLarge,
        conflictCancelled,
        networkFailed,
        receiverBusy,
    };

    struct Payload {
        std::optional<QString> appName;
        std::optional<QString> deviceName;
        std::optional<QString> platform;
        std::optional<QUuid> mediaId;
        std::optional<QString> videoFilename;
        std::optional<QString> displayTitle;
        std::optional<qint64> byteCount;
        std::optional<qint64> markCount;
        std::optional<QString> renameTo;
        std::optional<QString> decision;
        std::optional<TransferErrorCode> errorCode;
        std::optional<QString> errorMessage;
        std::optional<QUuid> importedMediaId;
        std::optional<QString> importedDisplayName;
        std::optional<QString> snapshotJSON;

        static Payload hello(const QString& deviceName);

        static Payload fromJson(const Json& json);
        Json toJson() const;
        bool operator==(const Payload&) const = default;
    };

    struct Envelope {
        qint64 protocolVersion = 1;
        MessageType messageType = MessageType::hello;
        QUuid messageId;
        Date sentAt;
        std::optional<Payload> payload;

        // Version 1, a new message id, sent now.
        static Envelope make(MessageType type, std::optional<Payload> payload = std::nullopt);

        // The UTF-8 bytes of the payload's snapshotJSON, when there is one.
        std::optional<QByteArray> snapshotData() const;

        static Envelope fromJson(const Json& json);
        Json toJson() const;
        // Throws DecodingError for anything that is not one readable envelope.
        static Envelope decode(const QByteArray& bytes);
        QByteArray encode() const;
    };

    // The error reply with its fixed message, or with another one.
    static Envelope errorReply(TransferErrorCode code);
    static Envelope errorReply(TransferErrorCode code, const QString& message);
    static QString errorMessage(TransferErrorCode code);

    static const char* messageTypeName(MessageType type);
    static const char* errorCodeName(TransferErrorCode code);
};

// The largest analysis accepted and production sent, in bytes (exactly this much is allowed).
inline constexpr qint64 kTransferMaximumDocumentBytes = 16 * 1024 * 1024;
