#include "buttonpanel/ButtonPanelLayoutModel.h"

#include "buttonpanel/ButtonFallbackTitle.h"
#include "buttonpanel/ButtonPropertyTextRules.h"

#include <algorithm>
#include <cmath>

namespace {

// Ids in the order of their upper-case text form.
QList<QUuid> idsInTextOrder(const QSet<QUuid>& ids)
{
    QList<std::pair<QString, QUuid>> keyed;
    keyed.reserve(ids.size());
    for (const QUuid& id : ids)
        keyed.append({id.toString(QUuid::WithoutBraces).toUpper(), id});
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QUuid> result;
    result.reserve(keyed.size());
    for (const auto& entry : keyed)
        result.append(entry.second);
    return result;
}

} // namespace

std::optional<QUuid> ButtonPanelLayoutModel::inspectedButtonId() const
{
    if (m_primarySelectedButtonId && m_selectedButtonIds.contains(*m_primarySelectedButtonId))
        return m_primarySelectedButtonId;
    if (m_selectedButtonIds.isEmpty())
        return std::nullopt;
    return idsInTextOrder(m_selectedButtonIds).first();
}

std::optional<QUuid> ButtonPanelLayoutModel::firstSelectedNonMasterButtonId() const
{
    for (const QUuid& id : idsInTextOrder(m_selectedButtonIds)) {
        const qsizetype index = indexOfButton(id);
        if (index >= 0 && m_buttons[index].type != ButtonType::master)
            return id;
    }
    return std::nullopt;
}

std::optional<QUuid> ButtonPanelLayoutModel::effectivePrimarySelectedButtonId() const
{
    if (m_primarySelectedButtonId && m_selectedButtonIds.contains(*m_primarySelectedButtonId))
        return m_primarySelectedButtonId;
    if (m_selectedButtonIds.size() == 1)
        return *m_selectedButtonIds.cbegin();
    return m_primarySelectedButtonId;
}

int ButtonPanelLayoutModel::canvasStackingOrder(const QUuid& id) const
{
    if (effectivePrimarySelectedButtonId() == id)
        return 3;
    return m_selectedButtonIds.contains(id) ? 2 : 1;
}

bool ButtonPanelLayoutModel::selectionContainsDescriptor() const
{
    for (const qsizetype index : selectedIndices()) {
        if (m_buttons[index].type == ButtonType::descriptor)
            return true;
    }
    return false;
}

ButtonType ButtonPanelLayoutModel::selectionButtonType() const
{
    const auto id = firstSelectedNonMasterButtonId();
    if (id && m_buttons[indexOfButton(*id)].type == ButtonType::descriptor)
        return ButtonType::descriptor;
    return ButtonType::category;
}

void ButtonPanelLayoutModel::setSelectionButtonType(ButtonType type)
{
    if (type != ButtonType::category && type != ButtonType::descriptor)
        return;
    for (const qsizetype index : selectedIndices()) {
        ButtonDefinition& button = m_buttons[index];
        if (button.type == ButtonType::master)
            continue;
        button.type = type;
        if (type == ButtonType::category) {
            button.requestsCourtCoordinates = false;
        } else {
            button.markPreSeconds = 0;
            button.markPostSeconds = 0;
        }
    }
    emit buttonsChanged();
    saveCurrentLayout();
}

bool ButtonPanelLayoutModel::selectionRequestsCourtCoordinates() const
{
    bool anyDescriptor = false;
    for (const qsizetype index : selectedIndices()) {
        const ButtonDefinition& button = m_buttons[index];
        if (button.type != ButtonType::descriptor)
            continue;
        anyDescriptor = true;
        if (!button.requestsCourtCoordinates)
            return false;
    }
    return anyDescriptor;
}

void ButtonPanelLayoutModel::setSelectionRequestsCourtCoordinates(bool requests)
{
    for (const qsizetype index : selectedIndices()) {
        if (m_buttons[index].type == ButtonType::descriptor)
            m_buttons[index].requestsCourtCoordinates = requests;
    }
    emit buttonsChanged();
    saveCurrentLayout();
}

QString ButtonPanelLayoutModel::selectionBackgroundColor() const
{
    const auto id = inspectedButtonId();
    const qsizetype index = id ? indexOfButton(*id) : -1;
    return index >= 0 ? m_buttons[index].backgroundColor : QStringLiteral("#FFFFFF");
}

void ButtonPanelLayoutModel::setSelectionBackgroundColor(const QString& hex)
{
    for (const qsizetype index : selectedIndices())
        m_buttons[index].backgroundColor = hex;
    emit buttonsChanged();
    saveCurrentLayout();
}

QString ButtonPanelLayoutModel::selectionForegroundColor() const
{
    const auto id = inspectedButtonId();
    const qsizetype index = id ? indexOfButton(*id) : -1;
    return index >= 0 ? m_buttons[index].foregroundColor : QStringLiteral("#FFFFFF");
}

void ButtonPanelLayoutModel::setSelectionForegroundColor(const QString& hex)
{
    for (const qsizetype index : selectedIndices())
        m_buttons[index].foregroundColor = hex;
    emit buttonsChanged();
    saveCurrentLayout();
}

double ButtonPanelLayoutModel::selectionFontSize() const
{
    const auto id = inspectedButtonId();
    const qsizetype index = id ? indexOfButton(*id) : -1;
    return index >= 0 ? m_buttons[index].fontSize : 16.0;
}

