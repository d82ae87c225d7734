#pragma once

#include "model/PlayTextAnnotation.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

// The caption of one step as a framed strip of styled text: under the editor's court, and
// compact in the cards of the step grid. An editable bar shows a faint placeholder for an empty
// caption and asks its owner to edit on a click; the editing itself happens elsewhere.
class PlayDiagramStepCaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramStepCaptionBar(QWidget* parent = nullptr);

    void setCaption(const std::optional<PlayStepCaption>& caption);
    void setEditable(bool editable);
    void setEditing(bool editing);
    void setCompact(bool compact);
    void setFallbackColorHex(const QString& hex);
    void setOnRequestEdit(std::function<void()> onRequestEdit);

    // The caption drawn: the given one, or the default caption.
    PlayStepCaption effectiveCaption() const;
    // The text shown: the trimmed caption, the placeholder, or nothing.
    QString shownText() const;
    bool showsPlaceholder() const;
    // size × (0.85 when compact), never below 10.
    double fontSize() const;
    QFont textFont() const;
    int maximumLineCount() const { return m_compact ? 2 : 4; }
    // Lines drawn at the current width (after the line limit).
    int shownLineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Layout {
        QList<QString> lines;
        double lineHeight = 0;
    };
    Layout layoutText(double width) const;
    double insetX() const { return m_compact ? 2 : 4; }
    double insetY() const { return m_compact ? 4 : 6; }
    double minimumHeight() const { return m_compact ? 28 : 36; }
    void refresh();

    std::optional<PlayStepCaption> m_caption;
    bool m_editable = false;
    bool m_editing = false;
    bool m_compact = false;
    QString m_fallbackColorHex = QStringLiteral("#000000");
    std::function<void()> m_onRequestEdit;
};
