#include "importers/NACPreImportService.h"

#include "importers/ImportNumbers.h"
#include "model/JsonCoding.h"
#include "platform/DiagnosticLog.h"
#include "platform/ExternalProgram.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace NACPreImportService {
namespace {

const QString kPreBase = QStringLiteral("PreBase");
const QString kPre = QStringLiteral("pre");

const QList<std::string> kListColumns = {"IDL", "BorradoBinario", "NombreLista", "OrdenS"};
const QList<std::string> kClipColumns = {"Visible",  "IDL",       "NombreVideo", "IdML",
                                         "FpsPre2",  "VideoRate", "TI",          "TF",
                                         "CatName",  "Descripcion", "OrdenS",    "Observador"};

QStringView trimmedOfSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

const Json* column(const Row& row, const char* name)
{
    const Json* value = row.find(name);
    return value && !value->is_null() ? value : nullptr;
}

struct ClipRow {
    qint64 idml = 0;
    qint64 idl = 0;
    qint64 tiMs = 0;
    qint64 tfMs = 0;
    QString catName;
    QString descripcion;
    qint64 ordenS = 0;
    QString nombreVideo;
    QString observador;
};

} // namespace

// --- Rows ----------------------------------------------------------------------------------

Row Row::fromObject(Json& object, const Columns& columns)
{
    Row row;
    row.m_columns = columns;
    row.m_values.reserve(columns->size());
    for (const std::string& name : *columns) {
        const auto found = object.find(name);
        row.m_values.push_back(found == object.end() ? Json() : std::move(*found));
    }
    return row;
}

const Json* Row::find(const char* column) const
{
    if (!m_columns)
        return nullptr;
    for (qsizetype index = 0; index < m_columns->size(); ++index) {
        if (m_columns->at(index) == column)
            return &m_values[size_t(index)];
    }
    return nullptr;
}

RowReader::RowReader(QList<std::string> columns)
    : m_columns(std::make_shared<const QList<std::string>>(std::move(columns)))
{
}

void RowReader::append(const QByteArray& chunk)
{
    m_bytesRead += chunk.size();
    qsizetype start = 0;
    while (start < chunk.size()) {
        const qsizetype newline = chunk.indexOf('\n', start);
        const qsizetype stop = newline < 0 ? chunk.size() : newline;
        if (!m_skippingLongLine) {
            if (m_pending.isEmpty() && newline >= 0) {
                if (stop - start <= kMaximumLineBytes)
                    readLine(chunk.constData() + start, stop - start);
            } else {
                m_pending.append(chunk.constData() + start, stop - start);
                if (m_pending.size() > kMaximumLineBytes) {
                    m_pending.clear();
                    m_skippingLongLine = true;
                } else if (newline >= 0) {
                    readLine(m_pending.constData(), m_pending.size());
                    m_pending.clear();
                }
            }
        }
        if (newline < 0)
            break;
        m_skippingLongLine = false;
        start = newline + 1;
    }
}

void RowReader::finish()
{
    if (!m_skippingLongLine && !m_pending.isEmpty())
        readLine(m_pending.constData(), m_pending.size());
    m_pending.clear();
    m_skippingLongLine = false;
}

void RowReader::readLine(const char* begin, qsizetype length)
{
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    if (length == 0)
        return;
    std::optional<Json> parsed = parseJsonDocumentIfValid(QByteArrayView(begin, length));
    if (!parsed || !parsed->is_object())
        return;
    m_rows.append(Row::fromObject(*parsed, m_columns));
}

QList<Row> parseJsonLines(const QByteArray& output, const QList<std::string>& columns)
{
    RowReader reader(columns);
    reader.append(output);
    reader.finish();
    return reader.takeRows();
}

