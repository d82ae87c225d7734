#include "diagram/catalog/CopyPlayStartPickerSheet.h"

#include "diagram/catalog/PlayDiagramRowWidgetList.h"
#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/ModalSheetFrame.h"
#include "ui/NameOrdering.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QList<Play> copyPlayStartFilteredPlays(const QList<Play>& candidates, const QString& seasonFilter,
                                       const QString& teamFilter, const QString& groupFilter,
                                       const QString& nameFilter)
{
    const QString all = playLibraryFilterAll();
    const auto passes = [&all](const QString& filter, const QString& value) {
        return filter == all || value == filter;
    };
    const QString query = foldedSearchKey(nameFilter.trimmed());
    QList<Play> kept;
    for (const Play& play : candidates) {
        if (!passes(seasonFilter, play.season) || !passes(teamFilter, play.team) ||
            !passes(groupFilter, play.group))
            continue;
        if (!query.isEmpty() && !foldedSearchKey(play.name).contains(query))
            continue;
        kept.append(play);
    }
    return kept;
}

QList<Play> copyPlayStartCandidates(const QList<Play>& libraryPlays, const QUuid& editedPlayId)
{
    QList<Play> candidates;
    for (const Play& play : playsInSortOrder(libraryPlays)) {
        if (play.id != editedPlayId && copyPlayStartPlayerCount(play) > 0)
            candidates.append(play);
    }
    return candidates;
}

int copyPlayStartPlayerCount(const Play& play)
{
    return play.steps.isEmpty() ? 0 : int(play.steps.first().players.size());
}

QString CopyPlayStartPickerSheet::detailText(const Play& play)
{
    QStringList parts{localizedAppFormat(QStringLiteral("%lld jugador(es) en inicio"),
                                         {copyPlayStartPlayerCount(play)})};
    if (!play.team.isEmpty())
        parts << QStringLiteral("·") << play.team;
    if (!play.group.isEmpty())
        parts << QStringLiteral("·") << play.group;
    return parts.join(u' ');
}

CopyPlayStartPickerSheet::CopyPlayStartPickerSheet(PlayLibraryMetadataCatalog& catalog,
                                                   QList<Play> candidatePlays,
                                                   std::function<void()> onCancel,
                                                   std::function<void(const Play&)> onSelect,
                                                   QWidget* parent)
    : ModalSheet(parent), m_catalog(&catalog), m_candidates(std::move(candidatePlays)),
      m_onCancel(std::move(onCancel)), m_onSelect(std::move(onSelect)),
      m_season(playLibraryFilterAll()), m_team(playLibraryFilterAll()),
      m_group(playLibraryFilterAll())
{
    setObjectName(QStringLiteral("copyPlayStartPickerSheet"));
    setWindowTitle(localizedAppString(QStringLiteral("diagram.copiar.inicio")));
    auto* layout = new ModalSheetLayout(560, 420);
    layout->addContent(new ModalHeader(
        QStringLiteral("diagram.copiar.inicio"),
        QStringLiteral("diagram.elige.una.jugada.se.copiaran.al.cuadro.1.las.pos")));
    if (!m_candidates.isEmpty()) {
        PlayLibraryPlayFilterPanel::Filters filters{
            UiBinding<QString>::of(m_season), UiBinding<QString>::of(m_team),
            UiBinding<QString>::of(m_group), UiBinding<QString>::of(m_name)};
        m_panel = new PlayLibraryPlayFilterPanel(catalog, m_candidates, std::move(filters), {},
                                                 layout);
        connect(m_panel, &PlayLibraryPlayFilterPanel::filtersChanged, this,
                &CopyPlayStartPickerSheet::refilter);
        layout->addContent(m_panel);
        m_count = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                  uiColor(UiColor::secondary), false, layout);
        m_count->setObjectName(QStringLiteral("copyStartCountLabel"));
        layout->addContent(m_count);
    }
    m_empty = makeStyledLabel(QString(), uiFont(UiTextStyle::body), uiColor(UiColor::secondary),
                              true, layout);
    m_empty->setObjectName(QStringLiteral("copyStartEmptyLabel"));
    m_empty->setMinimumHeight(180);
    m_empty->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addContent(m_empty, 1);
    m_list = new PlayDiagramRowWidgetList(layout);
    m_list->setObjectName(QStringLiteral("copyStartPlayList"));
    m_list->setAccessibleName(windowTitle());
    m_list->setMinimumHeight(220);
    m_list->setMaximumHeight(320);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addContent(m_list, 1);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancelFromKeyboard(); };
    layout->addContent(new ModalFooter(std::move(footer), layout));
    setSheetLayout(layout);
    refilter();
}

void CopyPlayStartPickerSheet::cancelFromKeyboard()
{
    if (m_onCancel)
        m_onCancel();
    else
        dismiss();
}

void CopyPlayStartPickerSheet::choose(int row)
{
    if (row < 0 || row >= m_filtered.size() || !m_onSelect)
        return;
    // A copy: the callback may close the sheet and with it the list.
    const Play play = m_filtered[row];
    m_onSelect(play);
}

void CopyPlayStartPickerSheet::refilter()
{
    m_filtered = copyPlayStartFilteredPlays(m_candidates, m_season, m_team, m_group, m_name);
    if (m_count)
        m_count->setText(localizedAppFormat(QStringLiteral("%lld jugada(s) con inicio definido"),
                                            {qint64(m_filtered.size())}));
    if (m_candidates.isEmpty())
        m_empty->setText(localizedAppString(
            QStringLiteral("diagram.no.hay.otras.jugadas.en.la.biblioteca.con.jugado")));
    else
        m_empty->setText(
            localizedAppString(QStringLiteral("diagram.ninguna.jugada.coincide.con.los.filtros")));
    m_empty->setVisible(m_filtered.isEmpty());
    m_list->setVisible(!m_filtered.isEmpty());
    m_list->clear();
    for (int i = 0; i < m_filtered.size(); ++i) {
        const Play& play = m_filtered[i];
        auto* widget = new QWidget;
        widget->setObjectName(QStringLiteral("copyStartRow"));
        auto* line = new QHBoxLayout(widget);
        line->setContentsMargins(6, 4, 6, 4);
        line->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        QLabel* name = makeStyledLabel(play.name, uiFont(UiTextStyle::headline),
                                       uiColor(UiColor::primary), false, widget);
        name->setTextFormat(Qt::PlainText);
        name->setObjectName(QStringLiteral("copyStartRowName"));
        QLabel* detail = makeStyledLabel(detailText(play), uiFont(UiTextStyle::caption),
                                         uiColor(UiColor::secondary), false, widget);
        detail->setTextFormat(Qt::PlainText);
        detail->setObjectName(QStringLiteral("copyStartRowDetail"));
        texts->addWidget(name);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        auto* use = new QPushButton(localizedAppString(QStringLiteral("diagram.usar")), widget);
        use->setObjectName(QStringLiteral("copyStartUseButton"));
        applyButtonLook(use, UiButtonLook::prominent);
        connect(use, &QPushButton::clicked, this, [this, i] { choose(i); });
        line->addWidget(use, 0, Qt::AlignVCenter);
        auto* item = new QListWidgetItem(m_list);
        item->setSizeHint(widget->sizeHint());
        m_list->setItemWidget(item, widget);
    }
}
