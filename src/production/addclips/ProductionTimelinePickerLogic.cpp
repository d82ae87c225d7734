#include "production/addclips/ProductionTimelinePickerLogic.h"

#include "marking/MarkingGraphicTimelineAxis.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/NameOrdering.h"

#include <algorithm>

namespace ProductionTimelinePickerLogic {

namespace {

QString format(const char* key, int count)
{
    return localizedAppFormat(QString::fromLatin1(key), {count});
}

} // namespace

double labelColumnWidth(double areaWidth)
{
    return std::min(std::max(areaWidth * 0.18, 88.0), 130.0);
}

double trackWidth(double areaWidth)
{
    return std::max(areaWidth - labelColumnWidth(areaWidth) - 24, 40.0);
}

QString minutesSecondsText(qint64 ms)
{
    const qint64 clamped = std::max<qint64>(ms, 0);
    return QStringLiteral("%1:%2")
        .arg(clamped / 60000, 2, 10, QLatin1Char('0'))
        .arg((clamped / 1000) % 60, 2, 10, QLatin1Char('0'));
}

QList<qint64> rulerTicks(qint64 totalMs)
{
    return MarkingTimelineAxis::axisTickValues(totalMs);
}

QString statusCountsText(int visible, int selected, int videos, bool hasNarrowing)
{
    const QString videoPart = videos < 2 ? QString() : format("production.timeline.n.videos", videos);
    const QString selectionPart =
        selected == 1   ? localizedAppString("production.timeline.una.seleccionada")
        : selected == 0 ? localizedAppString("production.timeline.ninguna.seleccionada")
                        : format("production.timeline.n.seleccionadas", selected);
    if (!hasNarrowing)
        return selectionPart + videoPart;
    const QString visiblePart = visible == 1 ? localizedAppString("production.timeline.una.visible")
                                             : format("production.timeline.n.visibles", visible);
    if (selected == 0)
        return visiblePart + videoPart;
    return visiblePart + QStringLiteral(" · ") + selectionPart + videoPart;
}

QString statusCountsText(const ProductionAddClipsSession& session)
{
    const QList<Mark>& visible = session.markIndex().marksUnderFilter;
    QSet<QUuid> videos;
    for (const Mark& mark : visible)
        videos.insert(mark.mediaId);
    return statusCountsText(int(visible.size()), int(session.selectedMarkIds().size()),
                            int(videos.size()), session.hasNarrowing());
}

QList<QUuid> selectableMarkIds(const ProductionAddClipsSession& session,
                               const ProductionAddClipsSession::TaxonomyLane& lane)
{
    QList<QUuid> ids;
    for (const Mark& mark : lane.marks) {
        if (!session.alreadyInListMarkIds().contains(mark.id))
            ids.append(mark.id);
    }
    return ids;
}

bool isLaneFullySelected(const ProductionAddClipsSession& session,
                         const ProductionAddClipsSession::TaxonomyLane& lane)
{
    bool any = false;
    for (const Mark& mark : lane.marks) {
        if (session.alreadyInListMarkIds().contains(mark.id))
            continue;
        if (!session.selectedMarkIds().contains(mark.id))
            return false;
        any = true;
    }
    return any;
}

void toggleLane(ProductionAddClipsSession& session,
                const ProductionAddClipsSession::TaxonomyLane& lane)
{
    const QList<QUuid> ids = selectableMarkIds(session, lane);
    if (isLaneFullySelected(session, lane))
        session.deselectMarks(ids);
    else
        session.selectMarks(ids);
}

QString hoverTipKey(const Mark& mark)
{
    return QStringLiteral("m:") + mark.id.toString(QUuid::WithoutBraces).toUpper();
}

QString hoverTipText(const ProductionAddClipsSession& session, const Mark& mark,
                     const QString& categoryName)
{
    QStringList names;
    for (const QUuid& id : mark.descriptorIds) {
        const auto descriptor = session.descriptorById().constFind(id);
        if (descriptor != session.descriptorById().cend())
            names.append(descriptor->name);
    }
    std::sort(names.begin(), names.end(), localizedStandardLessThan);
    const QString descriptorPart =
        names.isEmpty() ? QString() : QStringLiteral(" · ") + names.join(QStringLiteral(", "));
    const auto label = session.mediaLabelById().constFind(mark.mediaId);
    const QString videoPart =
        label != session.mediaLabelById().cend() ? QStringLiteral(" · ") + *label : QString();
    const QString described = categoryName + descriptorPart + videoPart;
    if (session.alreadyInListMarkIds().contains(mark.id)) {
        return localizedAppString(QStringLiteral("production.ya.en.la.lista.clic.para.ver")) +
               u'\n' + described + QStringLiteral("\n") + minutesSecondsText(mark.tInMs);
    }
    return described + u'\n' +
           localizedAppFormat(QStringLiteral("production.tip.tiempos.fmt"),
                              {minutesSecondsText(mark.tInMs), minutesSecondsText(mark.tOutMs)});
}

void clickMark(ProductionAddClipsSession& session, const Mark& mark)
{
    session.toggleMarkSelection(mark.id);
    session.setPreviewMarkId(mark.id);
}

LanesState lanesState(const ProductionAddClipsSession& session)
{
    if (!session.hasMarksInScope())
        return LanesState::noMarksInScope;
    if (session.markIndex().marksUnderFilter.isEmpty())
        return LanesState::noResults;
    return LanesState::lanes;
}

QString noResultsDescription(const ProductionAddClipsSession& session)
{
    const QString applied = session.appliedSearchText().trimmed();
    if (applied.isEmpty())
        return localizedAppString("production.ninguna.marca.coincide.con.el.filtro");
    return localizedAppFormat(QStringLiteral("production.ninguna.marca.coincide.busqueda"),
                              {applied});
}

QString addVisibleTitle(int count)
{
    if (count == 1)
        return localizedAppString("production.anadir.una.visible");
    return format("production.anadir.n.visibles", count);
}

FilterMenuSpec filterMenuSpec(FilterMenuKind kind)
{
    switch (kind) {
    case FilterMenuKind::anyOf:
        return {QStringLiteral("court.cualquiera.de"),
                QStringLiteral("production.filtro.cualquiera.de.n"),
                QStringLiteral("production.ningun.descriptor.en.el.alcance"),
                QStringLiteral("production.quitar.cualquiera.de"),
                QStringLiteral("production.amplia.basta.con.uno.2.o.3.etc"),
                120,
                180,
                QStringLiteral("addClipsAnyOfMenu")};
    case FilterMenuKind::mustInclude:
        return {QStringLiteral("court.debe.incluir"),
                QStringLiteral("production.filtro.debe.incluir.n"),
                QStringLiteral("production.ningun.descriptor.en.el.alcance"),
                QStringLiteral("production.quitar.debe.incluir"),
                QStringLiteral("production.restringe.deben.estar.todos.equipo.jugador"),
                120,
                180,
                QStringLiteral("addClipsMustIncludeMenu")};
    case FilterMenuKind::categories:
        break;
    }
    return {QStringLiteral("production.categorias"),
            QStringLiteral("production.categorias.n"),
            QStringLiteral("production.ninguna.categoria.en.el.alcance"),
            QStringLiteral("production.quitar.categorias"),
            QStringLiteral("production.varias.categorias.amplian.el.resultado.or"),
            120,
            200,
            QStringLiteral("addClipsCategoriesMenu")};
}

QList<ProductionAddClipsSession::TaxonomyFilterOption>
filterMenuOptions(const ProductionAddClipsSession& session, FilterMenuKind kind)
{
    return kind == FilterMenuKind::categories ? session.categoryFilterOptions()
                                              : session.descriptorFilterOptions();
}

const QSet<QString>& filterMenuKeys(const ProductionAddClipsSession& session, FilterMenuKind kind)
{
    switch (kind) {
    case FilterMenuKind::anyOf:
        return session.descriptorOrNameKeys();
    case FilterMenuKind::mustInclude:
        return session.descriptorAndNameKeys();
    case FilterMenuKind::categories:
        break;
    }
    return session.filterCategoryNameKeys();
}

void toggleFilterMenuKey(ProductionAddClipsSession& session, FilterMenuKind kind,
                         const QString& nameKey)
{
    switch (kind) {
    case FilterMenuKind::anyOf:
        session.toggleDescriptorOr(nameKey);
        return;
    case FilterMenuKind::mustInclude:
        session.toggleDescriptorAnd(nameKey);
        return;
    case FilterMenuKind::categories:
        session.toggleCategoryFilter(nameKey);
        return;
    }
}

void clearFilterMenu(ProductionAddClipsSession& session, FilterMenuKind kind)
{
    switch (kind) {
    case FilterMenuKind::anyOf:
        session.clearDescriptorOr();
        return;
    case FilterMenuKind::mustInclude:
        session.clearDescriptorAnd();
        return;
    case FilterMenuKind::categories:
        session.clearCategoryFilter();
        return;
    }
}

QString filterMenuLabel(const FilterMenuSpec& spec,
                        const QList<ProductionAddClipsSession::TaxonomyFilterOption>& options,
                        const QSet<QString>& chosen)
{
    if (chosen.isEmpty())
        return localizedAppString(spec.emptyLabelKey);
    if (chosen.size() == 1) {
        const QString& key = *chosen.cbegin();
        for (const auto& option : options) {
            if (option.nameKey == key)
                return option.displayName;
        }
    }
    return localizedAppFormat(spec.countLabelKey, {int(chosen.size())});
}

} // namespace ProductionTimelinePickerLogic