qint64 intValue(const Row& row, const char* name, qint64 fallback)
{
    const Json* value = column(row, name);
    if (!value)
        return fallback;
    switch (value->type()) {
    case Json::value_t::boolean:
        return value->get<bool>() ? 1 : 0;
    case Json::value_t::number_integer:
        return value->get<qint64>();
    case Json::value_t::number_unsigned: {
        const auto number = value->get<quint64>();
        return number <= quint64(std::numeric_limits<qint64>::max()) ? qint64(number) : fallback;
    }
    case Json::value_t::number_float:
        return truncatedToInt64(value->get<double>()).value_or(fallback);
    case Json::value_t::string: {
        const QString string = QString::fromStdString(value->get<std::string>());
        const std::optional<double> number = parseCDouble(trimmedOfSpacesAndTabs(string));
        return number ? truncatedToInt64(*number).value_or(fallback) : fallback;
    }
    default:
        return fallback;
    }
}

QString stringValue(const Row& row, const char* name)
{
    const Json* value = column(row, name);
    if (!value)
        return {};
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>()).trimmed();
    if (value->is_boolean())
        return value->get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    return QString::fromStdString(value->dump()).trimmed();
}

double doubleValue(const Row& row, const char* name)
{
    const Json* value = column(row, name);
    if (!value)
        return 0;
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    if (value->is_number())
        return value->get<double>();
    if (value->is_string()) {
        QString string = trimmedOfSpacesAndTabs(QString::fromStdString(value->get<std::string>()))
                             .toString();
        const std::optional<double> number = parseCDouble(string.replace(u',', u'.'));
        // "NaN" and "inf" read as numbers, but no frame rate or frame position.
        return number && std::isfinite(*number) ? *number : 0;
    }
    return 0;
}

// --- Ids -----------------------------------------------------------------------------------

QUuid stableId(const QString& kind, const QString& key)
{
    static const QUuid urlNamespace(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
    return QUuid::createUuidV5(urlNamespace,
                               kStableIdPrefix + QStringLiteral("/nac/") + kind + u'/' + key);
}

// --- Running mdb-json ----------------------------------------------------------------------

} // namespace NACPreImportService

NACImportError::NACImportError(Case which, const QString& table, const QString& message)
    : std::runtime_error(QStringLiteral("%1 %2").arg(table, message).toStdString()),
      m_case(which), m_table(table), m_message(message)
{
}

QString NACImportError::errorDescription() const
{
    switch (m_case) {
    case Case::mdbJsonFailed:
        return localizedAppFormat(QStringLiteral("app.error.al.leer.tabla.fmt"),
                                  {m_table, m_message});
    case Case::jsonParseFailed:
        return localizedAppFormat(QStringLiteral("app.no.se.pudo.interpretar.salida.fmt"),
                                  {m_table});
    case Case::mdbJsonNotFound:
        return localizedAppString(QStringLiteral("app.no.se.encontro.herramienta.importacion"));
    case Case::noListsImported:
        return localizedAppString(QStringLiteral("app.presentacion.sin.listas.importables"));
    case Case::notAPresentation:
        return localizedAppFormat(QStringLiteral("app.no.es.presentacion.nac.fmt"), {m_message});
    }
    return {};
}

void NACImportCancellation::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_running)
        m_running->cancel();
}

// Registers the running program with a cancellation for the time of one run.
class NACTableRun {
public:
    NACTableRun(NACImportCancellation* cancellation, ExternalProgram& program)
        : m_cancellation(cancellation)
    {
        if (!m_cancellation)
            return;
        const std::lock_guard lock(m_cancellation->m_mutex);
        m_cancellation->m_running = &program;
        if (m_cancellation->m_cancelled)
            program.cancel();
    }
    ~NACTableRun()
    {
        if (!m_cancellation)
            return;
        const std::lock_guard lock(m_cancellation->m_mutex);
        m_cancellation->m_running = nullptr;
    }

private:
    NACImportCancellation* m_cancellation;
};

