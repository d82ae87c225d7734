#include "buttonpanel/BulkTextSheets.h"

#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

QPlainTextEdit* makeBulkTextEditor(const QString& name, QWidget* parent)
{
    auto* editor = new QPlainTextEdit(parent);
    editor->setObjectName(QStringLiteral("bulkTextEditor"));
    editor->setAccessibleName(localizedIfKey(name));
    editor->setFont(uiFont(UiTextStyle::body, true));
    editor->setMinimumHeight(240);
    editor->setTabChangesFocus(false);
    const QColor border = uiColorWithOpacity(uiColor(UiColor::primary, editor->palette()), 0.12);
    editor->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid rgba(%1, %2, %3, %4); "
                       "border-radius: 8px; padding: 8px; background: palette(base); }")
            .arg(border.red())
            .arg(border.green())
            .arg(border.blue())
            .arg(border.alpha()));
    return editor;
}

namespace {
void replaceText(QPlainTextEdit* editor, const QString& text)
{
    if (editor->toPlainText() == text)
        return;
    const QSignalBlocker blocker(editor);
    editor->setPlainText(text);
}
} // namespace

BulkEditButtonsSheet::BulkEditButtonsSheet(const QString& text, Actions actions, QWidget* parent)
    : ModalSheet(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("bulkEditButtonsSheet"));
    auto* layout = new ModalSheetLayout(560, 420);
    const QString title = QStringLiteral("marking.crear.botones.desde.texto");
    layout->addContent(new ModalHeader(
        title, QStringLiteral("marking.una.linea.un.boton.tras.quitar.espacios.al.inicio.")));
    m_editor = makeBulkTextEditor(title, layout);
    m_editor->setPlainText(text);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_actions.onTextChanged)
            m_actions.onTextChanged(m_editor->toPlainText());
    });
    layout->addContent(m_editor, 1);
    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("marking.cancelar");
    footer.onCancel = [this] {
        if (m_actions.onCancel)
            m_actions.onCancel();
    };
    footer.secondaryButtons = {{QStringLiteral("marking.rellenar.desde.botonera"), [this] {
                                    if (m_actions.onRellenarDesdeBotonera)
                                        m_actions.onRellenarDesdeBotonera();
                                }}};
    footer.primaryTitle = QStringLiteral("app.aplicar");
    footer.onPrimary = [this] {
        if (m_actions.onApply)
            m_actions.onApply();
    };
    m_footer = new ModalFooter(std::move(footer));
    layout->addContent(m_footer);
    setSheetLayout(layout);
    focusAfterShowing(m_editor);
}

void BulkEditButtonsSheet::setText(const QString& text)
{
    replaceText(m_editor, text);
}

void BulkEditButtonsSheet::cancelFromKeyboard()
{
    if (m_actions.onCancel)
        m_actions.onCancel();
}

BulkPickerTextSheet::BulkPickerTextSheet(Config config, QWidget* parent)
    : ModalSheet(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("bulkPickerTextSheet"));
    auto* layout = new ModalSheetLayout(560, 420);
    layout->addContent(new ModalHeader(m_config.title, m_config.subtitle));
    m_editor = makeBulkTextEditor(m_config.title, layout);
    m_editor->setPlainText(m_config.text);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_config.onTextChanged)
            m_config.onTextChanged(m_editor->toPlainText());
        updateApply();
    });
    layout->addContent(m_editor, 1);
    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("marking.cancelar");
    footer.onCancel = [this] {
        if (m_config.onCancel)
            m_config.onCancel();
    };
    if (m_config.secondaryButtonTitle && m_config.onSecondary)
        footer.secondaryButtons = {{*m_config.secondaryButtonTitle, m_config.onSecondary}};
    footer.primaryTitle = QStringLiteral("app.aplicar");
    footer.onPrimary = [this] {
        if (m_config.onApply)
            m_config.onApply();
    };
    m_footer = new ModalFooter(std::move(footer));
    layout->addContent(m_footer);
    setSheetLayout(layout);
    updateApply();
    focusAfterShowing(m_editor);
}

void BulkPickerTextSheet::setText(const QString& text)
{
    replaceText(m_editor, text);
    updateApply();
}

void BulkPickerTextSheet::updateApply()
{
    m_footer->setPrimaryDisabled(m_editor->toPlainText().trimmed().isEmpty());
}

void BulkPickerTextSheet::cancelFromKeyboard()
{
    if (m_config.onCancel)
        m_config.onCancel();
}
