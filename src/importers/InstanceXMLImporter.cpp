#include "importers/InstanceXMLImporter.h"

#include "importers/ImportNumbers.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QXmlStreamReader>

#include <cmath>

namespace {

struct XMLLabel {
    QString group;
    QString text;
};

struct XMLInstance {
    std::optional<qint64> id;
    std::optional<double> start;
    std::optional<double> end;
    std::optional<QString> code;
    QList<XMLLabel> labels;
    std::optional<QString> posX;
    std::optional<QString> posY;
};

const QString kOffensive = QStringLiteral("Offensive actions");
const QString kDefensive = QStringLiteral("Defensive actions");
const QString kOther = QStringLiteral("Other actions");

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Event-driven reading of the instances: text is gathered per element and used at its end tag;
// elements outside an instance, and label parts outside a label, change nothing.
class InstanceReader {
public:
    QList<XMLInstance> instances;

    void read(const QByteArray& xml)
    {
        QXmlStreamReader reader(xml);
        reader.setNamespaceProcessing(false);
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                // Exports declare no entities; a declared one, used many times, would grow a
                // small file into gigabytes of text.
                if (!reader.entityDeclarations().isEmpty())
                    reader.raiseError(QStringLiteral("Entity declarations are not accepted"));
                break;
            case QXmlStreamReader::EntityReference:
                // Only an external DTD could define it, and none is ever read.
                reader.raiseError(QStringLiteral("Undeclared entity %1").arg(reader.name()));
                break;
            case QXmlStreamReader::StartElement:
                startElement(reader.qualifiedName());
                break;
            case QXmlStreamReader::Characters:
                m_text.append(reader.text());
                break;
            case QXmlStreamReader::EndElement:
                endElement(reader.qualifiedName());
                break;
            default:
                break;
            }
        }
        if (reader.hasError())
            throw InstanceXMLImporter::ParseFailure(reader.lineNumber(), reader.columnNumber(),
                                                    reader.errorString());
    }

private:
    void startElement(QStringView name)
    {
        m_text.clear();
        if (name == u"instance")
            m_instance = XMLInstance();
        else if (name == u"label")
            m_label = XMLLabel();
    }

    void endElement(QStringView name)
    {
        if (!m_instance) {
            m_text.clear();
            return;
        }
        const QString text = m_text.trimmed();
        m_text.clear();
        XMLInstance& instance = *m_instance;
        if (name == u"ID") {
            instance.id = parseDecimalInteger(text);
        } else if (name == u"start") {
            instance.start = parseCDouble(text);
        } else if (name == u"end") {
            instance.end = parseCDouble(text);
        } else if (name == u"code") {
            instance.code = text;
        } else if (name == u"pos_x") {
            instance.posX = nonEmpty(text);
        } else if (name == u"pos_y") {
            instance.posY = nonEmpty(text);
        } else if (name == u"group") {
            if (m_label)
                m_label->group = text;
        } else if (name == u"text") {
            if (m_label)
                m_label->text = text;
        } else if (name == u"label") {
            if (m_label) {
                instance.labels.append(*m_label);
                m_label.reset();
            }
        } else if (name == u"instance") {
            instances.append(std::move(instance));
            m_instance.reset();
        }
    }

    std::optional<XMLInstance> m_instance;
    std::optional<XMLLabel> m_label;
    QString m_text;
};

InstanceXMLImporter::FileType detectFileType(const QList<XMLInstance>& instances)
{
    qsizetype actionCodes = 0;
    qsizetype playerCodes = 0;
    for (const XMLInstance& instance : instances) {
        if (!instance.code)
            continue;
        const QString& code = *instance.code;
        if (code == kOffensive || code == kDefensive || code == kOther)
            ++actionCodes;
        else if (InstanceXMLImporter::playerName(code))
            ++playerCodes;
    }
    return playerCodes >= actionCodes ? InstanceXMLImporter::FileType::players
                                      : InstanceXMLImporter::FileType::actions;
}

bool isShift(const XMLInstance& instance)
{
    if (instance.code != kOther)
        return false;
    for (const XMLLabel& label : instance.labels) {
        if (label.group == u"Action" && label.text == u"Shift")
            return true;
    }
    return false;
}

struct CourtPoint {
    double x;
    double y;
};

std::optional<CourtPoint> courtPosition(const XMLInstance& instance,
                                        BasketballCourtRegulation regulation)
{
    if (!instance.posX || !instance.posY)
        return std::nullopt;
    QString xText = *instance.posX;
    QString yText = *instance.posY;
    const std::optional<double> x = parseCDouble(xText.replace(u',', u'.'));
    const std::optional<double> y = parseCDouble(yText.replace(u',', u'.'));
    if (!x || !y)
        return std::nullopt;
    const bool nba = regulation == BasketballCourtRegulation::nba;
    const double halfLength = nba ? 14.325 : 14.0;
    const double width = nba ? 15.24 : 15.0;
    const double normX = 1.0 - *y / width;
    const double normY = 1.0 - std::min(std::abs(*x - halfLength), halfLength) / halfLength;
    // NaN (from "nan") compares false everywhere: no position rather than a NaN one.
    if (!std::isfinite(normX) || !std::isfinite(normY))
        return std::nullopt;
    return CourtPoint{std::clamp(normX, 0.0, 1.0), std::clamp(normY, 0.0, 1.0)};
}

