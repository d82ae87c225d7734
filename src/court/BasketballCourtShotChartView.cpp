#include "court/BasketballCourtShotChartView.h"

#include "court/CourtFontWeight.h"
#include "court/CourtShotChartCanvas.h"
#include "court/CourtShotChartInteraction.h"
#include "court/CourtShotListColumn.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kHeatmapListHeight = 484;
constexpr int kScatterListHeight = 448;

QLabel* label(const QString& text, UiTextStyle style, QWidget* parent, const QString& name = {})
{
    auto* result = new QLabel(text, parent);
    result->setFont(uiFont(style));
    if (!name.isEmpty())
        result->setObjectName(name);
    return result;
}

} // namespace

BasketballCourtShotChartView::BasketballCourtShotChartView(QWidget* parent)
    : QWidget(parent), m_interaction(new CourtShotChartInteraction(this))
{
    setObjectName(QStringLiteral("basketballCourtShotChartView"));
    // The chart always lies on white, whatever the desktop's colours.
    setPalette(QApplication::style()->standardPalette());
    setFixedWidth(chartWidth);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 6);
    root->setSpacing(16);
    root->addWidget(makeHeader());

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_canvas = new CourtShotChartCanvas(m_interaction, this);
    m_list = new CourtShotListColumn(m_interaction, this);
    row->addWidget(m_canvas, 0, Qt::AlignTop);
    row->addWidget(m_list, 0, Qt::AlignTop);
    row->addStretch(1);
    root->addLayout(row);
    root->addWidget(makePercentageRow());
    refresh();
}

BasketballCourtShotChartView::~BasketballCourtShotChartView() = default;

QWidget* BasketballCourtShotChartView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    const QColor primary = uiColor(UiColor::primary, palette());
    if (uiHasSymbol(QStringLiteral("basketball"))) {
        auto* icon = new QLabel(header);
        icon->setPixmap(
            uiSymbolPixmap(QStringLiteral("basketball"), 14, primary, devicePixelRatioF()));
        titleRow->addWidget(icon);
    }
    auto* title = label(localizedAppString(QStringLiteral("court.vista.de.pista")),
                        UiTextStyle::subheadline, header, QStringLiteral("courtChartTitle"));
    title->setFont(courtWeightedFont(title->font(), QFont::DemiBold));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    auto* countCaption = label(localizedAppString(QStringLiteral("court.marcas.con.coordenada")),
                               UiTextStyle::subheadline, header);
    uiApplyTextColor(countCaption, CourtChartColors::chartTextGrey());
    m_count = label(QStringLiteral("0"), UiTextStyle::subheadline, header,
                    QStringLiteral("courtChartShotCount"));
    m_count->setFont(courtWeightedFont(uiFont(UiTextStyle::subheadline, true), QFont::DemiBold));
    countRow->addWidget(countCaption, 0, Qt::AlignBaseline);
    countRow->addWidget(m_count, 0, Qt::AlignBaseline);
    countRow->addStretch(1);
    column->addLayout(countRow);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    auto* picker = new QWidget(header);
    picker->setObjectName(QStringLiteral("courtChartModePicker"));
    picker->setMaximumWidth(340);
    picker->setToolTip(localizedAppString(
        QStringLiteral("court.tiros.individuales.o.x.o.mapa.de.calor.sobre.la.")));
    picker->setAccessibleName(localizedAppString(QStringLiteral("court.vista.de.pista")));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    for (CourtShotChartDisplayMode mode : allCourtShotChartDisplayModes()) {
        const bool heat = mode == CourtShotChartDisplayMode::heatmap;
        auto* segment = new QToolButton(picker);
        segment->setObjectName(heat ? QStringLiteral("courtChartModeHeatmap")
                                    : QStringLiteral("courtChartModeScatter"));
        segment->setText(localizedAppString(heat ? QStringLiteral("court.mapa.de.calor")
                                                 : QStringLiteral("court.modo.o.x")));
        segment->setCheckable(true);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segments->addWidget(segment);
        m_modeGroup->addButton(segment, int(mode));
    }
    m_modeGroup->button(int(m_mode))->setChecked(true);
    connect(m_modeGroup, &QButtonGroup::idClicked, this,
            [this](int id) { setChartDisplayMode(CourtShotChartDisplayMode(id)); });
    controls->addWidget(picker);

    m_exportButton = new QToolButton(header);
    m_exportButton->setObjectName(QStringLiteral("courtChartExportMenu"));
    m_exportButton->setText(localizedAppString(QStringLiteral("court.exportar.imagen")));
    m_exportButton->setIcon(uiSymbolIcon(QStringLiteral("square.and.arrow.down")));
    m_exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_exportButton->setPopupMode(QToolButton::InstantPopup);
    m_exportButton->setToolTip(localizedAppString(
        QStringLiteral("court.guardar.la.pista.como.png.respeta.filtros.actual")));
    auto* menu = new QMenu(m_exportButton);
    QAction* scatter =
        menu->addAction(localizedAppString(QStringLiteral("court.imagen.o.x.metidos.y.fallados")));
    scatter->setObjectName(QStringLiteral("courtExportScatter"));
    connect(scatter, &QAction::triggered, this,
            [this] { saveShotChartImage(CourtShotChartDisplayMode::scatter); });
    QAction* heat =
        menu->addAction(localizedAppString(QStringLiteral("court.imagen.mapa.de.calor")));
    heat->setObjectName(QStringLiteral("courtExportHeatmap"));
    connect(heat, &QAction::triggered, this,
            [this] { saveShotChartImage(CourtShotChartDisplayMode::heatmap); });
    m_exportButton->setMenu(menu);
    controls->addWidget(m_exportButton);
    controls->addStretch(1);
    column->addLayout(controls);
    return header;
}

