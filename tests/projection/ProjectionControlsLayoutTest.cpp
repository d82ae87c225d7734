// The controls bar of the projection screen at every width the main window allows (its content
// is never narrower than 800), with the linked play beside the video and the lists panel shown
// or not: no control lies over another or outside the bar, and where one line holds them the
// bar keeps its height of 120 with the title at the left. The clip's title is always shown, cut
// short with an ellipsis where it must be, its whole text in its tooltip.

#include "ProjectionTestSupport.h"

#include "projection/ProjectionPlaybackControls.h"
#include "projection/ProjectionView.h"
#include "state/ProductionListEditor.h"
#include "support/CoachView.h"
#include "ui/UiWidgets.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

constexpr int kNarrowestWindow = 800; // the content view's minimum width

const QStringList& barButtons()
{
    static const QStringList names{"previousClip", "previousFrame", "speedReverse", "slowMotion",
                                   "playPause",    "speedForward",  "nextFrame",    "nextClip",
                                   "drawing",      "mute"};
    return names;
}

class ProjectionControlsLayout : public ProjectionTest {
protected:
    void SetUp() override
    {
        ProjectionTest::SetUp();
        state->listEditor().updateProductionItemCategoryName(list.id, list.items[0].id, longTitle,
                                                             std::nullopt);
        linkPlayToItems({0});
    }

    const QString longTitle = QStringLiteral("Contraataque tras robo en la línea de tres");

    // The screen in a window that, as the content view does, gives it whatever width it has.
    void openInWindow()
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ProjectionView(inputs, services, window.get());
        layout->addWidget(view);
        window->setMinimumSize(1, 1);
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
        view->controller().setShowLinkedDiagram(true);
        QCoreApplication::processEvents();
        bar = view->findChild<ProjectionPlaybackControls*>();
    }

    void setWidth(int width)
    {
        window->resize(width, 800);
        QCoreApplication::processEvents();
    }

    // What is wrong with the bar as laid out now: overlaps, and buttons not wholly in the bar.
    QStringList faults() const
    {
        QStringList found = CoachView::overlappingControls(*bar);
        for (const QString& name : barButtons()) {
            const QWidget* button = bar->button(name);
            const QRect inBar(button->mapTo(bar, QPoint(0, 0)), button->size());
            if (!bar->rect().contains(inBar))
                found << name + QStringLiteral(" lies outside the bar");
            if (button->size() != button->sizeHint())
                found << name + QStringLiteral(" is squeezed");
        }
        found << titleFaults();
        // The screen is not squeezed either: the linked play ends inside it.
        const QWidget* diagram = view->findChild<QWidget*>(QStringLiteral("projectionDiagramPanel"));
        if (diagram->mapTo(view, QPoint(diagram->width(), 0)).x() > view->width())
            found << QStringLiteral("the linked play is cut at the right");
        return found;
    }

    QWidget* title() const
    {
        return bar->findChild<QWidget*>(QStringLiteral("projectionClipTitle"));
    }

    // The title is on screen inside the bar and clear of the buttons, its text whole or cut with
    // an ellipsis, and whole in its tooltip.
    QStringList titleFaults() const
    {
        QWidget* shown = title();
        if (!shown || !shown->isVisible() || shown->width() < 40)
            return {QStringLiteral("the clip's title is not shown")};
        QStringList found;
        const QRect inBar(shown->mapTo(bar, QPoint(0, 0)), shown->size());
        if (!bar->rect().contains(inBar))
            found << QStringLiteral("the title lies outside the bar");
        for (const QString& name : barButtons()) {
            const QWidget* button = bar->button(name);
            if (inBar.intersects(QRect(button->mapTo(bar, QPoint(0, 0)), button->size())))
                found << QStringLiteral("the title lies over ") + name;
        }
        auto* label = qobject_cast<ElidedLabel*>(shown);
        if (!label)
            return found << QStringLiteral("the title is cut without an ellipsis");
        const QString text = label->shownText();
        const bool whole = text == label->text();
        if (!whole && !(text.endsWith(QChar(0x2026)) && label->text().startsWith(text.chopped(1))))
            found << QStringLiteral("the title shows ") + text;
        if (label->toolTip() != label->text())
            found << QStringLiteral("the title's tooltip is ") + label->toolTip();
        return found;
    }

    void TearDown() override
    {
        window.reset();
        ProjectionTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    ProjectionView* view = nullptr;
    ProjectionPlaybackControls* bar = nullptr;
};

} // namespace

TEST_F(ProjectionControlsLayout, NoControlOverlapsAtAnyWidthTheWindowAllows)
{
    openInWindow();
    ASSERT_TRUE(view->controller().showLinkedDiagram());
    ASSERT_TRUE(view->diagramView());
    for (const bool lists : {true, false}) {
        view->controller().setShowFilters(lists);
        for (int width = kNarrowestWindow; width <= 1920; width += 4) {
            setWidth(width);
            const QStringList found = faults();
            EXPECT_TRUE(found.isEmpty())
                << width << (lists ? " with" : " without") << " the lists panel:\n"
                << found.join(u'\n').toStdString();
        }
    }
}

TEST_F(ProjectionControlsLayout, OneLineKeepsTheBarsHeightAndTheTitleWrappedLinesGrowIt)
{
    openInWindow();
    view->controller().setShowFilters(false);
    setWidth(1920);
    EXPECT_EQ(bar->height(), 120);
    EXPECT_TRUE(title()->isVisible());
    const int top = bar->button(QStringLiteral("previousClip"))->geometry().center().y();
    for (const QString& name : barButtons())
        EXPECT_NEAR(bar->button(name)->geometry().center().y(), top, 1) << name.toStdString();
    // The 1,152 and 1,024 windows of the lists panel and the linked play: the buttons wrap.
    view->controller().setShowFilters(true);
    for (const int width : {1152, 1024, kNarrowestWindow}) {
        setWidth(width);
        EXPECT_GT(bar->height(), 120) << width;
        EXPECT_GT(bar->button(QStringLiteral("mute"))->geometry().top(),
                  bar->button(QStringLiteral("previousClip"))->geometry().bottom())
            << width;
    }
}

// The 1,366 px window of a laptop with the lists and the linked play: the buttons take the row,
// and the title takes a line of its own above them, whole or cut with an ellipsis.
TEST_F(ProjectionControlsLayout, TheTitleShowsWhenTheButtonsTakeTheRow)
{
    openInWindow();
    for (const int width : {1366, 1024}) {
        setWidth(width);
        EXPECT_EQ(titleFaults(), QStringList()) << width;
        EXPECT_LT(title()->geometry().bottom(),
                  bar->button(QStringLiteral("previousClip"))->geometry().top())
            << width;
        EXPECT_EQ(qobject_cast<ElidedLabel*>(title())->text(), longTitle);
    }
}
