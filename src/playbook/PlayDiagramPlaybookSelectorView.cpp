#include "playbook/PlayDiagramPlaybookSelectorView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

QString referenceCount(qint64 count)
{
    return localizedAppFormat(QStringLiteral("diagram.n.referencias.fmt"), {count});
}

// The text as it fits in `maxLines` lines of `width`, the last one cut short with an ellipsis.
QString textInLines(const QString& text, const QFont& font, int width, int maxLines)
{
    if (width <= 0 || text.isEmpty())
        return text;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.append(line.textStart());
    }
    layout.endLayout();
    if (starts.size() <= maxLines)
        return text;
    QStringList lines;
    for (int i = 0; i < maxLines - 1; ++i)
        lines.append(text.mid(starts[i], starts[i + 1] - starts[i]).trimmed());
    lines.append(QFontMetrics(font).elidedText(text.mid(starts[maxLines - 1]), Qt::ElideRight,
                                               width));
    return lines.join(u'\n');
}

// A wrapping label of at most two lines; what does not fit ends in an ellipsis.
class TwoLineLabel final : public QLabel {
public:
    explicit TwoLineLabel(QWidget* parent) : QLabel(parent)
    {
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
    }

    void setFullText(const QString& text)
    {
        m_full = text;
        setAccessibleName(text);
        fit();
    }
    const QString& fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        const QString shown = textInLines(m_full, font(), contentsRect().width(), 2);
        if (shown != text())
            setText(shown);
        // The lines' own height: a crowded column must not take a pixel of it.
        const int lines = fontMetrics()
                              .boundingRect(QRect(0, 0, contentsRect().width(), 1 << 20),
                                            Qt::TextWordWrap, shown)
                              .height();
        if (minimumHeight() != lines)
            setMinimumHeight(lines);
    }

    QString m_full;
};

// The menu's indicator: a chevron up over a chevron down.
class UpDownChevrons final : public QWidget {
public:
    explicit UpDownChevrons(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(10, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(uiColor(UiColor::secondary, palette()), 1.4, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        const double w = width();
        const double mid = height() / 2.0;
        painter.drawPolyline(QList<QPointF>{{2, mid - 2}, {w / 2, mid - 5.5}, {w - 2, mid - 2}});
        painter.drawPolyline(QList<QPointF>{{2, mid + 2}, {w / 2, mid + 5.5}, {w - 2, mid + 2}});
    }
};

// One playbook of the menu: the check mark (or a blank of its width), the name and the count.
// The menu itself takes the clicks and the keys; the row only shows which entry is active.
class SelectorEntryRow final : public QWidget {
public:
    SelectorEntryRow(QMenu* menu, QAction* action, const PlaybookSummary& summary, bool checked)
        : QWidget(menu), m_menu(menu), m_action(action)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 14, 4);
        row->setSpacing(6);
        if (checked) {
            auto* mark = new UiSymbolView(QStringLiteral("checkmark"), uiColor(UiColor::primary),
                                          12, 14, this);
            mark->setObjectName(QStringLiteral("playbookSelectorCheckmark"));
            row->addWidget(mark, 0, Qt::AlignTop);
        } else {
            // A blank as wide as the mark, so that every name starts at one place.
            auto* blank = new QWidget(this);
            blank->setFixedSize(14, 1);
            row->addWidget(blank, 0, Qt::AlignTop);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(makeStyledLabel(summary.name, uiFont(UiTextStyle::body),
                                         uiColor(UiColor::primary), false, this));
        texts->addWidget(makeStyledLabel(referenceCount(summary.playCount),
                                         uiFont(UiTextStyle::caption2),
                                         uiColor(UiColor::secondary), false, this));
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_menu->activeAction() != m_action)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), uiColorWithOpacity(palette().color(QPalette::Highlight), 0.25));
    }

private:
    QMenu* m_menu;
    QAction* m_action;
};

} // namespace

