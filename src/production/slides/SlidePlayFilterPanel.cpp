#include "production/slides/SlidePlayFilterPanel.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

using Kind = PlayLibraryMetadataCatalog::Kind;

QString allLabelKey(Kind kind)
{
    switch (kind) {
    case Kind::season:
        return QStringLiteral("production.filtro.todas.las.temporadas");
    case Kind::team:
        return QStringLiteral("production.filtro.todos.los.equipos");
    case Kind::group:
        return QStringLiteral("production.filtro.todos.los.grupos");
    }
    return QString();
}

} // namespace

SlidePlayFilterPanel::SlidePlayFilterPanel(PlayLibraryMetadataCatalog& metadataCatalog,
                                           Bindings bindings, QWidget* parent)
    : QWidget(parent), m_metadata(metadataCatalog), m_bindings(std::move(bindings))
{
    setObjectName(QStringLiteral("slidePlayFilterPanel"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    const auto makePicker = [this](Kind kind) {
        auto* picker = new QComboBox(this);
        picker->setObjectName(PlayLibraryMetadataCatalog::rawValue(kind) +
                              QStringLiteral("FilterPicker"));
        picker->setAccessibleName(localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind)));
        picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        picker->setMinimumContentsLength(8);
        connect(picker, &QComboBox::activated, this, [this, picker, kind](int index) {
            binding(kind).write(picker->itemData(index).toString());
            emit choiceChanged(kind);
        });
        return picker;
    };
    m_season = makePicker(Kind::season);
    m_team = makePicker(Kind::team);
    m_group = makePicker(Kind::group);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("playNameFilter"));
    m_name->setClearButtonEnabled(true);
    m_name->setPlaceholderText(
        localizedAppString(QStringLiteral("production.filtro.buscar.jugada")));
    m_name->setAccessibleName(m_name->placeholderText());
    m_name->setText(m_bindings.name.value());
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_bindings.name.write(text);
        emit nameChanged();
    });
    layout->addWidget(m_season, 0, 0);
    layout->addWidget(m_team, 0, 1);
    layout->addWidget(m_group, 0, 2);
    layout->addWidget(m_name, 1, 0, 1, 3);
    // "Todas las temporadas" is the longest of the three unfiltered texts.
    layout->setColumnStretch(0, 6);
    layout->setColumnStretch(1, 5);
    layout->setColumnStretch(2, 5);
    refreshOptions();
}

UiBinding<QString>& SlidePlayFilterPanel::binding(Kind kind)
{
    switch (kind) {
    case Kind::season:
        return m_bindings.season;
    case Kind::team:
        return m_bindings.team;
    case Kind::group:
        return m_bindings.group;
    }
    return m_bindings.season;
}

QComboBox* SlidePlayFilterPanel::picker(Kind kind) const
{
    switch (kind) {
    case Kind::season:
        return m_season;
    case Kind::team:
        return m_team;
    case Kind::group:
        return m_group;
    }
    return m_season;
}

void SlidePlayFilterPanel::setPlays(const QList<Play>& plays)
{
    m_plays = plays;
    refreshOptions();
}

void SlidePlayFilterPanel::refreshOptions()
{
    for (Kind kind : PlayLibraryMetadataCatalog::allKinds()) {
        QComboBox* box = picker(kind);
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItem(localizedAppString(allLabelKey(kind)),
                     ButtonPanelPickerSessionMemory::filterAll);
        for (const QString& option : m_metadata.optionsForPlays(kind, m_plays))
            box->addItem(option, option);
        const QString current = binding(kind).value();
        int index = box->findData(current);
        if (index < 0) {
            // A value no play uses any more stays shown as it is.
            box->addItem(current, current);
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    }
}
