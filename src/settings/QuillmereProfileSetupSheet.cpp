#include "settings/QuillmereProfileSetupSheet.h"

#include "platform/UserDefaults.h"
#include "settings/PreferencesLanguageSection.h"
#include "settings/QuillmereProfileSession.h"
#include "settings/SettingsCards.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

SettingsSelectableCard* makeSetupLanguageCard(QuillmereLanguagePreference option, bool selected,
                                              QWidget* parent)
{
    const QColor accent = uiColor(UiColor::accent);
    SettingsSelectableCard::Look look;
    look.radius = 10;
    look.selectedFill = uiColorWithOpacity(accent, 0.12);
    look.fill = uiColorWithOpacity(uiColor(UiColor::windowBackground), 0.65);
    look.selectedOutline = uiColorWithOpacity(accent, 0.35);
    look.outline = uiColorWithOpacity(uiColor(UiColor::secondary), 0.12);
    auto* card = new SettingsSelectableCard(look, selected, parent);
    const LanguageCardKeys keys = languageCardKeys(option);
    card->setObjectName(QStringLiteral("setupLanguageCard_") + rawValue(option));
    card->setAccessibleName(localizedAppString(keys.title));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addStretch(1);
    QFont badge = uiFont(UiTextStyle::subheadline, true);
    badge.setBold(true);
    row->addWidget(makeStyledLabel(localizedAppString(keys.badge), badge,
                                   uiColor(UiColor::primary), false, card));
    row->addWidget(makeStyledLabel(localizedAppString(keys.title), uiFont(UiTextStyle::subheadline),
                                   uiColor(UiColor::primary), false, card));
    row->addStretch(1);
    card->finishContent();
    return card;
}

} // namespace

QuillmereProfileSetupSheet::QuillmereProfileSetupSheet(const SettingsEnvironment& environment,
                                                       QWidget* parent)
    : ModalSheet(parent), m_env(environment)
{
    setObjectName(QStringLiteral("profileSetupSheet"));
    // No close button of the window either: the sheet ends only through Continue.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_teamName = m_env.profile->teamName();
    reloadCrest();
    m_body = new SettingsSheetBody(*this, m_env.notifications, [this] { return makeBody(); });
    m_body->rebuild();
    focusAfterShowing(m_nameField);
}

QuillmereProfileSetupSheet::~QuillmereProfileSetupSheet() = default;

void QuillmereProfileSetupSheet::setVisible(bool visible)
{
    // Opened as every sheet is, which makes it window-modal.
    if (visible && !isVisible())
        setWindowModality(Qt::NonModal);
    ModalSheet::setVisible(visible);
}

void QuillmereProfileSetupSheet::closeEvent(QCloseEvent* event)
{
    // The window manager's close (the sheet has no frame: its key) leaves the application;
    // closing the application's windows (Quit) closes it with them. Nothing is stored, so the
    // next start shows it again.
    if (event->spontaneous()) {
        event->ignore();
        QMetaObject::invokeMethod(qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
        return;
    }
    event->accept();
    QWidget::closeEvent(event);
}

void QuillmereProfileSetupSheet::reloadCrest()
{
    m_teamCrestImage = m_env.profile->loadTeamCrestImage();
    m_teamCrestFileName = m_env.profile->crestOriginalName();
}

void QuillmereProfileSetupSheet::rebuild()
{
    m_body->rebuild();
}

QWidget* QuillmereProfileSetupSheet::makeBody()
{
    m_languageCards.clear();
    m_remove = nullptr;
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("profileSetupBody"));
    body->setFixedSize(sheetWidth, sheetHeight);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(new ModalHeader(QStringLiteral("app.tu.equipo"),
                                      QStringLiteral("app.este.nombre.y.escudo.se.usaran.en."
                                                     "playbook.porta"),
                                      body));
    layout->addWidget(makeLanguageBlock(body));

    auto* nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(8);
    nameBlock->addWidget(
        makeSettingsCaption(settingsText("app.nombre.del.equipo"), false, false, body));
    m_nameField = new QLineEdit(m_teamName, body);
    m_nameField->setObjectName(QStringLiteral("setupTeamNameField"));
    m_nameField->setPlaceholderText(settingsText("profile.setup.teamName.placeholder"));
    m_nameField->setAccessibleName(settingsText("app.nombre.del.equipo"));
    connect(m_nameField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_teamName = text;
        if (m_continue)
            m_continue->setEnabled(canContinue());
    });
    nameBlock->addWidget(m_nameField);
    layout->addLayout(nameBlock);
    layout->addWidget(makeCrestBlock(body));
    layout->addStretch(1);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    m_continue = new QPushButton(settingsText("app.continuar"), body);
    m_continue->setObjectName(QStringLiteral("setupContinueButton"));
    applyButtonLook(m_continue, UiButtonLook::prominent);
    m_continue->setEnabled(canContinue());
    connect(m_continue, &QPushButton::clicked, this, [this] { completeSetup(); });
    footer->addWidget(m_continue);
    layout->addLayout(footer);

    setWindowTitle(settingsText("app.tu.equipo"));
    return body;
}

