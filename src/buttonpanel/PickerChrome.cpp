#include "buttonpanel/PickerChrome.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ButtonPanelPickerModalChrome::ButtonPanelPickerModalChrome(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pickerModalChrome"));
    setFixedSize(width, height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(0);
}

void ButtonPanelPickerModalChrome::setContent(QWidget* content)
{
    m_content = content;
    content->setParent(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(content, 1);
}

void ButtonPanelPickerModalChrome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::windowBackground));
}

ButtonPanelExpandableNameSearch::ButtonPanelExpandableNameSearch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expandableNameSearch"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption =
        makeStyledLabel(localizedAppString(QStringLiteral("marking.buscar")),
                        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false, this);
    column->addWidget(caption, 0, Qt::AlignRight);

    m_searchButton = new QToolButton(this);
    m_searchButton->setObjectName(QStringLiteral("nameSearchButton"));
    m_searchButton->setAutoRaise(true);
    m_searchButton->setFixedSize(28, 28);
    m_searchButton->setToolTip(localizedAppString(QStringLiteral("marking.buscar.por.nombre")));
    m_searchButton->setAccessibleName(m_searchButton->toolTip());
    connect(m_searchButton, &QToolButton::clicked, this, [this] { setExpanded(true); });
    column->addWidget(m_searchButton, 0, Qt::AlignRight);

    m_expandedRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_expandedRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_field = new QLineEdit(m_expandedRow);
    m_field->setObjectName(QStringLiteral("nameSearchField"));
    m_field->setPlaceholderText(localizedAppString(QStringLiteral("marking.por.nombre")));
    m_field->setMinimumWidth(180);
    m_field->setMaximumWidth(280);
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString& text) { setNameFilter(text); });
    row->addWidget(m_field);
    m_closeButton = new QToolButton(m_expandedRow);
    m_closeButton->setObjectName(QStringLiteral("nameSearchCloseButton"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setIcon(QIcon(
        uiSymbolPixmap(QStringLiteral("xmark.circle.fill"), 14, uiColor(UiColor::secondary))));
    m_closeButton->setToolTip(localizedAppString(QStringLiteral("marking.cerrar.busqueda")));
    m_closeButton->setAccessibleName(m_closeButton->toolTip());
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        setNameFilter(QString());
        setExpanded(false);
    });
    row->addWidget(m_closeButton);
    column->addWidget(m_expandedRow, 0, Qt::AlignRight);
    refresh();
}

bool ButtonPanelExpandableNameSearch::magnifierIsAccented() const
{
    return !m_nameFilter.isEmpty();
}

void ButtonPanelExpandableNameSearch::setNameFilter(const QString& filter)
{
    if (m_nameFilter == filter)
        return;
    m_nameFilter = filter;
    if (m_field->text() != filter)
        m_field->setText(filter);
    refresh();
    emit nameFilterChanged(filter);
}

void ButtonPanelExpandableNameSearch::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    refresh();
    if (expanded)
        m_field->setFocus(Qt::OtherFocusReason);
    emit expandedChanged(expanded);
}

void ButtonPanelExpandableNameSearch::refresh()
{
    const QColor color =
        magnifierIsAccented() ? uiColor(UiColor::accent) : uiColor(UiColor::secondary);
    m_searchButton->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("magnifyingglass"), 16, color)));
    m_searchButton->setVisible(!m_expanded);
    m_expandedRow->setVisible(m_expanded);
}

QPushButton* makePickerButton(const QString& key, UiButtonLook look, const QString& name,
                              QWidget* parent)
{
    auto* pushButton = new QPushButton(localizedAppString(key), parent);
    pushButton->setObjectName(name);
    applyButtonLook(pushButton, look);
    return pushButton;
}

PlayLibraryMetadataMenuPicker* makePickerTeamFilter(ButtonPanelPickerSessionMemory& memory,
                                                    std::function<void()> onCreateTeam,
                                                    QWidget* parent)
{
    PlayLibraryMetadataMenuPicker::Config team;
    team.allLabel = localizedAppString(QStringLiteral("marking.elegir.equipo.placeholder"));
    team.selection = memory.teamForNewEntries();
    team.createTitle = localizedAppString(QStringLiteral("diagram.nuevo.equipo"));
    team.compact = true;
    team.onSelect = [&memory](const QString& value) { memory.setTeamFilter(value); };
    team.onCreateNew = std::move(onCreateTeam);
    PlayLibraryMetadataMenuPicker* picker =
        PlayLibraryMetadataViewFactory::shared().makeMenuPicker(team, parent);
    picker->setObjectName(QStringLiteral("teamPicker"));
    return picker;
}

PickerCreationRow makePickerCreationRow(const QString& createKey, const QString& fromTextName,
                                        const QString& createName,
                                        std::function<void(const QString&)> onNameFilter,
                                        QWidget* parent)
{
    PickerCreationRow row;
    row.layout = new QHBoxLayout;
    row.layout->setSpacing(12);
    row.fromText = makePickerButton(QStringLiteral("marking.desde.texto"), UiButtonLook::bordered,
                                    fromTextName, parent);
    row.layout->addWidget(row.fromText, 0, Qt::AlignBottom);
    row.create = makePickerButton(createKey, UiButtonLook::prominent, createName, parent);
    row.layout->addWidget(row.create, 0, Qt::AlignBottom);
    row.layout->addStretch();
    row.nameSearch = new ButtonPanelExpandableNameSearch(parent);
    QObject::connect(row.nameSearch, &ButtonPanelExpandableNameSearch::nameFilterChanged,
                     row.nameSearch, std::move(onNameFilter));
    row.layout->addWidget(row.nameSearch, 0, Qt::AlignBottom);
    return row;
}
