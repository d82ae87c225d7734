#include "support/CoachView.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <QtMath>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace CoachView {
namespace {

QString quoted(QString text)
{
    text.replace(u'\n', u' ');
    if (text.size() > 40)
        text = text.left(39) + QChar(0x2026);
    return u'"' + text + u'"';
}

QString kindOf(const QWidget* widget)
{
    if (qobject_cast<const QLabel*>(widget))
        return QStringLiteral("label");
    if (qobject_cast<const QAbstractButton*>(widget))
        return QStringLiteral("button");
    if (qobject_cast<const QLineEdit*>(widget))
        return QStringLiteral("field");
    if (qobject_cast<const QComboBox*>(widget))
        return QStringLiteral("box");
    return QString::fromLatin1(widget->metaObject()->className());
}

QString buttonText(const QAbstractButton* button)
{
    QString text = button->text();
    // "&&" shows one ampersand; a single one marks the shortcut and is not drawn.
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(u'&');
    text.replace(QChar(0x1), u'&');
    return text;
}

QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return buttonText(button);
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentText();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->toPlainText();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    return {};
}

bool isControl(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty();
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

// The widgets under `root` that are shown, in tree order (root included).
QList<const QWidget*> shownWidgets(const QWidget& root)
{
    QList<const QWidget*> shown;
    const std::function<void(const QWidget*)> walk = [&](const QWidget* widget) {
        if (!widget->isVisibleTo(&root) && widget != &root)
            return;
        // Separate windows (sheets, popups) are pictures of their own.
        if (widget != &root && widget->isWindow())
            return;
        shown.append(widget);
        for (const QObject* child : widget->children()) {
            if (const auto* childWidget = qobject_cast<const QWidget*>(child))
                walk(childWidget);
        }
    };
    walk(&root);
    return shown;
}

// The part of `widget` left visible by its ancestors' bounds, in `root`'s coordinates.
QRect shownRect(const QWidget* widget, const QWidget& root)
{
    QRect rect(widget->mapTo(&root, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        rect &= QRect(parent->mapTo(&root, QPoint(0, 0)), parent->size());
        if (parent == &root)
            break;
    }
    return rect;
}

bool isRichText(const QLabel* label)
{
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

std::optional<QString> cutLabel(const QLabel* label)
{
    if (label->text().isEmpty())
        return std::nullopt;
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    QSize needed;
    if (isRichText(label)) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(room.width());
        needed = QSize(qCeil(label->wordWrap() ? document.size().width() : document.idealWidth()),
                       qCeil(document.size().height()));
    } else {
        const QFontMetrics metrics(label->fontMetrics());
        const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
        needed = metrics
                     .boundingRect(
                         QRect(0, 0, label->wordWrap() ? room.width() : INT_MAX / 2, INT_MAX / 2),
                         flags, label->text())
                     .size();
    }
    // A pixel of rounding either way is not a cut.
    if (needed.width() <= room.width() + 1 && needed.height() <= room.height() + 1)
        return std::nullopt;
    return QStringLiteral("label %1 needs %2 x %3 px, has %4 x %5")
        .arg(quoted(label->text()))
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

std::optional<QString> cutButton(const QAbstractButton* button)
{
    const QString text = buttonText(button);
    if (text.isEmpty())
        return std::nullopt;
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return std::nullopt;
    }
    const QFontMetrics metrics(button->fontMetrics());
    int needed = metrics.horizontalAdvance(text);
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                  button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    }
    // Margins differ by style and style sheet; the text itself must fit.
    if (needed <= button->width() && metrics.height() <= button->height() + 1)
        return std::nullopt;
    return QStringLiteral("button %1 needs %2 x %3 px, has %4 x %5")
        .arg(quoted(text))
        .arg(needed)
        .arg(metrics.height())
        .arg(button->width())
        .arg(button->height());
}

QString sectionName(const QWidget* widget)
{
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    const QString text = textOf(widget);
    return text.trimmed().isEmpty() ? name : name + u' ' + quoted(text);
}

QString rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// What one item of a layout holds: its shown widgets, by name, with their frames in the
// coordinates of the layout's widget.
struct LaidOutItem {
    QStringList names;
    QRect frame;
};

class SectionsCheck {
public:
    explicit SectionsCheck(const QWidget& root) : m_root(root) {}

    void check(const QWidget* owner)
    {
        if (const auto* splitter = qobject_cast<const QSplitter*>(owner)) {
            QList<LaidOutItem> items;
            for (int i = 0; i < splitter->count(); ++i)
                items.append(held(splitter->widget(i)));
            compare(owner, items, [](int, int) { return false; });
        }
        if (QLayout* layout = owner->layout())
            checkLayout(owner, layout);
    }

    QStringList faults;

private:
    LaidOutItem held(const QWidget* widget) const
    {
        if (!widget || widget->isWindow() || !widget->isVisibleTo(&m_root))
            return {};
        return {{sectionName(widget)}, widget->geometry()};
    }

    LaidOutItem held(QLayoutItem* item) const
    {
        if (item->widget())
            return held(item->widget());
        LaidOutItem all;
        if (QLayout* layout = item->layout()) {
            for (int i = 0; i < layout->count(); ++i) {
                const LaidOutItem one = held(layout->itemAt(i));
                all.names += one.names;
                all.frame |= one.frame;
            }
        }
        return all;
    }

    // Whether two items of the layout share a place in it on purpose.
    static std::function<bool(int, int)> sharedPlaces(QLayout* layout)
    {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            return [grid](int a, int b) {
                int row[2], column[2], rows[2], columns[2];
                grid->getItemPosition(a, &row[0], &column[0], &rows[0], &columns[0]);
                grid->getItemPosition(b, &row[1], &column[1], &rows[1], &columns[1]);
                const auto meet = [](int from0, int span0, int from1, int span1) {
                    return from0 < from1 + span1 && from1 < from0 + span0;
                };
                return meet(row[0], rows[0], row[1], rows[1]) &&
                       meet(column[0], columns[0], column[1], columns[1]);
            };
        }
        return [](int, int) { return false; };
    }

    void checkLayout(const QWidget* owner, QLayout* layout)
    {
        // A stack shows its pages one over another; each page is checked as a widget.
        if (qobject_cast<QStackedLayout*>(layout))
            return;
        QList<LaidOutItem> items;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            items.append(held(item));
            if (item->layout())
                checkLayout(owner, item->layout());
        }
        compare(owner, items, sharedPlaces(layout));
    }

    void compare(const QWidget* owner, const QList<LaidOutItem>& items,
                 const std::function<bool(int, int)>& shared)
    {
        const QPoint origin = owner->mapTo(&m_root, QPoint(0, 0));
        for (qsizetype i = 0; i < items.size(); ++i) {
            for (qsizetype j = i + 1; j < items.size(); ++j) {
                const QRect both = items[i].frame & items[j].frame;
                // Touching borders are not an overlap.
                if (both.width() <= 1 || both.height() <= 1 || shared(int(i), int(j)))
                    continue;
                faults.append(QStringLiteral("in %1: %2 at %3 and %4 at %5 overlap in %6 x %7 px")
                                  .arg(sectionName(owner), items[i].names.join(u'+'),
                                       rectText(items[i].frame.translated(origin)),
                                       items[j].names.join(u'+'),
                                       rectText(items[j].frame.translated(origin)))
                                  .arg(both.width())
                                  .arg(both.height()));
            }
        }
    }

    const QWidget& m_root;
};

