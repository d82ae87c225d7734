#include "marking/MarkingViewModel.h"

#include "marking/MarkingTime.h"
#include "platform/Localization.h"

#include <QDateTime>

#include <cmath>

const QString MarkingViewModel::defaultMasterLabel = QStringLiteral("Marcación iniciada");
const QString MarkingViewModel::iaSegmentCategory = QStringLiteral("IA · segmento");
const QString MarkingViewModel::bannerMarkStartFirst =
    QStringLiteral("marking.banner.marca.con.inicio.primero");
const QString MarkingViewModel::bannerChooseSystemFirst =
    QStringLiteral("marking.banner.elige.sistema.primero");
const QString MarkingViewModel::bannerDeselectOrEdit =
    QStringLiteral("marking.banner.deselecciona.o.entra.en.edicion");

namespace {

const QChar rightArrow(0x2192);
const QChar enDash(0x2013);
const QChar bullet(0x2022);

// "MM:SS", minutes of at least two digits. Written digit by digit: an opened analysis lists
// thousands of lines at once, and formatted printing was most of their cost.
QString clockText(qint64 ms)
{
    const qint64 seconds = ms < 1000 ? 0 : ms / 1000;
    char16_t reversed[24];
    int length = 0;
    const qint64 rest = seconds % 60;
    reversed[length++] = char16_t(u'0' + rest % 10);
    reversed[length++] = char16_t(u'0' + rest / 10);
    reversed[length++] = u':';
    qint64 minutes = seconds / 60;
    const int minutesStart = length;
    do {
        reversed[length++] = char16_t(u'0' + minutes % 10);
        minutes /= 10;
    } while (minutes > 0);
    if (length - minutesStart < 2)
        reversed[length++] = u'0';
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QChar(reversed[length - 1 - i]);
    return text;
}

// "MM:SS" with an optional sign on either number; anything else is no time.
std::optional<qint64> parseClock(const QString& piece)
{
    if (!piece.contains(u':') || piece == QLatin1String("--:--"))
        return std::nullopt;
    const QStringList parts = piece.split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    bool minutesOk = false;
    bool secondsOk = false;
    const qint64 minutes = parts[0].toLongLong(&minutesOk, 10);
    const qint64 seconds = parts[1].toLongLong(&secondsOk, 10);
    if (!minutesOk || !secondsOk)
        return std::nullopt;
    const double total = (double(minutes) * 60.0 + double(seconds)) * 1000.0;
    if (std::fabs(total) > MarkingTime::maximumMs)
        return std::nullopt;
    return std::max<qint64>(minutes * 60 + seconds, 0) * 1000;
}

} // namespace

QString MarkingViewModel::rawValue(Stage stage)
{
    switch (stage) {
    case Stage::idle:
        return QStringLiteral("Listo para marcar");
    case Stage::master:
        return QStringLiteral("Maestro registrado");
    case Stage::category:
        return QStringLiteral("Categoría asignada");
    case Stage::descriptors:
        break;
    }
    return QString();
}

std::optional<MarkingViewModel::Stage> MarkingViewModel::stageFromRawValue(const QString& text)
{
    for (const Stage stage : {Stage::idle, Stage::master, Stage::category, Stage::descriptors}) {
        if (rawValue(stage) == text)
            return stage;
    }
    return std::nullopt;
}

bool MarkingViewModel::ActionMetadata::sameContent(const ActionMetadata& other) const
{
    return id == other.id && stage == other.stage && category == other.category &&
           descriptors == other.descriptors && startMs == other.startMs && endMs == other.endMs &&
           note == other.note;
}

MarkingViewModel::MarkingViewModel(QObject* parent) : QObject(parent)
{
    m_markingFlowBannerClearTimer.setSingleShot(true);
    connect(&m_markingFlowBannerClearTimer, &QTimer::timeout, this,
            [this] { setMarkingFlowBanner(std::nullopt); });
}

MarkingViewModel::~MarkingViewModel() = default;

// --- Published fields ----------------------------------------------------------------------

void MarkingViewModel::setStage(Stage stage)
{
    if (m_stage == stage)
        return;
    m_stage = stage;
    emit stageChanged();
}

void MarkingViewModel::setActions(const QList<QString>& actions)
{
    m_actions = actions;
    publishActions();
}

void MarkingViewModel::publishActions()
{
    publishActions(ActionsChange{});
}

void MarkingViewModel::publishActions(const ActionsChange& change)
{
    m_lastActionsChange = change;
    emit actionsChanged();
}

void MarkingViewModel::setCurrentCategory(const std::optional<QString>& category)
{
    if (m_currentCategory == category)
        return;
    m_currentCategory = category;
    emit currentCategoryChanged();
}