QWidget* QuillmereProfileSetupSheet::makeLanguageBlock(QWidget* parent)
{
    auto* block = new ModalCardFrame(12, parent);
    block->setObjectName(QStringLiteral("setupLanguageBlock"));
    block->setBackground(uiColor(UiColor::controlBackground));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(
        makeSettingsCaption(settingsText("preferences.language.section"), false, false, block));
    auto* info = new UiSymbolView(QStringLiteral("info.circle"), uiColor(UiColor::secondary),
                                  uiTextStylePixelSize(UiTextStyle::caption), 0, block);
    info->setObjectName(QStringLiteral("setupLanguageInfo"));
    info->setToolTip(settingsText("profile.setup.language.preferencesHint"));
    info->setAccessibleName(info->toolTip());
    title->addWidget(info);
    title->addStretch(1);
    layout->addLayout(title);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    QuillmereLanguageSettings* settings = m_env.language;
    for (QuillmereLanguagePreference option : allLanguagePreferences()) {
        SettingsSelectableCard* card =
            makeSetupLanguageCard(option, settings->preference() == option, block);
        connect(card, &QAbstractButton::clicked, this,
                [settings, option] { settings->setPreference(option); });
        cards->addWidget(card, 1);
        m_languageCards << card;
    }
    layout->addLayout(cards);
    return block;
}

QWidget* QuillmereProfileSetupSheet::makeCrestBlock(QWidget* parent)
{
    auto* block = new ModalCardFrame(12, parent);
    block->setObjectName(QStringLiteral("setupCrestBlock"));
    block->setBackground(uiColor(UiColor::controlBackground));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(makeSettingsCaption(settingsText("app.escudo.o.logo"), false, false, block));
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    m_preview = new CrestPreview(112, 14, 10, 28, QString(), block);
    m_preview->setObjectName(QStringLiteral("setupCrestPreview"));
    m_preview->setImage(m_teamCrestImage);
    row->addWidget(m_preview);
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    QWidget* caption = nullptr;
    if (m_teamCrestFileName) {
        m_captionText = *m_teamCrestFileName;
        auto* line = new ElidedLabel(m_captionText, Qt::ElideMiddle, block);
        line->setFont(uiFont(UiTextStyle::caption, true));
        line->setTextColor(uiColor(UiColor::secondary));
        caption = line;
    } else {
        m_captionText = settingsText(m_teamCrestImage
                                         ? "app.logo.de.quillmere.por.defecto"
                                         : "app.puedes.subir.el.escudo.de.tu.club.o.seguir.con.e");
        caption = makeSettingsCaption(m_captionText, false, !m_teamCrestImage, block);
    }
    caption->setObjectName(QStringLiteral("setupCrestCaption"));
    column->addWidget(caption);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_upload = new QPushButton(settingsText("app.subir.imagen"), block);
    m_upload->setObjectName(QStringLiteral("setupUploadCrestButton"));
    applyButtonLook(m_upload, UiButtonLook::prominent);
    connect(m_upload, &QPushButton::clicked, this, [this] { chooseCrestImage(); });
    buttons->addWidget(m_upload);
    if (m_env.profile->crestChanged()) {
        m_remove = new QPushButton(settingsText("app.quitar"), block);
        m_remove->setObjectName(QStringLiteral("setupRemoveCrestButton"));
        applyButtonLook(m_remove, UiButtonLook::bordered);
        connect(m_remove, &QPushButton::clicked, this, [this] { removeCrest(); });
        buttons->addWidget(m_remove);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    layout->addLayout(row);
    return block;
}

void QuillmereProfileSetupSheet::chooseCrestImage()
{
    if (!chooseAndSaveTeamCrest(m_env))
        return;
    reloadCrest();
    rebuild();
}

void QuillmereProfileSetupSheet::removeCrest()
{
    m_env.profile->removeStoredCrest();
    m_env.profile->forgetCrestOriginalName();
    m_teamCrestImage = m_env.profile->loadTeamCrestImage();
    m_teamCrestFileName.reset();
    rebuild();
}

void QuillmereProfileSetupSheet::completeSetup()
{
    if (!canContinue())
        return;
    m_env.profile->setTeamName(m_teamName);
    const QString stored = m_env.profile->teamName();
    if (!stored.isEmpty() && m_env.catalog)
        m_env.catalog->registerValue(stored, PlayLibraryMetadataCatalog::Kind::team);
    m_env.defaults->setBool(QuillmereProfileSession::initialSetupCompletedKey, true);
    m_env.store->setIsProfileSetupPresented(false);
    dismiss();
}

SettingsSelectableCard*
QuillmereProfileSetupSheet::languageCard(QuillmereLanguagePreference option) const
{
    const int index = int(allLanguagePreferences().indexOf(option));
    return index >= 0 && index < m_languageCards.size() ? m_languageCards[index] : nullptr;
}