// The menu's label, drawn on a rounded field; a click opens the menu under it.
struct PlayDiagramPlaybookSelectorView::MenuButton final : public QAbstractButton {
    explicit MenuButton(PlayDiagramPlaybookSelectorView* owner) : QAbstractButton(owner)
    {
        setObjectName(QStringLiteral("playbookSelectorMenuButton"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(6);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        title = new TwoLineLabel(this);
        title->setObjectName(QStringLiteral("playbookSelectorTitle"));
        title->setFont(uiFont(UiTextStyle::body));
        uiApplyTextColor(title, uiColor(UiColor::primary));
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(title);
        count = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                uiColor(UiColor::secondary), false, this);
        count->setObjectName(QStringLiteral("playbookSelectorCount"));
        count->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(count);
        row->addLayout(texts, 1);
        row->addWidget(new UpDownChevrons(this), 0, Qt::AlignVCenter);
        connect(this, &QAbstractButton::clicked, this, [this, owner] {
            if (QMenu* menu = owner->menu()) {
                menu->setMinimumWidth(width());
                menu->popup(mapToGlobal(QPoint(0, height())));
            }
        });
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline lies inside the shape: inset by half its width.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        painter.fillPath(shape, palette().color(QPalette::Base));
        painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::secondary, palette()), 0.25), 1));
        painter.drawPath(shape);
        if (hasFocus()) {
            painter.setPen(QPen(uiColorWithOpacity(palette().color(QPalette::Highlight), 0.8), 1));
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
        }
    }

    TwoLineLabel* title = nullptr;
    QLabel* count = nullptr;
};

PlayDiagramPlaybookSelectorView::PlayDiagramPlaybookSelectorView(
    PlayDiagramPlaybookSelectorFields fields, QWidget* parent)
    : QWidget(parent), m_fields(std::move(fields))
{
    setObjectName(QStringLiteral("playDiagramPlaybookSelector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_heading = makeStyledLabel(localizedAppString(QStringLiteral("diagram.playbook")),
                                uiFont(UiTextStyle::headline), uiColor(UiColor::primary), false,
                                this);
    m_heading->setObjectName(QStringLiteral("playbookSelectorHeading"));
    m_heading->setContentsMargins(12, 14, 12, 0);
    column->addWidget(m_heading);

    m_emptyMessage = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                     uiColor(UiColor::secondary), true, this);
    m_emptyMessage->setObjectName(QStringLiteral("playbookSelectorEmptyMessage"));
    m_emptyMessage->setTextFormat(Qt::PlainText);
    m_emptyMessage->setContentsMargins(12, 0, 12, 0);
    column->addWidget(m_emptyMessage);
    m_emptyCreateRow = new QWidget(this);
    auto* createRow = new QHBoxLayout(m_emptyCreateRow);
    createRow->setContentsMargins(12, 0, 12, 12);
    m_emptyCreate =
        new QPushButton(localizedAppString(QStringLiteral("diagram.nuevo.playbook")), this);
    m_emptyCreate->setObjectName(QStringLiteral("playbookSelectorCreate"));
    applyButtonLook(m_emptyCreate, UiButtonLook::prominent);
    connect(m_emptyCreate, &QPushButton::clicked, this, [this] { create(); });
    createRow->addWidget(m_emptyCreate);
    createRow->addStretch(1);
    column->addWidget(m_emptyCreateRow);

    m_menuRow = new QWidget(this);
    auto* menuRow = new QHBoxLayout(m_menuRow);
    menuRow->setContentsMargins(12, 0, 12, 12);
    m_menuButton = new MenuButton(this);
    menuRow->addWidget(m_menuButton);
    column->addWidget(m_menuRow);
    render();
}

PlayDiagramPlaybookSelectorView::~PlayDiagramPlaybookSelectorView() = default;

QAbstractButton* PlayDiagramPlaybookSelectorView::menuButton() const
{
    return m_menuButton;
}

QLabel* PlayDiagramPlaybookSelectorView::menuTitleLabel() const
{
    return m_menuButton->title;
}

QLabel* PlayDiagramPlaybookSelectorView::menuCountLabel() const
{
    return m_menuButton->count;
}

void PlayDiagramPlaybookSelectorView::setFields(PlayDiagramPlaybookSelectorFields fields)
{
    m_fields = std::move(fields);
    render();
}