void MarkingViewModel::setCurrentDescriptors(const QList<QString>& descriptors)
{
    if (m_currentDescriptors == descriptors)
        return;
    m_currentDescriptors = descriptors;
    emit currentDescriptorsChanged();
}

void MarkingViewModel::setSelectedActionIndex(std::optional<qsizetype> index)
{
    if (m_selectedActionIndex == index)
        return;
    m_selectedActionIndex = index;
    emit selectedActionIndexChanged();
}

void MarkingViewModel::setIsEditingAction(bool editing)
{
    if (m_isEditingAction == editing)
        return;
    m_isEditingAction = editing;
    emit isEditingActionChanged();
}

void MarkingViewModel::setMarkingFlowBanner(const std::optional<QString>& banner)
{
    if (m_markingFlowBanner == banner)
        return;
    m_markingFlowBanner = banner;
    emit markingFlowBannerChanged();
}

void MarkingViewModel::setCourtWait(std::optional<QUuid> markId)
{
    m_pendingCourtCoordsMarkId = markId;
    const bool awaiting = markId.has_value();
    if (m_awaitingCourtCoordinateTap == awaiting)
        return;
    m_awaitingCourtCoordinateTap = awaiting;
    emit awaitingCourtCoordinateTapChanged();
}

// --- State and records -----------------------------------------------------------------------

Date MarkingViewModel::nowDate()
{
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

MarkingViewState MarkingViewModel::makeViewState() const
{
    MarkingViewState state;
    state.actions = m_actions;
    if (m_selectedActionIndex)
        state.selectedActionIndex = qint64(*m_selectedActionIndex);
    state.currentCategory = m_currentCategory;
    state.currentDescriptors = m_currentDescriptors;
    state.stageRawValue = rawValue(m_stage);
    return state;
}

QString MarkingViewModel::formatActionLine(const QString& body, std::optional<qint64> startMs,
                                           std::optional<qint64> endMs)
{
    QString text;
    text.reserve(20 + body.size());
    if (startMs) {
        text += clockText(*startMs);
        if (endMs && *startMs < *endMs) {
            text += u' ';
            text += rightArrow;
            text += u' ';
            text += clockText(*endMs);
        }
    } else {
        text += endMs ? clockText(*endMs) : QStringLiteral("--:--");
    }
    text += u' ';
    text += enDash;
    text += u' ';
    text += body;
    return text;
}

MarkingViewModel::ActionMetadata MarkingViewModel::metadataForAction(qsizetype index)
{
    if (index >= 0 && index < m_metadata.size())
        return m_metadata[index];
    ActionMetadata record;
    record.id = QUuid::createUuid();
    record.timestamp = nowDate();
    // Callers check the index; a line that does not exist gets no record.
    if (index < 0 || index >= m_actions.size())
        return record;

    const QString& line = m_actions[index];
    const qsizetype bulletAt = line.indexOf(bullet);
    const QString main = (bulletAt < 0 ? line : line.left(bulletAt)).trimmed();
    if (bulletAt >= 0) {
        const QString note = line.mid(bulletAt + 1).trimmed();
        if (!note.isEmpty())
            record.note = note;
    }
    const qsizetype dashAt = main.indexOf(enDash);
    const QString timePart = (dashAt < 0 ? main : main.left(dashAt)).trimmed();
    const QString body = (dashAt < 0 ? main : main.mid(dashAt + 1)).trimmed();

    QString times = timePart;
    times.remove(u' ');
    const qsizetype arrowAt = times.indexOf(rightArrow);
    record.startMs = parseClock(arrowAt < 0 ? times : times.left(arrowAt));
    if (arrowAt >= 0)
        record.endMs = parseClock(times.mid(arrowAt + 1));

    if (body == m_masterLabel) {
        record.stage = Stage::master;
    } else {
        const qsizetype greaterAt = body.indexOf(u'>');
        const QString category = (greaterAt < 0 ? body : body.left(greaterAt)).trimmed();
        if (!category.isEmpty())
            record.category = category;
        if (greaterAt >= 0) {
            for (const QString& piece : body.mid(greaterAt + 1).split(u',')) {
                const QString descriptor = piece.trimmed();
                if (!descriptor.isEmpty())
                    record.descriptors.append(descriptor);
            }
        }
        record.stage = !record.category               ? Stage::master
                       : record.descriptors.isEmpty() ? Stage::category
                                                      : Stage::descriptors;
    }

    while (m_metadata.size() < index) {
        ActionMetadata placeholder;
        placeholder.id = QUuid::createUuid();
        placeholder.timestamp = record.timestamp;
        m_metadata.append(placeholder);
    }
    m_metadata.append(record);
    return record;
}

QString MarkingViewModel::shownActionLine(qsizetype index) const
{
    if (index < 0 || index >= m_actions.size())
        return {};
    const QString& line = m_actions[index];
    // The body lies between the dash and the note's bullet, as metadataForAction reads it.
    const qsizetype bulletAt = line.indexOf(bullet);
    const qsizetype mainEnd = bulletAt < 0 ? line.size() : bulletAt;
    const qsizetype dashAt = line.left(mainEnd).indexOf(enDash);
    const qsizetype bodyStart = dashAt < 0 ? 0 : dashAt + 1;
    if (QStringView(line).sliced(bodyStart, mainEnd - bodyStart).trimmed() != m_masterLabel)
        return line;
    const qsizetype at = line.indexOf(m_masterLabel, bodyStart);
    return line.left(at) + localizedAppString(QStringLiteral("marking.marcacion.iniciada")) +
           line.mid(at + m_masterLabel.size());
}

void MarkingViewModel::showMarkingFlowBanner(const QString& text, double seconds)
{
    setMarkingFlowBanner(text);
    m_markingFlowBannerClearTimer.stop();
    const double ms = std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 0.0, 86400000.0) : 0.0;
    m_markingFlowBannerClearTimer.start(int(ms));
}

