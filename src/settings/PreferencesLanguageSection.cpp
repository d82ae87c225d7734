#include "settings/PreferencesLanguageSection.h"

#include "settings/SettingsCards.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A rounded square with a short text, 44 points.
class LanguageBadge : public QWidget {
public:
    LanguageBadge(const QString& text, bool selected, QWidget* parent)
        : QWidget(parent), m_text(text), m_selected(selected)
    {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = uiColor(UiColor::accent);
        const QColor secondary = uiColor(UiColor::secondary);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_selected ? uiColorWithOpacity(accent, 0.18)
                                    : uiColorWithOpacity(secondary, 0.1));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        QFont font = uiFont(UiTextStyle::subheadline, true);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(m_selected ? accent : secondary);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    bool m_selected;
};

} // namespace

LanguageCardKeys languageCardKeys(QuillmereLanguagePreference option)
{
    const QString base = QStringLiteral("preferences.language.") + rawValue(option);
    return {base + QStringLiteral(".badge"), base, base + QStringLiteral(".detail")};
}

SettingsSelectableCard* makePreferencesLanguageCard(QuillmereLanguagePreference option,
                                                    bool selected, QWidget* parent)
{
    const QColor accent = uiColor(UiColor::accent);
    const QColor secondary = uiColor(UiColor::secondary);
    SettingsSelectableCard::Look look;
    look.radius = 12;
    look.selectedFill = uiColorWithOpacity(accent, 0.1);
    look.fill = uiColorWithOpacity(uiColor(UiColor::windowBackground), 0.65);
    look.selectedOutline = uiColorWithOpacity(accent, 0.35);
    look.outline = uiColorWithOpacity(secondary, 0.12);
    auto* card = new SettingsSelectableCard(look, selected, parent);
    const LanguageCardKeys keys = languageCardKeys(option);
    card->setObjectName(QStringLiteral("languageCard_") + rawValue(option));
    card->setMinimumHeight(118);
    card->setAccessibleName(localizedAppString(keys.title));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    auto* first = new QHBoxLayout;
    first->addWidget(new LanguageBadge(localizedAppString(keys.badge), selected, card), 0,
                     Qt::AlignTop);
    first->addStretch(1);
    auto* check = new UiSymbolView(
        selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
        selected ? accent : uiColorWithOpacity(secondary, 0.5),
        uiTextStylePixelSize(UiTextStyle::title3), 0, card);
    check->setObjectName(QStringLiteral("languageCheck"));
    first->addWidget(check, 0, Qt::AlignTop);
    layout->addLayout(first);
    QFont titleFont = uiFont(UiTextStyle::subheadline);
    titleFont.setWeight(QFont::DemiBold);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(makeStyledLabel(localizedAppString(keys.title), titleFont,
                                     uiColor(UiColor::primary), false, card));
    texts->addWidget(makeStyledLabel(localizedAppString(keys.detail), uiFont(UiTextStyle::caption),
                                     secondary, true, card));
    layout->addLayout(texts);
    layout->addStretch(1);
    card->finishContent();
    return card;
}

PreferencesLanguageSection::PreferencesLanguageSection(QuillmereLanguageSettings& settings,
                                                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("languageSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ModalCardFrame* card = makeSettingsSectionCard(this);
    card->setMaximumWidth(480);
    // Up to its widest at the leading edge, in a row rather than aligned: a layout measures an
    // aligned item's wrapped texts at the whole width and gives it less height than they need
    // at its own, so a card's last line was cut.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(card, 1);
    row->addStretch(0);
    outer->addLayout(row);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new ModalCardFrame(10, card);
    icon->setBackground(uiColorWithOpacity(uiColor(UiColor::accent), 0.12));
    icon->setFixedSize(36, 36);
    auto* iconLayout = new QVBoxLayout(icon);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(new UiSymbolView(QStringLiteral("globe"), uiColor(UiColor::accent),
                                           uiTextStylePixelSize(UiTextStyle::title2), 0, icon),
                          0, Qt::AlignCenter);
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(makeStyledLabel(settingsText("preferences.language.section"),
                                     uiFont(UiTextStyle::headline), uiColor(UiColor::primary),
                                     false, card));
    texts->addWidget(makeStyledLabel(settingsText("preferences.language.sectionDetail"),
                                     uiFont(UiTextStyle::subheadline),
                                     uiColor(UiColor::secondary), true, card));
    header->addLayout(texts, 1);
    layout->addLayout(header);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    QuillmereLanguageSettings* shared = &settings;
    for (QuillmereLanguagePreference option : allLanguagePreferences()) {
        SettingsSelectableCard* optionCard =
            makePreferencesLanguageCard(option, settings.preference() == option, card);
        connect(optionCard, &QAbstractButton::clicked, this,
                [shared, option] { shared->setPreference(option); });
        cards->addWidget(optionCard, 1, Qt::AlignTop);
        m_cards << optionCard;
    }
    layout->addLayout(cards);
}

SettingsSelectableCard* PreferencesLanguageSection::card(QuillmereLanguagePreference option) const
{
    const int index = allLanguagePreferences().indexOf(option);
    return index >= 0 && index < m_cards.size() ? m_cards[index] : nullptr;
}
