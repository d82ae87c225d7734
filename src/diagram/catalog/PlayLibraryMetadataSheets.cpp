#include "diagram/catalog/PlayLibraryMetadataSheets.h"

#include "diagram/catalog/PlayDiagramRowWidgetList.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiAlerts.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using Kind = PlayLibraryMetadataCatalog::Kind;

std::optional<QString> playLibraryMetadataSheetValue(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    if (!PlayLibraryMetadataCatalog::isAcceptableValue(trimmed))
        return std::nullopt;
    return trimmed;
}

// --- Value sheets -----------------------------------------------------------------------------

PlayLibraryMetadataValueSheet::PlayLibraryMetadataValueSheet(
    const QString& title, const QString& subtitle, const QString& placeholder,
    const QString& initialText, const QString& primaryTitle, std::function<void()> onCancel,
    std::function<void(const QString&)> onDone, QWidget* parent)
    : ModalSheet(parent), m_onCancel(std::move(onCancel)), m_onDone(std::move(onDone))
{
    setWindowTitle(localizedAppString(title));
    auto* layout = new ModalSheetLayout(400, std::nullopt);
    layout->addContent(new ModalHeader(title, subtitle));
    m_field = new QLineEdit(initialText, layout);
    m_field->setObjectName(QStringLiteral("metadataValueField"));
    m_field->setPlaceholderText(localizedIfKey(placeholder));
    m_field->setAccessibleName(m_field->placeholderText());
    layout->addContent(m_field);
    // Shown only for a text longer than the catalogue takes, so the disabled button has a reason.
    m_problem = makeStyledLabel(
        localizedAppFormat(QStringLiteral("diagram.valor.demasiado.largo.fmt"),
                           {int(PlayLibraryMetadataCatalog::maximumValueLength)}),
        uiFont(UiTextStyle::caption), uiSystemRed(), true, layout);
    m_problem->setObjectName(QStringLiteral("metadataValueProblem"));
    m_problem->hide();
    layout->addContent(m_problem);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = primaryTitle;
    footer.onPrimary = [this] { submit(); };
    m_footer = new ModalFooter(std::move(footer), layout);
    layout->addContent(m_footer);
    setSheetLayout(layout);
    // Made the default again now that it is inside the sheet: the footer made it one before it
    // had a dialog, which therefore knew no default and gave Return to the cancel button.
    if (QPushButton* primary = m_footer->primaryButton()) {
        primary->setDefault(false);
        primary->setDefault(true);
    }
    connect(m_field, &QLineEdit::textChanged, this, &PlayLibraryMetadataValueSheet::refreshPrimary);
    refreshPrimary();
    focusAfterShowing(m_field);
}

bool PlayLibraryMetadataValueSheet::primaryEnabled() const
{
    return m_footer->primaryButton() && m_footer->primaryButton()->isEnabled();
}

void PlayLibraryMetadataValueSheet::refreshPrimary()
{
    const bool acceptable = playLibraryMetadataSheetValue(m_field->text()).has_value();
    m_footer->setPrimaryDisabled(!acceptable);
    m_problem->setVisible(m_field->text().trimmed().size() >
                          PlayLibraryMetadataCatalog::maximumValueLength);
}

void PlayLibraryMetadataValueSheet::submit()
{
    const std::optional<QString> value = playLibraryMetadataSheetValue(m_field->text());
    if (!value)
        return;
    const auto onDone = m_onDone;
    dismiss();
    if (onDone)
        onDone(*value);
}

void PlayLibraryMetadataValueSheet::cancel()
{
    const auto onCancel = m_onCancel;
    dismiss();
    if (onCancel)
        onCancel();
}

QString CreatePlayLibraryMetadataSheet::placeholder(Kind kind)
{
    switch (kind) {
    case Kind::season:
        return QStringLiteral("26/27");
    case Kind::team:
        return QStringLiteral("diagram.ejemplo.de.equipo");
    case Kind::group:
        break;
    }
    return QStringLiteral("diagram.ejemplo.de.grupo");
}

