#include "production/slides/TitleCardProperties.h"

#include "platform/Localization.h"
#include "production/slides/ProductionTitleCardSheet.h"
#include "production/slides/SlideSheetParts.h"
#include "ui/HexColorWell.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

using LayerKind = ProductionTitleCardLayerKind;

QFrame* horizontalDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QLabel* caption(const QString& key, QWidget* parent, bool semibold = false)
{
    QFont font = uiFont(UiTextStyle::caption);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    return makeStyledLabel(localizedIfKey(key), font, uiColor(UiColor::secondary), false, parent);
}

QLabel* wrappingHint(const QString& key, UiTextStyle style, UiColor color, QWidget* parent)
{
    return makeStyledLabel(localizedAppString(key), uiFont(style), uiColor(color), true, parent);
}

QString percentText(double value)
{
    return QString::number(qint64(std::lround(value))) + QStringLiteral(" %");
}

// The layer's value as a kind label on a faint capsule.
class KindCapsule final : public QLabel {
public:
    KindCapsule(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        QFont font = uiFont(UiTextStyle::caption);
        font.setWeight(QFont::Medium);
        setFont(font);
        uiApplyTextColor(this, uiColor(UiColor::secondary));
        setContentsMargins(8, 3, 8, 3);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.06));
            painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

const QList<TitleCardColorPreset>& titleCardBackgroundPresets()
{
    static const QList<TitleCardColorPreset> presets{
        {QStringLiteral("app.color.negro"), QStringLiteral("#000000")},
        {QStringLiteral("app.color.gris.oscuro"), QStringLiteral("#333333")},
        {QStringLiteral("app.color.azul.marino"), QStringLiteral("#0A1628")},
        {QStringLiteral("app.color.rojo.oscuro"), QStringLiteral("#4A0E0E")},
        {QStringLiteral("app.color.blanco"), QStringLiteral("#FFFFFF")},
        {QStringLiteral("app.color.naranja"), QStringLiteral("#E85D04")},
    };
    return presets;
}

const QList<TitleCardColorPreset>& titleCardTextColorPresets()
{
    static const QList<TitleCardColorPreset> presets{
        {QStringLiteral("app.color.blanco"), QStringLiteral("#FFFFFF")},
        {QStringLiteral("app.color.negro"), QStringLiteral("#000000")},
        {QStringLiteral("app.color.amarillo"), QStringLiteral("#FFFF00")},
        {QStringLiteral("app.color.naranja"), QStringLiteral("#FFA500")},
        {QStringLiteral("app.color.rojo"), QStringLiteral("#FF0000")},
        {QStringLiteral("app.color.azul.claro"), QStringLiteral("#0080FF")},
    };
    return presets;
}

const QStringList& titleCardFontNames()
{
    static const QStringList names{QStringLiteral("System"),          QStringLiteral("Helvetica Neue"),
                                   QStringLiteral("Arial"),           QStringLiteral("Times New Roman"),
                                   QStringLiteral("Courier New"),     QStringLiteral("Verdana"),
                                   QStringLiteral("Georgia")};
    return names;
}

int titleCardPercent(double unitValue)
{
    if (!std::isfinite(unitValue))
        return 0;
    return int(std::lround(unitValue * 100));
}

int titleCardFontSizePercent(const std::optional<double>& textFontScale)
{
    if (!textFontScale || std::isnan(*textFontScale))
        return 68;
    if (*textFontScale < 0.35)
        return 35;
    return titleCardPercent(std::min(*textFontScale, 1.0));
}

int titleCardOpacityPercent(const std::optional<double>& opacity)
{
    if (!opacity || std::isnan(*opacity))
        return 100;
    if (*opacity < 0)
        return 0;
    return titleCardPercent(std::min(*opacity, 1.0));
}

TitleCardInspector::TitleCardInspector(ProductionTitleCardSheet& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("titleCardInspector"));
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(16);
    // The inspector never gets less than its panel needs: its column scrolls instead.
    m_column->setSizeConstraint(QLayout::SetMinimumSize);
    m_column->addStretch(1);
}

std::optional<ProductionTitleCardLayer> TitleCardInspector::boundLayer() const
{
    const std::optional<QUuid>& selected = m_sheet.selectedLayerId();
    if (!selected)
        return std::nullopt;
    for (const ProductionTitleCardLayer& layer : m_sheet.config().effectiveLayers()) {
        if (layer.id == *selected)
            return layer;
    }
    return std::nullopt;
}