std::optional<PlaybookSummary> PlayDiagramPlaybookSelectorView::selectedSummary() const
{
    if (!m_fields.selectedPlaybookId)
        return std::nullopt;
    for (const PlaybookSummary& summary : m_fields.summaries) {
        if (summary.id == *m_fields.selectedPlaybookId)
            return summary;
    }
    return std::nullopt;
}

bool PlayDiagramPlaybookSelectorView::entryShowsCheckmark(const QAction* entry) const
{
    return m_checkedEntries.contains(entry);
}

void PlayDiagramPlaybookSelectorView::render()
{
    const bool empty = m_fields.summaries.isEmpty();
    m_emptyMessage->setText(m_fields.emptyStateMessage);
    m_emptyMessage->setVisible(empty);
    m_emptyCreateRow->setVisible(empty);
    m_menuRow->setVisible(!empty);

    const Shown shown{m_fields.summaries, m_fields.selectedPlaybookId, m_fields.fallbackName};
    if (m_shown == shown)
        return;
    m_shown = shown;
    const std::optional<PlaybookSummary> current = selectedSummary();
    m_menuButton->title->setFullText(current ? current->name : m_fields.fallbackName);
    m_menuButton->count->setVisible(current.has_value());
    m_menuButton->count->setText(current ? referenceCount(current->playCount) : QString());
    m_menuButton->setAccessibleName(m_menuButton->title->fullText());
    rebuildMenu(current);
}

void PlayDiagramPlaybookSelectorView::rebuildMenu(const std::optional<PlaybookSummary>& current)
{
    // A new menu each time: the old one may be the sender of the choice that led here, so it
    // goes only once that choice is over.
    if (m_menu)
        m_menu->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("playbookSelectorMenu"));
    m_menu = menu;
    m_entries.clear();
    m_checkedEntries.clear();
    for (const PlaybookSummary& summary : m_fields.summaries) {
        const bool checked =
            m_fields.selectedPlaybookId && summary.id == *m_fields.selectedPlaybookId;
        m_entries.append(addEntry(menu, summary, checked));
    }
    connect(menu, &QMenu::hovered, menu, [menu] {
        for (QWidget* row : menu->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            row->update();
    });
    m_deleteAction = nullptr;
    if (current) {
        menu->addSeparator();
        m_deleteAction = menu->addAction(localizedAppString(QStringLiteral("diagram.eliminar.playbook")));
        m_deleteAction->setObjectName(QStringLiteral("playbookSelectorDelete"));
        connect(m_deleteAction, &QAction::triggered, this,
                [this, summary = *current] { remove(summary); });
    }
    menu->addSeparator();
    m_createAction = menu->addAction(localizedAppString(QStringLiteral("diagram.nuevo.playbook")));
    m_createAction->setObjectName(QStringLiteral("playbookSelectorNew"));
    connect(m_createAction, &QAction::triggered, this, [this] { create(); });
}

QAction* PlayDiagramPlaybookSelectorView::addEntry(QMenu* menu, const PlaybookSummary& summary,
                                                   bool checked)
{
    auto* entry = new QWidgetAction(menu);
    entry->setObjectName(QStringLiteral("playbookSelectorEntry"));
    entry->setText(summary.name);
    entry->setData(summary.id);
    entry->setDefaultWidget(new SelectorEntryRow(menu, entry, summary, checked));
    if (checked)
        m_checkedEntries.append(entry);
    connect(entry, &QAction::triggered, this, [this, id = summary.id] { select(id); });
    menu->addAction(entry);
    return entry;
}

// The callbacks are copied before they run: the host may hand in new fields meanwhile.
void PlayDiagramPlaybookSelectorView::select(const QUuid& id)
{
    if (const auto onSelect = m_fields.onSelect)
        onSelect(id);
}

void PlayDiagramPlaybookSelectorView::create()
{
    if (const auto onCreate = m_fields.onCreate)
        onCreate();
}

void PlayDiagramPlaybookSelectorView::remove(const PlaybookSummary& summary)
{
    if (const auto onDelete = m_fields.onDelete)
        onDelete(summary);
}
