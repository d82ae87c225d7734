#include "transfer/OrvendaleTransferProtocol.h"

#include "model/JsonCoding.h"
#include "model/JsonText.h"

#include <QDateTime>

#include <array>

using Protocol = OrvendaleTransferProtocol;

namespace {
using MessageType = Protocol::MessageType;
using ErrorCode = Protocol::TransferErrorCode;

constexpr std::array<EnumText<MessageType>, 10> kMessageTypes{{
    {MessageType::hello, "hello"},
    {MessageType::analysisOffer, "analysisOffer"},
    {MessageType::analysisPayload, "analysisPayload"},
    {MessageType::productionOffer, "productionOffer"},
    {MessageType::productionPayload, "productionPayload"},
    {MessageType::conflictQuery, "conflictQuery"},
    {MessageType::conflictResponse, "conflictResponse"},
    {MessageType::offerAccepted, "offerAccepted"},
    {MessageType::ack, "ack"},
    {MessageType::error, "error"},
}};

constexpr std::array<EnumText<ErrorCode>, 6> kErrorCodes{{
    {ErrorCode::unsupportedVersion, "unsupportedVersion"},
    {ErrorCode::invalidPayload, "invalidPayload"},
    {ErrorCode::payloadTooLarge, "payloadTooLarge"},
    {ErrorCode::conflictCancelled, "conflictCancelled"},
    {ErrorCode::networkFailed, "networkFailed"},
    {ErrorCode::receiverBusy, "receiverBusy"},
}};

// RFC 3339 with whole seconds in UTC: "2025-03-01T10:15:30Z" and nothing else.
Date transferDateFromJson(const Json& value)
{
    const QString text = stringFromJson(value);
    static const QString pattern = QStringLiteral("dddd-dd-ddTdd:dd:ddZ");
    bool shaped = text.size() == pattern.size();
    for (qsizetype i = 0; shaped && i < text.size(); ++i) {
        shaped = pattern[i] == u'd' ? text[i].isDigit() && text[i].unicode() < 128
                                    : text[i] == pattern[i];
    }
    if (!shaped)
        throw DecodingError(DecodingError::Kind::dataCorrupted, QString(),
                            QStringLiteral("Expected date string to be ISO8601-formatted."));
    return iso8601DateFromJson(value);
}

template <class T> void writeOptional(Json& json, const char* key, const std::optional<T>& value)
{
    if (value)
        json[key] = *value;
}
} // namespace

Protocol::Payload Protocol::Payload::hello(const QString& deviceName)
{
    Payload payload;
    payload.appName = QStringLiteral("Quillmere");
    payload.deviceName = deviceName;
    payload.platform = QStringLiteral("macOS");
    return payload;
}

Protocol::Payload Protocol::Payload::fromJson(const Json& json)
{
    const JsonReader reader(json);
    Payload payload;
    payload.appName = reader.optionalString("appName");
    payload.deviceName = reader.optionalString("deviceName");
    payload.platform = reader.optionalString("platform");
    payload.mediaId = reader.optionalUuid("mediaId");
    payload.videoFilename = reader.optionalString("videoFilename");
    payload.displayTitle = reader.optionalString("displayTitle");
    payload.byteCount = reader.optionalInt("byteCount");
    payload.markCount = reader.optionalInt("markCount");
    payload.renameTo = reader.optionalString("renameTo");
    payload.decision = reader.optionalString("decision");
    payload.errorCode =
        reader.optionalEnum<ErrorCode>("errorCode", kErrorCodes, "TransferErrorCode");
    payload.errorMessage = reader.optionalString("errorMessage");
    payload.importedMediaId = reader.optionalUuid("importedMediaId");
    payload.importedDisplayName = reader.optionalString("importedDisplayName");
    payload.snapshotJSON = reader.optionalString("snapshotJSON");
    return payload;
}

Json Protocol::Payload::toJson() const
{
    Json json = Json::object();
    writeOptional(json, "appName", appName);
    writeOptional(json, "deviceName", deviceName);
    writeOptional(json, "platform", platform);
    if (mediaId)
        json["mediaId"] = jsonFromUuid(*mediaId);
    writeOptional(json, "videoFilename", videoFilename);
    writeOptional(json, "displayTitle", displayTitle);
    writeOptional(json, "byteCount", byteCount);
    writeOptional(json, "markCount", markCount);
    writeOptional(json, "renameTo", renameTo);
    writeOptional(json, "decision", decision);
    if (errorCode)
        json["errorCode"] = errorCodeName(*errorCode);
    writeOptional(json, "errorMessage", errorMessage);
    if (importedMediaId)
        json["importedMediaId"] = jsonFromUuid(*importedMediaId);
    writeOptional(json, "importedDisplayName", importedDisplayName);
    writeOptional(json, "snapshotJSON", snapshotJSON);
    return json;
}