namespace NACPreImportService {
namespace {

// The end of a long message, from the start of a line when one begins in it.
QString lastCharacters(const QString& message)
{
    if (message.size() <= kMaximumMessageCharacters)
        return message;
    QString kept = message.right(kMaximumMessageCharacters);
    const qsizetype newline = kept.indexOf(u'\n');
    if (newline >= 0 && newline + 1 < kept.size())
        kept.remove(0, newline + 1);
    return kept;
}

[[noreturn]] void failTable(const QString& table, const QString& message)
{
    throw NACImportError(NACImportError::Case::mdbJsonFailed, table, message);
}

QList<Row> runMdbJson(const QString& databasePath, const QString& table, const Options& options,
                      const QList<std::string>& columns)
{
    using Outcome = ExternalProgramResult::Outcome;
    ExternalProgram program(options.program);
    if (!program.isAvailable())
        throw NACImportError(NACImportError::Case::mdbJsonNotFound);
    RowReader reader(columns);
    bool tooLarge = false;
    program.setKeepsStandardOutput(false);
    program.setStandardOutputHandler([&](const QByteArray& chunk) {
        if (tooLarge)
            return;
        if (reader.bytesRead() + chunk.size() > kMaximumOutputBytes) {
            tooLarge = true;
            program.cancel();
            return;
        }
        reader.append(chunk);
    });
    ExternalProgramResult result;
    {
        const NACTableRun run(options.cancellation, program);
        result = program.run({databasePath, table}, options.tableTimeoutMs);
    }
    const auto fail = [&](const QString& message) { failTable(table, message); };
    if (tooLarge)
        fail(localizedAppString("app.salida.importacion.demasiado.grande"));
    switch (result.outcome) {
    case Outcome::notFound:
        throw NACImportError(NACImportError::Case::mdbJsonNotFound);
    case Outcome::failedToStart:
        // The system's reason is in English whatever the interface's language: it goes to the
        // diagnostics, the user reads ours.
        diagnosticLog(QStringLiteral("⚠️ mdb-json: ") + result.errorText);
        failTable(table, localizedAppString("app.herramienta.importacion.no.arranca"));
    case Outcome::timedOut:
        failTable(table, localizedAppString("app.herramienta.importacion.sin.respuesta"));
    case Outcome::cancelled:
        failTable(table, localizedAppString("app.importacion.cancelada"));
    case Outcome::crashed:
        failTable(table, localizedAppString("app.herramienta.importacion.se.detuvo"));
    case Outcome::finished:
        break;
    }
    if (result.exitCode != 0) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString message = decoder.decode(result.standardError);
        fail(decoder.hasError()
                 ? localizedAppFormat(QStringLiteral("app.herramienta.importacion.codigo.fmt"),
                                      {qint64(result.exitCode)})
                 : lastCharacters(message));
    }
    reader.finish();
    return reader.takeRows();
}

QString numberKey(qint64 number)
{
    return QString::number(number);
}

// mdb-json gets the absolute path of a regular file: never an option ("-x.pre"), a device or a
// pipe that would keep it waiting. Gives the path and the file's size.
std::pair<QString, qint64> presentationFile(const QString& prePath)
{
    const QString absolutePath = QFileInfo(prePath).absoluteFilePath();
    StorageError error;
    const std::optional<RegularFileForReading> file =
        RegularFileForReading::open(absolutePath, &error);
    if (!file)
        throw NACImportError(NACImportError::Case::mdbJsonFailed, kPreBase,
                             lastCharacters(error.description));
    return {absolutePath, file->size()};
}

// The presentation's lists by number: deleted rows and rows without a number are none.
QHash<qint64, const Row*> usableListRows(const QList<Row>& lists)
{
    QHash<qint64, const Row*> listRows;
    for (const Row& row : lists) {
        const qint64 idl = intValue(row, "IDL", 0);
        if (idl == 0 || intValue(row, "BorradoBinario", 0) == 1)
            continue;
        listRows.insert(idl, &row);
    }
    return listRows;
}

// mdb-json ends with an error and says nothing when the file is no database it can open, and
// names the table when the database has no such table.
bool isNoPresentationFailure(const NACImportError& failure)
{
    return failure.which() == NACImportError::Case::mdbJsonFailed &&
           (failure.message().trimmed().isEmpty() ||
            failure.message().contains(QStringLiteral("Table %1 does not exist").arg(kPreBase)));
}

} // namespace

