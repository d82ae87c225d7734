#pragma once

#include "ButtonPanelTestSupport.h"

#include "buttonpanel/ButtonPanelCanvas.h"
#include "buttonpanel/ButtonPanelMarkingHooks.h"
#include "buttonpanel/ButtonPanelView.h"

#include <QApplication>
#include <QTest>

// Records what the view asks of the marking view model.
class RecordingMarkingHooks : public ButtonPanelMarkingHooks {
public:
    void handleDescriptorToggle(const QString& descriptor) override { toggled << descriptor; }
    void debugLog(const QString& event, const QString& detail) override
    {
        lines << event + " — " + detail;
    }

    QStringList toggled;
    QStringList lines;
};

// A shown panel view over a panel with the standard buttons at the top and four category
// buttons A, B, C, D in the open.
class ButtonPanelViewFixture : public ButtonPanelFixture {
protected:
    void SetUp() override
    {
        ButtonPanelFixture::SetUp();
        a = makeButton("A", ButtonType::category, {100, 140, 160, 50});
        b = makeButton("B", ButtonType::category, {400, 140, 160, 50});
        c = makeButton("C", ButtonType::category, {100, 300, 160, 50});
        d = makeButton("D", ButtonType::descriptor, {400, 300, 160, 50});
        writePanel("Panel", standardPanel({a, b, c, d}));
    }

    void TearDown() override
    {
        view.reset();
        model.reset();
        ButtonPanelFixture::TearDown();
    }

    void show(bool editing = true, ButtonPanelViewOptions options = {})
    {
        options.layoutName = "Panel";
        model = makeModel("Panel", editing);
        model->onLayoutSaved = [this] { ++saves; };
        view = std::make_unique<ButtonPanelView>(*model, &hooks, callbacks, options);
        view->resize(1000, 640);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        flushSaves();
        saves = 0;
    }

    ButtonPanelCanvas* canvas() const { return view->canvas(); }

    QPoint centerOf(const QUuid& id) const
    {
        return canvas()->drawnFrame(id).value().center().toPoint();
    }

    void click(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, modifiers, at);
    }

    // Press, move through the points, release at the last one.
    void drag(const QPoint& from, const QList<QPoint>& through,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(canvas(), Qt::LeftButton, modifiers, from);
        for (const QPoint& point : through)
            QTest::mouseMove(canvas(), point);
        QTest::mouseRelease(canvas(), Qt::LeftButton, modifiers, through.last());
    }

    CGRectCodable savedFrame(const QUuid& id) { return findButton(savedButtons(), id)->frame; }

    ButtonDefinition a, b, c, d;
    RecordingMarkingHooks hooks;
    ButtonPanelViewCallbacks callbacks;
    std::unique_ptr<ButtonPanelLayoutModel> model;
    std::unique_ptr<ButtonPanelView> view;
    int saves = 0;
};
