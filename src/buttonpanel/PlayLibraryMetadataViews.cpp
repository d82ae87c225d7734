#include "buttonpanel/PlayLibraryMetadataViews.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// A button showing the choice, with a menu of the values.
class PlainMetadataMenuPicker final : public PlayLibraryMetadataMenuPicker {
public:
    PlainMetadataMenuPicker(Config config, QWidget* parent)
        : PlayLibraryMetadataMenuPicker(parent), m_config(std::move(config))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        if (!m_config.label.isEmpty())
            row->addWidget(new QLabel(localizedIfKey(m_config.label), this));
        m_button = new QToolButton(this);
        m_button->setObjectName(QStringLiteral("metadataMenuButton"));
        m_button->setPopupMode(QToolButton::InstantPopup);
        m_button->setMinimumWidth(m_config.compact ? 140 : 200);
        m_menu = new QMenu(m_button);
        m_menu->setObjectName(QStringLiteral("metadataMenu"));
        m_button->setMenu(m_menu);
        connect(m_menu, &QMenu::aboutToShow, this, [this] { rebuildMenu(); });
        row->addWidget(m_button);
        rebuildMenu();
        refresh();
    }

    void setSelection(const QString& selection) override
    {
        m_config.selection = selection;
        refresh();
    }

    void setOptions(const QStringList& options) override
    {
        m_config.options = options;
        rebuildMenu();
    }

    QString shownText() const override { return m_button->text(); }

private:
    void refresh()
    {
        const QString& selection = m_config.selection;
        QString text = selection;
        if (selection == ButtonPanelPickerSessionMemory::filterAll)
            text = m_config.allLabel.value_or(QString());
        if (text.isEmpty())
            text = QStringLiteral("—");
        m_button->setText(text);
        m_button->setAccessibleName(text);
    }

    void rebuildMenu()
    {
        m_menu->clear();
        const auto choose = [this](const QString& value) {
            m_config.selection = value;
            refresh();
            if (m_config.onSelect)
                m_config.onSelect(value);
        };
        if (m_config.allLabel) {
            QAction* all = m_menu->addAction(*m_config.allLabel);
            all->setCheckable(true);
            all->setChecked(m_config.selection == ButtonPanelPickerSessionMemory::filterAll);
            connect(all, &QAction::triggered, this,
                    [choose] { choose(ButtonPanelPickerSessionMemory::filterAll); });
            m_menu->addSeparator();
        }
        for (const QString& option : std::as_const(m_config.options)) {
            QAction* entry = m_menu->addAction(option);
            entry->setCheckable(true);
            entry->setChecked(option == m_config.selection);
            connect(entry, &QAction::triggered, this, [choose, option] { choose(option); });
        }
        m_menu->addSeparator();
        QAction* create = m_menu->addAction(m_config.createTitle);
        create->setObjectName(QStringLiteral("metadataCreateEntry"));
        connect(create, &QAction::triggered, this, [this] {
            if (m_config.onCreateNew)
                m_config.onCreateNew();
        });
        if (m_config.onManage) {
            QAction* manage =
                m_menu->addAction(localizedAppString(QStringLiteral("app.gestionar")));
            connect(manage, &QAction::triggered, this, [this] { m_config.onManage(); });
        }
    }

    Config m_config;
    QToolButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
};

// A sheet of text fields with cancel and create.
class PlainFieldsSheet final : public ModalSheet {
public:
    PlainFieldsSheet(const QString& title, std::function<void()> onCancel,
                     std::function<void()> onCreate, QWidget* parent)
        : ModalSheet(parent), m_onCancel(std::move(onCancel)), m_onCreate(std::move(onCreate))
    {
        m_layout = new ModalSheetLayout(420, std::nullopt);
        m_layout->addContent(new ModalHeader(title, std::nullopt));
        m_fields = new QWidget(m_layout);
        m_form = new QFormLayout(m_fields);
        m_form->setContentsMargins(0, 0, 0, 0);
        m_layout->addContent(m_fields);
        setSheetLayout(m_layout);
    }

    QFormLayout* form() const { return m_form; }

