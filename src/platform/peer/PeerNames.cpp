#include "platform/peer/PeerNames.h"

#include <QFile>
#include <QStringDecoder>
#include <QSysInfo>

namespace {
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The value of KEY="..." in a machine-info file (shell-style quoting, as hostnamectl writes it).
QString machineInfoValue(const QString& path, const QByteArray& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.read(64 * 1024);
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (!line.startsWith(key + '='))
            continue;
        QByteArray value = line.mid(key.size() + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        QByteArray unescaped;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            unescaped.append(value[i]);
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder.decode(unescaped);
        if (decoder.hasError())
            return {};
        return decoded.trimmed();
    }
    return {};
}

QString withoutControls(const QString& text)
{
    QString result;
    for (const char32_t c : text.toUcs4()) {
        if (!isControl(c))
            result.append(QString::fromUcs4(&c, 1));
    }
    return result.trimmed();
}
} // namespace

std::optional<QString> peerNameFromUtf8(const QByteArray& utf8)
{
    if (utf8.isEmpty() || utf8.size() > kMaximumPeerNameBytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = decoder.decode(utf8);
    if (decoder.hasError() || !isValidPeerName(name))
        return std::nullopt;
    return name;
}

bool isValidPeerName(const QString& name)
{
    if (name.isEmpty() || name.toUtf8().size() > kMaximumPeerNameBytes)
        return false;
    for (const char32_t c : name.toUcs4()) {
        if (isControl(c) || c == 0xFFFD)
            return false;
    }
    return true;
}

QString truncatedToUtf8Bytes(const QString& text, int maximumBytes)
{
    QString result;
    int bytes = 0;
    for (const char32_t c : text.toUcs4()) {
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > maximumBytes)
            break;
        bytes += size;
        result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

QString computerName(const QString& machineInfoPath)
{
    QString name = withoutControls(machineInfoValue(machineInfoPath, "PRETTY_HOSTNAME"));
    if (name.isEmpty())
        name = withoutControls(QSysInfo::machineHostName());
    if (name.isEmpty())
        name = QStringLiteral("Mac");
    return name;
}

QString computerPeerDisplayName(const QString& machineInfoPath)
{
    return truncatedToUtf8Bytes(QStringLiteral("Quillmere · ") + computerName(machineInfoPath),
                                kMaximumPeerNameBytes);
}

bool isValidFingerprint(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}
