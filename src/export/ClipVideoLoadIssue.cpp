#include "export/ClipVideoLoadIssue.h"

#include "platform/Localization.h"
#include "ui/UiSymbols.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTextWidth = 360;

QLabel* centredLabel(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setMaximumWidth(kTextWidth);
    return label;
}

// The middle cut out, so both ends of a long path stay visible.
QString elidedInTheMiddle(const QString& text, const QFontMetrics& metrics)
{
    return metrics.elidedText(text, Qt::ElideMiddle, kTextWidth);
}

// The crossed-out camera in the secondary grey: the theme draws it dark, for light panels.
QPixmap greySymbol()
{
    if (uiHasSymbol(QStringLiteral("video.slash")))
        return uiSymbolPixmap(QStringLiteral("video.slash"), 40, QColor(150, 150, 150));
    QPixmap pixmap = QIcon::fromTheme(QStringLiteral("camera-off")).pixmap(40, 40);
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), QColor(150, 150, 150));
    return pixmap;
}

} // namespace

ClipVideoLoadIssuePanel::ClipVideoLoadIssuePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clipVideoLoadIssuePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    layout->addStretch();

    auto* symbol = new QLabel(this);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(greySymbol());
    layout->addWidget(symbol, 0, Qt::AlignHCenter);

    auto* title = centredLabel(this, QStringLiteral("missingVideoTitle"));
    title->setText(localizedAppString(QStringLiteral("system.no.se.encuentra.el.video")));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(title, 0, Qt::AlignHCenter);

    m_clipLabel = centredLabel(this, QStringLiteral("missingVideoClipLabel"));
    m_clipLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,230);"));
    m_filename = centredLabel(this, QStringLiteral("missingVideoFilename"));
    m_filename->setStyleSheet(QStringLiteral("color: rgba(255,255,255,150);"));
    m_path = centredLabel(this, QStringLiteral("missingVideoPath"));
    m_path->setStyleSheet(QStringLiteral("color: rgba(255,255,255,100);"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_clipLabel, 0, Qt::AlignHCenter);
    texts->addWidget(m_filename, 0, Qt::AlignHCenter);
    texts->addWidget(m_path, 0, Qt::AlignHCenter);
    layout->addLayout(texts);

    m_relink = new QPushButton(localizedAppString(QStringLiteral("system.vincular.video")), this);
    m_relink->setObjectName(QStringLiteral("missingVideoRelinkButton"));
    m_relink->setDefault(true);
    connect(m_relink, &QPushButton::clicked, this, [this] {
        if (onRelink)
            onRelink();
    });
    layout->addWidget(m_relink, 0, Qt::AlignHCenter);
    layout->addStretch();
    setIssue({}, false);
}

void ClipVideoLoadIssuePanel::setIssue(const ClipVideoLoadIssue& issue, bool canRelink)
{
    m_issue = issue;
    m_canRelink = canRelink;
    updateTexts();
}

void ClipVideoLoadIssuePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTexts();
}

void ClipVideoLoadIssuePanel::updateTexts()
{
    m_clipLabel->setText(m_issue.clipLabel); // verbatim: never looked up
    m_filename->setText(elidedInTheMiddle(m_issue.filename, m_filename->fontMetrics()));
    const QString path = m_issue.originalPath.value_or(QString());
    m_path->setText(elidedInTheMiddle(path, m_path->fontMetrics()));
    m_path->setVisible(!path.isEmpty());
    m_relink->setVisible(m_canRelink);
}
