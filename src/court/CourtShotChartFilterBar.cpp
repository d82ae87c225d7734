#include "court/CourtShotChartFilterBar.h"

#include "court/CourtChartFilterState.h"
#include "court/CourtChartStyle.h"
#include "court/CourtFilterEntries.h"
#include "court/CourtPistaFilterViews.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

CourtShotChartFilterBar::CourtShotChartFilterBar(CourtChartFilterState* state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("courtShotChartFilterBar"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, uiColor(UiColor::controlBackground, palette()));
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    m_searchRow = makeSearchRow();
    column->addWidget(m_searchRow);
    column->addWidget(makeHeaderRow());

    // Pills past the bar's width scroll sideways, with the bar to tell.
    m_activeRow = new SidewaysStripScrollArea(this);
    m_activeRow->setObjectName(QStringLiteral("courtActiveFilterRow"));
    m_pills = new QWidget(m_activeRow);
    m_pillLayout = new QHBoxLayout(m_pills);
    m_pillLayout->setContentsMargins(0, 2, 0, 2);
    m_pillLayout->setSpacing(6);
    m_pillLayout->addStretch(1);
    m_activeRow->setRow(m_pills);
    m_activeRow->viewport()->setAutoFillBackground(false);
    m_pills->setAutoFillBackground(false);
    column->addWidget(m_activeRow);

    auto* explanation = new QLabel(localizedAppString(QStringLiteral(
                                       "court.categorias.or.cualquiera.de.or.debe.incluir.and.")),
                                   this);
    explanation->setObjectName(QStringLiteral("courtFilterExplanation"));
    explanation->setWordWrap(true);
    explanation->setFont(uiFont(UiTextStyle::caption2));
    uiApplyTextColor(explanation, uiColor(UiColor::tertiary, palette()));
    column->addWidget(explanation);

    for (auto signal : {&CourtChartFilterState::categoryFilterChanged,
                        &CourtChartFilterState::descriptorOrFilterChanged,
                        &CourtChartFilterState::descriptorAndFilterChanged,
                        &CourtChartFilterState::searchTextChanged})
        connect(m_state, signal, this, &CourtShotChartFilterBar::refresh);
    refresh();
}

QWidget* CourtShotChartFilterBar::makeSearchRow()
{
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("courtSearchRow"));
    const QColor border = uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.12);
    row->setStyleSheet(QStringLiteral("QFrame#courtSearchRow { background: %1; border: 1px solid "
                                      "%2; border-radius: 8px; }")
                           .arg(courtStyleSheetRgba(uiColor(UiColor::windowBackground, palette())),
                                courtStyleSheetRgba(border)));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);
    auto* glass = new QLabel(row);
    glass->setPixmap(uiSymbolPixmap(QStringLiteral("magnifyingglass"), 12,
                                    uiColor(UiColor::secondary, palette()), devicePixelRatioF()));
    layout->addWidget(glass);
    m_search = new QLineEdit(row);
    m_search->setObjectName(QStringLiteral("courtSearchField"));
    m_search->setFrame(false);
    m_search->setPlaceholderText(localizedAppString(QStringLiteral("court.buscar.placeholder")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state->setSearchText(text); });
    layout->addWidget(m_search, 1);
    m_clearSearch = new QToolButton(row);
    m_clearSearch->setObjectName(QStringLiteral("courtClearSearch"));
    m_clearSearch->setAutoRaise(true);
    m_clearSearch->setIcon(
        QIcon(uiSymbolPixmap(QStringLiteral("xmark.circle.fill"), 14,
                             uiColor(UiColor::secondary, palette()), devicePixelRatioF())));
    const QString tip = courtPlatformText(QStringLiteral("court.limpiar.busqueda"));
    m_clearSearch->setToolTip(tip);
    m_clearSearch->setAccessibleName(tip);
    connect(m_clearSearch, &QToolButton::clicked, this, [this] { m_state->setSearchText({}); });
    layout->addWidget(m_clearSearch);
    return row;
}

