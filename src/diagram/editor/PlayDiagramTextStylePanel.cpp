#include "diagram/editor/PlayDiagramTextStylePanel.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/HexColorWell.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QComboBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int sizeMinimum = 10;
constexpr int sizeMaximum = 48;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(22);
    return line;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(uiFont(UiTextStyle::caption2));
    uiApplyTextColor(label, uiColor(UiColor::secondary, parent->palette()));
    return label;
}

// Truncated toward zero, as the read-out shows it.
qint64 wholeSize(double size)
{
    return std::isfinite(size) ? qint64(std::trunc(size)) : 0;
}

} // namespace

PlayDiagramStyleToggleButton::PlayDiagramStyleToggleButton(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(28, 26);
    setAutoRaise(true);
}

void PlayDiagramStyleToggleButton::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    update();
}

void PlayDiagramStyleToggleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = uiColor(UiColor::accent, palette());
    const QColor primary = uiColor(UiColor::primary, palette());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(shape, m_on ? uiColorWithOpacity(accent, 0.22)
                                 : uiColorWithOpacity(primary, 0.06));
    painter.setPen(QPen(m_on ? accent : uiColorWithOpacity(primary, 0.18), 1));
    painter.drawPath(shape);
    if (!icon().isNull()) {
        icon().paint(&painter, rect().adjusted(6, 5, -6, -5));
        return;
    }
    painter.setPen(primary);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

