#include "state/AppState.h"

#include <QRandomGenerator>

#include <algorithm>

std::optional<Descriptor> AppState::findOrCreateDescriptor(const QString& name,
                                                           const std::optional<QString>& colorHex)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUuid id = findOrCreateTaxonomyEntry(trimmed, colorHex, TaxonomyListTarget::descriptors);
    for (const Descriptor& descriptor : m_descriptors) {
        if (descriptor.id == id)
            return descriptor;
    }
    return std::nullopt;
}

std::optional<Descriptor> AppState::renameDescriptor(const QUuid& descriptorId,
                                                     const QString& newName)
{
    const QString trimmed = newName.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto target = std::find_if(m_descriptors.cbegin(), m_descriptors.cend(),
                                     [&](const Descriptor& d) { return d.id == descriptorId; });
    if (target == m_descriptors.cend())
        return std::nullopt;
    // Another player of the name already exists; the descriptor's own name (in other letter
    // case) does not count.
    const bool taken =
        std::any_of(m_descriptors.cbegin(), m_descriptors.cend(), [&](const Descriptor& d) {
            return d.id != descriptorId &&
                   d.name.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0;
        });
    if (taken)
        return std::nullopt;
    DescriptorList descriptors = m_descriptors;
    Descriptor& renamed = descriptors[target - m_descriptors.cbegin()];
    renamed.name = trimmed;
    const Descriptor result = renamed;
    setDescriptors(descriptors);
    return result;
}

int AppState::markCountForDescriptor(const QUuid& descriptorId) const
{
    return int(std::count_if(m_marks.cbegin(), m_marks.cend(), [&](const Mark& mark) {
        return mark.descriptorIds.contains(descriptorId);
    }));
}

bool AppState::deleteDescriptorFromAnalysis(const QUuid& descriptorId)
{
    const bool known = std::any_of(m_descriptors.cbegin(), m_descriptors.cend(),
                                   [&](const Descriptor& d) { return d.id == descriptorId; });
    if (!known)
        return false;
    if (markCountForDescriptor(descriptorId) > 0) {
        MarkList marks = m_marks;
        for (Mark& mark : marks)
            mark.descriptorIds.removeAll(descriptorId);
        setMarks(marks);
        using F = MarkMutationSideEffects;
        scheduleMarkMutationSideEffects(
            {F::rebuildAutoLists | F::saveAnalysis | F::persistProduction | F::notifyMarksMutated});
    }
    DescriptorList descriptors = m_descriptors;
    descriptors.removeIf([&](const Descriptor& d) { return d.id == descriptorId; });
    setDescriptors(descriptors);
    return true;
}

QString AppState::randomTaxonomyColorHex()
{
    // Drawn one after another: the order of a call's arguments is unspecified.
    QRandomGenerator* random = QRandomGenerator::system();
    const int red = 40 + int(random->bounded(191));
    const int green = 40 + int(random->bounded(191));
    const int blue = 40 + int(random->bounded(191));
    return QString::asprintf("#%02X%02X%02X", red, green, blue);
}
