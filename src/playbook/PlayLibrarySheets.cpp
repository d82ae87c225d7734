#include "playbook/PlayLibrarySheets.h"

#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

using MetadataKind = PlayLibraryMetadataCatalog::Kind;

// A caption over its field.
QWidget* labeledField(const QString& title, QWidget* field, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(localizedIfKey(title), block);
    QFont font = uiFont(UiTextStyle::caption);
    font.setWeight(QFont::DemiBold);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, uiColor(UiColor::secondary));
    caption->setPalette(palette);
    column->addWidget(caption);
    column->addWidget(field);
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(caption->text());
    return block;
}

} // namespace

// --- Rename ---------------------------------------------------------------------------------

RenamePlayLibrarySheet::RenamePlayLibrarySheet(const QString& initialName,
                                               std::function<void()> onCancel,
                                               std::function<void(QString)> onConfirm,
                                               QWidget* parent)
    : ModalSheet(parent), m_onCancel(std::move(onCancel)), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("renamePlayLibrarySheet"));
    auto* layout = new ModalSheetLayout(400, std::nullopt, this);
    layout->addContent(new ModalHeader(QStringLiteral("diagram.renombrar.jugada"),
                                       QStringLiteral("diagram.el.nombre.aparece.en.la.biblioteca.y.en.las.expo"),
                                       this));
    m_name = new QLineEdit(initialName, this);
    m_name->setObjectName(QStringLiteral("renamePlayName"));
    m_name->setPlaceholderText(localizedAppString("diagram.nombre.de.jugada"));
    m_name->setAccessibleName(m_name->placeholderText());
    layout->addContent(m_name);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancelFromKeyboard(); };
    footer.primaryTitle = QStringLiteral("app.guardar");
    footer.onPrimary = [this] { confirm(); };
    m_footer = new ModalFooter(footer, this);
    layout->addContent(m_footer);
    setSheetLayout(layout);
    connect(m_name, &QLineEdit::textChanged, this,
            [this] { m_footer->setPrimaryDisabled(!canConfirm()); });
    m_footer->setPrimaryDisabled(!canConfirm());
    focusAfterShowing(m_name);
}

bool RenamePlayLibrarySheet::canConfirm() const
{
    return !m_name->text().trimmed().isEmpty();
}

void RenamePlayLibrarySheet::confirm()
{
    if (!canConfirm())
        return;
    if (m_onConfirm)
        m_onConfirm(m_name->text().trimmed());
}

void RenamePlayLibrarySheet::cancelFromKeyboard()
{
    if (m_onCancel)
        m_onCancel();
}

// --- New play -------------------------------------------------------------------------------

NewPlayLibrarySheet::NewPlayLibrarySheet(NewPlayLibrarySheetConfig config, bool closesItself,
                                         QWidget* parent)
    : ModalSheet(parent), m_config(std::move(config)), m_closesItself(closesItself)
{
    setObjectName(QStringLiteral("newPlayLibrarySheet"));
    auto* layout = new ModalSheetLayout(480, std::nullopt, this);
    layout->addContent(new ModalHeader(
        QStringLiteral("diagram.nueva.jugada"),
        QStringLiteral("diagram.elige.temporada.equipo.y.grupo.del.catalogo.o.cr"), this));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_name = new QLineEdit(body);
    m_name->setObjectName(QStringLiteral("newPlayName"));
    column->addWidget(labeledField(QStringLiteral("diagram.nombre.de.jugada"), m_name, body));

    const auto makePicker = [this, body](MetadataKind kind) -> QWidget* {
        PlayLibraryMetadataMenuPicker::Config picker;
        picker.label = localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind));
        picker.selection = value(kind);
        picker.createTitle = localizedAppString(PlayLibraryMetadataCatalog::createTitleKey(kind));
        picker.compact = false;
        picker.onSelect = [this, kind](const QString& chosen) { value(kind) = chosen; };
        picker.onCreateNew = [this, kind] { beginMetadataCreate(kind); };
        if (m_config.metadataCatalog)
            picker.options = m_config.metadataCatalog->optionsForEntries(kind, m_config.libraryEntries);
        PlayLibraryMetadataMenuPicker* made =
            PlayLibraryMetadataViewFactory::shared().makeMenuPicker(picker, body);
        if (!made)
            return new QWidget(body);
        made->setObjectName(QStringLiteral("newPlayPicker.") + PlayLibraryMetadataCatalog::rawValue(kind));
        made->setProperty("catalogKind", int(kind));
        m_pickers.append(made);
        return made;
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(makePicker(MetadataKind::season));
    row->addWidget(makePicker(MetadataKind::team));
    column->addLayout(row);
    column->addWidget(makePicker(MetadataKind::group));
    layout->addContent(body);

    ModalFooterConfig footer;
    footer.onCancel = [this] { cancelFromKeyboard(); };
    footer.primaryTitle = QStringLiteral("diagram.crear.y.abrir");
    footer.onPrimary = [this] { create(); };
    m_footer = new ModalFooter(footer, this);
    layout->addContent(m_footer);
    setSheetLayout(layout);
    connect(m_name, &QLineEdit::textChanged, this, [this] { refreshPrimary(); });
    refreshPrimary();
    focusAfterShowing(m_name);
    if (m_config.metadataCatalog) {
        for (auto signal : {&PlayLibraryMetadataCatalog::storedSeasonsChanged,
                            &PlayLibraryMetadataCatalog::storedTeamsChanged,
                            &PlayLibraryMetadataCatalog::storedGroupsChanged})
            connect(m_config.metadataCatalog, signal, this, [this] { refreshPickers(); });
    }
}