PlayDiagramTextStylePanel::PlayDiagramTextStylePanel(UiBinding<PlayDiagramTextStyle> style,
                                                     QString fallbackColorHex,
                                                     std::optional<QString> title,
                                                     bool compactToolbar, bool showsAlignment,
                                                     QWidget* parent)
    : QWidget(parent), m_style(std::move(style)), m_fallbackColorHex(std::move(fallbackColorHex)),
      m_compact(compactToolbar)
{
    setObjectName(QStringLiteral("textStylePanel"));
    const auto letterButton = [this](const QString& letter, const QString& name,
                                     const QString& helpKey) {
        auto* button = new PlayDiagramStyleToggleButton(this);
        button->setObjectName(name);
        button->setText(letter);
        button->setToolTip(localizedAppString(helpKey));
        button->setAccessibleName(button->toolTip());
        QFont face = uiSystemFont(13, UiFontWeight::semibold);
        button->setFont(face);
        return button;
    };
    m_bold = letterButton(QStringLiteral("B"), QStringLiteral("styleBold"),
                          QStringLiteral("diagram.negrita"));
    QFont boldFace = m_bold->font();
    boldFace.setWeight(QFont::Bold);
    m_bold->setFont(boldFace);
    m_italic = letterButton(QStringLiteral("I"), QStringLiteral("styleItalic"),
                            QStringLiteral("diagram.cursiva"));
    QFont italicFace = m_italic->font();
    italicFace.setItalic(true);
    m_italic->setFont(italicFace);
    m_underline = letterButton(QStringLiteral("S"), QStringLiteral("styleUnderline"),
                               QStringLiteral("diagram.subrayado"));
    QFont underlineFace = m_underline->font();
    underlineFace.setUnderline(true);
    m_underline->setFont(underlineFace);
    // A semibold style counts as bold; switching off gives regular.
    connect(m_bold, &QToolButton::clicked, this, [this] {
        write([](PlayDiagramTextStyle& s) {
            s.fontWeight = s.isBold() ? PlayDiagramFontWeight::regular : PlayDiagramFontWeight::bold;
        });
    });
    connect(m_italic, &QToolButton::clicked, this,
            [this] { write([](PlayDiagramTextStyle& s) { s.isItalic = !s.isItalic; }); });
    connect(m_underline, &QToolButton::clicked, this,
            [this] { write([](PlayDiagramTextStyle& s) { s.isUnderline = !s.isUnderline; }); });

    if (showsAlignment) {
        const struct {
            PlayDiagramTextAlignment value;
            const char* symbol;
            const char* help;
        } alignments[] = {
            {PlayDiagramTextAlignment::leading, "text.alignleft", "diagram.izquierda"},
            {PlayDiagramTextAlignment::center, "text.aligncenter", "diagram.centro"},
            {PlayDiagramTextAlignment::trailing, "text.alignright", "diagram.derecha"}};
        for (const auto& entry : alignments) {
            auto* button = new PlayDiagramStyleToggleButton(this);
            button->setObjectName(QStringLiteral("styleAlign_") + QLatin1String(entry.symbol));
            button->setIcon(uiSymbolIcon(QLatin1String(entry.symbol)));
            const QString help = localizedAppString(QLatin1String(entry.help));
            if (button->icon().isNull())
                button->setText(help.left(1));
            button->setToolTip(help);
            button->setAccessibleName(button->toolTip());
            button->setProperty("alignment", int(entry.value));
            const PlayDiagramTextAlignment value = entry.value;
            connect(button, &QToolButton::clicked, this,
                    [this, value] { write([value](PlayDiagramTextStyle& s) { s.alignment = value; }); });
            m_alignments.append(button);
        }
    }

    m_well = new HexColorWellView(QString(), this);
    m_well->setObjectName(QStringLiteral("styleColorWell"));
    m_well->setFixedSize(compactToolbar ? 36 : 40, 24);
    connect(m_well, &HexColorWellView::colorHexChanged, this, [this](const QString& hex) {
        write([&hex](PlayDiagramTextStyle& s) { s.colorHex = hex; });
    });

    m_design = new QComboBox(this);
    m_design->setObjectName(QStringLiteral("styleDesignMenu"));
    m_design->setAccessibleName(localizedAppString(QStringLiteral("diagram.tipo.de.letra")));
    m_design->setFixedWidth(110);
    for (PlayDiagramFontDesign design : allPlayDiagramFontDesigns())
        m_design->addItem(localizedAppString(titleKey(design)), int(design));
    connect(m_design, &QComboBox::activated, this, [this](int index) {
        const auto design = PlayDiagramFontDesign(m_design->itemData(index).toInt());
        write([design](PlayDiagramTextStyle& s) { s.fontDesign = design; });
    });

    m_readout = new QLabel(this);
    m_readout->setObjectName(QStringLiteral("styleSizeReadout"));
    m_readout->setFont(uiFont(UiTextStyle::caption, true));
    m_readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("styleSizeSlider"));
    m_slider->setRange(sizeMinimum, sizeMaximum);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setAccessibleName(localizedAppString(QStringLiteral("diagram.tamano")));
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        write([value](PlayDiagramTextStyle& s) { s.fontSize = value; });
    });

    if (compactToolbar) {
        buildCompact(showsAlignment);
    } else {
        if (title) {
            m_title = new QLabel(isLocalizationKey(*title) ? localizedAppString(*title) : *title,
                                 this);
            m_title->setObjectName(QStringLiteral("styleTitle"));
            m_title->setFont(uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption),
                                          UiFontWeight::semibold));
            uiApplyTextColor(m_title, uiColor(UiColor::secondary, palette()));
        }
        buildVertical(showsAlignment);
    }
    refresh();
}

void PlayDiagramTextStylePanel::buildCompact(bool showsAlignment)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(m_bold);
    row->addWidget(m_italic);
    row->addWidget(m_underline);
    row->addWidget(divider(this));
    m_well->setToolTip(localizedAppString(QStringLiteral("diagram.color.del.texto")));
    row->addWidget(m_well);
    m_design->setToolTip(localizedAppString(QStringLiteral("diagram.tipo.de.letra")));
    row->addWidget(m_design);
    auto* size = new QHBoxLayout;
    size->setSpacing(4);
    m_readout->setFixedWidth(22);
    m_slider->setFixedWidth(90);
    const QString sizeHelp = localizedAppString(QStringLiteral("diagram.tamano"));
    m_readout->setToolTip(sizeHelp);
    m_slider->setToolTip(sizeHelp);
    size->addWidget(m_readout);
    size->addWidget(m_slider);
    row->addLayout(size);
    if (showsAlignment) {
        row->addWidget(divider(this));
        for (PlayDiagramStyleToggleButton* button : m_alignments)
            row->addWidget(button);
    }
    row->addStretch(1);
}

