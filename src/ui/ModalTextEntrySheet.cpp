#include "ui/ModalTextEntrySheet.h"

#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QLineEdit>

QString trimmedEntryName(const QString& name)
{
    return name.trimmed();
}

bool entryNameIsTaken(const QString& name, const QStringList& names)
{
    const QString normalized = name.normalized(QString::NormalizationForm_C);
    for (const QString& taken : names) {
        if (taken == name || taken.normalized(QString::NormalizationForm_C) == normalized)
            return true;
    }
    return false;
}

void ModalTextEntrySheet::build(const Texts& texts)
{
    auto* body = new ModalSheetLayout(400, std::nullopt, this);
    body->addContent(new ModalHeader(texts.title, texts.subtitle, body));
    m_field = new QLineEdit(texts.initialText, body);
    m_field->setObjectName(QStringLiteral("modalNameField"));
    m_field->setPlaceholderText(localizedIfKey(texts.placeholder));
    m_field->setAccessibleName(m_field->placeholderText());
    body->addContent(m_field);
    m_message = makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiSystemRed(), true, body);
    m_message->setObjectName(QStringLiteral("modalNameMessage"));
    body->addContent(m_message);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.secondaryButtons = texts.secondaryButtons;
    footer.primaryTitle = texts.primaryTitle;
    footer.onPrimary = [this] { submit(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    setSheetLayout(body);
    setWindowTitle(localizedIfKey(texts.title));
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_errorMessage.reset();
        refresh();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (canSubmit())
            submit();
    });
    focusAfterShowing(m_field);
}

QString ModalTextEntrySheet::text() const
{
    return m_field->text();
}

void ModalTextEntrySheet::setText(const QString& text)
{
    m_field->setText(text);
}

void ModalTextEntrySheet::setErrorMessage(const std::optional<QString>& message)
{
    m_errorMessage = message;
    refresh();
}

void ModalTextEntrySheet::refresh()
{
    std::optional<QString> shown;
    QColor color = uiSystemRed();
    if (m_errorMessage) {
        shown = localizedIfKey(*m_errorMessage);
    } else if (const auto warning = liveWarning()) {
        shown = localizedIfKey(*warning);
        color = uiSystemOrange();
    }
    m_message->setText(shown.value_or(QString()));
    uiApplyTextColor(m_message, color);
    m_message->setVisible(shown.has_value());
    m_footer->setPrimaryDisabled(!canSubmit());
}