    void finish()
    {
        ModalFooterConfig footer;
        footer.onCancel = [this] { cancelFromKeyboard(); };
        footer.primaryTitle = QStringLiteral("app.crear");
        footer.onPrimary = [this] {
            const auto onCreate = m_onCreate;
            dismiss();
            if (onCreate)
                onCreate();
        };
        m_layout->addContent(new ModalFooter(std::move(footer), m_layout));
    }

protected:
    void cancelFromKeyboard() override
    {
        const auto onCancel = m_onCancel;
        dismiss();
        if (onCancel)
            onCancel();
    }

private:
    std::function<void()> m_onCancel;
    std::function<void()> m_onCreate;
    ModalSheetLayout* m_layout = nullptr;
    QWidget* m_fields = nullptr;
    QFormLayout* m_form = nullptr;
};

QComboBox* valueBox(const QStringList& options, const QString& value, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(options);
    box->setCurrentText(value);
    return box;
}

std::shared_ptr<PlayLibraryMetadataViewFactory>& sharedFactory()
{
    static std::shared_ptr<PlayLibraryMetadataViewFactory> factory =
        std::make_shared<PlayLibraryMetadataViewFactory>();
    return factory;
}

} // namespace

PlayLibraryMetadataMenuPicker*
PlayLibraryMetadataViewFactory::makeMenuPicker(PlayLibraryMetadataMenuPicker::Config config,
                                               QWidget* parent)
{
    return new PlainMetadataMenuPicker(std::move(config), parent);
}

ModalSheet* PlayLibraryMetadataViewFactory::makeCreateMetadataSheet(
    PlayLibraryMetadataCatalog::Kind kind, std::function<void()> onCancel,
    std::function<void(const QString&)> onCreate, QWidget* parent)
{
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("metadataValueField"));
    auto* sheet = new PlainFieldsSheet(
        PlayLibraryMetadataCatalog::createTitleKey(kind), std::move(onCancel),
        [field, onCreate] {
            if (onCreate)
                onCreate(field->text());
        },
        parent);
    sheet->setObjectName(QStringLiteral("createMetadataSheet"));
    sheet->form()->addRow(localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind)), field);
    sheet->finish();
    return sheet;
}

ModalSheet*
PlayLibraryMetadataViewFactory::makeNewPlayLibrarySheet(NewPlayLibrarySheetConfig config,
                                                        QWidget* parent)
{
    using Kind = PlayLibraryMetadataCatalog::Kind;
    auto options = [&](Kind kind) {
        return config.metadataCatalog
                   ? config.metadataCatalog->optionsForEntries(kind, config.libraryEntries)
                   : QStringList{};
    };
    auto* name = new QLineEdit(config.initialName);
    name->setObjectName(QStringLiteral("newPlayNameField"));
    name->setPlaceholderText(localizedAppString(QStringLiteral("app.nombre")));
    auto* season = valueBox(options(Kind::season), config.initialSeason, nullptr);
    auto* team = valueBox(options(Kind::team), config.initialTeam, nullptr);
    auto* group = valueBox(options(Kind::group), config.initialGroup, nullptr);
    const auto onCreate = config.onCreate;
    auto* sheet = new PlainFieldsSheet(
        QStringLiteral("marking.crear.sistema"), config.onCancel,
        [=] {
            if (onCreate)
                onCreate(name->text().trimmed(), season->currentText(), team->currentText(),
                         group->currentText());
        },
        parent);
    sheet->setObjectName(QStringLiteral("newPlayLibrarySheet"));
    sheet->form()->addRow(localizedAppString(QStringLiteral("app.nombre")), name);
    sheet->form()->addRow(localizedAppString(PlayLibraryMetadataCatalog::titleKey(Kind::season)),
                          season);
    sheet->form()->addRow(localizedAppString(PlayLibraryMetadataCatalog::titleKey(Kind::team)),
                          team);
    sheet->form()->addRow(localizedAppString(PlayLibraryMetadataCatalog::titleKey(Kind::group)),
                          group);
    sheet->finish();
    return sheet;
}

PlayLibraryMetadataViewFactory& PlayLibraryMetadataViewFactory::shared()
{
    return *sharedFactory();
}

void PlayLibraryMetadataViewFactory::setShared(
    std::shared_ptr<PlayLibraryMetadataViewFactory> factory)
{
    if (factory)
        sharedFactory() = std::move(factory);
}