void PlayDiagramTextStylePanel::buildVertical(bool showsAlignment)
{
    setFixedWidth(200);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    if (m_title)
        column->addWidget(m_title);
    auto* toggles = new QHBoxLayout;
    toggles->setSpacing(6);
    toggles->addWidget(m_bold);
    toggles->addWidget(m_italic);
    toggles->addWidget(m_underline);
    toggles->addStretch(1);
    column->addLayout(toggles);
    if (showsAlignment) {
        auto* alignments = new QHBoxLayout;
        alignments->setSpacing(6);
        for (PlayDiagramStyleToggleButton* button : m_alignments)
            alignments->addWidget(button);
        alignments->addStretch(1);
        column->addLayout(alignments);
    }
    auto* design = new QVBoxLayout;
    design->setSpacing(4);
    design->addWidget(caption(localizedAppString(QStringLiteral("diagram.tipo.de.letra")), this));
    design->addWidget(m_design);
    column->addLayout(design);
    auto* size = new QVBoxLayout;
    size->setSpacing(4);
    m_sizeCaption = caption(QString(), this);
    size->addWidget(m_sizeCaption);
    size->addWidget(m_slider);
    column->addLayout(size);
    m_readout->hide();
    auto* color = new QHBoxLayout;
    color->setSpacing(8);
    color->addWidget(caption(localizedAppString(QStringLiteral("diagram.color")), this));
    color->addWidget(m_well);
    color->addStretch(1);
    column->addLayout(color);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 31));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
}

void PlayDiagramTextStylePanel::paintEvent(QPaintEvent*)
{
    if (m_compact)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, uiColor(UiColor::windowBackground, palette()));
    painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.12), 1));
    painter.drawPath(shape);
}

PlayDiagramStyleToggleButton*
PlayDiagramTextStylePanel::alignmentButton(PlayDiagramTextAlignment alignment) const
{
    for (PlayDiagramStyleToggleButton* button : m_alignments) {
        if (button->property("alignment").toInt() == int(alignment))
            return button;
    }
    return nullptr;
}

void PlayDiagramTextStylePanel::write(const std::function<void(PlayDiagramTextStyle&)>& change)
{
    PlayDiagramTextStyle style = m_style.value();
    change(style);
    m_style.write(style);
    refresh();
    emit styleChanged();
}

void PlayDiagramTextStylePanel::refresh()
{
    const PlayDiagramTextStyle style = m_style.value();
    m_bold->setOn(style.isBold());
    m_italic->setOn(style.isItalic);
    m_underline->setOn(style.isUnderline);
    for (PlayDiagramStyleToggleButton* button : m_alignments)
        button->setOn(button->property("alignment").toInt() == int(style.alignment));
    // A colour that does not read shows as the well shows it, and stays until a pick.
    m_well->setColorHex(style.colorHex.value_or(m_fallbackColorHex));
    {
        const QSignalBlocker blocker(m_design);
        m_design->setCurrentIndex(m_design->findData(int(style.fontDesign)));
    }
    const qint64 whole = wholeSize(style.fontSize);
    m_readout->setText(QString::number(whole));
    if (m_sizeCaption)
        m_sizeCaption->setText(localizedAppFormat(QStringLiteral("diagram.tamano.fmt"), {whole}));
    // A size beyond the slider leaves it at its nearer end, unwritten until moved.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(int(std::clamp<qint64>(whole, sizeMinimum, sizeMaximum)));
}
