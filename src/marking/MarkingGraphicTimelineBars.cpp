#include "marking/MarkingGraphicTimelinePanel.h"
#include "marking/MarkingGraphicTimelineState.h"
#include "model/HexColor.h"
#include "platform/Localization.h"
#include "state/AppState.h"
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
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    QFont title = uiFont(UiTextStyle::caption);
    title.setWeight(QFont::DemiBold);
    row->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.filtros")), title,
                                   uiColor(UiColor::secondary), false, bar));
    const auto labelled = [&](const QString& key, QComboBox* combo) {
        row->addWidget(makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::caption),
                                       uiColor(UiColor::secondary), false, bar));
        row->addWidget(combo);
    };
    m_modePicker = picker(QStringLiteral("timelineModePicker"), bar);
    m_categoryPicker = picker(QStringLiteral("timelineCategoryPicker"), bar);
    m_descriptorPicker = picker(QStringLiteral("timelineDescriptorPicker"), bar);
    labelled(QStringLiteral("marking.1.pistas"), m_modePicker);
    labelled(QStringLiteral("marking.2.categoria"), m_categoryPicker);
    labelled(QStringLiteral("marking.3.descriptor"), m_descriptorPicker);
    row->addStretch(1);
    row->addSpacing(8);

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

void MarkingGraphicTimelinePanel::refreshFilterBar()
{
    m_filterBar->setVisible(!m_state->currentMediaMarks().isEmpty());
    if (m_filterBar->isHidden())
        return;
    m_modePicker->setCurrentIndex(
        int(allGraphicTimelinePistaModes().indexOf(m_state->pistaFilterMode())));

    m_categoryPicker->clear();
    m_categoryPicker->addItem(localizedAppString(QStringLiteral("marking.todas")), QVariant());
    for (const Category& category : m_state->availableFilterCategories())
        m_categoryPicker->addItem(category.name, idData(category.id));
    const int category = m_categoryPicker->findData(idData(m_state->filterCategoryId()));
    m_categoryPicker->setCurrentIndex(std::max(category, 0));

    m_descriptorPicker->clear();
    m_descriptorPicker->addItem(localizedAppString(QStringLiteral("marking.todos")), QVariant());
    for (const Descriptor& descriptor : m_state->availableFilterDescriptors())
        m_descriptorPicker->addItem(descriptor.name, idData(descriptor.id));
    const int descriptor = m_descriptorPicker->findData(idData(m_state->filterDescriptorId()));
    m_descriptorPicker->setCurrentIndex(std::max(descriptor, 0));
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