// How far the content of `area` runs past its view along `orientation`, and in what: a scroll
// area's widget in pixels (also where its bar counts less), anything else in the steps of its bar
// (lines of a text, rows of a list).
struct PastView {
    int amount = 0;
    bool inPixels = false;
};

PastView contentPastView(const QAbstractScrollArea* area, Qt::Orientation orientation)
{
    const bool across = orientation == Qt::Horizontal;
    const QScrollBar* bar = across ? area->horizontalScrollBar() : area->verticalScrollBar();
    PastView past{bar->maximum() - bar->minimum(), false};
    if (const auto* scroll = qobject_cast<const QScrollArea*>(area)) {
        if (const QWidget* content = scroll->widget(); content && !content->isHidden()) {
            const QSize view = scroll->viewport()->size();
            past.amount = std::max(past.amount, across ? content->width() - view.width()
                                                       : content->height() - view.height());
            past.inPixels = true;
        }
    }
    return past;
}

std::optional<QString> unreachedPart(const QAbstractScrollArea* area, Qt::Orientation orientation)
{
    const bool across = orientation == Qt::Horizontal;
    const QScrollBar* bar = across ? area->horizontalScrollBar() : area->verticalScrollBar();
    const bool barOff = (across ? area->horizontalScrollBarPolicy()
                                : area->verticalScrollBarPolicy()) == Qt::ScrollBarAlwaysOff;
    const PastView past = contentPastView(area, orientation);
    const int unreached = past.amount - (barOff ? 0 : bar->maximum() - bar->minimum());
    // A pixel of rounding is not a cut; a step of a bar is.
    if (unreached <= (past.inPixels ? 1 : 0))
        return std::nullopt;
    const QSize view = area->viewport()->size();
    return QStringLiteral("scroll area %1: %2 %3 of its content lie %4 its view of %5 x %6, %7")
        .arg(sectionName(area))
        .arg(unreached)
        .arg(past.inPixels    ? QStringLiteral("px")
             : unreached == 1 ? QStringLiteral("step of its bar")
                              : QStringLiteral("steps of its bar"))
        .arg(across ? QStringLiteral("beside") : QStringLiteral("below"))
        .arg(view.width())
        .arg(view.height())
        .arg(barOff ? QStringLiteral("its bar kept off")
                    : QStringLiteral("its bar reaching %1").arg(bar->maximum() - bar->minimum()));
}