void MarkingViewModel::debugLog(const QString& event, const QString& detail) const
{
    Q_UNUSED(event)
    Q_UNUSED(detail)
}

std::optional<QUuid> MarkingViewModel::targetActionId()
{
    if (const auto selected = validSelectedAction())
        return metadataForAction(*selected).id;
    if (m_actions.isEmpty())
        return std::nullopt;
    return metadataForAction(m_actions.size() - 1).id;
}

bool MarkingViewModel::isEditingSelectedAction() const
{
    const auto selected = validSelectedRecord();
    if (!selected || !m_isEditingAction)
        return false;
    const ActionMetadata& record = m_metadata[*selected];
    return record.category.has_value() && record.startMs.has_value();
}

bool MarkingViewModel::isIASegmentAction(qsizetype index)
{
    if (index < 0 || index >= m_actions.size())
        return false;
    return metadataForAction(index).category == iaSegmentCategory;
}

QList<qsizetype> MarkingViewModel::iaSegmentActionIndices()
{
    return actionIndices(true);
}

QList<qsizetype> MarkingViewModel::actionIndices(bool onlyIASegments)
{
    QList<qsizetype> indices;
    indices.reserve(m_actions.size());
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        if (!onlyIASegments || isIASegmentAction(i))
            indices.append(i);
    }
    return indices;
}

// --- Helpers ---------------------------------------------------------------------------------

QString MarkingViewModel::lineBody(const std::optional<QString>& category,
                                   const QList<QString>& descriptors,
                                   bool emptyCategoryBeforeDescriptors) const
{
    if (descriptors.isEmpty() || (!category && !emptyCategoryBeforeDescriptors))
        return category.value_or(m_masterLabel);
    return category.value_or(QString()) + QStringLiteral(" > ") +
           descriptors.join(QStringLiteral(", "));
}

std::optional<qsizetype> MarkingViewModel::validSelectedAction() const
{
    if (m_selectedActionIndex && *m_selectedActionIndex >= 0 &&
        *m_selectedActionIndex < m_actions.size())
        return m_selectedActionIndex;
    return std::nullopt;
}

std::optional<qsizetype> MarkingViewModel::validSelectedRecord() const
{
    if (m_selectedActionIndex && *m_selectedActionIndex >= 0 &&
        *m_selectedActionIndex < m_metadata.size())
        return m_selectedActionIndex;
    return std::nullopt;
}

bool MarkingViewModel::isInEditMode() const
{
    return m_isEditingAction && validSelectedAction().has_value();
}

void MarkingViewModel::replaceAction(qsizetype index, const QString& line,
                                     const ActionMetadata& record)
{
    if (index < 0 || index >= m_actions.size())
        return;
    while (m_metadata.size() <= index)
        metadataForAction(m_metadata.size());
    const bool sameAction = m_metadata[index].id == record.id;
    m_metadata[index] = record;
    if (m_actions[index] != line) {
        m_actions[index] = line;
        publishActions(sameAction ? ActionsChange{ActionsChange::Kind::replaced, index}
                                  : ActionsChange{});
    }
}

void MarkingViewModel::rememberPreEdit(qsizetype index)
{
    if (index < 0 || index >= m_actions.size())
        return;
    const ActionMetadata record = metadataForAction(index);
    if (!m_preEditCopies.contains(record.id))
        m_preEditCopies.insert(record.id, {m_actions[index], record});
}