CreatePlayLibraryMetadataSheet::CreatePlayLibraryMetadataSheet(
    Kind kind, std::function<void()> onCancel, std::function<void(const QString&)> onCreate,
    QWidget* parent)
    : PlayLibraryMetadataValueSheet(
          PlayLibraryMetadataCatalog::createTitleKey(kind),
          QStringLiteral("diagram.se.anadira.al.catalogo.y.quedara.seleccionado"),
          placeholder(kind), QString(), QStringLiteral("diagram.crear"), std::move(onCancel),
          std::move(onCreate), parent)
{
    setObjectName(QStringLiteral("createMetadataSheet"));
}

EditPlayLibraryMetadataSheet::EditPlayLibraryMetadataSheet(
    Kind kind, const QString& initialName, std::function<void()> onCancel,
    std::function<void(const QString&)> onConfirm, QWidget* parent)
    : PlayLibraryMetadataValueSheet(
          PlayLibraryMetadataCatalog::editTitleKey(kind),
          QStringLiteral("diagram.se.actualizara.en.el.catalogo.y.en.las.jugadas.d"),
          CreatePlayLibraryMetadataSheet::placeholder(kind), initialName,
          QStringLiteral("app.guardar"), std::move(onCancel), std::move(onConfirm), parent)
{
    setObjectName(QStringLiteral("editMetadataSheet"));
}

// --- Manager ----------------------------------------------------------------------------------

namespace {

QString entryField(const PlayLibraryEntry& entry, Kind kind)
{
    switch (kind) {
    case Kind::season:
        return entry.season;
    case Kind::team:
        return entry.team;
    case Kind::group:
        break;
    }
    return entry.group;
}

} // namespace

int playLibraryMetadataUsageCount(const QString& value, Kind kind,
                                  const QList<PlayLibraryEntry>& entries)
{
    int count = 0;
    for (const PlayLibraryEntry& entry : entries) {
        if (entryField(entry, kind).compare(value, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

PlayLibraryMetadataManagerSheet::PlayLibraryMetadataManagerSheet(
    PlayLibraryMetadataCatalog& catalog, QList<PlayLibraryEntry> libraryEntries, Kind initialKind,
    std::function<void()> onCancel, std::function<void()> onMetadataChanged, QWidget* parent)
    : ModalSheet(parent), m_catalog(&catalog), m_entries(std::move(libraryEntries)),
      m_kind(initialKind), m_onCancel(std::move(onCancel)),
      m_onMetadataChanged(std::move(onMetadataChanged))
{
    setObjectName(QStringLiteral("metadataManagerSheet"));
    setWindowTitle(localizedAppString(QStringLiteral("diagram.catalogo.de.biblioteca")));
    auto* layout = new ModalSheetLayout(480, 420);
    layout->addContent(
        new ModalHeader(QStringLiteral("diagram.catalogo.de.biblioteca"),
                        QStringLiteral("diagram.edita.o.elimina.temporadas.equipos.y.grupos.los.")));

    // The kind: a segmented row of three buttons.
    auto* kindRow = new QWidget(layout);
    auto* kinds = new QHBoxLayout(kindRow);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->setSpacing(0);
    auto* kindCaption = new QLabel(localizedAppString(QStringLiteral("diagram.tipo")), kindRow);
    kinds->addWidget(kindCaption);
    kinds->addSpacing(8);
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    for (const Kind kind : PlayLibraryMetadataCatalog::allKinds()) {
        auto* button = new QToolButton(kindRow);
        button->setObjectName(QStringLiteral("managerKind_") +
                              PlayLibraryMetadataCatalog::rawValue(kind));
        button->setText(localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind)));
        button->setCheckable(true);
        button->setChecked(kind == m_kind);
        button->setAccessibleName(button->text());
        m_kinds->addButton(button);
        m_kindButtons.append(button);
        kinds->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, kind] { selectKind(kind); });
    }
    kinds->addStretch(1);
    layout->addContent(kindRow);

    auto* countRow = new QWidget(layout);
    auto* counts = new QHBoxLayout(countRow);
    counts->setContentsMargins(0, 0, 0, 0);
    m_count = makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                              false, countRow);
    m_count->setObjectName(QStringLiteral("managerCountLabel"));
    counts->addWidget(m_count, 1);
    m_new = new QPushButton(localizedAppString(QStringLiteral("diagram.nuevo")), countRow);
    m_new->setObjectName(QStringLiteral("managerNewButton"));
    applyButtonLook(m_new, UiButtonLook::bordered);
    connect(m_new, &QPushButton::clicked, this, &PlayLibraryMetadataManagerSheet::beginCreate);
    counts->addWidget(m_new);
    layout->addContent(countRow);

    m_list = new PlayDiagramRowWidgetList(layout);
    m_list->setObjectName(QStringLiteral("managerValueList"));
    m_list->setMinimumHeight(220);
    m_list->setMaximumHeight(360);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addContent(m_list, 1);
    m_empty = makeStyledLabel(QString(), uiFont(UiTextStyle::body), uiColor(UiColor::secondary),
                              true, layout);
    m_empty->setObjectName(QStringLiteral("managerEmptyLabel"));
    m_empty->setMinimumHeight(220);
    m_empty->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addContent(m_empty, 1);

    ModalFooterConfig footer;
    footer.onCancel = [this] { cancelFromKeyboard(); };
    layout->addContent(new ModalFooter(std::move(footer), layout));
    setSheetLayout(layout);
    refresh();
}