ProductionSnapshot importPresentation(const QString& prePath, const QString& name,
                                      const Options& options)
{
    const QString absolutePath = presentationFile(prePath).first;
    const QList<Row> lists = runMdbJson(absolutePath, kPreBase, options, kListColumns);
    const QList<Row> clips = runMdbJson(absolutePath, kPre, options, kClipColumns);
    return convertPresentation(lists, clips, name);
}

void checkPresentation(const QString& prePath, const Options& options)
{
    const auto [absolutePath, size] = presentationFile(prePath);
    const QString fileName = QFileInfo(absolutePath).fileName();
    if (size == 0)
        throw NACImportError(NACImportError::Case::notAPresentation, {}, fileName);
    Options quick = options;
    quick.tableTimeoutMs = options.tableTimeoutMs > 0
                               ? std::min(options.tableTimeoutMs, kCheckTimeoutMs)
                               : kCheckTimeoutMs;
    QList<Row> lists;
    try {
        lists = runMdbJson(absolutePath, kPreBase, quick, kListColumns);
    } catch (const NACImportError& failure) {
        if (isNoPresentationFailure(failure))
            throw NACImportError(NACImportError::Case::notAPresentation, {}, fileName);
        throw;
    }
    if (usableListRows(lists).isEmpty())
        throw NACImportError(NACImportError::Case::noListsImported);
}

