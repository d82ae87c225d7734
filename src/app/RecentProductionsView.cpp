#include "app/RecentProductionsView.h"

#include "app/HomeCards.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "storage/PersistenceFailureAlert.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

HomeProductionItem HomeProductionItem::from(const ProductionFileSummary& summary, const Date& now)
{
    HomeProductionItem item;
    item.url = summary.url.toLocalFile();
    item.name = summary.displayName;
    item.mediaId = summary.mediaId;
    item.createdAt = summary.creationDate.value_or(summary.contentModificationDate.value_or(now));
    item.isChalkvaneImport = summary.isChalkvaneImport;
    return item;
}

QList<HomeProductionItem> HomeProductionItem::from(const QList<ProductionFileSummary>& summaries)
{
    const Date now = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    QList<HomeProductionItem> items;
    items.reserve(summaries.size());
    for (const ProductionFileSummary& summary : summaries)
        items.append(from(summary, now));
    return items;
}

RecentProductionsView::RecentProductionsView(PersistenceManager& store,
                                             NotificationCenter& notifications,
                                             HomeProductionActions actions, int displayLimit,
                                             std::function<void()> onShowAll, QWidget* parent)
    : QWidget(parent), m_store(store), m_actions(std::move(actions)),
      m_displayLimit(std::max(0, displayLimit)), m_onShowAll(std::move(onShowAll)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("recentProductions"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    notifications.observe(PersistenceNotification::productionDidPersist, this,
                          [this](const QVariantMap&) { reload(); });
    rebuild();
}

void RecentProductionsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        reload();
    }
}

void RecentProductionsView::setReloadToken(bool token)
{
    const bool changed = m_reloadToken && *m_reloadToken != token;
    m_reloadToken = token;
    if (changed)
        reload();
}

void RecentProductionsView::reload()
{
    const int generation = ++m_loadGeneration;
    const QList<ProductionFileSummary> summaries = m_store.recentProductionSummaries(kSummaryLimit);
    if (!summaries.isEmpty()) {
        setProductions(HomeProductionItem::from(summaries));
        return;
    }
    if (m_productions.isEmpty() && !m_isLoading) {
        m_isLoading = true;
        rebuild();
    }
    // The first answer may have come before the store's list was filled: ask again in a later
    // turn and keep the answer only if no newer load has shown one meanwhile. It stays on the
    // main thread, where the view and the store it reads are sure to be alive.
    QTimer::singleShot(0, this, [this, generation] {
        applyResult(generation,
                    HomeProductionItem::from(m_store.recentProductionSummaries(kSummaryLimit)));
    });
}

void RecentProductionsView::applyResult(int generation, const QList<HomeProductionItem>& items)
{
    if (generation != m_loadGeneration)
        return;
    setProductions(items);
}

void RecentProductionsView::setProductions(const QList<HomeProductionItem>& items)
{
    // The same list again (the later turn's answer, a refresh that found nothing new) keeps the
    // cards that show it.
    if (!m_isLoading && items == m_productions)
        return;
    m_productions = items;
    m_totalCount = int(items.size());
    m_isLoading = false;
    rebuild();
}

QList<HomeItemCard*> RecentProductionsView::cards() const
{
    QList<HomeItemCard*> cards;
    for (const auto& card : m_cards)
        if (card)
            cards.append(card);
    return cards;
}

void RecentProductionsView::rebuild()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_cards.clear();
    m_spinner = nullptr;
    m_empty = nullptr;
    m_showAll = nullptr;
    if (m_isLoading) {
        m_spinner = new BusySpinner(16, this);
        m_layout->addWidget(m_spinner, 0, Qt::AlignLeft);
        showAddedWidgetsNow(m_layout);
        return;
    }
    if (m_productions.isEmpty()) {
        m_empty = makeStyledLabel(
            localizedAppString(QStringLiteral("app.no.hay.producciones.guardadas.todavia")),
            uiFont(UiTextStyle::footnote), uiColor(UiColor::secondary), true, this);
        m_empty->setObjectName(QStringLiteral("recentProductionsEmpty"));
        m_layout->addWidget(m_empty);
        showAddedWidgetsNow(m_layout);
        return;
    }
    for (const HomeProductionItem& production : m_productions.mid(0, m_displayLimit)) {
        HomeItemCard::Item item{production.name, production.createdAt, production.isChalkvaneImport,
                                true, true};
        auto* card = new HomeItemCard(
            item, HomeItemCard::Look::card,
            [this, url = production.url] {
                if (m_actions.onOpenProductionFile)
                    m_actions.onOpenProductionFile(url);
            },
            [this, name = production.name, mediaId = production.mediaId] {
                if (m_actions.onEditProduction)
                    m_actions.onEditProduction(name, mediaId);
            },
            [this, production] {
                if (m_actions.onDeleteProduction)
                    m_actions.onDeleteProduction(production.url, production.mediaId,
                                                 production.name);
            },
            this);
        m_cards.append(card);
        m_layout->addWidget(card);
    }
    if (m_totalCount > m_displayLimit && m_onShowAll) {
        m_showAll = new QPushButton(localizedAppString(QStringLiteral("app.ver.todas")), this);
        m_showAll->setObjectName(QStringLiteral("recentProductionsShowAll"));
        m_showAll->setFlat(true);
        m_showAll->setFont(uiFont(UiTextStyle::subheadline));
        m_showAll->setCursor(Qt::PointingHandCursor);
        connect(m_showAll, &QPushButton::clicked, this, [this] { m_onShowAll(); });
        m_layout->addWidget(m_showAll, 0, Qt::AlignLeft);
    }
    showAddedWidgetsNow(m_layout);
}