void PlayLibraryMetadataManagerSheet::cancelFromKeyboard()
{
    // The manager stays open until its presenter takes it down in answer to onCancel.
    if (m_onCancel)
        m_onCancel();
    else
        dismiss();
}

QToolButton* PlayLibraryMetadataManagerSheet::kindButton(Kind kind) const
{
    return m_kindButtons.value(PlayLibraryMetadataCatalog::allKinds().indexOf(kind));
}

void PlayLibraryMetadataManagerSheet::setLibraryEntries(QList<PlayLibraryEntry> entries)
{
    m_entries = std::move(entries);
    refresh();
}

void PlayLibraryMetadataManagerSheet::selectKind(Kind kind)
{
    m_kind = kind;
    if (QToolButton* button = kindButton(kind))
        button->setChecked(true);
    refresh();
}

QString PlayLibraryMetadataManagerSheet::countText() const
{
    if (m_rows.size() == 1)
        return localizedAppFormat(
            QStringLiteral("diagram.un.valor.catalogo.fmt"),
            {localizedAppString(PlayLibraryMetadataCatalog::titleKey(m_kind)).toLower()});
    return localizedAppFormat(
        QStringLiteral("diagram.n.valores.catalogo.fmt"),
        {int(m_rows.size()),
         localizedAppString(PlayLibraryMetadataCatalog::pluralTitleKey(m_kind)).toLower()});
}

QString PlayLibraryMetadataManagerSheet::usageText(int usage)
{
    if (usage == 1)
        return localizedAppString(QStringLiteral("diagram.1.jugada"));
    return localizedAppFormat(QStringLiteral("diagram.n.jugadas.fmt"), {usage});
}

QString PlayLibraryMetadataManagerSheet::deleteMessage(const QString& value) const
{
    const int usage = playLibraryMetadataUsageCount(value, m_kind, m_entries);
    if (usage < 1)
        return localizedAppString(QStringLiteral("diagram.se.eliminara.del.catalogo"));
    return localizedAppFormat(QStringLiteral("diagram.n.jugadas.usan.valor.catalogo.fmt"), {usage});
}

void PlayLibraryMetadataManagerSheet::refresh()
{
    m_rows.clear();
    if (m_catalog) {
        // One pass over the entries counts every value: a long library stays quick.
        QHash<QString, int> usage;
        for (const PlayLibraryEntry& entry : std::as_const(m_entries))
            ++usage[entryField(entry, m_kind).toCaseFolded()];
        for (const QString& value : m_catalog->optionsForEntries(m_kind, m_entries))
            m_rows.append({value, usage.value(value.toCaseFolded())});
    }
    m_count->setText(countText());
    m_list->setAccessibleName(localizedAppString(PlayLibraryMetadataCatalog::titleKey(m_kind)));
    m_list->clear();
    for (const Row& row : std::as_const(m_rows)) {
        auto* item = new QListWidgetItem(m_list);
        QWidget* widget = makeRow(row);
        item->setSizeHint(widget->sizeHint());
        m_list->setItemWidget(item, widget);
    }
    m_list->setVisible(!m_rows.isEmpty());
    m_empty->setText(localizedAppFormat(
        QStringLiteral("diagram.no.hay.valores.en.catalogo.fmt"),
        {localizedAppString(PlayLibraryMetadataCatalog::pluralTitleKey(m_kind)).toLower()}));
    m_empty->setVisible(m_rows.isEmpty());
}