QWidget* CourtShotChartFilterBar::makeHeaderRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* title = new QLabel(localizedAppString(QStringLiteral("court.filtros")), row);
    QFont titleFont = uiFont(UiTextStyle::caption);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    uiApplyTextColor(title, uiColor(UiColor::secondary, palette()));
    layout->addWidget(title);

    m_categoryButton = new CourtPistaFilterMenuLabel(QStringLiteral("court.categoria"),
                                                     QStringLiteral("folder"), row);
    m_categoryButton->setObjectName(QStringLiteral("courtCategoryMenu"));
    m_anyOfButton = new CourtPistaFilterMenuLabel(QStringLiteral("court.cualquiera.de"),
                                                  QStringLiteral("plus.circle"), row);
    m_anyOfButton->setObjectName(QStringLiteral("courtAnyOfMenu"));
    m_anyOfButton->setToolTip(
        localizedAppString(QStringLiteral("court.amplia.basta.con.uno.2.o.3.etc")));
    m_mustButton = new CourtPistaFilterMenuLabel(QStringLiteral("court.debe.incluir"),
                                                 QStringLiteral("line.3.horizontal.decrease"), row);
    m_mustButton->setObjectName(QStringLiteral("courtMustIncludeMenu"));
    m_mustButton->setToolTip(
        localizedAppString(QStringLiteral("court.restringe.deben.estar.todos.equipo.jugador")));
    for (CourtPistaFilterMenuLabel* button : {m_categoryButton, m_anyOfButton, m_mustButton}) {
        auto* menu = new QMenu(button);
        connect(menu, &QMenu::aboutToShow, this, [this, button] { fillMenu(button); });
        button->setMenu(menu);
        layout->addWidget(button);
    }
    layout->addSpacing(8);
    layout->addStretch(1);

    m_count = new QLabel(row);
    m_count->setObjectName(QStringLiteral("courtFilterShotCount"));
    QFont countFont = uiFont(UiTextStyle::caption, true);
    countFont.setWeight(QFont::Medium);
    m_count->setFont(countFont);
    uiApplyTextColor(m_count, uiColor(UiColor::secondary, palette()));
    layout->addWidget(m_count);

    m_clear = new QToolButton(row);
    m_clear->setObjectName(QStringLiteral("courtClearFilters"));
    m_clear->setAutoRaise(true);
    m_clear->setText(localizedAppString(QStringLiteral("court.limpiar")));
    m_clear->setFont(uiFont(UiTextStyle::caption));
    connect(m_clear, &QToolButton::clicked, this, &CourtShotChartFilterBar::clearAllFilters);
    layout->addWidget(m_clear);
    return row;
}

void CourtShotChartFilterBar::setSnapshot(const CourtChartSnapshot& snapshot)
{
    m_snapshot = snapshot;
    refresh();
}

void CourtShotChartFilterBar::setTaxonomy(const QList<Category>& categories,
                                          const QList<Descriptor>& descriptors)
{
    m_categories = categories;
    m_descriptors = descriptors;
    refresh();
}

void CourtShotChartFilterBar::setShowsSearchField(bool shows)
{
    m_searchRow->setVisible(shows);
}

bool CourtShotChartFilterBar::hasActiveFilters() const
{
    return !m_state->categoryFilter().isEmpty() || !m_state->descriptorOrFilter().isEmpty() ||
           !m_state->descriptorAndFilter().isEmpty() || !m_state->searchText().trimmed().isEmpty();
}

QList<Category> CourtShotChartFilterBar::categoryEntries() const
{
    return courtFacetEntries(m_categories, m_snapshot.categoryCounts);
}

QList<Descriptor> CourtShotChartFilterBar::anyOfEntries() const
{
    return courtFacetEntries(m_descriptors, m_snapshot.descriptorOrCounts);
}

QList<Descriptor> CourtShotChartFilterBar::mustIncludeEntries() const
{
    return courtFacetEntries(m_descriptors, m_snapshot.descriptorAndCounts);
}

void CourtShotChartFilterBar::toggleCategory(const QUuid& id)
{
    m_state->setCategoryFilter(CourtFilterEdits::toggled(m_state->categoryFilter(), id));
}

void CourtShotChartFilterBar::toggleAnyOfDescriptor(const QUuid& id)
{
    const auto [anyOf, must] = CourtFilterEdits::toggleAnyOf(m_state->descriptorOrFilter(),
                                                             m_state->descriptorAndFilter(), id);
    m_state->setDescriptorAndFilter(must);
    m_state->setDescriptorOrFilter(anyOf);
}

void CourtShotChartFilterBar::toggleMustIncludeDescriptor(const QUuid& id)
{
    const auto [anyOf, must] = CourtFilterEdits::toggleMustInclude(
        m_state->descriptorOrFilter(), m_state->descriptorAndFilter(), id);
    m_state->setDescriptorOrFilter(anyOf);
    m_state->setDescriptorAndFilter(must);
}

void CourtShotChartFilterBar::clearAllFilters()
{
    m_state->setCategoryFilter({});
    m_state->setDescriptorOrFilter({});
    m_state->setDescriptorAndFilter({});
    m_state->setSearchText({});
}

void CourtShotChartFilterBar::refresh()
{
    if (m_search->text() != m_state->searchText())
        m_search->setText(m_state->searchText());
    m_clearSearch->setVisible(!m_state->searchText().isEmpty());
    m_count->setText(m_snapshot.filteredShotCount == 1
                         ? localizedAppString(QStringLiteral("court.un.tiro"))
                         : localizedAppFormat(QStringLiteral("court.n.tiros.fmt"),
                                              {m_snapshot.filteredShotCount}));
    m_clear->setEnabled(hasActiveFilters());
    m_categoryButton->setActiveCount(int(m_state->categoryFilter().size()));
    m_anyOfButton->setActiveCount(int(m_state->descriptorOrFilter().size()));
    m_mustButton->setActiveCount(int(m_state->descriptorAndFilter().size()));
    fillMenus();
    fillPills();
}