// The stack of `parent`'s layouts that holds `child` as one of its pages, if any.
const QStackedLayout* stackHolding(const QLayout* layout, const QWidget* child)
{
    if (!layout)
        return nullptr;
    if (const auto* stack = qobject_cast<const QStackedLayout*>(layout);
        stack && stack->indexOf(child) >= 0)
        return stack;
    for (int i = 0; i < layout->count(); ++i) {
        if (const QStackedLayout* stack = stackHolding(layout->itemAt(i)->layout(), child))
            return stack;
    }
    return nullptr;
}
// Whether `layout`, or one nested in it, places `widget`.
bool laysOut(const QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || laysOut(item->layout(), widget))
            return true;
    }
    return false;
}

std::optional<QString> squeezedControl(const QWidget* control)
{
    const QSize has = control->size();
    const QSize needed = control->minimumSizeHint();
    if (has.isEmpty() || (has.width() >= needed.width() && has.height() >= needed.height()))
        return std::nullopt;
    return QStringLiteral("%1 %2 needs %3 x %4 px, has %5 x %6")
        .arg(kindOf(control), sectionName(control))
        .arg(needed.width())
        .arg(needed.height())
        .arg(has.width())
        .arg(has.height());
}

bool isScrollView(const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The first holder of `control`, up to `root`, that shows it only in part, with the part shown
// in `control`'s own coordinates.
struct Cut {
    const QWidget* holder = nullptr;
    QRect shown;
};

std::optional<Cut> cutOff(const QWidget* control, const QWidget& root)
{
    QRect rect = control->geometry();
    for (const QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
        if (holder->size().isEmpty())
            return std::nullopt;
        const QRect shown = rect & holder->rect();
        if (isScrollView(holder)) {
            // What lies past a scroll area's view is scrolled to; the rest is judged as shown.
            if (shown.isEmpty())
                return std::nullopt;
            rect = shown;
        } else if (shown.width() < rect.width() - 1 || shown.height() < rect.height() - 1) {
            // A pixel of rounding either way is not a cut.
            const QPoint origin = control->mapTo(holder, QPoint(0, 0));
            return Cut{holder, shown.translated(-origin)};
        }
        if (holder == &root)
            break;
        rect.translate(holder->pos());
    }
    return std::nullopt;
}
} // namespace

QStringList shownTexts(const QWidget& root)
{
    QStringList texts;
    for (const QWidget* widget : shownWidgets(root)) {
        const QString text = textOf(widget);
        if (!text.trimmed().isEmpty())
            texts.append(text);
    }
    return texts;
}

QStringList cutTexts(const QWidget& root)
{
    QStringList faults;
    for (const QWidget* widget : shownWidgets(root)) {
        std::optional<QString> fault;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            fault = cutLabel(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            fault = cutButton(button);
        if (fault)
            faults.append(*fault);
    }
    return faults;
}

QStringList overlappingControls(const QWidget& root)
{
    QList<const QWidget*> controls;
    for (const QWidget* widget : shownWidgets(root)) {
        if (widget != &root && isControl(widget))
            controls.append(widget);
    }
    QStringList faults;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect a = shownRect(controls[i], root);
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i]))
                continue;
            const QRect both = a & shownRect(controls[j], root);
            // Touching borders are not an overlap.
            if (both.width() <= 1 || both.height() <= 1)
                continue;
            faults.append(QStringLiteral("%1 %2 and %3 %4 overlap in %5 x %6 px at %7, %8")
                              .arg(kindOf(controls[i]), quoted(textOf(controls[i])),
                                   kindOf(controls[j]), quoted(textOf(controls[j])))
                              .arg(both.width())
                              .arg(both.height())
                              .arg(both.x())
                              .arg(both.y()));
        }
    }
    return faults;
}

