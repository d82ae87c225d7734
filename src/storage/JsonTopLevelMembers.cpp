#include "storage/JsonTextReaders.h"

#include "storage/JsonTextLexing.h"

#include <vector>

using namespace jsontext;

namespace {

// The keys of one walk, quoted, each given its value once.
struct WantedKeys {
    explicit WantedKeys(const TopLevelJSONKeys& keys)
        : values(keys.size()), found(keys.size(), false), left(qsizetype(keys.size()))
    {
        needles.reserve(keys.size());
        for (const QByteArrayView key : keys)
            needles.push_back(quotedKey(key));
    }
    // The value after the member's colon, for a key that has none yet.
    void take(std::size_t k, View text, qsizetype colon)
    {
        values[k] = readValueAt(text, colon + 1);
        found[k] = true;
        --left;
    }

    std::vector<QByteArray> needles;
    TopLevelJSONValues values;
    std::vector<bool> found;
    qsizetype left;
};

} // namespace

TopLevelJSONValues readTopLevelJSONValues(const TopLevelJSONKeys& keys, QByteArrayView text)
{
    WantedKeys wanted(keys);
    int depth = 0;
    bool topLevel = false;
    for (qsizetype i = 0; i < text.size() && wanted.left > 0; ++i) {
        const char c = text[i];
        if (c == '"') {
            if (topLevel) {
                // Each key takes its first member; the walk goes on as past any other string.
                for (std::size_t k = 0; k < wanted.needles.size(); ++k) {
                    if (wanted.found[k] || !text.sliced(i).startsWith(wanted.needles[k]))
                        continue;
                    const qsizetype colon = skipWhitespace(text, i + wanted.needles[k].size());
                    if (colon < text.size() && text[colon] == ':')
                        wanted.take(k, text, colon);
                }
            }
            // On past the string: most of a document's bytes are in its strings (ids, names).
            i = closingQuote(text, i);
            if (i < 0)
                break;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth < 1)
                break;
        }
        topLevel = depth == 1;
    }
    return wanted.values;
}

TopLevelJSONValues readTopLevelJSONValuesFromEnd(const TopLevelJSONKeys& keys,
                                                 QByteArrayView tailText)
{
    WantedKeys wanted(keys);
    const View text = tailText;
    qsizetype i = text.size() - 1;
    while (i >= 0 && (text[i] == ' ' || (text[i] >= 0x09 && text[i] <= 0x0D)))
        --i;
    if (i < 0 || text[i] != '}')
        return wanted.values;
    int depth = 1;
    for (--i; i >= 0 && wanted.left > 0; --i) {
        const char c = text[i];
        if (c == '"' && isRealQuote(text, i)) {
            const qsizetype open = openingQuoteBefore(text, i);
            if (open < 0)
                break;
            if (depth == 1) {
                const View quoted = text.sliced(open, i - open + 1);
                for (std::size_t k = 0; k < wanted.needles.size(); ++k) {
                    if (wanted.found[k] || quoted != wanted.needles[k])
                        continue;
                    const qsizetype colon = skipWhitespace(text, i + 1);
                    if (colon < text.size() && text[colon] == ':')
                        wanted.take(k, text, colon);
                }
            }
            i = open;
        } else if (c == '}' || c == ']') {
            ++depth;
        } else if (c == '{' || c == '[') {
            if (--depth == 0)
                break;
        }
    }
    return wanted.values;
}

TopLevelJSONValue readTopLevelJSONValue(QByteArrayView key, QByteArrayView text)
{
    return readTopLevelJSONValues({key}, text).front();
}

TopLevelJSONValue readTopLevelJSONValueFromEnd(QByteArrayView key, QByteArrayView tailText)
{
    return readTopLevelJSONValuesFromEnd({key}, tailText).front();
}
