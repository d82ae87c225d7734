#pragma once

#include "model/Date.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <initializer_list>
#include <optional>
#include <vector>

// Readers that take single values out of a document's JSON text without decoding the document.
// They work on the UTF-8 bytes, never check that the text is valid JSON and never throw.
// String values come back with every JSON escape undone (\/ \" \\ \n \t \uXXXX with surrogate
// pairs), so files written with or without escaped slashes read the same.

// The first place anywhere in the text where "key" is followed by a colon and a string.
std::optional<QString> extractJSONStringField(QByteArrayView key, QByteArrayView text);
// The first place anywhere in the text where "key" is followed by a colon and a number.
std::optional<double> extractJSONNumberField(QByteArrayView key, QByteArrayView text);

struct TopLevelJSONValue {
    enum class Kind { string, number, null, absent };
    Kind kind = Kind::absent;
    QString string;
    double number = 0.0;

    bool isString() const { return kind == Kind::string; }
    bool isNumber() const { return kind == Kind::number; }
};

using TopLevelJSONKeys = std::vector<QByteArrayView>;
using TopLevelJSONValues = std::vector<TopLevelJSONValue>;

// The values of several keys in one walk, in the order of the keys: each as the function of one
// key below gives it.
TopLevelJSONValues readTopLevelJSONValues(const TopLevelJSONKeys& keys, QByteArrayView text);
TopLevelJSONValues readTopLevelJSONValuesFromEnd(const TopLevelJSONKeys& keys,
                                                 QByteArrayView tailText);

// The value of "key" as a member of the outermost object, walking the text from its start.
TopLevelJSONValue readTopLevelJSONValue(QByteArrayView key, QByteArrayView text);
// The same for a text that is the end of a document (a tail window): the members of the
// outermost object are found walking back from its closing brace, so the window may begin
// anywhere inside nested data. The last such member wins.
TopLevelJSONValue readTopLevelJSONValueFromEnd(QByteArrayView key, QByteArrayView tailText);

// The media id of an analysis file's text: the "id" near the "media" key, the analysis id just
// before "media", or else the first "id".
std::optional<QUuid> extractAnalysisMediaId(QByteArrayView text);

struct AnalysisFileMetadata {
    std::optional<QUuid> mediaId;
    std::optional<QString> videoFilename;
    std::optional<QUrl> videoPath;
    std::optional<QUrl> videoURL;
    std::optional<Date> createdAt;
    std::optional<Date> lastOpenedAt;
};

// Every field is absent when the data is not valid UTF-8.
AnalysisFileMetadata readAnalysisFileMetadata(const QByteArray& data);

// A stored location: URL text, or a plain path when the text is no absolute URL.
QUrl urlFromStoredLocationText(const QString& text);

// ISO 8601 internet date-time, with or without fractional seconds.
std::optional<Date> parseSummaryISODate(const QString& text);

// True when the data holds one of the markers of a document imported from the sibling drawing
// product (plain byte search).
bool containsChalkvaneImportMarker(QByteArrayView data);
// Only the two "author" markers (used for productions).
bool containsChalkvaneAuthorMarker(QByteArrayView data);

bool isValidUtf8(QByteArrayView data);
// Drops a multi-byte character cut by the start or the end of a window (at most 3 bytes each).
QByteArrayView trimCutUtf8Sequences(QByteArrayView window, bool cutAtStart, bool cutAtEnd);
