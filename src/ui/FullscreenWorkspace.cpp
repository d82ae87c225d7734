#include "ui/FullscreenWorkspace.h"

#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QEvent>
#include <QPainter>

QuillmereFullscreenWorkspace::QuillmereFullscreenWorkspace(QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("quillmereFullscreenWorkspace"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (content)
        content->setParent(this);
}

void QuillmereFullscreenWorkspace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void QuillmereFullscreenWorkspace::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

bool QuillmereFullscreenWorkspace::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        layoutContent();
    return QWidget::event(event);
}

void QuillmereFullscreenWorkspace::layoutContent()
{
    if (!m_content)
        return;
    const QSizePolicy policy = m_content->sizePolicy();
    const QSize wanted = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    const auto extent = [](bool grows, int room, int want, int maximum) {
        return std::min(room, grows ? maximum : std::min(want, maximum));
    };
    const int w = extent(policy.horizontalPolicy() & QSizePolicy::GrowFlag, width(), wanted.width(),
                         m_content->maximumWidth());
    const int h = extent(policy.verticalPolicy() & QSizePolicy::GrowFlag, height(), wanted.height(),
                         m_content->maximumHeight());
    m_content->setGeometry((width() - w) / 2, 0, w, h);
}

const QFont& quillmereHeaderIconFont()
{
    static const QFont font = uiSystemFont(18);
    return font;
}

void paintQuillmereWorkspaceHeaderIcon(QPainter& painter, const QRectF& rect,
                                       const QString& systemName, const QColor& color)
{
    // A symbol set in an 18-point font stands about as tall as the font's cap height plus a bit.
    const double side = QFontMetricsF(quillmereHeaderIconFont()).capHeight() * 1.45;
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    uiPaintSymbol(painter, box, systemName, color);
}

QuillmereWorkspaceHeaderIconLabel::QuillmereWorkspaceHeaderIconLabel(const QString& systemName,
                                                                     QWidget* parent)
    : QWidget(parent), m_systemName(systemName)
{
    setFixedSize(28, 28);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QuillmereWorkspaceHeaderIconLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintQuillmereWorkspaceHeaderIcon(painter, QRectF(rect()), m_systemName,
                                      palette().color(QPalette::ButtonText));
}