QString NewPlayLibrarySheet::name() const
{
    return m_name->text();
}

QString& NewPlayLibrarySheet::value(MetadataKind kind)
{
    switch (kind) {
    case MetadataKind::season:
        return m_season;
    case MetadataKind::team:
        return m_team;
    case MetadataKind::group:
        break;
    }
    return m_group;
}

PlayLibraryMetadataMenuPicker* NewPlayLibrarySheet::picker(MetadataKind kind) const
{
    for (const auto& made : m_pickers) {
        if (made && MetadataKind(made->property("catalogKind").toInt()) == kind)
            return made;
    }
    return nullptr;
}

void NewPlayLibrarySheet::refreshPickers()
{
    for (const auto& made : m_pickers) {
        if (!made)
            continue;
        const auto kind = MetadataKind(made->property("catalogKind").toInt());
        if (m_config.metadataCatalog)
            made->setOptions(m_config.metadataCatalog->optionsForEntries(kind, m_config.libraryEntries));
        made->setSelection(value(kind));
    }
}

void NewPlayLibrarySheet::refreshPrimary()
{
    m_footer->setPrimaryDisabled(m_name->text().trimmed().isEmpty());
}

void NewPlayLibrarySheet::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    applyInitialValues();
}

void NewPlayLibrarySheet::applyInitialValues()
{
    if (m_name->text().isEmpty() && !m_config.initialName.isEmpty())
        m_name->setText(m_config.initialName);
    const std::pair<MetadataKind, QString> initial[] = {
        {MetadataKind::season, m_config.initialSeason},
        {MetadataKind::team, m_config.initialTeam},
        {MetadataKind::group, m_config.initialGroup}};
    for (const auto& [kind, proposed] : initial) {
        if (value(kind).isEmpty() && !proposed.isEmpty())
            value(kind) = proposed;
    }
    refreshPickers();
}

void NewPlayLibrarySheet::create()
{
    const QString trimmed = m_name->text().trimmed();
    if (trimmed.isEmpty())
        return;
    const auto onCreate = m_config.onCreate;
    const QString season = m_season, team = m_team, group = m_group;
    if (m_closesItself)
        dismiss();
    if (onCreate)
        onCreate(trimmed, season, team, group);
}

void NewPlayLibrarySheet::cancelFromKeyboard()
{
    const auto onCancel = m_config.onCancel;
    if (m_closesItself)
        dismiss();
    if (onCancel)
        onCancel();
}

void NewPlayLibrarySheet::beginMetadataCreate(MetadataKind kind)
{
    if (m_createSheet)
        return;
    m_pendingMetadataCreate = kind;
    QPointer<NewPlayLibrarySheet> self(this);
    ModalSheet* sheet = PlayLibraryMetadataViewFactory::shared().makeCreateMetadataSheet(
        kind,
        [self] {
            if (self)
                self->cancelMetadataCreate();
        },
        [self, kind](const QString& typed) {
            if (self)
                self->finishMetadataCreate(typed, kind);
        },
        this);
    if (!sheet) {
        m_pendingMetadataCreate.reset();
        return;
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_createSheet = sheet;
    sheet->present();
}

void NewPlayLibrarySheet::cancelMetadataCreate()
{
    m_pendingMetadataCreate.reset();
    QPointer<ModalSheet> sheet = m_createSheet;
    m_createSheet.clear();
    if (sheet && sheet->isVisible())
        sheet->dismiss();
}

void NewPlayLibrarySheet::finishMetadataCreate(const QString& typed, MetadataKind kind)
{
    if (m_config.metadataCatalog) {
        if (const auto registered = m_config.metadataCatalog->registerValue(typed, kind))
            value(kind) = *registered;
    }
    refreshPickers();
    cancelMetadataCreate();
}

// --- Factory --------------------------------------------------------------------------------

PlayLibraryMetadataMenuPicker*
PlayLibraryViewFactory::makeMenuPicker(PlayLibraryMetadataMenuPicker::Config config, QWidget* parent)
{
    return m_pickers.makeMenuPicker(std::move(config), parent);
}

ModalSheet*
PlayLibraryViewFactory::makeCreateMetadataSheet(MetadataKind kind, std::function<void()> onCancel,
                                                std::function<void(const QString&)> onCreate,
                                                QWidget* parent)
{
    return m_pickers.makeCreateMetadataSheet(kind, std::move(onCancel), std::move(onCreate), parent);
}

ModalSheet* PlayLibraryViewFactory::makeNewPlayLibrarySheet(NewPlayLibrarySheetConfig config,
                                                            QWidget* parent)
{
    // Its hosts only present it: it closes itself after either answer.
    return new NewPlayLibrarySheet(std::move(config), true, parent);
}
