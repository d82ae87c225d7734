#include "production/slides/ProductionTitleCardSheet.h"

#include "platform/Localization.h"
#include "platform/VideoBookmark.h"
#include "production/slides/ProductionTitleCardCanvasView.h"
#include "production/slides/SlideSheetParts.h"
#include "production/slides/TitleCardImagePicker.h"
#include "production/slides/TitleCardProperties.h"
#include "ui/SidewaysStripScrollArea.h"
#include "ui/UiAlerts.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kMinSheetWidth = 1120;
constexpr double kMinSheetHeight = 740;
constexpr int kInspectorWidth = 360;
constexpr double kCanvasRadius = 10;

QFrame* divider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QPainterPath roundedShape(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, kCanvasRadius, kCanvasRadius);
    return path;
}

// The border over the canvas: takes no clicks.
class CanvasBorder final : public QWidget {
public:
    explicit CanvasBorder(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.12), 1));
        painter.drawPath(roundedShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
};

// Keeps the canvas at 16:9 within the space it has, clipped to a rounded rectangle.
class CanvasFrame final : public QWidget {
public:
    CanvasFrame(ProductionTitleCardCanvasView* canvas, QWidget* parent)
        : QWidget(parent), m_canvas(canvas), m_border(new CanvasBorder(this))
    {
        m_canvas->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(320, 180);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize fitted = QSize(16, 9).scaled(size(), Qt::KeepAspectRatio);
        const QRect area(QPoint(0, 0), fitted);
        m_canvas->setGeometry(area);
        m_canvas->setMask(QRegion(roundedShape(QRectF(QPointF(0, 0), QSizeF(fitted)))
                                      .toFillPolygon()
                                      .toPolygon()));
        m_border->setGeometry(area);
        m_border->raise();
    }

private:
    ProductionTitleCardCanvasView* m_canvas;
    CanvasBorder* m_border;
};

QPushButton* actionButton(const QString& key, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(uiSymbolIcon(symbol), localizedAppString(key), parent);
    applyButtonLook(button, UiButtonLook::bordered);
    return button;
}

} // namespace

ProductionTitleCardSheet::ProductionTitleCardSheet(UiBinding<ProductionTitleCardConfig> config,
                                                   UiBinding<double> durationSeconds,
                                                   bool isEditing, std::function<void()> onSave,
                                                   std::function<void()> onCancel,
                                                   QWidget* parent,
                                                   std::shared_ptr<TitleCardImagePicker> imagePicker)
    : ModalSheet(parent), makeBookmark(VideoBookmark::create), m_config(std::move(config)),
      m_durationSeconds(std::move(durationSeconds)), m_onSave(std::move(onSave)),
      m_onCancel(std::move(onCancel)),
      m_picker(imagePicker ? std::move(imagePicker) : defaultTitleCardImagePicker())
{
    setObjectName(QStringLiteral("titleCardSheet"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSizeF size =
        sheetSize(screen ? std::optional<QRectF>(screen->availableGeometry()) : std::nullopt);
    // The sheet's own layout holds the body; the sheet takes the body's size.
    auto* sheetBody = new QWidget(this);
    sheetBody->setFixedSize(int(std::lround(size.width())), int(std::lround(size.height())));
    ModalSheet::layout()->addWidget(sheetBody);
    setWindowTitle(localizedAppString(isEditing ? QStringLiteral("production.editar.portada")
                                                : QStringLiteral("production.anadir.portada")));

    auto* layout = new QVBoxLayout(sheetBody);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader(isEditing));
    layout->addWidget(divider(Qt::Horizontal, this));
    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildLeftColumn(), 1);
    body->addWidget(divider(Qt::Vertical, this));
    auto* column = new QScrollArea(this);
    column->setObjectName(QStringLiteral("titleCardInspectorColumn"));
    column->setFixedWidth(kInspectorWidth);
    column->setWidgetResizable(true);
    column->setFrameShape(QFrame::NoFrame);
    column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->setBackgroundRole(QPalette::Window);
    m_inspector = new TitleCardInspector(*this, column);
    column->setWidget(m_inspector);
    body->addWidget(column);
    layout->addLayout(body, 1);

    auto* remove = new QShortcut(QKeySequence::Delete, this);
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, [this] { deleteSelectedLayer(); });
    refresh();
}

ProductionTitleCardSheet::~ProductionTitleCardSheet() = default;

