#include "ui/ModalConfirmSheet.h"

#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ModalConfirmSheet::ModalConfirmSheet(const QString& title, const QString& message,
                                     const QString& systemImage, const QColor& iconColor,
                                     const QString& confirmTitle,
                                     std::optional<ModalButtonRole> confirmRole,
                                     std::function<void()> onConfirm,
                                     std::function<void()> onCancel, QWidget* parent)
    : ModalSheet(parent), m_onConfirm(std::move(onConfirm)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("modalConfirmSheet"));
    setWindowTitle(localizedIfKey(title));
    auto* body = new ModalSheetLayout(400, std::nullopt, this);
    auto* row = new QWidget(body);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    auto* icon = new UiSymbolView(systemImage, iconColor,
                                  uiTextStylePixelSize(UiTextStyle::title2) + 3, 28, row);
    rowLayout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    QFont titleFont = uiFont(UiTextStyle::title3);
    titleFont.setWeight(QFont::Bold);
    m_title = makeStyledLabel(localizedIfKey(title), titleFont, uiColor(UiColor::primary), true);
    m_title->setObjectName(QStringLiteral("modalConfirmTitle"));
    m_message = makeStyledLabel(localizedIfKey(message), uiFont(UiTextStyle::subheadline),
                                uiColor(UiColor::secondary), true);
    m_message->setObjectName(QStringLiteral("modalConfirmMessage"));
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    rowLayout->addLayout(texts, 1);
    body->addContent(row);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = confirmTitle;
    footer.primaryRole = confirmRole;
    footer.onPrimary = [this] { confirm(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    setSheetLayout(body);
}

void ModalConfirmSheet::confirm()
{
    const auto onConfirm = m_onConfirm;
    dismiss();
    if (onConfirm)
        onConfirm();
}

void ModalConfirmSheet::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}