bool TitleCardInspector::isFirstTextLayer(const QUuid& layerId) const
{
    for (const ProductionTitleCardLayer& layer : m_sheet.config().effectiveLayers()) {
        if (layer.kind == LayerKind::text)
            return layer.id == layerId;
    }
    return false;
}

void TitleCardInspector::refresh()
{
    std::optional<Shown> shown;
    if (m_sheet.isCardSelected()) {
        shown = Shown{true, QUuid(), LayerKind::text};
    } else if (const auto layer = boundLayer()) {
        shown = Shown{false, layer->id, layer->kind};
    }
    if (shown != m_shown)
        rebuild(shown);
    refreshValues();
}

void TitleCardInspector::rebuild(const std::optional<Shown>& shown)
{
    m_shown = shown;
    // The old panel leaves the column at once: deleted later, it would still take its place.
    for (QWidget* old : {m_controls.cardPanel, m_controls.layerPanel}) {
        if (!old)
            continue;
        m_column->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_controls = Controls();
    if (!shown)
        return;
    QWidget* panel = nullptr;
    if (shown->card) {
        panel = m_controls.cardPanel = buildCardPanel();
    } else if (const auto layer = boundLayer()) {
        panel = m_controls.layerPanel = buildLayerPanel(*layer);
    }
    if (panel)
        m_column->insertWidget(0, panel);
}

QWidget* TitleCardInspector::buildCardPanel()
{
    auto* panel = new SlideRoundedPanel(this);
    panel->setObjectName(QStringLiteral("titleCardCardPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    QFont headline = uiFont(UiTextStyle::subheadline);
    headline.setWeight(QFont::DemiBold);
    column->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("production.portada")),
                                      headline, uiColor(UiColor::secondary), false, panel));
    column->addWidget(colorSection(
        QStringLiteral("app.fondo"), titleCardBackgroundPresets(), false,
        [this](const QString& hex) {
            m_sheet.editConfig(
                [&](ProductionTitleCardConfig& config) { config.backgroundColorHex = hex; });
        },
        panel));
    column->addWidget(horizontalDivider(panel));

    auto* durationColumn = new QVBoxLayout();
    durationColumn->setSpacing(6);
    auto* durationRow = new QHBoxLayout();
    durationRow->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("production.duracion")),
                                           uiFont(UiTextStyle::subheadline),
                                           uiColor(UiColor::primary), false, panel));
    durationRow->addStretch(1);
    m_controls.durationValue = makeStyledLabel(QString(), uiFont(UiTextStyle::caption, true),
                                               uiColor(UiColor::secondary), false, panel);
    m_controls.durationValue->setObjectName(QStringLiteral("cardDurationValue"));
    durationRow->addWidget(m_controls.durationValue);
    durationColumn->addLayout(durationRow);
    m_controls.duration = new SlideDurationSlider(m_sheet.durationSeconds(), panel);
    connect(m_controls.duration, &SlideDurationSlider::durationChanged, this,
            [this] { refreshValues(); });
    durationColumn->addWidget(m_controls.duration);
    column->addLayout(durationColumn);
    column->addWidget(wrappingHint(
        QStringLiteral("production.selecciona.una.capa.en.el.lienzo.para.editar.tex"),
        UiTextStyle::caption, UiColor::secondary, panel));
    return panel;
}

QWidget* TitleCardInspector::buildLayerPanel(const ProductionTitleCardLayer& layer)
{
    auto* panel = new SlideRoundedPanel(this);
    panel->setObjectName(QStringLiteral("titleCardLayerPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(14);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(new UiSymbolView(titleCardLayerKindSymbol(layer.kind), uiColor(UiColor::secondary),
                                       uiTextStylePixelSize(UiTextStyle::subheadline), 22, panel));
    QFont headline = uiFont(UiTextStyle::subheadline);
    headline.setWeight(QFont::DemiBold);
    auto* name = new ElidedLabel(titleCardLayerName(layer), Qt::ElideRight, panel);
    name->setObjectName(QStringLiteral("layerPanelName"));
    name->setFont(headline);
    m_controls.layerName = name;
    header->addWidget(name, 1);
    header->addWidget(new KindCapsule(localizedAppString(titleKey(layer.kind)), panel));
    column->addLayout(header);

    if (layer.kind == LayerKind::text)
        column->addWidget(buildTextControls(panel));
    else
        buildPictureControls(panel, column, layer.kind == LayerKind::importedImage);
    column->addWidget(buildOrderBlock(panel));
    return panel;
}

