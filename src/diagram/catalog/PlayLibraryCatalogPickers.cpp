#include "diagram/catalog/PlayLibraryCatalogPickers.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

using Kind = PlayLibraryMetadataCatalog::Kind;

QString playLibraryFilterAll()
{
    return ButtonPanelPickerSessionMemory::filterAll;
}

QStringList playLibraryPickerDisplayedOptions(const QStringList& options, const QString& selection)
{
    if (selection.isEmpty() || selection == playLibraryFilterAll())
        return options;
    const bool listed = std::any_of(options.cbegin(), options.cend(), [&](const QString& option) {
        return option.compare(selection, Qt::CaseInsensitive) == 0;
    });
    if (listed)
        return options;
    QStringList shown = options;
    shown.append(selection);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(shown.begin(), shown.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return shown;
}

QString playLibraryPickerSelectionText(const QString& selection,
                                       const std::optional<QString>& allLabel)
{
    if (allLabel && selection == playLibraryFilterAll())
        return *allLabel;
    if (!selection.isEmpty())
        return selection;
    return localizedAppString(QStringLiteral("diagram.elegir"));
}

// --- Menu picker ------------------------------------------------------------------------------

PlayLibraryCatalogMenuPicker::PlayLibraryCatalogMenuPicker(Config config,
                                                           PlayDiagramHeaderFieldStyle fieldStyle,
                                                           QWidget* parent)
    : PlayLibraryMetadataMenuPicker(parent), m_config(std::move(config)), m_style(fieldStyle)
{
    setObjectName(QStringLiteral("catalogMenuPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_config.compact ? 0 : 2);
    if (!m_config.label.isEmpty()) {
        m_caption = new QLabel(localizedIfKey(m_config.label), this);
        m_caption->setObjectName(QStringLiteral("catalogPickerCaption"));
        m_caption->setFont(playDiagramHeaderCaptionFont(m_style));
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::WindowText, uiColor(UiColor::secondary));
        m_caption->setPalette(palette);
        m_caption->setFixedHeight(14);
        column->addWidget(m_caption);
    }
    m_button = new PlayDiagramHeaderMenuButton(this);
    m_button->setObjectName(QStringLiteral("metadataMenuButton"));
    m_value = new PlayDiagramHeaderValueText(QString(), m_style, m_button);
    m_button->row()->addWidget(m_value);
    m_button->row()->addWidget(new PlayDiagramHeaderMenuChevron(m_button));
    m_menu = new QMenu(m_button);
    m_menu->setObjectName(QStringLiteral("metadataMenu"));
    m_button->setMenu(m_menu);
    // Filled as it opens: a long option list costs nothing until the user looks at it.
    connect(m_menu, &QMenu::aboutToShow, this, &PlayLibraryCatalogMenuPicker::rebuildMenu);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    setSelection(m_config.selection);
}

void PlayLibraryCatalogMenuPicker::setSelection(const QString& selection)
{
    m_config.selection = selection;
    const QString text = playLibraryPickerSelectionText(selection, m_config.allLabel);
    m_value->setValue(text);
    m_button->setAccessibleName(m_value->text());
    m_button->setFixedWidth(m_button->sizeHint().width());
}

void PlayLibraryCatalogMenuPicker::setOptions(const QStringList& options)
{
    m_config.options = options;
}

QString PlayLibraryCatalogMenuPicker::shownText() const
{
    return m_value->text();
}

QStringList PlayLibraryCatalogMenuPicker::displayedOptions() const
{
    return playLibraryPickerDisplayedOptions(m_config.options, m_config.selection);
}

void PlayLibraryCatalogMenuPicker::choose(const QString& value)
{
    setSelection(value);
    if (m_config.onSelect)
        m_config.onSelect(value);
}

void PlayLibraryCatalogMenuPicker::rebuildMenu()
{
    m_menu->clear();
    if (m_config.allLabel) {
        QAction* all = m_menu->addAction(localizedIfKey(*m_config.allLabel));
        all->setObjectName(QStringLiteral("metadataAllEntry"));
        connect(all, &QAction::triggered, this, [this] { choose(playLibraryFilterAll()); });
    }
    if (m_config.options.isEmpty() && !m_config.allLabel) {
        QAction* none = m_menu->addAction(localizedAppString(QStringLiteral("diagram.sin.opciones")));
        none->setEnabled(false);
    }
    for (const QString& option : displayedOptions()) {
        QAction* entry = m_menu->addAction(option);
        if (option == m_config.selection) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
        connect(entry, &QAction::triggered, this, [this, option] { choose(option); });
    }
    m_menu->addSeparator();
    QAction* create = m_menu->addAction(localizedIfKey(m_config.createTitle));
    create->setObjectName(QStringLiteral("metadataCreateEntry"));
    connect(create, &QAction::triggered, this, [this] {
        if (m_config.onCreateNew)
            m_config.onCreateNew();
    });
    if (m_config.onManage) {
        QAction* manage = m_menu->addAction(localizedAppString(QStringLiteral("diagram.gestionar")));
        manage->setObjectName(QStringLiteral("metadataManageEntry"));
        connect(manage, &QAction::triggered, this, [this] { m_config.onManage(); });
    }
}

// --- Filter panel -----------------------------------------------------------------------------

PlayLibraryPlayFilterPanel::PlayLibraryPlayFilterPanel(
    PlayLibraryMetadataCatalog& catalog, QList<Play> plays, Filters filters,
    std::function<void(PlayLibraryMetadataCatalog::Kind)> onManage, QWidget* parent)
    : QWidget(parent), m_catalog(&catalog), m_plays(std::move(plays)),
      m_filters(std::move(filters))
{
    setObjectName(QStringLiteral("playFilterPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const Kind kind : PlayLibraryMetadataCatalog::allKinds()) {
        PlayLibraryMetadataMenuPicker::Config config;
        config.label = PlayLibraryMetadataCatalog::titleKey(kind);
        config.allLabel = localizedAppString(QStringLiteral("diagram.todos"));
        config.selection = binding(kind).value();
        config.createTitle = PlayLibraryMetadataCatalog::createTitleKey(kind);
        config.compact = false;
        config.onSelect = [this, kind](const QString& value) {
            binding(kind).write(value);
            emit filtersChanged();
        };
        config.onCreateNew = [] {};
        if (onManage)
            config.onManage = [onManage, kind] { onManage(kind); };
        auto* picker = new PlayLibraryCatalogMenuPicker(
            std::move(config), PlayDiagramHeaderFieldStyle::classification, this);
        picker->setObjectName(QStringLiteral("filterPicker_") + PlayLibraryMetadataCatalog::rawValue(kind));
        m_pickers.append(picker);
        column->addWidget(picker);
    }

    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(2);
    auto* caption = new QLabel(localizedAppString(QStringLiteral("diagram.nombre")), this);
    QPalette secondary = caption->palette();
    secondary.setColor(QPalette::WindowText, uiColor(UiColor::secondary));
    caption->setPalette(secondary);
    nameColumn->addWidget(caption);
    m_searchBox = new QWidget(this);
    m_searchBox->setObjectName(QStringLiteral("playFilterSearchBox"));
    m_searchBox->setAttribute(Qt::WA_StyledBackground);
    auto* searchRow = new QHBoxLayout(m_searchBox);
    searchRow->setContentsMargins(8, 6, 8, 6);
    searchRow->setSpacing(4);
    m_searchIcon = new QLabel(m_searchBox);
    m_searchIcon->setFixedSize(12, 12);
    searchRow->addWidget(m_searchIcon);
    m_name = new QLineEdit(m_searchBox);
    m_name->setObjectName(QStringLiteral("playFilterNameField"));
    m_name->setFrame(false);
    m_name->setFont(uiFont(UiTextStyle::caption));
    m_name->setPlaceholderText(localizedAppString(QStringLiteral("diagram.buscar.jugada")));
    m_name->setAccessibleName(m_name->placeholderText());
    m_name->setText(m_filters.name.value());
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_filters.name.write(text);
        refreshSearchLook();
        emit filtersChanged();
    });
    searchRow->addWidget(m_name, 1);
    nameColumn->addWidget(m_searchBox);
    column->addLayout(nameColumn);

    // A value added, renamed or removed elsewhere shows at once.
    connect(&catalog, &PlayLibraryMetadataCatalog::storedSeasonsChanged, this,
            &PlayLibraryPlayFilterPanel::refresh);
    connect(&catalog, &PlayLibraryMetadataCatalog::storedTeamsChanged, this,
            &PlayLibraryPlayFilterPanel::refresh);
    connect(&catalog, &PlayLibraryMetadataCatalog::storedGroupsChanged, this,
            &PlayLibraryPlayFilterPanel::refresh);
    refresh();
}

UiBinding<QString>& PlayLibraryPlayFilterPanel::binding(Kind kind)
{
    switch (kind) {
    case Kind::season:
        return m_filters.season;
    case Kind::team:
        return m_filters.team;
    case Kind::group:
        break;
    }
    return m_filters.group;
}

PlayLibraryCatalogMenuPicker* PlayLibraryPlayFilterPanel::picker(Kind kind) const
{
    return m_pickers.value(PlayLibraryMetadataCatalog::allKinds().indexOf(kind));
}

void PlayLibraryPlayFilterPanel::setPlays(QList<Play> plays)
{
    m_plays = std::move(plays);
    refresh();
}

void PlayLibraryPlayFilterPanel::refresh()
{
    if (!m_catalog)
        return;
    const QList<Kind> kinds = PlayLibraryMetadataCatalog::allKinds();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        m_pickers[i]->setOptions(m_catalog->optionsForPlays(kinds[i], m_plays));
        m_pickers[i]->setSelection(binding(kinds[i]).value());
    }
    const QString name = m_filters.name.value();
    if (m_name->text() != name)
        m_name->setText(name);
    refreshSearchLook();
}

void PlayLibraryPlayFilterPanel::refreshSearchLook()
{
    const bool empty = m_name->text().isEmpty();
    const QColor iconColor = uiColor(empty ? UiColor::secondary : UiColor::accent, palette());
    m_searchIcon->setPixmap(uiSymbolPixmap(QStringLiteral("magnifyingglass"), 12, iconColor));
    const QColor outline =
        uiColorWithOpacity(uiColor(UiColor::secondary, palette()), empty ? 0.2 : 0.45);
    m_searchBox->setStyleSheet(
        QStringLiteral("QWidget#playFilterSearchBox { border: 1px solid %1; border-radius: 6px; }")
            .arg(outline.name(QColor::HexArgb)));
}
