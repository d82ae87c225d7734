#include "buttonpanel/ButtonPanelLayoutModel.h"

#include "buttonpanel/BulkTextLines.h"
#include "buttonpanel/ButtonFallbackTitle.h"
#include "platform/Localization.h"

#include <algorithm>

namespace {

constexpr double kDuplicateOffset = 18.0;

ButtonDefinition makeAddedButton(ButtonType type)
{
    ButtonDefinition button;
    button.id = QUuid::createUuid();
    button.type = type;
    button.shortcut = std::nullopt;
    button.requestsCourtCoordinates = false;
    button.isEnabled = true;
    button.markPreSeconds = 0;
    button.markPostSeconds = 0;
    return button;
}

QString fallbackTitle(bool isCategory)
{
    return localizedAppString(isCategory ? QStringLiteral("marking.categoria")
                                         : QStringLiteral("marking.descriptor"));
}

} // namespace

QString ButtonPanelLayoutModel::uniqueButtonTitle(const QUuid& excludingId,
                                                  const QString& wishedTitle,
                                                  const QString& fallback) const
{
    QString base = wishedTitle.trimmed();
    if (base.isEmpty())
        base = fallback;
    QSet<QString> taken;
    for (const ButtonDefinition& button : m_buttons) {
        if (button.id != excludingId)
            taken.insert(foldedTitle(button.title));
    }
    QString candidate = base;
    for (int n = 2; taken.contains(foldedTitle(candidate)); ++n)
        candidate = base + QStringLiteral(" (") + QString::number(n) + u')';
    return candidate;
}

void ButtonPanelLayoutModel::addButton(ButtonType type)
{
    if (type == ButtonType::playerPicker) {
        if (ensurePlayerPickerButton())
            saveCurrentLayout();
        return;
    }
    if (type == ButtonType::systemPicker) {
        if (ensureSystemPickerButton())
            saveCurrentLayout();
        return;
    }
    if (type != ButtonType::category && type != ButtonType::descriptor)
        return;
    const bool isCategory = type == ButtonType::category;
    const ButtonDefinition* reference = nullptr;
    for (const ButtonDefinition& button : m_buttons) {
        if (button.type == type)
            reference = &button;
    }
    if (!reference && !m_buttons.isEmpty())
        reference = &m_buttons.last();

    ButtonDefinition button = makeAddedButton(type);
    button.fontSize = 16;
    QString wished;
    if (reference) {
        const CGRectCodable& frame = reference->frame;
        button.frame = {frame.originX, frame.originY + frame.height + 12, frame.width,
                        frame.height};
        wished = reference->title;
        button.backgroundColor = reference->backgroundColor;
        button.foregroundColor = reference->foregroundColor;
        button.shape = reference->shape;
    } else {
        button.frame = {40, 120, 160, 36};
        wished = localizedAppString(isCategory ? QStringLiteral("marking.nueva.categoria")
                                               : QStringLiteral("marking.nuevo.descriptor"));
        button.backgroundColor = isCategory ? QStringLiteral("#D2691E") : QStringLiteral("#0A84FF");
        button.foregroundColor = QStringLiteral("#FFFFFF");
        button.shape = ButtonShape::roundedRect;
    }
    button.title = uniqueButtonTitle(button.id, wished, fallbackTitle(isCategory));
    m_buttons.append(button);
    emit buttonsChanged();
    saveCurrentLayout();
}

std::optional<QList<CGRectCodable>>
ButtonPanelLayoutModel::bulkColumnFrames(double canvasWidth, double canvasHeight, int count)
{
    if (count <= 0 || !(canvasWidth > 90) || !(canvasHeight > 50) || canvasWidth - 24 < 72)
        return std::nullopt;
    const double available = canvasWidth - 24;
    const double width = std::min(available, 160.0);
    const double x = std::max((available - width) / 2 + 12, 12.0);
    QList<CGRectCodable> frames;
    frames.reserve(count);
    for (int i = 0; i < count; ++i)
        frames.append({x, 100.0 + 44.0 * i, width, 36});
    return frames;
}

