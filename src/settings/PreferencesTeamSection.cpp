#include "settings/PreferencesTeamSection.h"

#include "settings/SettingsCards.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PreferencesTeamSection::PreferencesTeamSection(const Fields& fields, Actions actions,
                                               QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("teamSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ModalCardFrame* card = makeSettingsSectionCard(this);
    card->setMaximumWidth(640);
    outer->addWidget(card, 0, Qt::AlignTop);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addWidget(makeSettingsCaption(settingsText("app.tu.equipo"), true, false, card));
    layout->addWidget(
        makeStyledLabel(settingsText("app.nombre.y.escudo.para.playbook.portadas.y.exporta"),
                        uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary), true, card));

    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    m_preview = new CrestPreview(fields.teamCrestSize, 12, 8, 22, settingsText("app.sin.escudo"),
                                 card);
    m_preview->setObjectName(QStringLiteral("teamCrestPreview"));
    m_preview->setImage(fields.teamCrestImage);
    row->addWidget(m_preview, 0, Qt::AlignTop);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(14);
    auto* nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(8);
    nameBlock->addWidget(makeSettingsCaption(settingsText("app.nombre.del.equipo"), false, false,
                                             card));
    m_name = new QLineEdit(fields.teamName, card);
    m_name->setObjectName(QStringLiteral("teamNameField"));
    m_name->setPlaceholderText(settingsText("app.nombre.del.equipo"));
    m_name->setAccessibleName(settingsText("app.nombre.del.equipo"));
    nameBlock->addWidget(m_name);
    controls->addLayout(nameBlock);
    // Only the user's edits count: setting the text from the store is no edit.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_actions.nameEdited)
            m_actions.nameEdited(text);
    });
    // Return and the focus leaving end an edit; the line edit's own editingFinished would not
    // come for a field rebuilt in another language whose text has not changed since.
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (m_actions.nameEditEnded)
            m_actions.nameEditEnded();
    });
    m_name->installEventFilter(this);

    if (fields.teamCrestFileName) {
        auto* line = new ElidedLabel(*fields.teamCrestFileName, Qt::ElideMiddle, card);
        line->setFont(uiFont(UiTextStyle::caption, true));
        line->setTextColor(uiColor(UiColor::secondary));
        m_fileLine = line;
    } else {
        m_fileLine = makeSettingsCaption(settingsText("app.todavia.no.hay.un.escudo.en.este.mac"),
                                         false, false, card);
    }
    m_fileLine->setObjectName(QStringLiteral("teamCrestFileName"));
    controls->addWidget(m_fileLine);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    const bool hasCrest = fields.teamCrestImage.has_value();
    m_pick = new QPushButton(
        settingsText(hasCrest ? "app.cambiar.imagen" : "app.subir.imagen"), card);
    m_pick->setObjectName(QStringLiteral("pickCrestButton"));
    applyButtonLook(m_pick, UiButtonLook::prominent);
    connect(m_pick, &QPushButton::clicked, this, [this] {
        if (m_actions.pickCrest)
            m_actions.pickCrest();
    });
    buttons->addWidget(m_pick);
    if (hasCrest) {
        m_remove = new QPushButton(settingsText("app.quitar"), card);
        m_remove->setObjectName(QStringLiteral("removeCrestButton"));
        applyButtonLook(m_remove, UiButtonLook::bordered);
        connect(m_remove, &QPushButton::clicked, this, [this] {
            if (m_actions.removeCrest)
                m_actions.removeCrest();
        });
        buttons->addWidget(m_remove);
    }
    buttons->addStretch(1);
    controls->addLayout(buttons);
    row->addLayout(controls, 1);
    layout->addLayout(row);
}

bool PreferencesTeamSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::FocusOut && m_actions.nameEditEnded)
        m_actions.nameEditEnded();
    return QWidget::eventFilter(watched, event);
}

QString PreferencesTeamSection::fileNameText() const
{
    if (auto* elided = qobject_cast<ElidedLabel*>(m_fileLine))
        return elided->text();
    if (auto* label = qobject_cast<QLabel*>(m_fileLine))
        return label->text();
    return {};
}
