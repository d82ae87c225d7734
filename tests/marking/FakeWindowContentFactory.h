#pragma once

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingOverlayTextPainter.h"
#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingWorkspaceSession.h"

#include <QList>
#include <QPainter>
#include <QWidget>

#include <memory>

// Makes a plain widget named after each kind (with a fitting size of its own) and remembers
// the contexts it was handed. The layout model it makes is the real one over the test's store;
// its editing callback starts and ends editing on the session as the button panel's does.
class FakeWindowContentFactory : public MarkingWindowContentFactory {
public:
    struct Made {
        MarkingWindowContentKind kind;
        std::function<void()> dismiss;
        std::function<bool()> isPresented;
        std::function<void(bool)> setPresented;
        std::optional<PlayDiagramEditorContext> diagram;
    };

    QWidget* makeContent(MarkingWindowContentKind kind, const MarkingWindowContentContext& context,
                         QWidget* parent) override
    {
        made.append({kind, context.dismiss, context.isPresented, context.setPresented,
                     context.playDiagramContext});
        auto* widget = new SizedWidget(parent);
        widget->setObjectName(QStringLiteral("content.%1").arg(int(kind)));
        widget->hint =
            kind == MarkingWindowContentKind::buttonPanel ? buttonPanelFitting : QSize(200, 100);
        return widget;
    }

    explicit FakeWindowContentFactory(PersistenceManager& persistence) : m_persistence(persistence)
    {
    }

    void ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session, AppState&) override
    {
        if (session.buttonPanelLayoutModel)
            return;
        auto model = std::make_shared<ButtonPanelLayoutModel>(m_persistence, false,
                                                              QStringLiteral("default"));
        MarkingWorkspaceSession* raw = &session;
        model->onEditingModeChanged = [raw](bool editing) {
            raw->setIsButtonPanelEditingMode(editing);
            if (editing && raw->windowManager())
                raw->windowManager()->showButtonPanelEditWindow();
        };
        session.buttonPanelLayoutModel = model;
        ++modelsMade;
    }

    MarkingOverlayTextPainter* overlayTextPainter() override { return painter; }

    int count(MarkingWindowContentKind kind) const
    {
        int n = 0;
        for (const Made& entry : made)
            n += entry.kind == kind;
        return n;
    }
    const Made* last(MarkingWindowContentKind kind) const
    {
        for (qsizetype i = made.size() - 1; i >= 0; --i) {
            if (made[i].kind == kind)
                return &made[i];
        }
        return nullptr;
    }

    QList<Made> made;
    QSize buttonPanelFitting{300, 200};
    int modelsMade = 0;
    MarkingOverlayTextPainter* painter = nullptr;

private:
    PersistenceManager& m_persistence;
    class SizedWidget : public QWidget {
    public:
        using QWidget::QWidget;
        QSize sizeHint() const override { return hint; }
        QSize hint;
    };
};

// Records where the viewer asks for the burnt-in texts.
class RecordingOverlayTextPainter : public MarkingOverlayTextPainter {
public:
    void paint(QPainter& painter, const QPointF& origin,
               const MarkingOverlayTextBlock& block) override
    {
        ++paints;
        lastOrigin = origin;
        lastBlock = block;
        painter.fillRect(QRectF(origin, QSizeF(40, 12)), Qt::yellow);
    }
    int paints = 0;
    QPointF lastOrigin;
    MarkingOverlayTextBlock lastBlock;
};