QStringList sectionsLaidOver(const QWidget& root)
{
    SectionsCheck check(root);
    for (const QWidget* widget : shownWidgets(root))
        check.check(widget);
    return check.faults;
}

QStringList unreachableContents(const QWidget& root)
{
    QStringList faults;
    for (const QWidget* widget : shownWidgets(root)) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
        if (!area)
            continue;
        for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            if (const std::optional<QString> fault = unreachedPart(area, orientation))
                faults.append(*fault);
        }
    }
    return faults;
}

QStringList siblingControlsLaidOver(const QWidget& root)
{
    QStringList faults;
    for (const QWidget* parent : shownWidgets(root)) {
        QList<const QWidget*> controls;
        for (const QObject* child : parent->children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (widget && !widget->isWindow() && widget->isVisibleTo(&root) && isControl(widget))
                controls.append(widget);
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QRect a = shownRect(controls[i], root);
            const QStackedLayout* stack = stackHolding(parent->layout(), controls[i]);
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                if (stack && stack == stackHolding(parent->layout(), controls[j]))
                    continue;
                const QRect b = shownRect(controls[j], root);
                const QRect both = a & b;
                // Touching borders are not an overlap.
                if (both.width() <= 1 || both.height() <= 1)
                    continue;
                faults.append(QStringLiteral("in %1: %2 at %3 and %4 at %5 overlap in %6 x %7 px")
                                  .arg(sectionName(parent), sectionName(controls[i]), rectText(a),
                                       sectionName(controls[j]), rectText(b))
                                  .arg(both.width())
                                  .arg(both.height()));
            }
        }
    }
    return faults;
}

QStringList controlsSqueezed(const QWidget& root)
{
    QStringList faults;
    for (const QWidget* widget : shownWidgets(root)) {
        // A text editor scrolls what it holds: its hint is not what it needs.
        if (widget == &root || !isControl(widget) ||
            qobject_cast<const QAbstractScrollArea*>(widget) || !widget->parentWidget() ||
            !laysOut(widget->parentWidget()->layout(), widget))
            continue;
        if (const std::optional<QString> fault = squeezedControl(widget))
            faults.append(*fault);
    }
    return faults;
}

QStringList controlsCutOff(const QWidget& root)
{
    QStringList faults;
    for (const QWidget* widget : shownWidgets(root)) {
        if (widget == &root || !isControl(widget) || widget->size().isEmpty())
            continue;
        const std::optional<Cut> cut = cutOff(widget, root);
        if (!cut)
            continue;
        faults.append(QStringLiteral("%1 %2 at %3 shows %4 x %5 px of its %6 x %7 in %8 at %9")
                          .arg(kindOf(widget), sectionName(widget),
                               rectText(QRect(widget->mapTo(&root, QPoint(0, 0)), widget->size())))
                          .arg(cut->shown.width())
                          .arg(cut->shown.height())
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(sectionName(cut->holder),
                               rectText(QRect(cut->holder->mapTo(&root, QPoint(0, 0)),
                                              cut->holder->size()))));
    }
    return faults;
}

void expectSeenWhole(QWidget& widget, const QString& name)
{
    const auto lines = [](const QStringList& faults) {
        return faults.join(QLatin1String("\n")).toStdString();
    };
    EXPECT_TRUE(cutTexts(widget).isEmpty()) << name.toStdString() << ": texts cut\n"
                                            << lines(cutTexts(widget));
    EXPECT_TRUE(overlappingControls(widget).isEmpty())
        << name.toStdString() << ": controls over others\n"
        << lines(overlappingControls(widget));
    savePicture(widget, name);
}

bool picturesWanted()
{
    return !qEnvironmentVariableIsEmpty("QM_PICTURES_DIR");
}

void savePicture(const QImage& picture, const QString& name)
{
    if (!picturesWanted())
        return;
    const QString folder = qEnvironmentVariable("QM_PICTURES_DIR");
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
}

void savePicture(QWidget& widget, const QString& name)
{
    if (picturesWanted())
        savePicture(widget.grab().toImage(), name);
}

} // namespace CoachView
