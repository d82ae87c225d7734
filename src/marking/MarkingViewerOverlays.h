#pragma once

#include "marking/MarkingOverlayTextPainter.h"
#include "marking/MarkingViewerLayout.h"

#include <QLabel>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

// The burnt-in texts of the selected action previewed over the picture, painted by the export's
// painter at the place and scale the export uses. It takes no clicks.
class MarkingOverlayTextPreview : public QWidget {
    Q_OBJECT
public:
    explicit MarkingOverlayTextPreview(QWidget* parent = nullptr);

    void setPainter(MarkingOverlayTextPainter* painter) { m_painter = painter; }
    // The block's texts and style; the room, scale and place come from the layout.
    void setBlock(const MarkingOverlayTextBlock& block, double aspect);
    const MarkingOverlayPreviewLayout& layout() const { return m_layout; }
    const MarkingOverlayTextBlock& block() const { return m_block; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    MarkingOverlayTextPainter* m_painter = nullptr;
    MarkingOverlayTextBlock m_block;
    double m_aspect = 16.0 / 9.0;
    MarkingOverlayPreviewLayout m_layout;
};

// Covers the video while the button panel is edited in its own window: a dimmed layer with a
// warning and two lines of text. It swallows clicks, so the video takes none.
class MarkingViewerEditNotice : public QWidget {
    Q_OBJECT
public:
    explicit MarkingViewerEditNotice(QWidget* parent = nullptr);
    void retranslate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
};

// Holds the button panel over the video. Presses the panel leaves unhandled (on its empty
// parts) reach the video through onEmptyPress.
class MarkingViewerPanelOverlayHost : public QWidget {
    Q_OBJECT
public:
    explicit MarkingViewerPanelOverlayHost(QWidget* parent = nullptr);
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    std::function<void()> onEmptyPress;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

// The short message of the marking flow: a capsule near the top of the video region that fades
// and slides in and out over 0.2 s. It takes no clicks.
class MarkingViewerBanner : public QLabel {
    Q_OBJECT
public:
    static constexpr int transitionMs = 200;
    static constexpr int topInset = 20;

    explicit MarkingViewerBanner(QWidget* parent = nullptr);
    // None hides it; a localisation key shows its text, anything else shows unchanged.
    void setBanner(const std::optional<QString>& banner);
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyProgress(double progress);

    QVariantAnimation m_transition;
    double m_progress = 0.0;
    bool m_showing = false;
};
