#include "ui/ModalSheetFrame.h"

#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ModalSheetLayout::ModalSheetLayout(int width, std::optional<int> minHeight, QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(width);
    if (minHeight)
        setMinimumHeight(*minHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(0);
    m_content = new QVBoxLayout;
    m_content->setSpacing(20);
    m_content->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addLayout(m_content);
    outer->addStretch(1);
}

void ModalSheetLayout::addContent(QWidget* widget, int stretch)
{
    m_content->addWidget(widget, stretch);
    if (stretch > 0) {
        // A child that takes spare height leaves none to centre the stack in.
        auto* outer = static_cast<QVBoxLayout*>(layout());
        outer->setStretch(0, 0);
        outer->setStretch(2, 0);
        outer->setStretchFactor(m_content, 1);
    }
}

ModalHeader::ModalHeader(const QString& title, const std::optional<QString>& subtitle,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setWeight(QFont::Bold);
    m_title = makeStyledLabel(localizedIfKey(title), titleFont, uiColor(UiColor::primary), true);
    m_title->setObjectName(QStringLiteral("modalHeaderTitle"));
    layout->addWidget(m_title);
    if (subtitle) {
        m_subtitle = makeStyledLabel(localizedIfKey(*subtitle), uiFont(UiTextStyle::subheadline),
                                     uiColor(UiColor::secondary), true);
        m_subtitle->setObjectName(QStringLiteral("modalHeaderSubtitle"));
        layout->addWidget(m_subtitle);
    }
}

namespace {

// Return presses the focused button, else the primary one, else a lone cancel button, as in every
// desktop dialog. A destructive primary button is never pressed by Return alone.
void makeReturnPressDefault(QPushButton* cancel, const QList<QPushButton*>& secondary,
                            QPushButton* primary, bool destructive = false)
{
    QList<QPushButton*> buttons = secondary;
    buttons.prepend(cancel);
    if (primary)
        buttons.append(primary);
    for (QPushButton* button : buttons)
        button->setAutoDefault(true);
    if (primary && !destructive)
        primary->setDefault(true);
    else if (!primary && secondary.isEmpty())
        cancel->setDefault(true);
}

} // namespace

void ModalFooter::showEvent(QShowEvent* event)
{
    // The default was chosen before the footer had a sheet, which therefore knows none and would
    // give Return to the first button of its focus chain: chosen again inside it, before the
    // sheet looks for one.
    QList<QPushButton*> buttons = m_secondary;
    buttons.prepend(m_cancel);
    if (m_primary)
        buttons.append(m_primary);
    for (QPushButton* button : std::as_const(buttons)) {
        if (button->isDefault()) {
            button->setDefault(false);
            button->setDefault(true);
        }
    }
    QWidget::showEvent(event);
}

ModalFooter::ModalFooter(ModalFooterConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_cancel = new QPushButton(localizedIfKey(m_config.cancelTitle), this);
    m_cancel->setObjectName(QStringLiteral("modalCancelButton"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_config.onCancel)
            m_config.onCancel();
    });
    if (m_config.cancelOnlyTrailing) {
        row->addStretch(1);
        row->addWidget(m_cancel);
        makeReturnPressDefault(m_cancel, {}, nullptr);
        return;
    }
    row->addWidget(m_cancel);
    row->addStretch(1);
    for (qsizetype i = 0; i < m_config.secondaryButtons.size(); ++i) {
        auto* button = new QPushButton(localizedIfKey(m_config.secondaryButtons[i].title), this);
        button->setObjectName(QStringLiteral("modalSecondaryButton%1").arg(i));
        applyButtonLook(button, UiButtonLook::bordered);
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (const auto& action = m_config.secondaryButtons[i].action)
                action();
        });
        row->addWidget(button);
        m_secondary.append(button);
    }
    if (m_config.primaryTitle && m_config.onPrimary) {
        m_primary = new QPushButton(localizedIfKey(*m_config.primaryTitle), this);
        m_primary->setObjectName(QStringLiteral("modalPrimaryButton"));
        applyButtonLook(m_primary, m_config.primaryRole == ModalButtonRole::destructive
                                       ? UiButtonLook::prominentDestructive
                                       : UiButtonLook::prominent);
        m_primary->setEnabled(!m_config.primaryDisabled);
        connect(m_primary, &QPushButton::clicked, this, [this] {
            if (!m_config.primaryDisabled && m_config.onPrimary)
                m_config.onPrimary();
        });
        row->addWidget(m_primary);
    }
    makeReturnPressDefault(m_cancel, m_secondary, m_primary,
                           m_config.primaryRole == ModalButtonRole::destructive);
}

void ModalFooter::setPrimaryDisabled(bool disabled)
{
    m_config.primaryDisabled = disabled;
    if (m_primary)
        m_primary->setEnabled(!disabled);
}
