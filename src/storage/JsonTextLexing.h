#pragma once

// The lexical pieces the store's text readers share (internal to them): white space, strings,
// numbers and quoted keys of JSON text read as bytes, without parsing the document.

#include "storage/JsonTextReaders.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace jsontext {

using View = QByteArrayView;

// Length in bytes of the white-space character at `pos` (Unicode White_Space), or 0.
qsizetype whitespaceLength(View text, qsizetype pos);
// The first position from `pos` on that is not white space.
qsizetype skipWhitespace(View text, qsizetype pos);
// The text of a string's raw contents, escapes resolved.
QString unescapeJsonString(View raw);
// Whether the quote at `pos` follows an even run of backslashes (ends or opens a string).
bool isRealQuote(View text, qsizetype pos);
// From an opening quote at `quote`: the position of the closing quote, or -1.
qsizetype closingQuote(View text, qsizetype quote);
// From a closing quote at `quote`: the position of the quote that opened its string, or -1.
qsizetype openingQuoteBefore(View text, qsizetype quote);
bool isDigit(char c);
// -?\d+(?:\.\d+)?(?:[eE][+-]?\d+)? at `pos`: its length, or 0.
qsizetype numberLength(View text, qsizetype pos);
// `key` between quotes, as it stands in a member.
QByteArray quotedKey(View key);
// The string, number or null at `pos` (white space first allowed).
TopLevelJSONValue readValueAt(View text, qsizetype pos);

} // namespace jsontext
