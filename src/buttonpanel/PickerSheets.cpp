#include "buttonpanel/PickerSheets.h"

#include "buttonpanel/TeamRosterPlayer.h"
#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* nameLine(const QString& placeholderKey, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setPlaceholderText(localizedAppString(placeholderKey));
    field->setAccessibleName(field->placeholderText());
    return field;
}

} // namespace

PlayerFormSheet::PlayerFormSheet(const QString& title, const QString& confirmTitle,
                                 const QString& initialName, const QString& initialNumber,
                                 const QString& initialPosition, std::function<void()> onCancel,
                                 Confirm onConfirm, QWidget* parent)
    : ModalSheet(parent), m_onCancel(std::move(onCancel)), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("playerFormSheet"));
    auto* layout = new ModalSheetLayout(480, std::nullopt);
    layout->addContent(new ModalHeader(title, std::nullopt));
    auto* fields = new QWidget(layout);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_name = nameLine(QStringLiteral("app.nombre"), initialName, fields);
    m_name->setObjectName(QStringLiteral("playerNameField"));
    column->addWidget(m_name);
    m_number = nameLine(QStringLiteral("marking.numero"), initialNumber, fields);
    m_number->setObjectName(QStringLiteral("playerNumberField"));
    column->addWidget(m_number);
    m_position = new QComboBox(fields);
    m_position->setObjectName(QStringLiteral("playerPositionPicker"));
    m_position->setAccessibleName(localizedAppString(QStringLiteral("marking.posicion")));
    m_position->setToolTip(m_position->accessibleName());
    for (const BasketballPlayerPosition position : allBasketballPlayerPositions())
        m_position->addItem(rawValue(position), rawValue(position));
    // An initial position that is none of the six shows no chosen option.
    const int index = m_position->findData(initialPosition);
    m_position->setCurrentIndex(index);
    if (index < 0)
        m_unlistedPosition = initialPosition;
    column->addWidget(m_position);
    layout->addContent(fields);

    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("marking.cancelar");
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = confirmTitle;
    footer.onPrimary = [this] { confirm(); };
    m_footer = new ModalFooter(std::move(footer), layout);
    layout->addContent(m_footer);
    setSheetLayout(layout);

    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_number, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_position, &QComboBox::currentIndexChanged, this, [this] {
        m_unlistedPosition.clear();
        refresh();
    });
    focusAfterShowing(m_name);
    refresh();
}

QString PlayerFormSheet::name() const
{
    return m_name->text();
}

QString PlayerFormSheet::number() const
{
    return m_number->text();
}

QString PlayerFormSheet::position() const
{
    return m_position->currentIndex() < 0 ? m_unlistedPosition
                                          : m_position->currentData().toString();
}

bool PlayerFormSheet::isComplete() const
{
    return !name().trimmed().isEmpty() && !number().trimmed().isEmpty() &&
           !position().trimmed().isEmpty();
}

void PlayerFormSheet::refresh()
{
    m_footer->setPrimaryDisabled(!isComplete());
}

void PlayerFormSheet::confirm()
{
    if (!isComplete())
        return;
    const auto onConfirm = m_onConfirm;
    const QString name = this->name().trimmed();
    const QString number = this->number().trimmed();
    const QString position = this->position().trimmed();
    dismiss();
    if (onConfirm)
        onConfirm(name, number, position);
}

void PlayerFormSheet::cancel()
{
    const auto onCancel = m_onCancel;
    dismiss();
    if (onCancel)
        onCancel();
}

RenameTextSheet::RenameTextSheet(const QString& title, const QString& initialName,
                                 const QString& confirmTitle, std::function<void()> onCancel,
                                 std::function<void(const QString&)> onConfirm, QWidget* parent)
    : ModalSheet(parent), m_onCancel(std::move(onCancel)), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("renameTextSheet"));
    auto* layout = new ModalSheetLayout(480, std::nullopt);
    layout->addContent(new ModalHeader(title, std::nullopt));
    m_name = nameLine(QStringLiteral("app.nombre"), initialName, layout);
    m_name->setObjectName(QStringLiteral("renameField"));
    layout->addContent(m_name);
    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("app.cancelar");
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = confirmTitle;
    footer.onPrimary = [this] { confirm(); };
    m_footer = new ModalFooter(std::move(footer), layout);
    layout->addContent(m_footer);
    setSheetLayout(layout);
    const auto refresh = [this] { m_footer->setPrimaryDisabled(name().trimmed().isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, refresh);
    connect(m_name, &QLineEdit::returnPressed, this, [this] { confirm(); });
    focusAfterShowing(m_name);
    refresh();
}

QString RenameTextSheet::name() const
{
    return m_name->text();
}

void RenameTextSheet::confirm()
{
    const QString trimmed = name().trimmed();
    if (trimmed.isEmpty())
        return;
    const auto onConfirm = m_onConfirm;
    dismiss();
    if (onConfirm)
        onConfirm(trimmed);
}

void RenameTextSheet::cancel()
{
    const auto onCancel = m_onCancel;
    dismiss();
    if (onCancel)
        onCancel();
}
