#include "diagram/editor/PlayDiagramEditorSheets.h"

#include "diagram/editor/PlayDiagramEditorTextEditing.h"
#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString lookUp(const char* key)
{
    return localizedAppString(QString::fromLatin1(key));
}

// Swallows Return so that the field does nothing with it.
class ReturnEater : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

} // namespace

PlayDiagramPlayerEditSheet::PlayDiagramPlayerEditSheet(PlayDiagramEditorState& state,
                                                       const QUuid& playerId, QWidget* parent)
    : ModalSheet(parent), m_state(state), m_playerId(playerId)
{
    setObjectName(QStringLiteral("playerEditSheet"));
    auto* body = new ModalSheetLayout(320, std::nullopt, this);
    body->contentLayout()->setSpacing(16);
    auto* title = new QLabel(lookUp("diagram.editar.jugador"));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    body->addContent(title);

    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* label = new QLabel(lookUp("diagram.numero"));
    label->setFixedWidth(72);
    row->addWidget(label);
    m_field = new QLineEdit;
    m_field->setPlaceholderText(lookUp("diagram.etiqueta"));
    m_field->setAccessibleName(label->text());
    m_field->setFixedWidth(80);
    m_field->setText(m_state.editingPlayerLabel);
    m_field->installEventFilter(new ReturnEater(m_field));
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state.editingPlayerLabel = text; });
    row->addWidget(m_field);
    row->addStretch();
    body->addContent(rowWidget);

    auto* buttonsWidget = new QWidget;
    auto* buttons = new QHBoxLayout(buttonsWidget);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    buttons->addStretch();
    auto* cancelButton = new QPushButton(lookUp("app.cancelar"));
    auto* saveButton = new QPushButton(lookUp("app.guardar"));
    cancelButton->setAutoDefault(false);
    saveButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);
    body->addContent(buttonsWidget);
    setSheetLayout(body);
    focusAfterShowing(m_field);
}

void PlayDiagramPlayerEditSheet::save()
{
    m_state.editingPlayerLabel = m_field->text();
    m_state.savePlayerEdit(m_playerId);
    dismiss();
}

void PlayDiagramPlayerEditSheet::cancel()
{
    m_state.cancelPlayerEdit();
    dismiss();
}

RenameStepSheet::RenameStepSheet(const QString& defaultName, const QString& name,
                                 std::function<void(const QString&)> onConfirm, QWidget* parent)
    : ModalSheet(parent), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("renameStepSheet"));
    auto* layout = new ModalSheetLayout(400, std::nullopt, this);
    const QString subtitle =
        formatLocalized(lookUp("diagram.deja.nombre.vacio.para.usar.fmt"), {defaultName});
    layout->addContent(new ModalHeader(QStringLiteral("diagram.renombrar.cuadro"), subtitle));
    m_field = new QLineEdit(name);
    m_field->setPlaceholderText(lookUp("diagram.nombre.del.cuadro"));
    m_field->setAccessibleName(m_field->placeholderText());
    layout->addContent(m_field);
    ModalFooterConfig footer;
    footer.onCancel = [this] { dismiss(); };
    footer.primaryTitle = QStringLiteral("app.guardar");
    footer.onPrimary = [this] { save(); };
    layout->addContent(new ModalFooter(footer));
    setSheetLayout(layout);
    focusAfterShowing(m_field);
}

void RenameStepSheet::save()
{
    const auto confirm = m_onConfirm;
    const QString name = m_field->text();
    dismiss();
    if (confirm)
        confirm(name);
}

PlayDiagramEditorSheetPresenter::PlayDiagramEditorSheetPresenter(PlayDiagramEditorState& state,
                                                                 QWidget* host)
    : QObject(host), m_state(state), m_host(host)
{
}

void PlayDiagramEditorSheetPresenter::changed()
{
    if (onChanged)
        onChanged();
}

void PlayDiagramEditorSheetPresenter::sync()
{
    if (!m_host)
        return;
    QWidget* window = m_host->window();

    if (m_state.playerEditSheetId && !m_player) {
        m_player = new PlayDiagramPlayerEditSheet(m_state, *m_state.playerEditSheetId, window);
        m_player->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_player, &QDialog::finished, this, [this] {
            // A close by the window clears the field too.
            m_state.playerEditSheetId.reset();
            changed();
        });
        m_player->present();
    } else if (!m_state.playerEditSheetId && m_player) {
        m_player->dismiss();
    }

    const int count = int(m_state.play().steps.size());
    const bool renameValid =
        m_state.renameStepIndex && *m_state.renameStepIndex >= 0 && *m_state.renameStepIndex < count;
    if (renameValid && (!m_rename || m_renameIndex != *m_state.renameStepIndex)) {
        if (m_rename)
            m_rename->dismiss();
        const int index = *m_state.renameStepIndex;
        const PlayStep step = m_state.play().steps.at(index);
        m_renameIndex = index;
        m_rename = new RenameStepSheet(
            step.displayTitle(index, [](const QString& key) { return localizedAppString(key); }),
            step.title.value_or(QString()),
            [this, index](const QString& name) {
                m_state.renameStep(index, name);
                changed();
            },
            window);
        m_rename->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_rename, &QDialog::finished, this, [this] {
            m_state.renameStepIndex.reset();
            changed();
        });
        m_rename->present();
    } else if (!renameValid && m_rename) {
        m_rename->dismiss();
    }

    // A sheet open on another text than the one edited now goes first.
    const bool textOpen = m_state.showingTextEditor && m_state.textEditDraft;
    if (m_text && (!textOpen || m_textId != m_state.textEditDraft->id)) {
        PlayDiagramStyledTextEditSheet* sheet = m_text;
        m_text.clear();
        sheet->dismiss();
    }
    if (textOpen && !m_text) {
        m_textId = m_state.textEditDraft->id;
        m_text = new PlayDiagramStyledTextEditSheet(
            QStringLiteral("diagram.editar.texto"), QStringLiteral("diagram.eliminar.texto"),
            textEditTextBinding(m_state), textEditStyleBinding(m_state),
            m_state.bindings.defaultLineColorHex.value(),
            [this] {
                if (m_state.showingTextEditor)
                    commitTextEdit(m_state);
                sync();
                changed();
            },
            [this] {
                if (m_state.showingTextEditor)
                    cancelTextEdit(m_state);
                sync();
                changed();
            },
            window);
        m_text->setAttribute(Qt::WA_DeleteOnClose);
        m_text->setSelectsTextOnShow(m_state.textEditIsNew);
        m_text->open();
    }
}
