#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPainter;

// A screen's content on black reaching every edge of the window; the content takes the space
// it wants, hanging from the top and centred across.
class QuillmereFullscreenWorkspace : public QWidget {
    Q_OBJECT
public:
    explicit QuillmereFullscreenWorkspace(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layoutContent();

    QPointer<QWidget> m_content;
};

// The label of the small icon-only header buttons: the symbol at the size of an 18-point font,
// centred in 28 × 28, whatever the symbol's own width.
class QuillmereWorkspaceHeaderIconLabel : public QWidget {
    Q_OBJECT
public:
    explicit QuillmereWorkspaceHeaderIconLabel(const QString& systemName,
                                               QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(28, 28); }
    const QString& systemName() const { return m_systemName; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemName;
};

// The font shared by every header icon label, made once.
const QFont& quillmereHeaderIconFont();
// Paints a header icon centred in `rect` as the label does.
void paintQuillmereWorkspaceHeaderIcon(QPainter& painter, const QRectF& rect,
                                       const QString& systemName, const QColor& color);
