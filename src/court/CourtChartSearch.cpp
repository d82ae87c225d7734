#include "court/CourtChartSearch.h"

#include "court/SearchTokens.h"
#include "ui/NameOrdering.h"

namespace {

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The shared folded key; plain ASCII, most names and notes, only needs lower case.
QString folded(const QString& text)
{
    return isAscii(text) ? text.toLower() : foldedSearchKey(text);
}

template <typename Table>
const QString& foldedEntry(QHash<QUuid, QString>& cache, const Table& names, const QUuid& id)
{
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, folded(names.value(id)));
    return it.value();
}

} // namespace

QString courtClockText(qint64 ms)
{
    const qint64 t = std::max<qint64>(ms, 0);
    const qint64 seconds = (t / 1000) % 60;
    QString text = QString::number(t / 60000);
    if (text.size() < 2)
        text.prepend(u'0');
    text.append(u':');
    text.append(QChar(u'0' + char16_t(seconds / 10)));
    text.append(QChar(u'0' + char16_t(seconds % 10)));
    return text;
}

CourtMarkSearch::CourtMarkSearch(const QString& searchText, const QList<Category>& categories,
                                 const QList<Descriptor>& descriptors,
                                 const QHash<QUuid, QString>& mediaNameById,
                                 const QHash<QUuid, QStringList>& productionDisplayNamesByMarkId)
    : m_mediaNames(mediaNameById), m_productionNames(productionDisplayNamesByMarkId)
{
    for (const QString& token : searchTokens(searchText))
        m_tokens.append(folded(token));
    if (m_tokens.isEmpty())
        return;
    for (const Category& category : categories) {
        if (!m_categoryNames.contains(category.id))
            m_categoryNames.insert(category.id, category.name);
    }
    for (const Descriptor& descriptor : descriptors) {
        if (!m_descriptorNames.contains(descriptor.id))
            m_descriptorNames.insert(descriptor.id, descriptor.name);
    }
}

QString CourtMarkSearch::searchTextOf(const Mark& mark) const
{
    QStringList descriptorNames;
    for (const QUuid& id : mark.descriptorIds) {
        const auto it = m_descriptorNames.constFind(id);
        if (it != m_descriptorNames.constEnd())
            descriptorNames.append(it.value());
    }
    return QStringList{m_categoryNames.value(mark.categoryId),
                       descriptorNames.join(u' '),
                       mark.note,
                       mark.author,
                       m_mediaNames.value(mark.mediaId),
                       m_productionNames.value(mark.id).join(u'\n'),
                       courtClockText(mark.tInMs),
                       courtClockText(mark.tOutMs),
                       QString::number(mark.tInMs),
                       QString::number(mark.tOutMs)}
        .join(u'\n');
}

// A word holds no white space, so it never spans two lines: the pieces are folded separately
// and joined.
bool CourtMarkSearch::matches(const Mark& mark) const
{
    QString text;
    text.reserve(160);
    text.append(foldedEntry(m_foldedCategory, m_categoryNames, mark.categoryId));
    text.append(u'\n');
    bool first = true;
    for (const QUuid& id : mark.descriptorIds) {
        if (!m_descriptorNames.contains(id))
            continue;
        if (!first)
            text.append(u' ');
        text.append(foldedEntry(m_foldedDescriptor, m_descriptorNames, id));
        first = false;
    }
    text.append(u'\n');
    text.append(foldedText(mark.note));
    text.append(u'\n');
    text.append(foldedText(mark.author));
    text.append(u'\n');
    text.append(foldedEntry(m_foldedMedia, m_mediaNames, mark.mediaId));
    for (const QString& name : m_productionNames.value(mark.id)) {
        text.append(u'\n');
        text.append(foldedText(name));
    }
    text.append(u'\n');
    text.append(courtClockText(mark.tInMs));
    text.append(u'\n');
    text.append(courtClockText(mark.tOutMs));
    text.append(u'\n');
    text.append(QString::number(mark.tInMs));
    text.append(u'\n');
    text.append(QString::number(mark.tOutMs));
    for (const QString& token : m_tokens) {
        if (!text.contains(token))
            return false;
    }
    return true;
}

// Notes, authors and list names repeat across marks; plain ASCII needs no table.
QString CourtMarkSearch::foldedText(const QString& text) const
{
    if (isAscii(text))
        return text.toLower();
    auto it = m_foldedTexts.constFind(text);
    if (it == m_foldedTexts.constEnd())
        it = m_foldedTexts.insert(text, foldedSearchKey(text));
    return it.value();
}

CourtDescriptorOutcomes::CourtDescriptorOutcomes(const QList<Descriptor>& descriptors)
{
    for (const Descriptor& descriptor : descriptors) {
        if (m_signals.contains(descriptor.id))
            continue;
        const QString name = descriptor.name.trimmed();
        Signals found;
        if (!name.isEmpty()) {
            found.missed = isMissedShotName(name);
            found.made = isMadeShotName(name);
        }
        m_signals.insert(descriptor.id, found);
    }
}

CourtShotOutcome CourtDescriptorOutcomes::outcomeOf(const Mark& mark) const
{
    bool made = false;
    for (const QUuid& id : mark.descriptorIds) {
        const auto it = m_signals.constFind(id);
        if (it == m_signals.constEnd())
            continue;
        if (it->missed)
            return CourtShotOutcome::missed;
        made = made || it->made;
    }
    return made ? CourtShotOutcome::made : CourtShotOutcome::unknown;
}