QWidget* BasketballCourtShotChartView::makePercentageRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(4);
    auto* sign = label(courtPlatformText(QStringLiteral("%")), UiTextStyle::caption, row);
    uiApplyTextColor(sign, CourtChartColors::chartTextGrey());
    m_percentage = label({}, UiTextStyle::caption, row, QStringLiteral("courtChartPercentage"));
    m_percentage->setFont(courtWeightedFont(uiFont(UiTextStyle::caption, true), QFont::Bold));
    m_detail = label({}, UiTextStyle::caption, row, QStringLiteral("courtChartPercentageDetail"));
    m_detail->setFont(uiFont(UiTextStyle::caption, true));
    uiApplyTextColor(m_detail, CourtChartColors::chartTextGrey());
    layout->addWidget(sign, 0, Qt::AlignBaseline);
    layout->addWidget(m_percentage, 0, Qt::AlignBaseline);
    layout->addWidget(m_detail, 0, Qt::AlignBaseline);
    layout->addStretch(1);
    return row;
}

void BasketballCourtShotChartView::setTaxonomy(const QList<Category>& categories,
                                               const QList<Descriptor>& descriptors)
{
    m_categories = categories;
    m_descriptors = descriptors;
    m_list->setContent(m_snapshot, m_categories, m_descriptors);
}

void BasketballCourtShotChartView::setFilters(const CourtIdSet& categoryFilter,
                                              const CourtIdSet& descriptorOrFilter,
                                              const CourtIdSet& descriptorAndFilter)
{
    m_categoryFilter = categoryFilter;
    m_descriptorOrFilter = descriptorOrFilter;
    m_descriptorAndFilter = descriptorAndFilter;
}

void BasketballCourtShotChartView::setChartSnapshot(const CourtChartSnapshot& snapshot)
{
    m_snapshot = snapshot;
    refresh();
}