QString noteFor(const std::optional<QString>& gameClock, const XMLInstance& instance)
{
    QStringList parts;
    if (gameClock)
        parts.append(QStringLiteral("Clock: ") + *gameClock);
    if (instance.posX && instance.posY)
        parts.append(QStringLiteral("XY: (%1, %2)").arg(*instance.posX, *instance.posY));
    return parts.join(QStringLiteral(" | "));
}

} // namespace

std::optional<QString> InstanceXMLImporter::playerName(const QString& code)
{
    // "^(.+?)\s*\(\d+\)$" without backtracking: the number in parentheses must end the code,
    // and the lazy name is what stays before it once the blanks are dropped (at least one
    // character, no line feed).
    const auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
    };
    qsizetype end = code.size();
    if (end < 4 || code[end - 1] != u')')
        return std::nullopt;
    qsizetype digits = end - 1;
    while (digits > 0 && code[digits - 1] >= u'0' && code[digits - 1] <= u'9')
        --digits;
    if (digits == end - 1 || digits == 0 || code[digits - 1] != u'(')
        return std::nullopt;
    qsizetype nameEnd = digits - 1;
    if (nameEnd == 0)
        return std::nullopt;
    while (nameEnd > 1 && isBlank(code[nameEnd - 1]))
        --nameEnd;
    const QStringView name = QStringView(code).left(nameEnd);
    if (name.contains(u'\n'))
        return std::nullopt;
    return name.trimmed().toString();
}

QString InstanceXMLImporter::randomHexColor()
{
    QRandomGenerator* random = QRandomGenerator::global();
    return QString::asprintf("%02X%02X%02X", random->bounded(256), random->bounded(256),
                             random->bounded(256));
}

const Category& InstanceXMLImporter::findOrCreateCategory(const QString& name)
{
    const QString key = name.trimmed();
    if (const auto found = m_categoryIndex.constFind(key); found != m_categoryIndex.constEnd())
        return m_categories[found.value()];
    m_categoryIndex.insert(key, m_categories.size());
    m_categories.append(Category{QUuid::createUuid(), key, randomHexColor()});
    return m_categories.last();
}

const Descriptor& InstanceXMLImporter::findOrCreateDescriptor(const QString& name)
{
    const QString key = name.trimmed();
    if (const auto found = m_descriptorIndex.constFind(key); found != m_descriptorIndex.constEnd())
        return m_descriptors[found.value()];
    m_descriptorIndex.insert(key, m_descriptors.size());
    m_descriptors.append(Descriptor{QUuid::createUuid(), key, randomHexColor()});
    return m_descriptors.last();
}

AnalysisSnapshot InstanceXMLImporter::importFile(const QString& xmlPath, const QUuid& mediaId,
                                                 const Media& media,
                                                 BasketballCourtRegulation regulation)
{
    StorageError error;
    const std::optional<QByteArray> xml = readWholeFile(xmlPath, &error, kMaximumFileBytes);
    if (!xml)
        throw ReadFailure(error.description, error.tooLarge);
    return importData(*xml, mediaId, media, regulation);
}

AnalysisSnapshot InstanceXMLImporter::importData(const QByteArray& xml, const QUuid& mediaId,
                                                 const Media& media,
                                                 BasketballCourtRegulation regulation)
{
    InstanceReader reader;
    reader.read(xml);
    const FileType kind = detectFileType(reader.instances);
    m_detectedFileType = kind;
    const Date now = Date::fromDateTime(QDateTime::currentDateTimeUtc());

    AnalysisSnapshot snapshot;
    snapshot.id = mediaId;
    snapshot.media = media;
    snapshot.videoURL = media.videoPath;
    snapshot.marks.reserve(reader.instances.size());
    for (const XMLInstance& instance : reader.instances) {
        if (isShift(instance) || !instance.start || !instance.end || !instance.code)
            continue;
        // "inf", "nan" and "1e300" read as numbers but are no time.
        const std::optional<qint64> tIn = truncatedToInt64(*instance.start * 1000.0);
        const std::optional<qint64> tOut = truncatedToInt64(*instance.end * 1000.0);
        if (!tIn || !tOut)
            continue;
        std::optional<QString> player;
        if (kind == FileType::players)
            player = playerName(*instance.code);
        const QUuid categoryId = findOrCreateCategory(player.value_or(*instance.code)).id;

        QList<QUuid> descriptorIds;
        std::optional<QString> gameClock;
        for (const XMLLabel& label : instance.labels) {
            if (label.group == u"Team" || label.group == u"Half") {
                descriptorIds.append(findOrCreateDescriptor(label.text).id);
            } else if (label.group == u"Action") {
                for (const QString& piece : label.text.split(QStringLiteral(" - "))) {
                    const QString trimmed = piece.trimmed();
                    if (!trimmed.isEmpty())
                        descriptorIds.append(findOrCreateDescriptor(trimmed).id);
                }
            } else if (label.group == u"Game clock") {
                gameClock = label.text;
            }
        }

        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = mediaId;
        mark.tInMs = *tIn;
        mark.tOutMs = *tOut;
        mark.categoryId = categoryId;
        mark.note = noteFor(gameClock, instance);
        mark.author = QStringLiteral("Imported");
        mark.createdAt = now;
        mark.descriptorIds = descriptorIds;
        if (const std::optional<CourtPoint> point = courtPosition(instance, regulation)) {
            mark.courtNormX = point->x;
            mark.courtNormY = point->y;
        }
        snapshot.marks.append(std::move(mark));
    }
    snapshot.categories = m_categories;
    snapshot.descriptors = m_descriptors;
    return snapshot;
}