QWidget* TitleCardInspector::buildTextControls(QWidget* panel)
{
    auto* box = new QWidget(panel);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* textColumn = new QVBoxLayout();
    textColumn->setSpacing(6);
    textColumn->addWidget(caption(QStringLiteral("production.texto"), box));
    m_controls.text = new QPlainTextEdit(box);
    m_controls.text->setObjectName(QStringLiteral("layerTextField"));
    m_controls.text->setPlaceholderText(localizedAppString(QStringLiteral("production.escribe.aqui")));
    m_controls.text->setAccessibleName(localizedAppString(QStringLiteral("production.texto")));
    m_controls.text->setTabChangesFocus(true);
    const QFontMetricsF metrics(m_controls.text->font());
    const int frame = 2 * m_controls.text->frameWidth() + 8;
    m_controls.text->setMinimumHeight(int(std::ceil(2 * metrics.lineSpacing())) + frame);
    m_controls.text->setMaximumHeight(int(std::ceil(4 * metrics.lineSpacing())) + frame);
    connect(m_controls.text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_controls.text->toPlainText();
        editLayer([&](ProductionTitleCardConfig& config, const QUuid& id) {
            config.setLayerText(id, text);
        });
    });
    textColumn->addWidget(m_controls.text);
    column->addLayout(textColumn);

    auto* fontRow = new QHBoxLayout();
    fontRow->setSpacing(10);
    auto* fontColumn = new QVBoxLayout();
    fontColumn->setSpacing(6);
    fontColumn->addWidget(caption(QStringLiteral("production.fuente"), box));
    m_controls.font = new QComboBox(box);
    m_controls.font->setObjectName(QStringLiteral("layerFontPicker"));
    m_controls.font->setAccessibleName(localizedAppString(QStringLiteral("production.fuente")));
    m_controls.font->addItems(titleCardFontNames());
    connect(m_controls.font, &QComboBox::activated, this, [this](int index) {
        const QString name = titleCardFontNames().value(index);
        editLayer([&](ProductionTitleCardConfig& config, const QUuid& id) {
            config.setLayerTextFontName(id, name == QLatin1String("System")
                                                ? std::nullopt
                                                : std::optional<QString>(name));
        });
    });
    fontColumn->addWidget(m_controls.font);
    fontRow->addLayout(fontColumn, 1);
    auto* weightColumn = new QVBoxLayout();
    weightColumn->setSpacing(6);
    weightColumn->addWidget(caption(QStringLiteral("production.peso"), box));
    m_controls.weight = new QComboBox(box);
    m_controls.weight->setObjectName(QStringLiteral("layerWeightPicker"));
    m_controls.weight->setAccessibleName(localizedAppString(QStringLiteral("production.peso")));
    m_controls.weight->setFixedWidth(108);
    for (PlayDiagramFontWeight weight : allPlayDiagramFontWeights())
        m_controls.weight->addItem(localizedAppString(titleKey(weight)), int(weight));
    connect(m_controls.weight, &QComboBox::activated, this, [this](int index) {
        const auto weight = PlayDiagramFontWeight(m_controls.weight->itemData(index).toInt());
        editLayer([&](ProductionTitleCardConfig& config, const QUuid& id) {
            config.setLayerTextFontWeight(id, weight);
        });
    });
    weightColumn->addWidget(m_controls.weight);
    fontRow->addLayout(weightColumn);
    column->addLayout(fontRow);

    column->addWidget(percentRow(QStringLiteral("production.tamano.de.fuente"), 35, 100,
                                 &m_controls.fontSize,
                                 [this](int value) {
                                     editLayer([&](ProductionTitleCardConfig& config,
                                                   const QUuid& id) {
                                         config.setLayerTextFontScale(id, value / 100.0);
                                     });
                                 },
                                 box));
    column->addWidget(colorSection(
        QStringLiteral("diagram.color"), titleCardTextColorPresets(), true,
        [this](const QString& hex) {
            editLayer([&](ProductionTitleCardConfig& config, const QUuid& id) {
                config.setLayerTextColorHex(id, hex);
            });
        },
        box));
    column->addWidget(horizontalDivider(box));
    column->addWidget(caption(QStringLiteral("production.cajon.de.texto"), box, true));
    const auto frameRow = [this, box](const QString& key, int minimum, int maximum,
                                      QSlider** slider,
                                      double ProductionTitleCardElementFrame::*component) {
        return percentRow(key, minimum, maximum, slider,
                          [this, component](int value) {
                              setFrameComponent([&](ProductionTitleCardElementFrame& frame) {
                                  frame.*component = value / 100.0;
                              });
                          },
                          box);
    };
    column->addWidget(frameRow(QStringLiteral("production.ancho"), 6, 96, &m_controls.width,
                               &ProductionTitleCardElementFrame::width));
    column->addWidget(frameRow(QStringLiteral("production.alto"), 4, 96, &m_controls.height,
                               &ProductionTitleCardElementFrame::height));
    column->addWidget(horizontalDivider(box));
    column->addWidget(caption(QStringLiteral("production.posicion"), box, true));
    column->addWidget(frameRow(QStringLiteral("production.horizontal"), 5, 95,
                               &m_controls.horizontal, &ProductionTitleCardElementFrame::centerX));
    column->addWidget(frameRow(QStringLiteral("production.vertical"), 5, 95, &m_controls.vertical,
                               &ProductionTitleCardElementFrame::centerY));
    column->addWidget(percentRow(QStringLiteral("production.transparencia"), 0, 100,
                                 &m_controls.opacity,
                                 [this](int value) {
                                     editLayer([&](ProductionTitleCardConfig& config,
                                                   const QUuid& id) {
                                         config.setLayerOpacity(id, value / 100.0);
                                     });
                                 },
                                 box));
    return box;
}

