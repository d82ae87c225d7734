#include "playbook/PlayLibrarySidebarView.h"

#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// The filter bar and the catalogue sheets its pickers open.

// --- Filter bar -----------------------------------------------------------------------------

void PlayLibrarySidebarView::rebuildFilterBar()
{
    while (QLayoutItem* item = m_filterRow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A picker may be inside its own callback: it goes once that returns.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    m_pickers.clear();
    m_name = nullptr;
    for (PlayLibraryTableColumnKind kind : m_filterOrder) {
        if (kind == PlayLibraryTableColumnKind::playName) {
            QWidget* field = makeNameField(m_filterBar);
            field->setMinimumWidth(140);
            m_filterRow->addWidget(field, 1);
            continue;
        }
        if (!m_config.metadataCatalog)
            continue;
        const PlayLibraryMetadataCatalog::Kind catalogKind = playLibraryCatalogKind(kind);
        UiBinding<QString> binding = playLibraryFilterBinding(m_config, catalogKind);
        PlayLibraryMetadataMenuPicker::Config config;
        config.allLabel = localizedAppString("diagram.todos");
        config.selection = binding.value();
        config.options = playLibraryOptionsForEntries(*m_config.metadataCatalog, catalogKind,
                                                      m_config.entries);
        config.createTitle = localizedAppString(PlayLibraryMetadataCatalog::createTitleKey(catalogKind));
        config.compact = true;
        config.onSelect = [this, catalogKind](const QString& value) {
            playLibraryFilterBinding(m_config, catalogKind).write(value);
            rebuildRows();
        };
        config.onCreateNew = [this, catalogKind] { openCreate(catalogKind); };
        config.onManage = [this, catalogKind] { openManager(catalogKind); };
        PlayLibraryMetadataMenuPicker* picker =
            PlayLibraryMetadataViewFactory::shared().makeMenuPicker(config, m_filterBar);
        if (!picker)
            continue;
        setPlayLibraryPickerKind(picker, catalogKind);
        picker->setObjectName(QStringLiteral("playLibraryFilter.") +
                              playLibraryTableColumnKindText(kind));
        if (kind == PlayLibraryTableColumnKind::group) {
            picker->setMinimumWidth(120);
            m_filterRow->addWidget(picker, 1);
        } else {
            picker->setFixedWidth(kind == PlayLibraryTableColumnKind::season ? 72 : 100);
            m_filterRow->addWidget(picker);
        }
        m_pickers.append(picker);
    }
}

QWidget* PlayLibrarySidebarView::makeNameField(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("playLibraryNameFilterFrame"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    auto* glass = new QLabel(frame);
    glass->setPixmap(uiSymbolPixmap(QStringLiteral("magnifyingglass"), 11,
                                    uiColor(UiColor::secondary), devicePixelRatioF()));
    row->addWidget(glass);
    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("playLibraryNameFilter"));
    m_name->setFrame(false);
    m_name->setFont(uiFont(UiTextStyle::caption));
    m_name->setPlaceholderText(localizedAppString("diagram.nombre"));
    m_name->setAccessibleName(localizedAppString("diagram.buscar"));
    m_name->setText(m_config.nameFilter.value());
    const auto restyle = [frame, glass, this] {
        const bool empty = m_name->text().isEmpty();
        const QColor border = uiColorWithOpacity(uiColor(UiColor::secondary), empty ? 0.2 : 0.45);
        frame->setStyleSheet(QStringLiteral("QFrame#playLibraryNameFilterFrame { background: palette(base);"
                                            " border: 1px solid %1; border-radius: 4px; }")
                                 .arg(border.name(QColor::HexArgb)));
        glass->setPixmap(uiSymbolPixmap(QStringLiteral("magnifyingglass"), 11,
                                        uiColor(empty ? UiColor::secondary : UiColor::accent),
                                        devicePixelRatioF()));
    };
    restyle();
    connect(m_name, &QLineEdit::textChanged, frame, restyle);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& value) {
        m_config.nameFilter.write(value);
        rebuildRows();
    });
    row->addWidget(m_name, 1);
    auto* outer = new QWidget(parent);
    auto* outerRow = new QHBoxLayout(outer);
    outerRow->setContentsMargins(2, 0, 2, 0);
    outerRow->addWidget(frame);
    return outer;
}

PlayLibrarySidebarFilters PlayLibrarySidebarView::filters() const
{
    return {m_config.seasonFilter.value(), m_config.groupFilter.value(),
            m_config.teamFilter.value(), m_config.nameFilter.value()};
}

void PlayLibrarySidebarView::refreshFilters()
{
    showPlayLibraryPickerSelections(m_pickers, m_config);
    if (m_name && m_name->text() != m_config.nameFilter.value())
        m_name->setText(m_config.nameFilter.value());
    if (filters() != m_shownFilters)
        rebuildRows();
}

// --- Catalogue sheets -----------------------------------------------------------------------

ModalSheet* PlayLibrarySidebarView::presentedSheet() const
{
    if (m_createSheet)
        return m_createSheet;
    return m_manager;
}

void PlayLibrarySidebarView::openManager(PlayLibraryMetadataCatalog::Kind kind)
{
    if (!m_manager)
        m_manager = presentPlayLibraryCatalogManager(m_config, kind, this);
}

void PlayLibrarySidebarView::openCreate(PlayLibraryMetadataCatalog::Kind kind)
{
    if (!m_config.metadataCatalog || m_createSheet)
        return;
    QPointer<PlayLibrarySidebarView> self(this);
    ModalSheet* sheet = PlayLibraryMetadataViewFactory::shared().makeCreateMetadataSheet(
        kind, [] {},
        [self, kind](const QString& value) {
            if (self)
                self->registerCreatedValue(value, kind);
        },
        this);
    if (!sheet)
        return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_createSheet = sheet;
    sheet->present();
}

void PlayLibrarySidebarView::registerCreatedValue(const QString& value,
                                                  PlayLibraryMetadataCatalog::Kind kind)
{
    if (!m_config.metadataCatalog)
        return;
    const std::optional<QString> registered = m_config.metadataCatalog->registerValue(value, kind);
    if (!registered)
        return;
    playLibraryFilterBinding(m_config, kind).write(*registered);
    refreshPlayLibraryPickerOptions(m_pickers, m_config);
    for (const auto& picker : m_pickers) {
        if (picker && playLibraryPickerKind(picker) == kind)
            picker->setSelection(*registered);
    }
    rebuildRows();
}