void CourtShotChartFilterBar::fillMenus()
{
    m_categoryButton->setEnabled(!categoryEntries().isEmpty());
    m_anyOfButton->setEnabled(!anyOfEntries().isEmpty());
    m_mustButton->setEnabled(!mustIncludeEntries().isEmpty());
}

void CourtShotChartFilterBar::fillMenu(CourtPistaFilterMenuLabel* button)
{
    const double ratio = devicePixelRatioF();
    auto fill = [ratio, button](const auto& entries, const CourtIdSet& chosen,
                                const CourtCountTable& counts, const QString& clearKey, auto toggle,
                                auto clear) {
        QMenu* menu = button->menu();
        menu->clear();
        for (const auto& entry : entries) {
            QAction* action = menu->addAction(QString());
            configureCourtFilterMenuRow(action, chosen.contains(entry.id), entry.colorHex,
                                        entry.name, counts.value(entry.id, 0), ratio);
            action->setData(entry.id);
            const QUuid id = entry.id;
            QObject::connect(action, &QAction::triggered, button, [toggle, id] { toggle(id); });
        }
        if (!chosen.isEmpty()) {
            menu->addSeparator();
            QAction* action = menu->addAction(localizedAppString(clearKey));
            action->setObjectName(QStringLiteral("courtClearMenuSet"));
            QObject::connect(action, &QAction::triggered, button, clear);
        }
    };
    if (button == m_categoryButton) {
        fill(
            categoryEntries(), m_state->categoryFilter(), m_snapshot.categoryCounts,
            QStringLiteral("court.quitar.categorias"),
            [this](const QUuid& id) { toggleCategory(id); },
            [this] { m_state->setCategoryFilter({}); });
    } else if (button == m_anyOfButton) {
        fill(
            anyOfEntries(), m_state->descriptorOrFilter(), m_snapshot.descriptorOrCounts,
            QStringLiteral("court.quitar.cualquiera.de"),
            [this](const QUuid& id) { toggleAnyOfDescriptor(id); },
            [this] { m_state->setDescriptorOrFilter({}); });
    } else {
        fill(
            mustIncludeEntries(), m_state->descriptorAndFilter(), m_snapshot.descriptorAndCounts,
            QStringLiteral("court.quitar.debe.incluir"),
            [this](const QUuid& id) { toggleMustIncludeDescriptor(id); },
            [this] { m_state->setDescriptorAndFilter({}); });
    }
}

void CourtShotChartFilterBar::fillPills()
{
    while (m_pillLayout->count() > 1) {
        QLayoutItem* item = m_pillLayout->takeAt(0);
        // Out of the row at once; deleted later, since its button may be the one being pressed.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    int at = 0;
    auto addPill = [&](const QString& name, const QString& colorHex, int count,
                       std::function<void()> onRemove) {
        auto* pill =
            new CourtPistaActiveFilterPill(name, colorHex, count, std::move(onRemove), m_pills);
        m_pillLayout->insertWidget(at++, pill);
    };
    for (const Category& category : m_categories) {
        if (!m_state->categoryFilter().contains(category.id))
            continue;
        const QUuid id = category.id;
        addPill(category.name, category.colorHex, m_snapshot.categoryCounts.value(id, 0),
                [this, id] {
                    CourtIdSet set = m_state->categoryFilter();
                    set.remove(id);
                    m_state->setCategoryFilter(set);
                });
    }
    for (const Descriptor& descriptor : m_descriptors) {
        if (!m_state->descriptorOrFilter().contains(descriptor.id))
            continue;
        const QUuid id = descriptor.id;
        addPill(QString::fromUtf8("\u2228 ") + descriptor.name, descriptor.colorHex,
                m_snapshot.descriptorOrCounts.value(id, 0), [this, id] {
                    CourtIdSet set = m_state->descriptorOrFilter();
                    set.remove(id);
                    m_state->setDescriptorOrFilter(set);
                });
    }
    for (const Descriptor& descriptor : m_descriptors) {
        if (!m_state->descriptorAndFilter().contains(descriptor.id))
            continue;
        const QUuid id = descriptor.id;
        addPill(QString::fromUtf8("\u2227 ") + descriptor.name, descriptor.colorHex,
                m_snapshot.descriptorAndCounts.value(id, 0), [this, id] {
                    CourtIdSet set = m_state->descriptorAndFilter();
                    set.remove(id);
                    m_state->setDescriptorAndFilter(set);
                });
    }
    // New pills are shown only on the next turn of the event loop, so measure them directly.
    int pillHeight = 0;
    for (auto* pill :
         m_pills->findChildren<CourtPistaActiveFilterPill*>(Qt::FindDirectChildrenOnly))
        pillHeight = std::max(pillHeight, pill->sizeHint().height());
    const QMargins margins = m_pillLayout->contentsMargins();
    m_activeRow->setRowHeight(pillHeight + margins.top() + margins.bottom());
    m_activeRow->setVisible(hasActiveFilters());
}
