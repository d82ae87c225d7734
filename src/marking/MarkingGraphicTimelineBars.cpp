#include "marking/MarkingGraphicTimelinePanel.h"
#include "marking/MarkingGraphicTimelineState.h"
#include "model/HexColor.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/SidewaysStripScrollArea.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QWidget* tintedBar(QWidget* parent, const QString& name, double opacity)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    bar->setAttribute(Qt::WA_StyledBackground);
    const QColor tint = uiColorWithOpacity(uiColor(UiColor::primary, parent->palette()), opacity);
    bar->setStyleSheet(QStringLiteral("QWidget#%1 { background: rgba(%2, %3, %4, %5); "
                                      "border-radius: 8px; }")
                           .arg(name)
                           .arg(tint.red())
                           .arg(tint.green())
                           .arg(tint.blue())
                           .arg(tint.alpha()));
    return bar;
}

QPushButton* chevronButton(const QString& symbol, const QString& tooltipKey, const QString& name,
                           QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(uiSymbolIcon(symbol));
    if (button->icon().isNull())
        button->setText(symbol == QLatin1String("chevron.left") ? QStringLiteral("‹")
                                                                : QStringLiteral("›"));
    button->setToolTip(localizedAppString(tooltipKey));
    button->setAccessibleName(button->toolTip());
    button->setAutoDefault(false);
    applyButtonLook(button, UiButtonLook::bordered);
    return button;
}

QComboBox* picker(const QString& name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumWidth(130);
    combo->setMaximumWidth(200);
    return combo;
}

QVariant idData(const std::optional<QUuid>& id)
{
    return id ? QVariant(id->toString()) : QVariant();
}

std::optional<QUuid> idOf(const QVariant& data)
{
    if (!data.isValid())
        return std::nullopt;
    return QUuid::fromString(data.toString());
}

// Fills a picker with its entries (text, id) and selects `current`, or the first entry. A
// picker that already lists them is left as it is, so a new mark does not redraw it.
void fillPicker(QComboBox* picker, const QList<std::pair<QString, QVariant>>& entries,
                const QVariant& current)
{
    bool same = picker->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = picker->itemText(i) == entries[i].first && picker->itemData(i) == entries[i].second;
    if (!same) {
        picker->clear();
        for (const auto& [text, id] : entries)
            picker->addItem(text, id);
    }
    picker->setCurrentIndex(std::max(picker->findData(current), 0));
}

} // namespace

QWidget* MarkingGraphicTimelinePanel::makeNavigationBar()
{
    QWidget* bar = tintedBar(this, QStringLiteral("timelineNavigationBar"), 0.05);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    QFont title = uiFont(UiTextStyle::subheadline);
    title.setWeight(QFont::DemiBold);
    row->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.navegacion")), title,
                                   uiColor(UiColor::primary), false, bar));
    m_navigatorName = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline),
                                      uiColor(UiColor::primary), false, bar);
    m_navigatorName->setObjectName(QStringLiteral("timelineNavigatorCategory"));
    row->addWidget(m_navigatorName);
    row->addStretch(1);
    row->addSpacing(8);
    m_navigatorEmpty =
        makeStyledLabel(localizedAppString(QStringLiteral("marking.sin.marcas")),
                        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false, bar);
    row->addWidget(m_navigatorEmpty);
    m_previous = chevronButton(QStringLiteral("chevron.left"),
                               QStringLiteral("marking.marca.anterior.misma.categoria"),
                               QStringLiteral("timelinePreviousMark"), bar);
    connect(m_previous, &QPushButton::clicked, this, [this] { m_state->focusMark(-1); });
    row->addWidget(m_previous);
    m_counter = makeStyledLabel(QString(), uiFont(UiTextStyle::caption, true),
                                uiColor(UiColor::secondary), false, bar);
    m_counter->setObjectName(QStringLiteral("timelineNavigatorCounter"));
    m_counter->setMinimumWidth(56);
    m_counter->setAlignment(Qt::AlignCenter);
    row->addWidget(m_counter);
    m_next = chevronButton(QStringLiteral("chevron.right"),
                           QStringLiteral("marking.marca.siguiente.misma.categoria"),
                           QStringLiteral("timelineNextMark"), bar);
    connect(m_next, &QPushButton::clicked, this, [this] { m_state->focusMark(1); });
    row->addWidget(m_next);
    m_clearNavigator = new QPushButton(localizedAppString(QStringLiteral("app.quitar")), bar);
    m_clearNavigator->setObjectName(QStringLiteral("timelineClearNavigator"));
    m_clearNavigator->setFlat(true);
    m_clearNavigator->setAutoDefault(false);
    connect(m_clearNavigator, &QPushButton::clicked, this, [this] { m_state->clearNavigator(); });
    row->addWidget(m_clearNavigator);
    return bar;
}

