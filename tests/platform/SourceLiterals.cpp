#include "SourceLiterals.h"

#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace {

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

void appendCodePoint(QByteArray& bytes, char32_t codePoint)
{
    bytes += QString::fromUcs4(&codePoint, 1).toUtf8();
}

// Reads an ordinary literal whose opening quote is at `i`; returns the offset after its closing
// quote and appends its text, escapes undone.
qsizetype readQuoted(const QString& text, qsizetype i, QByteArray& bytes, int& newlines)
{
    ++i;
    while (i < text.size() && text[i] != u'"') {
        const QChar c = text[i];
        if (c == u'\n') { // unterminated: stop at the end of the line
            ++newlines;
            return i + 1;
        }
        if (c != u'\\' || i + 1 >= text.size()) {
            bytes += QString(c).toUtf8();
            if (c.isHighSurrogate() && i + 1 < text.size()) {
                bytes.chop(QString(c).toUtf8().size());
                bytes += text.mid(i, 2).toUtf8();
                ++i;
            }
            ++i;
            continue;
        }
        const QChar e = text[i + 1];
        i += 2;
        switch (e.unicode()) {
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'a':
            bytes += '\a';
            break;
        case 'b':
            bytes += '\b';
            break;
        case 'f':
            bytes += '\f';
            break;
        case 'v':
            bytes += '\v';
            break;
        case '\n':
            ++newlines;
            break; // a line continued
        case 'x': {
            qsizetype end = i;
            while (end < text.size() && end - i < 2 && isxdigit(text[end].toLatin1()))
                ++end;
            bytes += char(text.mid(i, end - i).toUInt(nullptr, 16));
            i = end;
            break;
        }
        case 'u':
        case 'U': {
            const int digits = e == u'u' ? 4 : 8;
            appendCodePoint(bytes, text.mid(i, digits).toUInt(nullptr, 16));
            i += digits;
            break;
        }
        default:
            if (e >= u'0' && e <= u'7') {
                qsizetype end = i - 1;
                while (end < text.size() && end - (i - 1) < 3 && text[end] >= u'0' &&
                       text[end] <= u'7')
                    ++end;
                bytes += char(text.mid(i - 1, end - (i - 1)).toUInt(nullptr, 8));
                i = end;
            } else {
                bytes += QString(e).toUtf8(); // \" \' \\ \?
            }
        }
    }
    return std::min(i + 1, text.size());
}

// Reads a raw literal whose opening quote is at `i`.
qsizetype readRaw(const QString& text, qsizetype i, QByteArray& bytes, int& newlines)
{
    const qsizetype open = text.indexOf(u'(', i);
    if (open < 0)
        return text.size();
    const QString closing = u')' + text.mid(i + 1, open - i - 1) + u'"';
    qsizetype end = text.indexOf(closing, open + 1);
    if (end < 0)
        end = text.size();
    const QString body = text.mid(open + 1, end - open - 1);
    newlines += int(body.count(u'\n'));
    bytes += body.toUtf8();
    return std::min(end + closing.size(), text.size());
}

// The length of a string literal's encoding prefix at `i` ("u8", "L", "R", "u8R", …) when a
// quote follows it, else -1; `raw` tells whether the literal is a raw one.
int literalPrefixAt(const QString& text, qsizetype i, bool& raw)
{
    if (i > 0 && isIdentifierChar(text[i - 1]))
        return -1;
    for (const char* prefix : {"u8R", "uR", "UR", "LR", "u8", "R", "u", "U", "L"}) {
        const QLatin1String p(prefix);
        if (text.mid(i, p.size()) == p && i + p.size() < text.size() &&
            text[i + p.size()] == u'"') {
            raw = p.endsWith(u'R');
            return int(p.size());
        }
    }
    return -1;
}

// Skips blanks and comments from `i`, counting line ends; returns where code starts again.
qsizetype skipBlanks(const QString& text, qsizetype i, int& newlines)
{
    while (i < text.size()) {
        if (text[i] == u'\n') {
            ++newlines;
            ++i;
        } else if (text[i].isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(u'\n', i);
            i = end < 0 ? text.size() : end;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? text.size() : end + 2;
            newlines += int(text.mid(i, stop - i).count(u'\n'));
            i = stop;
        } else {
            break;
        }
    }
    return i;
}

// The identifier that ends the skeleton (before a parenthesis), or empty; a template's arguments
// after it ("findChild<QLabel*>") are passed over.
QString trailingIdentifier(const QString& skeleton)
{
    qsizetype end = skeleton.size();
    while (end > 0 && (skeleton[end - 1] == u' ' || skeleton[end - 1] == u'\t'))
        --end;
    if (end > 0 && skeleton[end - 1] == u'>') {
        int depth = 0;
        qsizetype open = end - 1;
        for (; open >= 0; --open) {
            if (skeleton[open] == u'>')
                ++depth;
            else if (skeleton[open] == u'<' && --depth == 0)
                break;
            else if (skeleton[open] == u';' || skeleton[open] == u'{' || skeleton[open] == u'(')
                return {};
        }
        if (open <= 0 || !isIdentifierChar(skeleton[open - 1]))
            return {};
        end = open;
    }
    qsizetype start = end;
    while (start > 0 && isIdentifierChar(skeleton[start - 1]))
        --start;
    return skeleton.mid(start, end - start);
}

