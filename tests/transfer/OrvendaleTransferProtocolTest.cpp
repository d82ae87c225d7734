#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/TransferEnvelopeReceipt.h"
#include "transfer/TransferFailure.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"

#include <gtest/gtest.h>

using Protocol = OrvendaleTransferProtocol;

namespace {
QStringList keysOf(const Json& object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    keys.sort();
    return keys;
}

Json parsed(const QByteArray& bytes)
{
    return parseJsonDocument(bytes);
}

QByteArray envelopeText(const QByteArray& version, const QByteArray& type, const QByteArray& sentAt,
                        const QByteArray& payload = {})
{
    QByteArray text = R"({"protocolVersion":)" + version + R"(,"messageType":")" + type +
                      R"(","messageId":"0b8f4a7e-1d2c-4e5f-9a6b-7c8d9e0f1a2b","sentAt":")" +
                      sentAt + '"';
    if (!payload.isEmpty())
        text += R"(,"payload":)" + payload;
    return text + '}';
}
} // namespace

TEST(OrvendaleTransferProtocol, EachMessageOfTheComputerCarriesExactlyItsPayloadKeys)
{
    Protocol::Payload conflict;
    conflict.renameTo = QStringLiteral("Final (iPad 5/3/25)");
    conflict.decision = QStringLiteral("acceptRename");
    Protocol::Payload ack;
    ack.importedDisplayName = QStringLiteral("Final");
    Protocol::Payload offer;
    offer.displayTitle = QStringLiteral("Producción");
    offer.byteCount = 16 * 1024 * 1024;
    const struct {
        const char* what;
        Protocol::Envelope envelope;
        QStringList payloadKeys; // empty: no "payload" key at all
    } cases[] = {
        {"hello",
         Protocol::Envelope::make(Protocol::MessageType::hello, Protocol::Payload::hello("Sala")),
         {"appName", "deviceName", "platform"}},
        {"offerAccepted", Protocol::Envelope::make(Protocol::MessageType::offerAccepted), {}},
        {"conflictResponse",
         Protocol::Envelope::make(Protocol::MessageType::conflictResponse, conflict),
         {"decision", "renameTo"}},
        {"ack", Protocol::Envelope::make(Protocol::MessageType::ack, ack), {"importedDisplayName"}},
        {"error",
         Protocol::errorReply(Protocol::TransferErrorCode::payloadTooLarge),
         {"errorCode", "errorMessage"}},
        {"productionOffer",
         Protocol::Envelope::make(Protocol::MessageType::productionOffer, offer),
         {"byteCount", "displayTitle"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json json = parsed(c.envelope.encode());
        QStringList envelopeKeys{"messageId", "messageType", "protocolVersion", "sentAt"};
        if (!c.payloadKeys.isEmpty())
            envelopeKeys.append("payload");
        envelopeKeys.sort();
        EXPECT_EQ(keysOf(json), envelopeKeys);
        EXPECT_EQ(json["protocolVersion"], 1);
        EXPECT_EQ(json["messageType"], c.what);
        const std::string id = json["messageId"];
        EXPECT_EQ(QString::fromStdString(id), QString::fromStdString(id).toUpper());
        EXPECT_EQ(id.size(), 36u);
        const std::string sentAt = json["sentAt"];
        EXPECT_EQ(sentAt.size(), 20u);
        EXPECT_EQ(sentAt.back(), 'Z');
        if (!c.payloadKeys.isEmpty()) {
            EXPECT_EQ(keysOf(json["payload"]), c.payloadKeys);
        }
        // What is written reads back the same.
        const auto back = Protocol::Envelope::decode(c.envelope.encode());
        EXPECT_EQ(back.payload, c.envelope.payload);
        EXPECT_EQ(back.messageId, c.envelope.messageId);
        EXPECT_EQ(back.sentAt, c.envelope.sentAt);
    }
    const Json hello = parsed(cases[0].envelope.encode())["payload"];
    EXPECT_EQ(hello["appName"], "Quillmere");
    EXPECT_EQ(hello["platform"], "macOS");
    const Json error = parsed(cases[4].envelope.encode())["payload"];
    EXPECT_EQ(error["errorCode"], "payloadTooLarge");
    EXPECT_EQ(error["errorMessage"], "El análisis supera el tamaño máximo.");
}

TEST(OrvendaleTransferProtocol, ErrorRepliesHaveTheirFixedMessages)
{
    const struct {
        Protocol::TransferErrorCode code;
        const char* name;
        QString message;
    } cases[] = {
        {Protocol::TransferErrorCode::unsupportedVersion, "unsupportedVersion",
         "Actualiza Quillmere en el Mac."},
        {Protocol::TransferErrorCode::invalidPayload, "invalidPayload",
         "Snapshot de análisis no válido."},
        {Protocol::TransferErrorCode::payloadTooLarge, "payloadTooLarge",
         "El análisis supera el tamaño máximo."},
        {Protocol::TransferErrorCode::conflictCancelled, "conflictCancelled",
         "Importación cancelada en el Mac."},
    };
    for (const auto& c : cases) {
        const auto reply = Protocol::errorReply(c.code);
        EXPECT_EQ(reply.messageType, Protocol::MessageType::error);
        EXPECT_EQ(reply.payload->errorMessage, c.message);
        EXPECT_STREQ(Protocol::errorCodeName(c.code), c.name);
    }
}

TEST(OrvendaleTransferProtocol, TheReaderIsStrictAboutWhatMattersAndIgnoresTheRest)
{
    const QByteArray date = "2025-03-01T10:15:30Z";
    const struct {
        const char* what;
        QByteArray text;
        TransferReceipt::Action action;
    } cases[] = {
        {"hello", envelopeText("1", "hello", date), TransferReceipt::Action::handle},
        {"version 0", envelopeText("0", "analysisOffer", date), TransferReceipt::Action::handle},
        {"version -1", envelopeText("-1", "analysisPayload", date),
         TransferReceipt::Action::handle},
        {"version 2", envelopeText("2", "hello", date),
         TransferReceipt::Action::replyUnsupportedVersion},
        {"version 2^63-1", envelopeText("9223372036854775807", "hello", date),
         TransferReceipt::Action::replyUnsupportedVersion},
        {"version 2^63", envelopeText("9223372036854775808", "hello", date),
         TransferReceipt::Action::drop},
        {"version 1.5", envelopeText("1.5", "hello", date), TransferReceipt::Action::drop},
        {"version as text", envelopeText("\"1\"", "hello", date), TransferReceipt::Action::drop},
        {"version 2, unknown type", envelopeText("2", "telemetry", date),
         TransferReceipt::Action::drop},
        {"unknown type", envelopeText("1", "telemetry", date), TransferReceipt::Action::drop},
        {"productionOffer", envelopeText("1", "productionOffer", date),
         TransferReceipt::Action::ignore},
        {"conflictQuery", envelopeText("1", "conflictQuery", date),
         TransferReceipt::Action::ignore},
        {"error", envelopeText("1", "error", date, R"({"errorCode":"receiverBusy"})"),
         TransferReceipt::Action::ignore},
        {"unknown error code", envelopeText("1", "error", date, R"({"errorCode":"meltdown"})"),
         TransferReceipt::Action::drop},
        {"fractional seconds", envelopeText("1", "hello", "2025-03-01T10:15:30.5Z"),
         TransferReceipt::Action::drop},
        {"offset", envelopeText("1", "hello", "2025-03-01T10:15:30+01:00"),
         TransferReceipt::Action::drop},
        {"no zone", envelopeText("1", "hello", "2025-03-01T10:15:30"),
         TransferReceipt::Action::drop},
        {"lower-case z", envelopeText("1", "hello", "2025-03-01t10:15:30z"),
         TransferReceipt::Action::drop},
        {"impossible date", envelopeText("1", "hello", "2025-02-30T10:15:30Z"),
         TransferReceipt::Action::drop},
        {"unknown keys",
         R"({"protocolVersion":1,"x":[1,{"y":2}],"messageType":"analysisOffer","messageId":"0B8F4A7E-1D2C-4E5F-9A6B-7C8D9E0F1A2B","sentAt":"2025-03-01T10:15:30Z","payload":{"z":true,"videoFilename":"a.mp4"}})",
         TransferReceipt::Action::handle},
        {"null payload", envelopeText("1", "hello", date, "null"), TransferReceipt::Action::handle},
        {"payload not an object", envelopeText("1", "hello", date, "[]"),
         TransferReceipt::Action::drop},
        {"mistyped payload key", envelopeText("1", "analysisOffer", date, R"({"displayTitle":7})"),
         TransferReceipt::Action::drop},
        {"bad media id",
         envelopeText("1", "analysisOffer", date,
                      R"({"mediaId":"{0b8f4a7e-1d2c-4e5f-9a6b-7c8d9e0f1a2b}"})"),
         TransferReceipt::Action::drop},
        {"missing messageId",
         R"({"protocolVersion":1,"messageType":"hello","sentAt":"2025-03-01T10:15:30Z"})",
         TransferReceipt::Action::drop},
        {"missing sentAt",
         R"({"protocolVersion":1,"messageType":"hello","messageId":"0b8f4a7e-1d2c-4e5f-9a6b-7c8d9e0f1a2b"})",
         TransferReceipt::Action::drop},
        {"not JSON", "hello", TransferReceipt::Action::drop},
        {"not an object", "[1,2]", TransferReceipt::Action::drop},
        {"invalid UTF-8", envelopeText("1", "analysisOffer", date, "{\"displayTitle\":\"\xff\"}"),
         TransferReceipt::Action::drop},
        {"nested 100,000 deep", QByteArray(100000, '[') + QByteArray(100000, ']'),
         TransferReceipt::Action::drop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(classifyReceivedMessage(c.text).action, c.action);
    }
    const auto offer = Protocol::Envelope::decode(cases[19].text);
    EXPECT_EQ(offer.payload->videoFilename, QStringLiteral("a.mp4"));
    EXPECT_FALSE(offer.payload->displayTitle);
    // A null reads as absent; a lower-case UUID reads, and is written upper case.
    const auto withNull = Protocol::Envelope::decode(
        envelopeText("1", "analysisOffer", date,
                     R"({"displayTitle":null,"mediaId":"0b8f4a7e-1d2c-4e5f-9a6b-7c8d9e0f1a2b"})"));
    EXPECT_FALSE(withNull.payload->displayTitle);
    EXPECT_TRUE(withNull.encode().contains("0B8F4A7E-1D2C-4E5F-9A6B-7C8D9E0F1A2B"));
    EXPECT_TRUE(withNull.encode().contains("\"sentAt\":\"2025-03-01T10:15:30Z\""));
}

TEST(OrvendaleTransferProtocol, ASnapshotOfSixteenMebibytesOfQuotesReadsBackExactly)
{
    Protocol::Payload payload;
    payload.snapshotJSON = QString(kTransferMaximumDocumentBytes, u'"');
    const auto envelope = Protocol::Envelope::make(Protocol::MessageType::analysisPayload, payload);
    const QByteArray bytes = envelope.encode();
    EXPECT_GT(bytes.size(), 2 * kTransferMaximumDocumentBytes);
    const auto back = Protocol::Envelope::decode(bytes);
    ASSERT_TRUE(back.snapshotData());
    EXPECT_EQ(back.snapshotData()->size(), kTransferMaximumDocumentBytes);
    EXPECT_EQ(*back.snapshotData(), QByteArray(kTransferMaximumDocumentBytes, '"'));
    EXPECT_FALSE(Protocol::Envelope::make(Protocol::MessageType::hello).snapshotData());
}

TEST(OrvendaleTransferProtocol, TheSnapshotTextReadsAsItsJsonString)
{
    const QByteArray date = "2025-03-01T10:15:30Z";
    const auto payload = [&](const QByteArray& json) {
        return envelopeText("1", "analysisPayload", date, json);
    };
    const struct {
        const char* what;
        QByteArray text;
        std::optional<QString> snapshot; // nullopt: none
        bool reads;                      // false: the envelope is dropped
    } cases[] = {
        {"escapes and both forms of non-ASCII text",
         payload(R"({"snapshotJSON":"{\"a\":\"caf\u00e9 \ud83d\ude00\"}\n\t\\ é"})"),
         QString::fromUtf8("{\"a\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\"}\n\t\\ \xC3\xA9"), true},
        {"empty", payload(R"({"snapshotJSON":""})"), QString(), true},
        {"the last of a repeated key", payload(R"({"snapshotJSON":"a","snapshotJSON":"b"})"),
         QStringLiteral("b"), true},
        {"a repeated payload without it",
         envelopeText("1", "analysisPayload", date, R"({"snapshotJSON":"a"},"payload":{})"),
         std::nullopt, true},
        {"null after a text", payload(R"({"snapshotJSON":"a","snapshotJSON":null})"),
         std::nullopt, true},
        {"a number after a text", payload(R"({"snapshotJSON":"a","snapshotJSON":7})"),
         std::nullopt, false},
        {"a lone surrogate", payload(R"({"snapshotJSON":"\ud83d"})"), std::nullopt, false},
        {"invalid UTF-8", payload("{\"snapshotJSON\":\"ab\xC3\"}"), std::nullopt, false},
        {"a control byte", payload("{\"snapshotJSON\":\"a\x01\"}"), std::nullopt, false},
        {"a key of the same name deeper down",
         payload(R"({"x":{"snapshotJSON":"a"},"displayTitle":"t"})"), std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TransferReceipt receipt = classifyReceivedMessage(c.text);
        ASSERT_EQ(receipt.action != TransferReceipt::Action::drop, c.reads);
        if (!c.reads)
            continue;
        const auto& read = receipt.envelope->payload->snapshotJSON;
        EXPECT_EQ(read.has_value(), c.snapshot.has_value());
        EXPECT_EQ(read.value_or(QString()), c.snapshot.value_or(QString()));
    }
}

TEST(TransferFailure, EachCaseIsDescribedByItsKeyInBothLanguages)
{
    const struct {
        TransferFailure failure;
        const char* key;
    } cases[] = {
        {TransferFailure::browserInactive, "system.busqueda.ipad.no.activa"},
        {TransferFailure::invitationDeclined, "system.no.se.pudo.conectar.ipad.wifi"},
        {TransferFailure::noSession, "system.sin.sesion.transferencia"},
        {TransferFailure::connectionTimeout, "system.no.se.pudo.conectar.ipad.wifi"},
        {TransferFailure::notConnected, "system.conexion.ipad.no.lista"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(transferFailureKey(c.failure), QString::fromLatin1(c.key));
        for (const char* language : {"en", "es"}) {
            const QString text =
                localizedAppString(QString::fromLatin1(c.key), QString::fromLatin1(language));
            EXPECT_NE(text, QString::fromLatin1(c.key));
            EXPECT_FALSE(text.isEmpty());
        }
        EXPECT_FALSE(transferFailureDescription(c.failure).isEmpty());
    }
}