QWidget* MarkingGraphicTimelinePanel::makeFilterBar()
{
    QWidget* bar = tintedBar(this, QStringLiteral("timelineFilterBar"), 0.04);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    // Three pickers of at least 130 points and their labels are wider than the window's default
    // size: the row scrolls sideways instead of squeezing the labels under the pickers.
    auto* scroll = new SidewaysStripScrollArea(bar);
    scroll->setObjectName(QStringLiteral("timelineFilterScroll"));
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    barLayout->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("timelineFilterRow"));
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    QFont title = uiFont(UiTextStyle::caption);
    title.setWeight(QFont::DemiBold);
    row->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.filtros")), title,
                                   uiColor(UiColor::secondary), false, content));
    const auto labelled = [&](const QString& key, QComboBox* combo) {
        // Its list, read when it opens, takes its name.
        combo->setAccessibleName(localizedAppString(key));
        row->addWidget(makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::caption),
                                       uiColor(UiColor::secondary), false, content));
        row->addWidget(combo);
    };
    m_modePicker = picker(QStringLiteral("timelineModePicker"), content);
    m_categoryPicker = picker(QStringLiteral("timelineCategoryPicker"), content);
    m_descriptorPicker = picker(QStringLiteral("timelineDescriptorPicker"), content);
    labelled(QStringLiteral("marking.1.pistas"), m_modePicker);
    labelled(QStringLiteral("marking.2.categoria"), m_categoryPicker);
    labelled(QStringLiteral("marking.3.descriptor"), m_descriptorPicker);
    row->addStretch(1);
    row->addSpacing(8);
    scroll->setRow(content);

    for (GraphicTimelinePistaMode mode : allGraphicTimelinePistaModes())
        m_modePicker->addItem(localizedAppString(titleKey(mode)), rawValue(mode));
    connect(m_modePicker, &QComboBox::activated, this, [this](int index) {
        if (const auto mode =
                graphicTimelinePistaModeFromRaw(m_modePicker->itemData(index).toString()))
            m_state->setPistaFilterMode(*mode);
    });
    connect(m_categoryPicker, &QComboBox::activated, this, [this](int index) {
        m_state->setFilterCategoryId(idOf(m_categoryPicker->itemData(index)));
    });
    connect(m_descriptorPicker, &QComboBox::activated, this, [this](int index) {
        m_state->setFilterDescriptorId(idOf(m_descriptorPicker->itemData(index)));
    });
    return bar;
}

void MarkingGraphicTimelinePanel::refreshFilterBar(bool hasMarks)
{
    m_filterBar->setVisible(hasMarks);
    if (m_filterBar->isHidden())
        return;
    m_modePicker->setCurrentIndex(
        int(allGraphicTimelinePistaModes().indexOf(m_state->pistaFilterMode())));

    QList<std::pair<QString, QVariant>> categories{
        {localizedAppString(QStringLiteral("marking.todas")), QVariant()}};
    for (const Category& category : m_state->availableFilterCategories())
        categories.append({category.name, idData(category.id)});
    fillPicker(m_categoryPicker, categories, idData(m_state->filterCategoryId()));

    QList<std::pair<QString, QVariant>> descriptors{
        {localizedAppString(QStringLiteral("marking.todos")), QVariant()}};
    for (const Descriptor& descriptor : m_state->availableFilterDescriptors())
        descriptors.append({descriptor.name, idData(descriptor.id)});
    fillPicker(m_descriptorPicker, descriptors, idData(m_state->filterDescriptorId()));
}

void MarkingGraphicTimelinePanel::refreshNavigationBar()
{
    const std::optional<QUuid>& id = m_state->navigatorCategoryId();
    std::optional<Category> category;
    if (id) {
        for (const Category& candidate : m_store.categories()) {
            if (candidate.id == *id) {
                category = candidate;
                break;
            }
        }
    }
    // Shown only while the navigated category exists.
    m_navigationBar->setVisible(category.has_value());
    if (!category)
        return;
    m_navigatorName->setText(category->name);
    uiApplyTextColor(m_navigatorName, colorFromHex(category->colorHex));
    const QList<Mark>& marks = m_state->navigatorMarks();
    const bool empty = marks.isEmpty();
    m_navigatorEmpty->setVisible(empty);
    for (QWidget* control :
         {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_counter),
          static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_clearNavigator)})
        control->setVisible(!empty);
    if (empty)
        return;
    const int position = m_state->navigatorMarkIndex();
    m_previous->setEnabled(position >= 1);
    m_next->setEnabled(position < int(marks.size()) - 1);
    m_counter->setText(QStringLiteral("%1 / %2").arg(position + 1).arg(marks.size()));
}