bool endsWithNumber(const QString& skeleton)
{
    qsizetype start = skeleton.size();
    while (start > 0 && (isIdentifierChar(skeleton[start - 1]) || skeleton[start - 1] == u'\''))
        --start;
    return start < skeleton.size() && skeleton[start].isDigit();
}

} // namespace

int SourceFile::lineOf(qsizetype skeletonOffset) const
{
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), skeletonOffset);
    return int(after - lineStarts.begin());
}

namespace {

// An open parenthesis (a call's, named by the identifier before it), brace or bracket, with the
// commas met in it so far.
struct OpenBracket {
    QString call; // empty for braces, brackets and parentheses after no identifier
    bool parenthesis = false;
    int commas = 0;
};

void enclosingCalls(const QList<OpenBracket>& open, SourceLiteral& literal)
{
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (!it->parenthesis)
            continue;
        literal.calls << it->call;
        literal.arguments << it->commas;
    }
}

} // namespace

SourceFile readSourceFile(const QString& path, const QString& text)
{
    SourceFile file;
    file.path = path;
    QString& out = file.skeleton;
    QList<OpenBracket> open;
    int line = 1;
    qsizetype i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        const QChar c = text[i];
        if (lineStart && c == u'#') {
            // Preprocessor lines: an #include's file name is no text.
            const qsizetype end = text.indexOf(u'\n', i);
            const QString directive = text.mid(i, end < 0 ? -1 : end - i);
            if (directive.startsWith(QLatin1String("#include"))) {
                i = end < 0 ? text.size() : end;
                continue;
            }
        }
        if (c == u'\n') {
            out += c;
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (!c.isSpace())
            lineStart = false;
        if (c == u'/' && i + 1 < text.size() && (text[i + 1] == u'/' || text[i + 1] == u'*')) {
            int newlines = 0;
            i = skipBlanks(text, i, newlines);
            out += QString(newlines, u'\n');
            line += newlines;
            if (newlines)
                lineStart = true;
            continue;
        }
        bool raw = false;
        if (c == u'"' || literalPrefixAt(text, i, raw) > 0) {
            SourceLiteral literal;
            literal.line = line;
            literal.index = int(file.literals.size());
            enclosingCalls(open, literal);
            QByteArray bytes;
            int newlines = 0;
            // Adjacent literals are one literal.
            while (true) {
                raw = false;
                const qsizetype quote = i + std::max(literalPrefixAt(text, i, raw), 0);
                i = raw ? readRaw(text, quote, bytes, newlines)
                        : readQuoted(text, quote, bytes, newlines);
                int between = 0;
                const qsizetype next = skipBlanks(text, i, between);
                bool nextRaw = false;
                if (next >= text.size() ||
                    (text[next] != u'"' && literalPrefixAt(text, next, nextRaw) < 0))
                    break;
                newlines += between;
                i = next;
            }
            literal.text = QString::fromUtf8(bytes);
            out += QStringLiteral("@%1@").arg(literal.index) + QString(newlines, u'\n');
            line += newlines;
            file.literals.append(literal);
            continue;
        }
        if (c == u'\'' && !endsWithNumber(out)) {
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != u'\'' && text[end] != u'\n')
                end += text[end] == u'\\' ? 2 : 1;
            out += QStringLiteral("'?'");
            i = end + 1;
            continue;
        }
        if (c == u'(')
            open.append(OpenBracket{trailingIdentifier(out), true});
        else if (c == u'{' || c == u'[')
            open.append(OpenBracket{});
        else if ((c == u')' || c == u'}' || c == u']') && !open.isEmpty())
            open.removeLast();
        else if (c == u',' && !open.isEmpty())
            ++open.last().commas;
        if (isIdentifierChar(c)) {
            qsizetype end = i;
            while (end < text.size() && isIdentifierChar(text[end]))
                ++end;
            out += text.mid(i, end - i);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    file.lineStarts.append(0);
    for (qsizetype at = 0; at < out.size(); ++at) {
        if (out[at] == u'\n')
            file.lineStarts.append(at + 1);
    }
    return file;
}

QList<SourceFile> checkoutSources(const QStringList& excluded)
{
    const QString root = TestEnvironment::sourceFolder() + u'/';
    QDirIterator it(root + QStringLiteral("src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next().mid(root.size());
    paths.sort();
    QList<SourceFile> files;
    for (const QString& path : paths) {
        if (std::any_of(excluded.begin(), excluded.end(),
                        [&](const QString& e) { return path.startsWith(e); }))
            continue;
        QFile source(root + path);
        if (source.open(QIODevice::ReadOnly))
            files.append(readSourceFile(path, QString::fromUtf8(source.readAll())));
    }
    return files;
}
