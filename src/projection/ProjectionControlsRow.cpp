#include "projection/ProjectionControlsRow.h"

#include <algorithm>

namespace {

constexpr int kRowTop = 4;          // above the buttons
constexpr int kRowSide = 16;        // the title's and the mute button's inset, while it fits
constexpr int kMostSpacing = 16;    // between the buttons when there is room
constexpr int kLeastSpacing = 2;    // the least they keep on one line
constexpr int kMuteGap = 8;         // between the buttons and the mute button
constexpr int kTitleGap = 8;        // between the title and the buttons
constexpr int kWrappedSpacing = 8;  // between the buttons of a wrapped line
constexpr int kLineGap = 4;         // between wrapped lines

int sumOfWidths(const QList<QSize>& sizes)
{
    int sum = 0;
    for (const QSize& size : sizes)
        sum += size.width();
    return sum;
}

int tallest(const QList<QSize>& sizes)
{
    int most = 0;
    for (const QSize& size : sizes)
        most = std::max(most, size.height());
    return most;
}

// One line: the buttons centred (pushed left where the mute button needs the room), the title
// in what is left to their left.
std::optional<ProjectionControlsRow::Placement> oneLine(const QList<QSize>& buttons, QSize mute,
                                                        int width)
{
    const int count = int(buttons.size());
    const int gaps = std::max(count - 1, 1);
    const int widths = sumOfWidths(buttons);
    if (widths + kLeastSpacing * gaps + kMuteGap + mute.width() > width)
        return std::nullopt;
    const int spacing = std::clamp(
        (width - 2 * kRowSide - kMuteGap - mute.width() - widths) / gaps, kLeastSpacing,
        kMostSpacing);
    const int group = widths + spacing * (count - 1);
    const int side = std::clamp((width - group - kMuteGap - mute.width()) / 2, 0, kRowSide);
    const int muteLeft = width - side - mute.width();
    const int left = std::max(side, std::min((width - group) / 2, muteLeft - kMuteGap - group));
    const int height = std::max(tallest(buttons), mute.height());
    ProjectionControlsRow::Placement placement;
    int x = left;
    for (const QSize& size : buttons) {
        placement.buttons.append(QRect(QPoint(x, kRowTop + (height - size.height()) / 2), size));
        x += size.width() + spacing;
    }
    placement.mute = QRect(QPoint(muteLeft, kRowTop + (height - mute.height()) / 2), mute);
    if (left - kTitleGap - side > 0)
        placement.title = QRect(side, kRowTop, left - kTitleGap - side, height);
    placement.height = kRowTop + height;
    return placement;
}

// Several lines, filled in order (the mute button last) and each centred.
ProjectionControlsRow::Placement wrapped(const QList<QSize>& buttons, QSize mute, int width)
{
    QList<QSize> items = buttons;
    items.append(mute);
    QList<QList<int>> lines(1);
    int used = 0;
    for (int i = 0; i < items.size(); ++i) {
        const int needed = items[i].width() + (lines.last().isEmpty() ? 0 : kWrappedSpacing);
        if (!lines.last().isEmpty() && used + needed > width) {
            lines.append(QList<int>());
            used = 0;
        }
        used += items[i].width() + (lines.last().isEmpty() ? 0 : kWrappedSpacing);
        lines.last().append(i);
    }
    QList<QRect> placed(items.size());
    int y = kRowTop;
    for (const QList<int>& line : lines) {
        int lineWidth = 0;
        int lineHeight = 0;
        for (const int i : line) {
            lineWidth += items[i].width();
            lineHeight = std::max(lineHeight, items[i].height());
        }
        lineWidth += kWrappedSpacing * (int(line.size()) - 1);
        int x = std::max(0, (width - lineWidth) / 2);
        for (const int i : line) {
            placed[i] = QRect(QPoint(x, y + (lineHeight - items[i].height()) / 2), items[i]);
            x += items[i].width() + kWrappedSpacing;
        }
        y += lineHeight + kLineGap;
    }
    ProjectionControlsRow::Placement placement;
    placement.mute = placed.takeLast();
    placement.buttons = placed;
    placement.height = y - kLineGap;
    placement.lines = int(lines.size());
    return placement;
}

// The title on a line of its own at the top, the buttons moved down under it.
ProjectionControlsRow::Placement titleAbove(ProjectionControlsRow::Placement placement, int width,
                                            int titleHeight)
{
    const int down = titleHeight + kLineGap;
    for (QRect& button : placement.buttons)
        button.translate(0, down);
    placement.mute.translate(0, down);
    placement.title = QRect(0, kRowTop, width, titleHeight);
    placement.height += down;
    return placement;
}

} // namespace

ProjectionControlsRow::ProjectionControlsRow(QWidget* parent) : QWidget(parent) {}

void ProjectionControlsRow::setControls(QWidget* title, const QList<QWidget*>& buttons,
                                        QWidget* mute)
{
    m_title = title;
    m_buttons = buttons;
    m_mute = mute;
    setFixedHeight(oneLineHeight());
}

ProjectionControlsRow::Placement ProjectionControlsRow::placement(int width) const
{
    QList<QSize> sizes;
    for (const QWidget* button : m_buttons)
        sizes.append(button->sizeHint());
    const QSize mute = m_mute ? m_mute->sizeHint() : QSize();
    const std::optional<Placement> line = oneLine(sizes, mute, width);
    if (line && line->title.width() >= leastTitleWidth)
        return *line;
    const int titleHeight = m_title ? m_title->sizeHint().height() : 0;
    return titleAbove(line ? *line : wrapped(sizes, mute, width), width, titleHeight);
}

int ProjectionControlsRow::oneLineHeight() const
{
    QList<QSize> sizes;
    for (const QWidget* button : m_buttons)
        sizes.append(button->sizeHint());
    if (m_mute)
        sizes.append(m_mute->sizeHint());
    return kRowTop + tallest(sizes);
}

void ProjectionControlsRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Placement placed = placement(width());
    for (int i = 0; i < m_buttons.size() && i < placed.buttons.size(); ++i)
        m_buttons[i]->setGeometry(placed.buttons[i]);
    if (m_mute)
        m_mute->setGeometry(placed.mute);
    if (m_title)
        m_title->setGeometry(placed.title);
}