void TitleCardInspector::buildPictureControls(QWidget* panel, QVBoxLayout* column,
                                              bool isImported)
{
    if (isImported) {
        auto* fileRow = new QHBoxLayout();
        fileRow->addWidget(caption(QStringLiteral("production.archivo"), panel));
        m_controls.fileName = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                              uiColor(UiColor::secondary), true, panel);
        m_controls.fileName->setObjectName(QStringLiteral("layerFileName"));
        m_controls.fileName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fileRow->addWidget(m_controls.fileName, 1);
        column->addLayout(fileRow);
        column->addWidget(horizontalDivider(panel));
    }
    column->addWidget(percentRow(QStringLiteral("production.transparencia"), 0, 100,
                                 &m_controls.opacity,
                                 [this](int value) {
                                     editLayer([&](ProductionTitleCardConfig& config,
                                                   const QUuid& id) {
                                         config.setLayerOpacity(id, value / 100.0);
                                     });
                                 },
                                 panel));
    column->addWidget(horizontalDivider(panel));
    column->addWidget(caption(QStringLiteral("production.tamano"), panel, true));
    const auto frameRow = [this, panel](const QString& key, int minimum, int maximum,
                                        QSlider** slider,
                                        double ProductionTitleCardElementFrame::*component) {
        return percentRow(key, minimum, maximum, slider,
                          [this, component](int value) {
                              setFrameComponent([&](ProductionTitleCardElementFrame& frame) {
                                  frame.*component = value / 100.0;
                              });
                          },
                          panel);
    };
    column->addWidget(frameRow(QStringLiteral("production.ancho"), 6, 96, &m_controls.width,
                               &ProductionTitleCardElementFrame::width));
    column->addWidget(frameRow(QStringLiteral("production.alto"), 4, 96, &m_controls.height,
                               &ProductionTitleCardElementFrame::height));
    column->addWidget(horizontalDivider(panel));
    column->addWidget(caption(QStringLiteral("production.posicion"), panel, true));
    column->addWidget(frameRow(QStringLiteral("production.horizontal"), 5, 95,
                               &m_controls.horizontal, &ProductionTitleCardElementFrame::centerX));
    column->addWidget(frameRow(QStringLiteral("production.vertical"), 5, 95, &m_controls.vertical,
                               &ProductionTitleCardElementFrame::centerY));
    if (isImported) {
        m_controls.replaceImage = new QPushButton(
            localizedAppString(QStringLiteral("production.reemplazar.imagen")), panel);
        m_controls.replaceImage->setObjectName(QStringLiteral("replaceImageButton"));
        applyButtonLook(m_controls.replaceImage, UiButtonLook::bordered);
        connect(m_controls.replaceImage, &QPushButton::clicked, this,
                [this] { m_sheet.replaceSelectedImage(); });
        column->addWidget(m_controls.replaceImage, 0, Qt::AlignLeft);
    }
}

