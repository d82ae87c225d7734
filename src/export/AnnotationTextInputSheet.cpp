#include "export/AnnotationTextInputSheet.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpaceOrTab(text[first]))
        ++first;
    while (last > first && isSpaceOrTab(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

} // namespace

AnnotationTextInputSheet::AnnotationTextInputSheet(QWidget* parent, const Texts& texts,
                                                   const QString& initialText)
    : ModalSheet(parent), m_blankRule(texts.blankRule)
{
    auto* body = new QWidget(this);
    body->setFixedWidth(texts.width);
    ModalSheet::layout()->addWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    const QString shownTitle =
        isLocalizationKey(texts.title) ? localizedAppString(texts.title) : texts.title;
    setWindowTitle(shownTitle);
    m_title = new QLabel(shownTitle, body);
    m_title->setObjectName(QStringLiteral("annotationTextTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    uiApplyTextStyle(m_title, UiTextStyle::headline);
    layout->addWidget(m_title);

    m_field = new QLineEdit(initialText, body);
    m_field->setObjectName(QStringLiteral("annotationTextField"));
    m_field->setPlaceholderText(localizedAppString(texts.placeholder));
    // The placeholder vanishes as the user types: the field keeps the sheet's title as its name.
    m_field->setAccessibleName(shownTitle);
    // Centred at a given width, else as wide as the sheet (a centred field would shrink to its
    // size hint).
    if (texts.fieldWidth > 0) {
        m_field->setFixedWidth(texts.fieldWidth);
        layout->addWidget(m_field, 0, Qt::AlignHCenter);
    } else {
        layout->addWidget(m_field);
    }

    auto* row = new QHBoxLayout;
    row->addStretch();
    m_cancel = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), body);
    m_cancel->setObjectName(QStringLiteral("annotationTextCancel"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    m_confirm = new QPushButton(localizedAppString(texts.confirmTitle), body);
    m_confirm->setObjectName(QStringLiteral("annotationTextConfirm"));
    applyButtonLook(m_confirm, UiButtonLook::prominent);
    for (QPushButton* button : {m_cancel, m_confirm}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);

    connect(m_cancel, &QPushButton::clicked, this, &AnnotationTextInputSheet::cancel);
    connect(m_confirm, &QPushButton::clicked, this, &AnnotationTextInputSheet::confirm);
    connect(m_field, &QLineEdit::returnPressed, this, &AnnotationTextInputSheet::confirm);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_onTextChanged)
            m_onTextChanged(text);
        refresh();
    });
    focusAfterShowing(m_field);
    refresh();
}

AnnotationTextInputSheet*
AnnotationTextInputSheet::annotationSheet(QWidget* parent, const QString& title,
                                          const QString& initialText,
                                          std::function<void(const QString&)> onSave)
{
    Texts texts;
    texts.title = title;
    texts.placeholder = QStringLiteral("editor.escribe.aqui");
    texts.confirmTitle = QStringLiteral("app.guardar");
    texts.width = 360;
    texts.blankRule = BlankRule::spacesAndTabs;
    auto* sheet = new AnnotationTextInputSheet(parent, texts, initialText);
    sheet->m_onSave = std::move(onSave);
    return sheet;
}

AnnotationTextInputSheet*
AnnotationTextInputSheet::editorSheet(QWidget* parent, const QString& text,
                                      std::function<void(const QString&)> onTextChanged,
                                      std::function<void()> onAdd, std::function<void()> onCancel)
{
    Texts texts;
    texts.title = QStringLiteral("editor.texto.de.la.anotacion");
    texts.placeholder = QStringLiteral("editor.escribir.texto");
    texts.confirmTitle = QStringLiteral("editor.anadir");
    texts.width = 320;
    texts.fieldWidth = 280;
    texts.blankRule = BlankRule::whiteSpaceAndLineBreaks;
    auto* sheet = new AnnotationTextInputSheet(parent, texts, text);
    sheet->m_onTextChanged = std::move(onTextChanged);
    sheet->m_onAdd = std::move(onAdd);
    sheet->m_onCancel = std::move(onCancel);
    return sheet;
}

QString AnnotationTextInputSheet::text() const
{
    return m_field->text();
}

void AnnotationTextInputSheet::setText(const QString& text)
{
    m_field->setText(text);
}

bool AnnotationTextInputSheet::canConfirm() const
{
    const QString text = m_field->text();
    return m_blankRule == BlankRule::spacesAndTabs ? !trimmedOfSpacesAndTabs(text).isEmpty()
                                                   : !text.trimmed().isEmpty();
}

void AnnotationTextInputSheet::refresh()
{
    m_confirm->setEnabled(canConfirm());
}

void AnnotationTextInputSheet::confirm()
{
    if (m_answered || !canConfirm())
        return;
    m_answered = true;
    if (m_onSave)
        m_onSave(m_field->text());
    if (m_onAdd)
        m_onAdd();
    dismiss();
}

void AnnotationTextInputSheet::cancel()
{
    if (m_answered)
        return;
    m_answered = true;
    if (m_onCancel)
        m_onCancel();
    dismiss();
}
