#pragma once

// Small helpers for the record tests: JSON from text, the first decoding error, key lists.

#include "model/JsonCoding.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline Json json(const std::string& text)
{
    return Json::parse(text);
}

inline std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

struct DecodeFailure {
    bool failed = false;
    DecodingError::Kind kind = DecodingError::Kind::dataCorrupted;
    QString path;
};

template <class T> DecodeFailure decodeFailure(const Json& value)
{
    try {
        T::fromJson(value);
    } catch (const DecodingError& error) {
        return {true, error.kind(), error.codingPath()};
    }
    return {};
}

inline void PrintTo(const DecodeFailure& failure, std::ostream* out)
{
    *out << (failure.failed ? "failed " : "decoded ") << int(failure.kind) << " at "
         << failure.path.toStdString();
}

// Round trip through text, as the store does.
template <class T> T throughText(const T& record)
{
    return T::fromJson(parseJsonDocument(dumpJsonDocument(record.toJson())));
}

inline const std::string kId = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
inline const char* const kIdA = "0A2504E0-4F89-11D3-9A0C-0305E82C3301";
inline const char* const kIdB = "B12504E0-4F89-11D3-9A0C-0305E82C3302";
inline const char* const kIdC = "C32504E0-4F89-11D3-9A0C-0305E82C3303";

inline QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1String(text));
}