ProductionSnapshot convertPresentation(const QList<Row>& lists, const QList<Row>& clips,
                                       const QString& name)
{
    const QHash<qint64, const Row*> listRows = usableListRows(lists);

    QHash<qint64, QList<ClipRow>> groups;
    for (const Row& row : clips) {
        if (intValue(row, "Visible", 1) != 1)
            continue;
        const qint64 idl = intValue(row, "IDL", 0);
        if (!listRows.contains(idl))
            continue;
        const QString video = stringValue(row, "NombreVideo");
        if (video.isEmpty())
            continue;
        const qint64 idml = intValue(row, "IdML", 0);
        if (idml == 0)
            continue;
        double fps = doubleValue(row, "FpsPre2");
        if (!(fps > 0))
            fps = doubleValue(row, "VideoRate");
        if (!(fps > 0))
            fps = 30;
        const std::optional<qint64> first = roundedToInt64(doubleValue(row, "TI") / fps * 1000);
        const std::optional<qint64> second = roundedToInt64(doubleValue(row, "TF") / fps * 1000);
        if (!first || !second)
            continue; // a time beyond any video
        const qint64 start = std::min(*first, *second);
        const qint64 end = std::max(*first, *second);
        if (start < 1)
            continue;
        ClipRow clip;
        clip.idml = idml;
        clip.idl = idl;
        clip.tiMs = start;
        clip.tfMs = end;
        clip.catName = stringValue(row, "CatName");
        clip.descripcion = stringValue(row, "Descripcion");
        clip.ordenS = intValue(row, "OrdenS", 0);
        clip.nombreVideo = video;
        clip.observador = stringValue(row, "Observador");
        groups[idl].append(std::move(clip));
    }
    for (QList<ClipRow>& group : groups) {
        std::stable_sort(group.begin(), group.end(), [](const ClipRow& a, const ClipRow& b) {
            return a.ordenS != b.ordenS ? a.ordenS < b.ordenS : a.idml < b.idml;
        });
    }

    QList<qint64> order = listRows.keys();
    if (order.isEmpty())
        throw NACImportError(NACImportError::Case::noListsImported);
    QHash<qint64, qint64> listOrder;
    for (qint64 idl : order)
        listOrder.insert(idl, intValue(*listRows.value(idl), "OrdenS", 0));
    std::sort(order.begin(), order.end(), [&](qint64 a, qint64 b) {
        const qint64 orderA = listOrder.value(a);
        const qint64 orderB = listOrder.value(b);
        return orderA != orderB ? orderA < orderB : a < b;
    });

    const Date now = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    QHash<QString, QUuid> categoryIds;
    QList<Category> categories;
    QHash<QString, QUuid> mediaIds;
    QHash<QUuid, QString> videoOfMedia;
    QHash<QUuid, qsizetype> markIndex;
    QList<Mark> marks;
    ProductionSnapshot snapshot;
    for (qint64 idl : order) {
        ProductionList list;
        list.id = stableId(QStringLiteral("list"), numberKey(idl));
        list.name = stringValue(*listRows.value(idl), "NombreLista");
        if (list.name.isEmpty())
            list.name = localizedAppFormat(QStringLiteral("production.lista.n.fmt"), {idl});
        list.createdAt = now;
        const QList<ClipRow> group = groups.value(idl);
        for (qsizetype index = 0; index < group.size(); ++index) {
            const ClipRow& clip = group[index];
            const QUuid markId = stableId(QStringLiteral("mark"), numberKey(clip.idml));
            // Clips without a category share one, whose id stays what every earlier import made
            // of it, while its name is written in the interface's language.
            const QString categoryKey =
                clip.catName.isEmpty() ? QStringLiteral("Sin categoría") : clip.catName;
            QUuid categoryId = categoryIds.value(categoryKey);
            if (categoryId.isNull()) {
                categoryId = stableId(QStringLiteral("category"), categoryKey);
                categoryIds.insert(categoryKey, categoryId);
                const QString name =
                    clip.catName.isEmpty()
                        ? localizedAppString(QStringLiteral("production.sin.categoria"))
                        : clip.catName;
                categories.append(Category{categoryId, name, QStringLiteral("#0A84FF")});
            }
            QUuid mediaId = mediaIds.value(clip.nombreVideo);
            if (mediaId.isNull()) {
                mediaId = stableId(QStringLiteral("video"), clip.nombreVideo);
                mediaIds.insert(clip.nombreVideo, mediaId);
                videoOfMedia.insert(mediaId, clip.nombreVideo);
            }
            Mark mark;
            mark.id = markId;
            mark.mediaId = mediaId;
            mark.tInMs = clip.tiMs;
            mark.tOutMs = clip.tfMs;
            mark.categoryId = categoryId;
            mark.note = clip.descripcion;
            mark.author = clip.observador.isEmpty() || clip.observador == u"0"
                              ? localizedAppString(QStringLiteral("production.autor.presentacion"))
                              : clip.observador;
            mark.createdAt = now;
            if (const auto found = markIndex.constFind(markId); found != markIndex.constEnd()) {
                marks[found.value()] = std::move(mark);
            } else {
                markIndex.insert(markId, marks.size());
                marks.append(std::move(mark));
            }

            ProductionItem item;
            item.id = stableId(QStringLiteral("item"),
                               numberKey(idl) + u':' + numberKey(clip.idml));
            item.markId = markId;
            item.position = index;
            item.showTitle = true;
            item.kind = ProductionItemKind::clip;
            list.items.append(std::move(item));
        }
        snapshot.manualLists.append(std::move(list));
    }

    QSet<QUuid> usedCategories;
    QMap<QString, QString> videoNames;
    for (const Mark& mark : std::as_const(marks)) {
        usedCategories.insert(mark.categoryId);
        videoNames.insert(uuidText(mark.mediaId), videoOfMedia.value(mark.mediaId));
    }
    for (const Category& category : std::as_const(categories)) {
        if (usedCategories.contains(category.id))
            snapshot.categories.append(category);
    }
    snapshot.customName = name;
    snapshot.activeListId = snapshot.manualLists.first().id;
    snapshot.marks = std::move(marks);
    if (!videoNames.isEmpty())
        snapshot.mediaIdToVideoFilename = videoNames;
    snapshot.lastOpenedAt = now;
    return snapshot;
}

} // namespace NACPreImportService