void ButtonPanelLayoutModel::applyBulkText(const QList<BulkButtonTextInterpretation::Line>& lines)
{
    if (lines.isEmpty())
        return;
    const auto frames =
        bulkColumnFrames(m_canvasSize.width(), m_canvasSize.height(), int(lines.size()));
    CGRectCodable anchor{40, 120, 160, 36};
    if (!frames) {
        const ButtonDefinition* lowest = nullptr;
        for (const ButtonDefinition& button : m_buttons) {
            if (button.type == ButtonType::master)
                continue;
            const double bottom = button.frame.originY + button.frame.height;
            if (!lowest || bottom > lowest->frame.originY + lowest->frame.height)
                lowest = &button;
        }
        if (lowest)
            anchor = lowest->frame;
    }
    double previousY = anchor.originY;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BulkButtonTextInterpretation::Line& line = lines[i];
        ButtonDefinition button =
            makeAddedButton(line.isCategory ? ButtonType::category : ButtonType::descriptor);
        if (frames) {
            button.frame = (*frames)[i];
            button.fontSize = std::clamp(button.frame.height * 0.38, 10.0, 16.0);
        } else {
            previousY = previousY + anchor.height + 12;
            button.frame = {anchor.originX, previousY, anchor.width, anchor.height};
            button.fontSize = 16;
        }
        button.title = uniqueButtonTitle(button.id, line.title, fallbackTitle(line.isCategory));
        button.shape = line.isCategory ? ButtonShape::roundedRect : ButtonShape::capsule;
        button.backgroundColor =
            BulkButtonTextInterpretation::colorHex(line.title, line.isCategory, m_buttons);
        button.foregroundColor = QStringLiteral("#FFFFFF");
        m_buttons.append(button);
    }
    emit buttonsChanged();
    saveCurrentLayout();
}

bool ButtonPanelLayoutModel::isSoleMasterButton(const QUuid& id) const
{
    const ButtonDefinition* master = nullptr;
    int masters = 0;
    for (const ButtonDefinition& button : m_buttons) {
        if (button.type == ButtonType::master) {
            ++masters;
            master = &button;
        }
    }
    return masters == 1 && master->id == id;
}

void ButtonPanelLayoutModel::deleteButton(const QUuid& id)
{
    if (isSoleMasterButton(id))
        return;
    m_buttons.removeIf([&id](const ButtonDefinition& button) { return button.id == id; });
    emit buttonsChanged();
    m_selectedButtonIds.remove(id);
    if (m_primarySelectedButtonId == id) {
        m_primarySelectedButtonId = m_selectedButtonIds.isEmpty()
                                        ? std::nullopt
                                        : std::optional(*m_selectedButtonIds.cbegin());
    }
    emit selectionChanged();
    saveCurrentLayout();
}

void ButtonPanelLayoutModel::deleteSelectedButtons()
{
    QSet<QUuid> ids = m_selectedButtonIds;
    ids.removeIf([this](const QUuid& id) { return isSoleMasterButton(id); });
    if (ids.isEmpty())
        return;
    m_buttons.removeIf([&ids](const ButtonDefinition& button) { return ids.contains(button.id); });
    emit buttonsChanged();
    m_selectedButtonIds.clear();
    m_primarySelectedButtonId = std::nullopt;
    emit selectionChanged();
    saveCurrentLayout();
}

void ButtonPanelLayoutModel::duplicateButton(const QUuid& id)
{
    if (!m_allowsLayoutEditing || !m_editingMode)
        return;
    const qsizetype index = indexOfButton(id);
    if (index < 0)
        return;
    const ButtonDefinition& source = m_buttons[index];
    ButtonDefinition copy;
    copy.id = QUuid::createUuid();
    QString title = source.title.trimmed();
    if (title.isEmpty())
        title = fallbackButtonTitle();
    copy.title = uniqueButtonTitle(copy.id, title, fallbackButtonTitle());
    copy.type = source.type;
    copy.backgroundColor = source.backgroundColor;
    copy.foregroundColor = source.foregroundColor;
    copy.shape = source.shape;
    copy.frame = {source.frame.originX + kDuplicateOffset, source.frame.originY + kDuplicateOffset,
                  source.frame.width, source.frame.height};
    copy.shortcut = std::nullopt;
    copy.fontSize = std::clamp(source.fontSize, 8.0, 96.0);
    const bool leads = isMarkCreating(source.type);
    copy.markPreSeconds = leads ? source.markPreSeconds : 0;
    copy.markPostSeconds = leads ? source.markPostSeconds : 0;
    copy.requestsCourtCoordinates =
        source.type == ButtonType::descriptor && source.requestsCourtCoordinates;
    copy.isEnabled = true;
    m_buttons.insert(index + 1, copy);
    emit buttonsChanged();
    m_selectedButtonIds = {copy.id};
    m_primarySelectedButtonId = copy.id;
    emit selectionChanged();
    requestCanvasFocus();
    saveCurrentLayout();
}