Protocol::Envelope Protocol::Envelope::make(MessageType type, std::optional<Payload> payload)
{
    Envelope envelope;
    envelope.protocolVersion = 1;
    envelope.messageType = type;
    envelope.messageId = QUuid::createUuid();
    // Written in whole seconds: the reader refuses a fraction.
    envelope.sentAt = Date::fromUnixSeconds(double(QDateTime::currentSecsSinceEpoch()));
    envelope.payload = std::move(payload);
    return envelope;
}

std::optional<QByteArray> Protocol::Envelope::snapshotData() const
{
    if (!payload || !payload->snapshotJSON)
        return std::nullopt;
    return payload->snapshotJSON->toUtf8();
}

Protocol::Envelope Protocol::Envelope::fromJson(const Json& json)
{
    const JsonReader reader(json);
    Envelope envelope;
    envelope.protocolVersion = reader.requiredInt("protocolVersion");
    envelope.messageType =
        reader.requiredEnum<MessageType>("messageType", kMessageTypes, "MessageType");
    envelope.messageId = reader.requiredUuid("messageId");
    envelope.sentAt =
        decodingAt("sentAt", [&] { return transferDateFromJson(reader.required("sentAt")); });
    envelope.payload = reader.optionalRecord<Payload>("payload");
    return envelope;
}

Json Protocol::Envelope::toJson() const
{
    Json json = Json::object();
    json["protocolVersion"] = protocolVersion;
    json["messageType"] = messageTypeName(messageType);
    json["messageId"] = jsonFromUuid(messageId);
    json["sentAt"] = jsonFromIso8601Date(sentAt);
    if (payload)
        json["payload"] = payload->toJson();
    return json;
}

Protocol::Envelope Protocol::Envelope::decode(const QByteArray& bytes)
{
    // The analysis text, up to 16 MiB, is read once into its QString; the document holds an
    // empty string in its place, which the reader checks as it checks any other.
    JsonStringCapture snapshot{{QByteArrayLiteral("payload"), QByteArrayLiteral("snapshotJSON")},
                               {}};
    Envelope envelope = fromJson(parseJsonDocument(bytes, snapshot));
    if (envelope.payload && envelope.payload->snapshotJSON)
        envelope.payload->snapshotJSON = std::move(snapshot.text);
    return envelope;
}

QByteArray Protocol::Envelope::encode() const
{
    return dumpJsonDocument(toJson());
}

QString Protocol::errorMessage(TransferErrorCode code)
{
    switch (code) {
    case TransferErrorCode::unsupportedVersion:
        return QStringLiteral("Actualiza Quillmere en el Mac.");
    case TransferErrorCode::invalidPayload:
        return QStringLiteral("Snapshot de análisis no válido.");
    case TransferErrorCode::payloadTooLarge:
        return QStringLiteral("El análisis supera el tamaño máximo.");
    case TransferErrorCode::conflictCancelled:
        return QStringLiteral("Importación cancelada en el Mac.");
    case TransferErrorCode::receiverBusy:
        return QStringLiteral("El Mac tiene análisis pendientes de abrir.");
    case TransferErrorCode::networkFailed:
        break;
    }
    return {};
}

Protocol::Envelope Protocol::errorReply(TransferErrorCode code)
{
    return errorReply(code, errorMessage(code));
}

Protocol::Envelope Protocol::errorReply(TransferErrorCode code, const QString& message)
{
    Payload payload;
    payload.errorCode = code;
    payload.errorMessage = message;
    return Envelope::make(MessageType::error, payload);
}

const char* Protocol::messageTypeName(MessageType type)
{
    return enumText(type, std::span<const EnumText<MessageType>>(kMessageTypes));
}

const char* Protocol::errorCodeName(TransferErrorCode code)
{
    return enumText(code, std::span<const EnumText<ErrorCode>>(kErrorCodes));
}