QWidget* TitleCardInspector::buildOrderBlock(QWidget* panel)
{
    auto* block = new QWidget(panel);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(horizontalDivider(block));
    column->addWidget(caption(QStringLiteral("production.orden"), block, true));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    m_controls.sendBackward =
        new QPushButton(localizedAppString(QStringLiteral("production.enviar.detras")), block);
    m_controls.sendBackward->setObjectName(QStringLiteral("sendLayerBackwardButton"));
    m_controls.bringForward =
        new QPushButton(localizedAppString(QStringLiteral("production.traer.delante")), block);
    m_controls.bringForward->setObjectName(QStringLiteral("bringLayerForwardButton"));
    for (QPushButton* button : {m_controls.sendBackward, m_controls.bringForward})
        applyButtonLook(button, UiButtonLook::bordered);
    connect(m_controls.sendBackward, &QPushButton::clicked, this, [this] {
        editLayer([](ProductionTitleCardConfig& config, const QUuid& id) {
            config.moveLayerBackward(id);
        });
    });
    connect(m_controls.bringForward, &QPushButton::clicked, this, [this] {
        editLayer([](ProductionTitleCardConfig& config, const QUuid& id) {
            config.moveLayerForward(id);
        });
    });
    buttons->addWidget(m_controls.sendBackward);
    buttons->addWidget(m_controls.bringForward);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(
        wrappingHint(QStringLiteral("production.las.capas.de.arriba.en.la.lista.quedan.delante.e"),
                     UiTextStyle::caption2, UiColor::tertiary, block));
    return block;
}

QWidget* TitleCardInspector::percentRow(const QString& titleKey, int minimum, int maximum,
                                        QSlider** slider, std::function<void(int)> write,
                                        QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout();
    const QString title = localizedIfKey(titleKey);
    line->addWidget(makeStyledLabel(title, uiFont(UiTextStyle::subheadline),
                                    uiColor(UiColor::primary), false, row));
    line->addStretch(1);
    auto* value = makeStyledLabel(QString(), uiFont(UiTextStyle::caption, true),
                                  uiColor(UiColor::secondary), false, row);
    line->addWidget(value);
    column->addLayout(line);
    *slider = new QSlider(Qt::Horizontal, row);
    (*slider)->setRange(minimum, maximum);
    (*slider)->setSingleStep(1);
    (*slider)->setAccessibleName(title);
    (*slider)->setObjectName(titleKey.section(u'.', -1) + QStringLiteral("Slider"));
    connect(*slider, &QSlider::valueChanged, this, [value, write](int newValue) {
        value->setText(percentText(newValue));
        write(newValue);
    });
    column->addWidget(*slider);
    m_controls.percentValues.append({*slider, value});
    return row;
}

QWidget* TitleCardInspector::colorSection(const QString& title,
                                          const QList<TitleCardColorPreset>& presets, bool round,
                                          std::function<void(const QString&)> write,
                                          QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout();
    top->setSpacing(12);
    top->addWidget(caption(title, section));
    top->addStretch(1);
    top->addSpacing(8);
    auto* wellColumn = new QVBoxLayout();
    wellColumn->setSpacing(4);
    wellColumn->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("production.personalizado")),
                                          uiFont(UiTextStyle::caption2), uiColor(UiColor::tertiary),
                                          false, section),
                          0, Qt::AlignRight);
    m_controls.colorWell = new HexColorWellView(QString(), section);
    m_controls.colorWell->setObjectName(QStringLiteral("layerColorWell"));
    m_controls.colorWell->setFixedSize(32, 24);
    connect(m_controls.colorWell, &HexColorWellView::colorHexChanged, this, write);
    wellColumn->addWidget(m_controls.colorWell, 0, Qt::AlignRight);
    top->addLayout(wellColumn);
    column->addLayout(top);
    auto* swatches = new QHBoxLayout();
    swatches->setSpacing(10);
    for (const TitleCardColorPreset& preset : presets) {
        auto* swatch =
            new SlideColorSwatch(localizedAppString(preset.name), preset.hex, round, section);
        connect(swatch, &QAbstractButton::clicked, this, [write, hex = preset.hex] { write(hex); });
        swatches->addWidget(swatch);
        m_controls.swatches.append(swatch);
    }
    swatches->addStretch(1);
    column->addLayout(swatches);
    return section;
}

void TitleCardInspector::editLayer(
    const std::function<void(ProductionTitleCardConfig&, const QUuid&)>& edit)
{
    const std::optional<QUuid> selected = m_sheet.selectedLayerId();
    if (!selected)
        return;
    m_sheet.editConfig([&](ProductionTitleCardConfig& config) { edit(config, *selected); });
}

