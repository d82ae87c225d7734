#pragma once

#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingZoneEditor.h"

class NotificationCenter;

// The rough-cut assistant as the content of the marking workspace's window of kind
// iaEnvironment; every other kind goes on to `others`.
class AppRoughCutContentFactory final : public MarkingWindowContentFactory {
public:
    AppRoughCutContentFactory(NotificationCenter& notifications,
                              MarkingWindowContentFactory* others = nullptr)
        : m_notifications(notifications), m_others(others)
    {
    }

    QWidget* makeContent(MarkingWindowContentKind kind, const MarkingWindowContentContext& context,
                         QWidget* parent) override;
    bool makesContent(MarkingWindowContentKind kind) const override;
    void ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session, AppState& store) override;
    MarkingOverlayTextPainter* overlayTextPainter() override;

private:
    NotificationCenter& m_notifications;
    MarkingWindowContentFactory* m_others;
};

// The court region editor on the marking screen's main viewer.
class AppCourtZoneEditorFactory final : public MarkingZoneEditorFactory {
public:
    QWidget* makeZoneEditor(const MarkingZoneEditorArguments& arguments, QWidget* parent) override;
};