QSizeF ProductionTitleCardSheet::sheetSize(const std::optional<QRectF>& visibleFrame)
{
    if (!visibleFrame)
        return {1203.2, 740};
    return {std::max(0.94 * visibleFrame->width(), kMinSheetWidth),
            std::max(0.9 * visibleFrame->height(), kMinSheetHeight)};
}

QWidget* ProductionTitleCardSheet::buildHeader(bool isEditing)
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setWeight(QFont::DemiBold);
    row->addWidget(makeStyledLabel(windowTitle(), titleFont, uiColor(UiColor::primary), false,
                                   header));
    row->addStretch(1);
    m_cancel = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), header);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    m_save = new QPushButton(localizedAppString(isEditing ? QStringLiteral("app.guardar")
                                                          : QStringLiteral("production.anadir")),
                             header);
    m_save->setObjectName(QStringLiteral("saveButton"));
    applyButtonLook(m_save, UiButtonLook::prominent);
    // Return saves.
    m_save->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    row->addWidget(m_cancel);
    row->addWidget(m_save);
    return header;
}

QWidget* ProductionTitleCardSheet::buildLeftColumn()
{
    auto* left = new QWidget(this);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* canvasHeader = new QHBoxLayout();
    QFont headerFont = uiFont(UiTextStyle::subheadline);
    headerFont.setWeight(QFont::DemiBold);
    canvasHeader->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("production.lienzo")),
                                            headerFont, uiColor(UiColor::secondary), false, left));
    canvasHeader->addStretch(1);
    canvasHeader->addWidget(makeStyledLabel(
        localizedAppString(
            QStringLiteral("production.arrastra.para.mover.esquinas.para.redimensionar")),
        uiFont(UiTextStyle::caption), uiColor(UiColor::tertiary), false, left));
    column->addLayout(canvasHeader);

    m_canvas = new ProductionTitleCardCanvasView(left);
    m_canvas->setEditing(true);
    m_canvas->setSlideLayout(ProductionStaticSlideLayout::preview);
    m_canvas->onSelectLayer = [this](const QUuid& id) { selectLayer(id); };
    m_canvas->onUpdateLayerFrame = [this](const QUuid& id,
                                          const ProductionTitleCardElementFrame& frame) {
        updateLayerFrame(id, frame);
    };
    column->addWidget(new CanvasFrame(m_canvas, left), 1);

    auto* layerSection = new QVBoxLayout();
    layerSection->setSpacing(10);
    layerSection->addWidget(buildChipStrip());
    layerSection->addWidget(buildActionBar());
    column->addLayout(layerSection);
    return left;
}

QWidget* ProductionTitleCardSheet::buildChipStrip()
{
    // Chips past the sheet's width scroll sideways, with the bar to tell.
    auto* strip = new SidewaysStripScrollArea(this);
    strip->setObjectName(QStringLiteral("titleCardChipStrip"));
    auto* content = new QWidget(strip);
    m_chipRow = new QHBoxLayout(content);
    m_chipRow->setContentsMargins(0, 2, 0, 2);
    m_chipRow->setSpacing(8);
    m_chipRow->addStretch(1);
    strip->setRow(content);
    const int chipHeight = SlideChipButton(QString(), QString()).sizeHint().height();
    strip->setRowHeight(chipHeight + 4);
    return strip;
}