void BasketballCourtShotChartView::showSnapshot(const QList<Mark>& marks,
                                                const QList<Category>& categories,
                                                const QList<Descriptor>& descriptors,
                                                const CourtIdSet& categoryFilter,
                                                const CourtIdSet& descriptorOrFilter,
                                                const CourtIdSet& descriptorAndFilter,
                                                const CourtChartSnapshot& snapshot)
{
    m_marks = marks;
    m_categories = categories;
    m_descriptors = descriptors;
    setFilters(categoryFilter, descriptorOrFilter, descriptorAndFilter);
    setChartSnapshot(snapshot);
}

void BasketballCourtShotChartView::setOnMarkPlay(
    std::function<void(const Mark&, const QList<QUuid>&)> callback)
{
    m_interaction->onMarkPlay = std::move(callback);
}

void BasketballCourtShotChartView::setOnMarkDoubleClick(std::function<void(const Mark&)> callback)
{
    m_interaction->onMarkDoubleClick = std::move(callback);
}

void BasketballCourtShotChartView::setChartDisplayMode(CourtShotChartDisplayMode mode)
{
    m_mode = mode;
    if (QAbstractButton* button = m_modeGroup->button(int(mode)))
        button->setChecked(true);
    m_canvas->setDisplayMode(mode);
    // The legend is painted into the court; it is described as one element.
    m_canvas->setAccessibleDescription(
        mode == CourtShotChartDisplayMode::heatmap
            ? courtPlatformText(
                  QStringLiteral("court.escala.de.densidad.del.mapa.de.calor.de.baja.a.a"))
            : QString());
    m_list->setHeight(mode == CourtShotChartDisplayMode::heatmap ? kHeatmapListHeight
                                                                 : kScatterListHeight);
}

std::optional<QUuid> BasketballCourtShotChartView::highlightedMarkId() const
{
    return m_interaction->highlightedMarkId();
}

void BasketballCourtShotChartView::highlightOnHover(const QUuid& markId, bool entered)
{
    m_interaction->highlightOnHover(markId, entered);
}

void BasketballCourtShotChartView::scheduleMarkPlay(const Mark& mark)
{
    QList<QUuid> playlist;
    for (const Mark& listed : m_snapshot.marksWithCoordsSorted)
        playlist.append(listed.id);
    m_interaction->scheduleMarkPlay(mark, playlist);
}

void BasketballCourtShotChartView::handleMarkDoubleClick(const Mark& mark)
{
    m_interaction->handleMarkDoubleClick(mark);
}

CourtShotChartExportComposite
BasketballCourtShotChartView::exportComposite(CourtShotChartDisplayMode mode) const
{
    CourtShotChartExportComposite composite;
    composite.samples = m_snapshot.samples;
    composite.categories = m_categories;
    composite.descriptors = m_descriptors;
    composite.categoryFilter = m_categoryFilter;
    composite.descriptorOrFilter = m_descriptorOrFilter;
    composite.descriptorAndFilter = m_descriptorAndFilter;
    composite.mode = mode;
    return composite;
}

CourtShotChartImageSaver::Result
BasketballCourtShotChartView::saveShotChartImage(CourtShotChartDisplayMode mode)
{
    if (m_snapshot.samples.isEmpty())
        return CourtShotChartImageSaver::Result::nothingToSave;
    return m_saver.save(exportComposite(mode), this);
}

void BasketballCourtShotChartView::refresh()
{
    const bool hasShots = !m_snapshot.samples.isEmpty();
    m_count->setText(QString::number(m_snapshot.samples.size()));
    m_exportButton->setEnabled(hasShots);
    for (QAction* action : m_exportButton->menu()->actions())
        action->setEnabled(hasShots);
    const auto share = courtMadeShareTexts(m_snapshot.knownOutcomeSamples());
    m_percentage->setText(share.percentage);
    m_detail->setText(share.detail);
    m_detail->setVisible(!share.detail.isEmpty());
    m_canvas->setSnapshot(m_snapshot);
    m_list->setContent(m_snapshot, m_categories, m_descriptors);
}