void ButtonPanelLayoutModel::setSelectionFontSize(double size)
{
    // A non-finite size would make every later save fail.
    const double clamped = std::isfinite(size) ? std::clamp(size, 8.0, 96.0) : 16.0;
    for (const qsizetype index : selectedIndices())
        m_buttons[index].fontSize = clamped;
    emit buttonsChanged();
    saveCurrentLayout();
}

ButtonShape ButtonPanelLayoutModel::selectionShape() const
{
    const auto id = inspectedButtonId();
    const qsizetype index = id ? indexOfButton(*id) : -1;
    return index >= 0 ? m_buttons[index].shape : ButtonShape::roundedRect;
}

void ButtonPanelLayoutModel::setSelectionShape(ButtonShape shape)
{
    for (const qsizetype index : selectedIndices())
        m_buttons[index].shape = shape;
    emit buttonsChanged();
    saveCurrentLayout();
}

ButtonPanelValueBinding<double> ButtonPanelLayoutModel::selectionWidthBinding()
{
    return {[this] {
                const auto id = inspectedButtonId();
                const qsizetype index = id ? indexOfButton(*id) : -1;
                return index >= 0 ? m_buttons[index].frame.width : minButtonWidth;
            },
            [this](double width) { setSelectionWidth(width); }};
}

ButtonPanelValueBinding<double> ButtonPanelLayoutModel::selectionHeightBinding()
{
    return {[this] {
                const auto id = inspectedButtonId();
                const qsizetype index = id ? indexOfButton(*id) : -1;
                return index >= 0 ? m_buttons[index].frame.height : minButtonHeight;
            },
            [this](double height) { setSelectionHeight(height); }};
}

void ButtonPanelLayoutModel::setSelectionWidth(double width)
{
    if (std::isnan(width))
        return;
    const double newWidth = std::clamp(width, minButtonWidth, bulkSizeMaxWidth);
    for (const qsizetype index : selectedIndices()) {
        ButtonDefinition& button = m_buttons[index];
        CGRectCodable& frame = button.frame;
        const double centerX = frame.originX + frame.width / 2;
        button.fontSize =
            scaledFontSize(button.fontSize, frame.width, frame.height, newWidth, frame.height);
        frame = {centerX - newWidth / 2, frame.originY, newWidth, frame.height};
    }
    emit buttonsChanged();
    saveCurrentLayout();
}

void ButtonPanelLayoutModel::setSelectionHeight(double height)
{
    if (std::isnan(height))
        return;
    const double newHeight = std::clamp(height, minButtonHeight, bulkSizeMaxHeight);
    for (const qsizetype index : selectedIndices()) {
        ButtonDefinition& button = m_buttons[index];
        CGRectCodable& frame = button.frame;
        const double centerY = frame.originY + frame.height / 2;
        button.fontSize =
            scaledFontSize(button.fontSize, frame.width, frame.height, frame.width, newHeight);
        frame = {frame.originX, centerY - newHeight / 2, frame.width, newHeight};
    }
    emit buttonsChanged();
    saveCurrentLayout();
}

ButtonDefinition ButtonPanelLayoutModel::buttonOrPlaceholder(const QUuid& id) const
{
    const qsizetype index = indexOfButton(id);
    return index >= 0 ? m_buttons[index] : placeholderButton(id);
}

ButtonDefinition ButtonPanelLayoutModel::placeholderButton(const QUuid& id)
{
    ButtonDefinition button;
    button.id = id;
    button.title = QString();
    button.type = ButtonType::category;
    button.frame = {0, 0, 0, 0};
    button.backgroundColor = QStringLiteral("#808080");
    button.foregroundColor = QStringLiteral("#FFFFFF");
    button.shape = ButtonShape::roundedRect;
    button.fontSize = 16;
    return button;
}

void ButtonPanelLayoutModel::updateButton(const ButtonDefinition& newValue, const QUuid& id)
{
    const qsizetype index = indexOfButton(id);
    if (index < 0)
        return;
    ButtonDefinition edited = newValue;
    edited.id = id;
    // A non-finite lead would make every later save of the panel fail.
    if (!std::isfinite(edited.markPreSeconds))
        edited.markPreSeconds = 0;
    if (!std::isfinite(edited.markPostSeconds))
        edited.markPostSeconds = 0;
    edited.title = uniqueButtonTitle(id, newValue.title, fallbackButtonTitle());
    if (newValue.shortcut) {
        const QString letters = trimmedSpacesAndTabs(*newValue.shortcut).toUpper();
        if (letters.isEmpty()) {
            edited.shortcut = std::nullopt;
        } else {
            // The first user-perceived character, so a surrogate pair stays whole.
            const qsizetype length = letters.at(0).isHighSurrogate() && letters.size() > 1 ? 2 : 1;
            const QString letter = letters.left(length);
            edited.shortcut = letter;
            for (ButtonDefinition& other : m_buttons) {
                if (other.id != id && other.shortcut &&
                    other.shortcut->compare(letter, Qt::CaseInsensitive) == 0)
                    other.shortcut = std::nullopt;
            }
        }
    }
    m_buttons[index] = edited;
    emit buttonsChanged();
    saveCurrentLayout();
}

double ButtonPanelLayoutModel::scaledFontSize(double fontSize, double oldWidth, double oldHeight,
                                              double newWidth, double newHeight)
{
    if (oldWidth <= 0.5 || oldHeight <= 0.5 || newWidth <= 0.5 || newHeight <= 0.5)
        return fontSize;
    const double scale = std::sqrt((newWidth / oldWidth) * (newHeight / oldHeight));
    if (!std::isfinite(scale) || scale <= 0)
        return fontSize;
    return std::max(8.0, std::min(96.0, fontSize * scale));
}