QWidget* ProductionTitleCardSheet::buildActionBar()
{
    auto* bar = new SlideRoundedPanel(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_addText = actionButton(QStringLiteral("production.anadir.texto"),
                             QStringLiteral("textformat"), bar);
    m_addText->setObjectName(QStringLiteral("addTextLayerButton"));
    m_addImage = actionButton(QStringLiteral("production.anadir.imagen"),
                              QStringLiteral("photo.badge.plus"), bar);
    m_addImage->setObjectName(QStringLiteral("addImageLayerButton"));
    m_delete = actionButton(QStringLiteral("app.eliminar"), QStringLiteral("trash"), bar);
    m_delete->setObjectName(QStringLiteral("deleteLayerButton"));
    applyButtonLook(m_delete, UiButtonLook::borderedDestructive);
    connect(m_addText, &QPushButton::clicked, this, [this] { addTextLayer(); });
    connect(m_addImage, &QPushButton::clicked, this, [this] { addImageLayer(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteSelectedLayer(); });
    row->addWidget(m_addText);
    row->addWidget(m_addImage);
    row->addStretch(1);
    row->addSpacing(12);
    row->addWidget(m_delete);
    return bar;
}

const ProductionTitleCardConfig& ProductionTitleCardSheet::workingCopy() const
{
    const ProductionTitleCardConfig bound = m_config.value();
    if (!m_workingSource || !(*m_workingSource == bound)) {
        m_workingSource = bound;
        m_working = bound;
        m_working.materializeLayers();
        m_working.normalizeLayerFrames();
    }
    return m_working;
}

std::optional<ProductionTitleCardLayer> ProductionTitleCardSheet::selectedLayer() const
{
    if (!m_selectedLayerId)
        return std::nullopt;
    for (const ProductionTitleCardLayer& layer : workingCopy().effectiveLayers()) {
        if (layer.id == *m_selectedLayerId)
            return layer;
    }
    return std::nullopt;
}

void ProductionTitleCardSheet::writeConfig(const ProductionTitleCardConfig& config)
{
    m_config.write(config);
    refresh();
    emit configChanged();
}

void ProductionTitleCardSheet::editConfig(const std::function<void(ProductionTitleCardConfig&)>& edit)
{
    ProductionTitleCardConfig config = m_config.value();
    edit(config);
    writeConfig(config);
}

void ProductionTitleCardSheet::setDuration(double seconds)
{
    m_durationSeconds.write(seconds);
}

void ProductionTitleCardSheet::prepareLayersOnAppear()
{
    editConfig([](ProductionTitleCardConfig& config) {
        config.materializeLayers();
        config.ensureBrandLogoLayer();
    });
}

void ProductionTitleCardSheet::selectLayer(const std::optional<QUuid>& layerId)
{
    if (m_selectedLayerId == layerId)
        return;
    m_selectedLayerId = layerId;
    refresh();
    emit selectionChanged();
}

void ProductionTitleCardSheet::updateLayerFrame(const QUuid& layerId,
                                                const ProductionTitleCardElementFrame& frame)
{
    editConfig([&](ProductionTitleCardConfig& config) { config.setLayerFrame(layerId, frame); });
}

void ProductionTitleCardSheet::addTextLayer()
{
    // The layer's text is the user's from now on: written in the language of the moment, then kept.
    const QString text = localizedAppString(QStringLiteral("production.nuevo.texto"));
    editConfig([&text](ProductionTitleCardConfig& config) { config.addTextLayer(text); });
    std::optional<QUuid> last;
    for (const ProductionTitleCardLayer& layer : m_config.value().effectiveLayers()) {
        if (layer.kind == ProductionTitleCardLayerKind::text)
            last = layer.id;
    }
    selectLayer(last);
}

std::optional<QByteArray> ProductionTitleCardSheet::bookmarkForPickedFile(const QString& path)
{
    const std::optional<QByteArray> bookmark = makeBookmark ? makeBookmark(path) : std::nullopt;
    if (bookmark)
        return bookmark;
    // Nothing is added; the user hears why.
    auto* box = new QMessageBox(QMessageBox::Warning,
                                localizedAppString(QStringLiteral("production.no.se.pudo.usar.la.imagen")),
                                localizedAppString(QStringLiteral(
                                    "production.no.se.pudo.guardar.una.referencia.a.la.imagen")),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("imageBookmarkFailedAlert"));
    box->setInformativeText(QFileInfo(path).fileName());
    box->setAttribute(Qt::WA_DeleteOnClose);
    uiKeepAlertTitleWhole(box);
    box->open();
    return std::nullopt;
}

void ProductionTitleCardSheet::pickImage(
    std::function<void(const QString& path, const QByteArray& bookmark)> use)
{
    QPointer<ProductionTitleCardSheet> sheet(this);
    m_picker->chooseTitleCardImage(this, [sheet, use](const std::optional<QString>& path) {
        if (!sheet || !path)
            return;
        if (const auto bookmark = sheet->bookmarkForPickedFile(*path))
            use(*path, *bookmark);
    });
}

void ProductionTitleCardSheet::addImageLayer()
{
    pickImage([this](const QString& path, const QByteArray& bookmark) {
        editConfig([&](ProductionTitleCardConfig& config) {
            config.addImportedImageLayer(QUrl::fromLocalFile(path), bookmark,
                                         QFileInfo(path).fileName());
        });
        std::optional<QUuid> last;
        for (const ProductionTitleCardLayer& layer : m_config.value().effectiveLayers()) {
            if (layer.kind == ProductionTitleCardLayerKind::importedImage)
                last = layer.id;
        }
        selectLayer(last);
    });
}

void ProductionTitleCardSheet::replaceSelectedImage()
{
    if (!m_selectedLayerId)
        return;
    const QUuid layerId = *m_selectedLayerId;
    pickImage([this, layerId](const QString& path, const QByteArray& bookmark) {
        editConfig([&](ProductionTitleCardConfig& config) {
            config.replaceLayerImage(layerId, QUrl::fromLocalFile(path), bookmark,
                                     QFileInfo(path).fileName());
        });
    });
}

void ProductionTitleCardSheet::deleteSelectedLayer()
{
    if (!m_selectedLayerId)
        return;
    const QUuid removed = *m_selectedLayerId;
    editConfig([&](ProductionTitleCardConfig& config) {
        config.materializeLayers();
        config.layers->removeIf(
            [&](const ProductionTitleCardLayer& layer) { return layer.id == removed; });
        config.syncLegacyFieldsFromLayers();
        // With no layer left the card would be drawn from layers made anew at every look, whose
        // ids no selection or edit could hold: they are stored at once.
        if (config.layers->isEmpty())
            config.materializeLayers();
    });
    const QList<ProductionTitleCardLayer> remaining = m_config.value().effectiveLayers();
    selectLayer(remaining.isEmpty() ? std::nullopt : std::optional<QUuid>(remaining.first().id));
}

void ProductionTitleCardSheet::setSaveCondition(
    std::function<bool(const ProductionTitleCardConfig&)> condition)
{
    m_saveCondition = std::move(condition);
    refresh();
}

bool ProductionTitleCardSheet::canSave() const
{
    const ProductionTitleCardConfig config = m_config.value();
    return config.hasVisibleText() && (!m_saveCondition || m_saveCondition(config));
}

void ProductionTitleCardSheet::save()
{
    if (!canSave())
        return;
    editConfig([](ProductionTitleCardConfig& config) {
        config.materializeLayers();
        config.ensureBrandLogoLayer();
        config.normalize();
        config.syncLegacyFieldsFromLayers();
    });
    if (m_onSave)
        m_onSave();
}

void ProductionTitleCardSheet::cancel()
{
    if (m_onCancel)
        m_onCancel();
}

void ProductionTitleCardSheet::cancelFromKeyboard()
{
    cancel();
}

void ProductionTitleCardSheet::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    prepareLayersOnAppear();
}

void ProductionTitleCardSheet::refresh()
{
    const ProductionTitleCardConfig& working = workingCopy();
    m_canvas->setConfig(working);
    m_canvas->setSelectedLayerId(m_selectedLayerId);
    m_save->setEnabled(canSave());
    m_delete->setEnabled(m_selectedLayerId.has_value());
    m_delete->setToolTip(localizedAppString(
        m_selectedLayerId ? QStringLiteral("production.eliminar.capa.supr")
                          : QStringLiteral("production.selecciona.una.capa.para.eliminar")));
    rebuildChips();
    m_inspector->refresh();
}

void ProductionTitleCardSheet::rebuildChips()
{
    struct ChipSpec {
        QString symbol;
        QString label;
        std::optional<QUuid> layerId;
    };
    QList<ChipSpec> specs{{QStringLiteral("rectangle.fill"),
                           localizedAppString(QStringLiteral("production.portada")), std::nullopt}};
    for (const ProductionTitleCardLayer& layer : workingCopy().effectiveLayers()) {
        specs.append({titleCardLayerKindSymbol(layer.kind), titleCardLayerName(layer), layer.id});
    }
    // Chips are made anew only when the strip changes, so a click is never lost to a rebuild.
    bool same = specs.size() == m_chips.size();
    for (qsizetype i = 0; same && i < specs.size(); ++i)
        same = m_chips.at(i)->label() == specs.at(i).label &&
               m_chips.at(i)->property("layerId").toUuid() == specs.at(i).layerId.value_or(QUuid());
    if (!same) {
        for (SlideChipButton* chip : std::as_const(m_chips))
            chip->deleteLater();
        m_chips.clear();
        for (const ChipSpec& spec : specs) {
            auto* chip = new SlideChipButton(spec.symbol, spec.label, m_chipRow->parentWidget());
            chip->setProperty("layerId", spec.layerId.value_or(QUuid()));
            const std::optional<QUuid> target = spec.layerId;
            connect(chip, &QAbstractButton::clicked, this, [this, target] { selectLayer(target); });
            m_chipRow->insertWidget(m_chipRow->count() - 1, chip);
            m_chips.append(chip);
        }
    }
    for (qsizetype i = 0; i < specs.size(); ++i)
        m_chips.at(i)->setSelectedChip(specs.at(i).layerId == m_selectedLayerId);
}
