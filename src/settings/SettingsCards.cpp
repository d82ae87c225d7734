#include "settings/SettingsCards.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "settings/QuillmereProfileSession.h"
#include "settings/SettingsEnvironment.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

QString settingsText(const char* key)
{
    return localizedAppString(QString::fromLatin1(key));
}

SettingsSheetBody::SettingsSheetBody(QDialog& sheet, NotificationCenter* notifications,
                                     std::function<QWidget*()> build)
    : QObject(&sheet), m_sheet(sheet), m_notifications(notifications), m_build(std::move(build))
{
    if (!m_notifications)
        return;
    m_notifications->observe(kLanguageDidChangeNotification, this, [this](const QVariantMap&) {
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_queued = false;
                rebuild();
            },
            Qt::QueuedConnection);
    });
}

SettingsSheetBody::~SettingsSheetBody()
{
    if (m_notifications)
        m_notifications->removeObserver(this);
}

void SettingsSheetBody::rebuild()
{
    QString focusName;
    int cursor = -1;
    if (QWidget* focus = m_sheet.focusWidget(); focus && m_body && m_body->isAncestorOf(focus)) {
        focusName = focus->objectName();
        if (auto* field = qobject_cast<QLineEdit*>(focus))
            cursor = field->cursorPosition();
    }
    m_rebuilding = true;
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    QWidget* body = m_build();
    m_sheet.layout()->addWidget(body);
    // Shown now, not on the layout's later turn, so that the focus can come back to it.
    body->show();
    m_body = body;
    m_rebuilding = false;
    QWidget* target = focusName.isEmpty() ? nullptr : body->findChild<QWidget*>(focusName);
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(target); field && cursor >= 0)
        field->setCursorPosition(cursor);
}

bool chooseAndSaveTeamCrest(const SettingsEnvironment& environment)
{
    if (!environment.panels || !environment.profile)
        return false;
    const QString title = settingsText("app.escudo.del.equipo");
    const std::optional<QString> path = environment.panels->chooseImage(
        title, settingsText("app.elige.una.imagen.para.el.escudo.del.equipo"),
        QuillmereProfileSession::crestNameFilters(title));
    return path && environment.profile->saveTeamCrest(*path);
}

ModalCardFrame* makeSettingsSectionCard(QWidget* parent)
{
    auto* card = new ModalCardFrame(12, parent);
    card->setBackground(uiColor(UiColor::controlBackground));
    card->setOutline(uiColorWithOpacity(uiColor(UiColor::secondary), 0.12));
    return card;
}

QLabel* makeSettingsCaption(const QString& text, bool semibold, bool wrap, QWidget* parent)
{
    QFont font = uiFont(UiTextStyle::caption);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    return makeStyledLabel(text, font, uiColor(UiColor::secondary), wrap, parent);
}

QWidget* makeSettingsTitledBox(const char* titleKey, QVBoxLayout** boxLayout, int spacing,
                               QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(makeSettingsCaption(settingsText(titleKey), true, false, block));
    auto* box = new ModalCardFrame(10, block);
    box->setBackground(uiColor(UiColor::controlBackground));
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(spacing);
    layout->addWidget(box);
    *boxLayout = inner;
    return block;
}

SettingsPaintedButton::SettingsPaintedButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

SettingsSelectableCard::SettingsSelectableCard(Look look, bool selected, QWidget* parent)
    : SettingsPaintedButton(parent), m_look(std::move(look)), m_selected(selected)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SettingsSelectableCard::finishContent()
{
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsSelectableCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = m_selected ? m_look.selectedOutlineWidth : m_look.outlineWidth;
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, m_look.radius, m_look.radius);
    painter.fillPath(shape, m_selected ? m_look.selectedFill : m_look.fill);
    const QColor outline = m_selected ? m_look.selectedOutline : m_look.outline;
    if (outline.alpha() > 0 && line > 0) {
        painter.setPen(QPen(outline, line));
        painter.drawPath(shape);
    }
    if (hasFocus()) {
        painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::accent), 0.6), 1, Qt::DotLine));
        painter.drawPath(shape);
    }
}

CrestPreview::CrestPreview(int side, double radius, int inset, double shieldSize,
                           const QString& emptyCaption, QWidget* parent)
    : QWidget(parent), m_side(side), m_radius(radius), m_inset(inset), m_shieldSize(shieldSize),
      m_emptyCaption(emptyCaption)
{
    setFixedSize(side, side);
}

void CrestPreview::setImage(const std::optional<QImage>& image)
{
    m_image = image && !image->isNull() ? image : std::nullopt;
    m_scaled = QImage();
    update();
}

QRectF CrestPreview::imageRect() const
{
    if (!m_image)
        return {};
    const QRectF square(m_inset, m_inset, m_side - 2 * m_inset, m_side - 2 * m_inset);
    QSizeF size = QSizeF(m_image->size());
    size.scale(square.size(), Qt::KeepAspectRatio);
    return QRectF(square.center() - QPointF(size.width(), size.height()) / 2, size);
}

void CrestPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(square, m_radius, m_radius);
    painter.fillPath(shape, uiColorWithOpacity(uiColor(UiColor::windowBackground), 0.7));
    painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::secondary), 0.25), 1));
    painter.drawPath(shape);
    if (m_image) {
        const QRectF target = imageRect();
        const QSize pixels = (target.size() * devicePixelRatioF()).toSize();
        if (m_scaled.size() != pixels) {
            // A large picture is first thinned out quickly; smoothing the last step is enough
            // at this size and keeps a 4,000-pixel crest from holding the window.
            const QSize coarse = pixels * 4;
            const QImage source = m_image->width() > coarse.width() * 2
                                      ? m_image->scaled(coarse, Qt::IgnoreAspectRatio,
                                                        Qt::FastTransformation)
                                      : *m_image;
            m_scaled = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        painter.setClipPath(shape);
        painter.drawImage(target, m_scaled);
        return;
    }
    const QColor secondary = uiColor(UiColor::secondary);
    const double captionHeight =
        m_emptyCaption.isEmpty() ? 0 : QFontMetricsF(uiFont(UiTextStyle::caption2)).height() + 4;
    const double top = (height() - m_shieldSize - captionHeight) / 2;
    uiPaintSymbol(painter, QRectF((width() - m_shieldSize) / 2, top, m_shieldSize, m_shieldSize),
                  QStringLiteral("shield"), secondary);
    if (!m_emptyCaption.isEmpty()) {
        painter.setFont(uiFont(UiTextStyle::caption2));
        painter.setPen(uiColor(UiColor::tertiary));
        painter.drawText(QRectF(0, top + m_shieldSize + 4, width(), captionHeight),
                         Qt::AlignHCenter | Qt::AlignTop, m_emptyCaption);
    }
}
