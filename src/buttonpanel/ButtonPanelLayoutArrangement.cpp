#include "buttonpanel/ButtonPanelLayoutModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLayoutGap = 7.0;

double nearest(double value)
{
    return std::round(value); // halves away from zero
}

double centerX(const CGRectCodable& f)
{
    return f.originX + f.width / 2;
}

double centerY(const CGRectCodable& f)
{
    return f.originY + f.height / 2;
}

CGRectCodable withWidthAroundCenter(const CGRectCodable& f, double width)
{
    return {centerX(f) - width / 2, f.originY, width, f.height};
}

CGRectCodable withHeightAroundCenter(const CGRectCodable& f, double height)
{
    return {f.originX, centerY(f) - height / 2, f.width, height};
}

} // namespace

void ButtonPanelLayoutModel::arrangeSelection(
    qsizetype minimum, const std::function<CGRectCodable(const CGRectCodable&)>& change)
{
    if (m_selectedButtonIds.size() < minimum)
        return;
    for (const qsizetype index : selectedIndices())
        m_buttons[index].frame = change(m_buttons[index].frame);
    emit buttonsChanged();
    saveCurrentLayout();
}

void ButtonPanelLayoutModel::alignSelectionLeft()
{
    double left = std::numeric_limits<double>::infinity();
    for (const qsizetype index : selectedIndices())
        left = std::min(left, m_buttons[index].frame.originX);
    arrangeSelection(2, [left](const CGRectCodable& f) {
        return CGRectCodable{left, f.originY, f.width, f.height};
    });
}

void ButtonPanelLayoutModel::alignSelectionHorizontalCenters()
{
    const QList<qsizetype> indices = selectedIndices();
    double sum = 0;
    for (const qsizetype index : indices)
        sum += centerX(m_buttons[index].frame);
    const double mean = indices.isEmpty() ? 0 : sum / double(indices.size());
    arrangeSelection(2, [mean](const CGRectCodable& f) {
        return CGRectCodable{f.originX + (mean - centerX(f)), f.originY, f.width, f.height};
    });
}

void ButtonPanelLayoutModel::distributeSelectionHorizontally()
{
    if (m_selectedButtonIds.size() < 2)
        return;
    QList<ButtonDefinition> selected;
    for (const qsizetype index : selectedIndices())
        selected.append(m_buttons[index]);
    if (selected.isEmpty())
        return;
    double top = std::numeric_limits<double>::infinity();
    for (const ButtonDefinition& button : selected)
        top = std::min(top, button.frame.originY);
    std::stable_sort(selected.begin(), selected.end(),
                     [](const ButtonDefinition& a, const ButtonDefinition& b) {
                         if (centerX(a.frame) != centerX(b.frame))
                             return centerX(a.frame) < centerX(b.frame);
                         return a.frame.originX < b.frame.originX;
                     });
    double cursor = selected.first().frame.originX;
    for (const ButtonDefinition& button : selected) {
        const qsizetype index = indexOfButton(button.id);
        if (index < 0)
            continue;
        CGRectCodable& frame = m_buttons[index].frame;
        frame = {cursor, top, frame.width, frame.height};
        cursor += frame.width + kLayoutGap;
    }
    emit buttonsChanged();
    saveCurrentLayout();
}

void ButtonPanelLayoutModel::distributeSelectionVertically()
{
    if (m_selectedButtonIds.size() < 2)
        return;
    QList<ButtonDefinition> selected;
    for (const qsizetype index : selectedIndices())
        selected.append(m_buttons[index]);
    if (selected.isEmpty())
        return;
    double left = std::numeric_limits<double>::infinity();
    for (const ButtonDefinition& button : selected)
        left = std::min(left, button.frame.originX);
    std::stable_sort(selected.begin(), selected.end(),
                     [](const ButtonDefinition& a, const ButtonDefinition& b) {
                         if (centerY(a.frame) != centerY(b.frame))
                             return centerY(a.frame) < centerY(b.frame);
                         return a.frame.originY < b.frame.originY;
                     });
    double cursor = selected.first().frame.originY;
    for (const ButtonDefinition& button : selected) {
        const qsizetype index = indexOfButton(button.id);
        if (index < 0)
            continue;
        CGRectCodable& frame = m_buttons[index].frame;
        frame = {left, cursor, frame.width, frame.height};
        cursor += frame.height + kLayoutGap;
    }
    emit buttonsChanged();
    saveCurrentLayout();
}

namespace {
enum class Extreme { largest, smallest };

double extremeOf(const QList<double>& values, Extreme extreme)
{
    if (values.isEmpty())
        return 0;
    return extreme == Extreme::largest ? *std::max_element(values.begin(), values.end())
                                       : *std::min_element(values.begin(), values.end());
}
} // namespace

void ButtonPanelLayoutModel::matchSelectionSize(bool widths, bool heights, bool toLargest)
{
    QList<double> selectedWidths;
    QList<double> selectedHeights;
    for (const qsizetype index : selectedIndices()) {
        selectedWidths.append(m_buttons[index].frame.width);
        selectedHeights.append(m_buttons[index].frame.height);
    }
    const Extreme extreme = toLargest ? Extreme::largest : Extreme::smallest;
    const double width = std::max(minButtonWidth, extremeOf(selectedWidths, extreme));
    const double height = std::max(minButtonHeight, extremeOf(selectedHeights, extreme));
    arrangeSelection(2, [=](const CGRectCodable& f) {
        CGRectCodable frame = f;
        if (widths)
            frame = withWidthAroundCenter(frame, width);
        if (heights)
            frame = withHeightAroundCenter(frame, height);
        return frame;
    });
}

void ButtonPanelLayoutModel::matchSelectionWidthsToLargest()
{
    matchSelectionSize(true, false, true);
}

void ButtonPanelLayoutModel::matchSelectionHeightsToLargest()
{
    matchSelectionSize(false, true, true);
}

void ButtonPanelLayoutModel::matchSelectionSizesToLargest()
{
    matchSelectionSize(true, true, true);
}

void ButtonPanelLayoutModel::matchSelectionWidthsToSmallest()
{
    matchSelectionSize(true, false, false);
}

void ButtonPanelLayoutModel::matchSelectionHeightsToSmallest()
{
    matchSelectionSize(false, true, false);
}

void ButtonPanelLayoutModel::matchSelectionSizesToSmallest()
{
    matchSelectionSize(true, true, false);
}

void ButtonPanelLayoutModel::snapSelectionPositionsToGrid()
{
    arrangeSelection(1, [](const CGRectCodable& f) {
        return CGRectCodable{nearest(f.originX / 8) * 8, nearest(f.originY / 8) * 8, f.width,
                             f.height};
    });
}

void ButtonPanelLayoutModel::snapSelectionSizesToGrid()
{
    arrangeSelection(1, [](const CGRectCodable& f) {
        const double width = std::max(nearest(f.width / 4) * 4, minButtonWidth);
        const double height = std::max(nearest(f.height / 4) * 4, minButtonHeight);
        return CGRectCodable{centerX(f) - width / 2, centerY(f) - height / 2, width, height};
    });
}