QWidget* PlayLibraryMetadataManagerSheet::makeRow(const Row& row)
{
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("managerRow"));
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(6, 4, 6, 4);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* value = makeStyledLabel(row.value, uiFont(UiTextStyle::headline),
                                    uiColor(UiColor::primary), false, widget);
    value->setObjectName(QStringLiteral("managerRowValue"));
    value->setTextFormat(Qt::PlainText);
    QLabel* usage = makeStyledLabel(usageText(row.usage), uiFont(UiTextStyle::caption),
                                    uiColor(UiColor::secondary), false, widget);
    usage->setObjectName(QStringLiteral("managerRowUsage"));
    texts->addWidget(value);
    texts->addWidget(usage);
    line->addLayout(texts, 1);
    auto* edit = new QPushButton(localizedAppString(QStringLiteral("diagram.editar")), widget);
    edit->setObjectName(QStringLiteral("managerRowEdit"));
    applyButtonLook(edit, UiButtonLook::bordered);
    auto* remove = new QPushButton(localizedAppString(QStringLiteral("app.eliminar")), widget);
    remove->setObjectName(QStringLiteral("managerRowDelete"));
    applyButtonLook(remove, UiButtonLook::borderedDestructive);
    remove->setFlat(true);
    line->addWidget(edit);
    line->addWidget(remove);
    const QString text = row.value;
    connect(edit, &QPushButton::clicked, this, [this, text] { beginEdit(text); });
    connect(remove, &QPushButton::clicked, this, [this, text] { beginDelete(text); });
    return widget;
}

void PlayLibraryMetadataManagerSheet::changed()
{
    ++m_refreshToken;
    refresh();
    if (m_onMetadataChanged)
        m_onMetadataChanged();
}

void PlayLibraryMetadataManagerSheet::beginCreate()
{
    // The kind listed now, whatever is listed when the value arrives.
    const Kind kind = m_kind;
    m_pendingCreate = kind;
    QPointer<PlayLibraryMetadataManagerSheet> self(this);
    m_createSheet = new CreatePlayLibraryMetadataSheet(
        kind,
        [self] {
            if (self)
                self->m_pendingCreate.reset();
        },
        [self, kind](const QString& value) {
            if (!self)
                return;
            if (self->m_catalog)
                self->m_catalog->registerValue(value, kind);
            self->m_pendingCreate.reset();
            self->changed();
        },
        this);
    m_createSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_createSheet->present();
}

void PlayLibraryMetadataManagerSheet::beginEdit(const QString& value)
{
    const Kind kind = m_kind;
    QPointer<PlayLibraryMetadataManagerSheet> self(this);
    m_editSheet = new EditPlayLibraryMetadataSheet(
        kind, value, [] {},
        [self, kind, value](const QString& newValue) {
            if (!self)
                return;
            if (self->m_catalog)
                self->m_catalog->renameValue(value, newValue, kind);
            self->changed();
        },
        this);
    m_editSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_editSheet->present();
}

void PlayLibraryMetadataManagerSheet::beginDelete(const QString& value)
{
    const Kind kind = m_kind;
    auto* alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("deleteMetadataAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowModality(Qt::WindowModal);
    alert->setText(
        localizedAppFormat(QStringLiteral("diagram.eliminar.valor.confirm.fmt"), {value}));
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(deleteMessage(value));
    QPushButton* remove = alert->addButton(localizedAppString(QStringLiteral("app.eliminar")),
                                           QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("deleteMetadataConfirm"));
    QPushButton* cancel = alert->addButton(QMessageBox::Cancel);
    alert->setEscapeButton(cancel);
    alert->setDefaultButton(cancel);
    uiKeepAlertTitleWhole(alert);
    QPointer<PlayLibraryMetadataManagerSheet> self(this);
    connect(alert, &QMessageBox::buttonClicked, this,
            [self, remove, kind, value](QAbstractButton* b) {
        if (!self || b != remove)
            return;
        if (self->m_catalog)
            self->m_catalog->removeValue(value, kind);
        self->changed();
    });
    m_deleteAlert = alert;
    alert->open();
}