void TitleCardInspector::setFrameComponent(
    const std::function<void(ProductionTitleCardElementFrame&)>& set)
{
    const std::optional<ProductionTitleCardLayer> layer = boundLayer();
    if (!layer)
        return;
    ProductionTitleCardElementFrame frame = layer->frame;
    set(frame);
    m_sheet.editConfig(
        [&](ProductionTitleCardConfig& config) { config.setLayerFrame(layer->id, frame); });
}

void TitleCardInspector::refreshColorSection(const QString& current)
{
    for (SlideColorSwatch* swatch : std::as_const(m_controls.swatches))
        swatch->setChosen(swatch->hex() == current);
    if (m_controls.colorWell)
        m_controls.colorWell->setColorHex(current);
}

void TitleCardInspector::refreshValues()
{
    const auto setSlider = [](QSlider* slider, int value) {
        if (!slider)
            return;
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    };
    if (m_controls.cardPanel) {
        const std::optional<QString> stored = m_sheet.config().backgroundColorHex;
        const QString trimmed = stored.value_or(QString()).trimmed();
        refreshColorSection(trimmed.isEmpty() ? QStringLiteral("#000000") : trimmed);
        m_controls.duration->refresh();
        m_controls.durationValue->setText(localizedDecimal(m_sheet.durationSeconds().value(), 1) +
                                          QStringLiteral(" s"));
    }
    const std::optional<ProductionTitleCardLayer> layer = boundLayer();
    if (m_controls.layerPanel && layer) {
        if (auto* name = static_cast<ElidedLabel*>(m_controls.layerName))
            name->setText(titleCardLayerName(*layer));
        if (m_controls.text && m_controls.text->toPlainText() != layer->text.value_or(QString())) {
            const QSignalBlocker blocker(m_controls.text);
            m_controls.text->setPlainText(layer->text.value_or(QString()));
        }
        if (m_controls.font) {
            const QString name = layer->textFontName.value_or(QStringLiteral("System"));
            const QSignalBlocker blocker(m_controls.font);
            const int index = titleCardFontNames().indexOf(name);
            if (index >= 0) {
                m_controls.font->setCurrentIndex(index);
            } else {
                // A font stored elsewhere is shown as it is.
                if (m_controls.font->count() == titleCardFontNames().size())
                    m_controls.font->addItem(name);
                m_controls.font->setItemText(titleCardFontNames().size(), name);
                m_controls.font->setCurrentIndex(titleCardFontNames().size());
            }
        }
        if (m_controls.weight) {
            const PlayDiagramFontWeight weight = layer->textFontWeight.value_or(
                isFirstTextLayer(layer->id) ? PlayDiagramFontWeight::bold
                                            : PlayDiagramFontWeight::regular);
            const QSignalBlocker blocker(m_controls.weight);
            m_controls.weight->setCurrentIndex(m_controls.weight->findData(int(weight)));
        }
        setSlider(m_controls.fontSize, titleCardFontSizePercent(layer->textFontScale));
        setSlider(m_controls.opacity, titleCardOpacityPercent(layer->opacity));
        setSlider(m_controls.width, titleCardPercent(layer->frame.width));
        setSlider(m_controls.height, titleCardPercent(layer->frame.height));
        setSlider(m_controls.horizontal, titleCardPercent(layer->frame.centerX));
        setSlider(m_controls.vertical, titleCardPercent(layer->frame.centerY));
        if (layer->kind == LayerKind::text)
            refreshColorSection(layer->resolvedTextColorHex());
        if (m_controls.fileName)
            m_controls.fileName->setText(
                layer->imageFilename.value_or(
                    localizedAppString(QStringLiteral("production.sin.archivo"))));
        ProductionTitleCardConfig working = m_sheet.config();
        working.materializeLayers();
        working.normalizeLayerFrames();
        const QList<ProductionTitleCardLayer> layers = working.effectiveLayers();
        qsizetype index = -1;
        for (qsizetype i = 0; i < layers.size(); ++i) {
            if (layers.at(i).id == layer->id) {
                index = i;
                break;
            }
        }
        m_controls.sendBackward->setEnabled(index > 0);
        m_controls.bringForward->setEnabled(index >= 0 && index < layers.size() - 1);
    }
    for (const auto& [slider, value] : std::as_const(m_controls.percentValues))
        value->setText(percentText(slider->value()));
}
