#include "court/regions/CourtEnvironmentROIEditorView.h"

#include "court/regions/CourtRegionCanvas.h"
#include "court/regions/CourtRegionRows.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: %1").arg(uiColor(UiColor::separator).name()));
    return line;
}

QLabel* label(const QString& content, UiTextStyle style, const QColor& colour, QWidget* parent)
{
    auto* result = new QLabel(content, parent);
    uiApplyTextStyle(result, style);
    uiApplyTextColor(result, colour);
    result->setWordWrap(true);
    return result;
}

QPushButton* smallButton(const QString& title, const QString& objectName, QWidget* parent,
                         std::optional<UiButtonLook> look = UiButtonLook::bordered)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    if (look)
        applyButtonLook(button, *look);
    else
        button->setFlat(true);
    uiApplyTextStyle(button, UiTextStyle::caption);
    button->setAutoDefault(false);
    return button;
}

// Margins of one block: h left and right, top above.
QWidget* padded(QWidget* content, int h, int top, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(h, top, h, 0);
    layout->addWidget(content);
    return box;
}

} // namespace

CourtEnvironmentROIEditorView::CourtEnvironmentROIEditorView(CourtRegionEditorInputs inputs,
                                                             QWidget* parent)
    : QWidget(parent), m_model(new CourtRegionEditorModel(std::move(inputs), this))
{
    setObjectName(QStringLiteral("courtRegionEditor"));
    const bool embedded = m_model->embedded();
    setMinimumSize(embedded ? QSize(480, 520) : QSize(620, 640));
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!embedded) {
        column->addWidget(makeHeader());
        column->addWidget(divider(this));
    }
    column->addWidget(
        padded(makePicker(QStringLiteral("courtRegionTab"), localizedAppString("court.roi.modo"),
                          {localizedAppString("court.roi.tab.pista"),
                           localizedAppString("court.roi.tab.canastas")},
                          &m_tabs),
               16, embedded ? 12 : 10, this));
    connect(m_tabs, &QButtonGroup::idClicked, this,
            [this](int id) { m_model->setTab(ROIEditorTab(id)); });

    m_brushControls = new QWidget(this);
    auto* brush = new QVBoxLayout(m_brushControls);
    brush->setContentsMargins(0, 0, 0, 0);
    brush->setSpacing(0);
    QStringList halves;
    for (const CourtPaintScreenHalf half : allCourtPaintScreenHalves())
        halves.append(CourtRegionEditorModel::screenHalfLabel(half));
    brush->addWidget(padded(makePicker(QStringLiteral("courtRegionHalf"),
                                       localizedAppString("court.roi.zona"), halves, &m_halves),
                            16, 8, m_brushControls));
    connect(m_halves, &QButtonGroup::idClicked, this,
            [this](int id) { m_model->setActiveHalf(CourtPaintScreenHalf(id)); });
    brush->addWidget(
        padded(label(localizedAppString("court.marca.cada.tramo.de.pista.en.su.pestana.izq.cent"),
                     UiTextStyle::caption, uiColor(UiColor::secondary), m_brushControls),
               16, 4, m_brushControls));
    brush->addWidget(padded(makeTracingRow(), 16, 8, m_brushControls));
    column->addWidget(m_brushControls);

    m_hoopControls = new QWidget(this);
    auto* hoops = new QVBoxLayout(m_hoopControls);
    hoops->setContentsMargins(0, 0, 0, 0);
    hoops->setSpacing(0);
    hoops->addWidget(
        padded(makePicker(QStringLiteral("courtRegionHoop"), localizedAppString("court.canasta"),
                          {CourtRegionEditorModel::hoopRoleLabel(CourtSafeRegionRole::leftHoop),
                           CourtRegionEditorModel::hoopRoleLabel(CourtSafeRegionRole::rightHoop)},
                          &m_hoops),
               16, 8, m_hoopControls));
    connect(m_hoops, &QButtonGroup::idClicked, this,
            [this](int id) { m_model->setActiveHoop(CourtSafeRegionRole(id)); });
    hoops->addWidget(
        padded(label(localizedAppString("court.arrastra.sobre.el.video.para.encuadrar.la.canast"),
                     UiTextStyle::caption, uiColor(UiColor::secondary), m_hoopControls),
               16, 4, m_hoopControls));
    column->addWidget(m_hoopControls);

    m_canvas = new CourtRegionCanvas(*m_model, this);
    m_canvas->setMinimumHeight(embedded ? 220 : 280);
    m_canvas->setMaximumHeight(embedded ? 380 : 460);
    m_canvas->setIdealHeight(embedded ? 300 : 360);
    m_canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(padded(m_canvas, 16, 10, this));
    column->addWidget(makeSummary());
    column->addStretch(1);
    column->addWidget(divider(this));
    column->addWidget(makeFooter());

    connect(m_model, &CourtRegionEditorModel::changed, this,
            &CourtEnvironmentROIEditorView::refresh);
    refresh();
}

QWidget* CourtEnvironmentROIEditorView::makeHeader()
{
    auto* header = new QWidget(this);
    uiFillBackground(header, UiColor::controlBackground);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(6);
    auto* title = label(localizedAppString("court.zona.de.pista"), UiTextStyle::title2,
                        uiColor(UiColor::primary), header);
    uiApplyTextStyle(title, UiTextStyle::title2, true);
    layout->addWidget(title);
    layout->addWidget(
        label(localizedAppString("court.marca.la.pista.en.el.video.opcional.encuadra.las"),
              UiTextStyle::subheadline, uiColor(UiColor::secondary), header));
    return header;
}

QWidget* CourtEnvironmentROIEditorView::makePicker(const QString& objectName, const QString& title,
                                                   const QStringList& labels, QButtonGroup** group)
{
    auto* row = new QWidget(this);
    row->setObjectName(objectName);
    row->setAccessibleName(title);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    *group = new QButtonGroup(row);
    (*group)->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QToolButton(row);
        button->setObjectName(objectName + QString::number(i));
        button->setText(labels[i]);
        button->setCheckable(true);
        button->setChecked(i == 0);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        (*group)->addButton(button, i);
        layout->addWidget(button);
    }
    return row;
}

QWidget* CourtEnvironmentROIEditorView::makeTracingRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_undo = smallButton(localizedAppString("court.deshacer.ultimo.punto"),
                         QStringLiteral("courtUndoPoint"), row);
    m_close = smallButton(localizedAppString("court.cerrar.zona"), QStringLiteral("courtCloseZone"),
                          row, UiButtonLook::prominent);
    m_cancelStroke = smallButton(localizedAppString("court.cancelar.trazo.actual"),
                                 QStringLiteral("courtCancelStroke"), row);
    uiApplyTextColor(m_cancelStroke, uiColor(UiColor::secondary));
    connect(m_undo, &QPushButton::clicked, m_model, &CourtRegionEditorModel::undoLastPoint);
    connect(m_close, &QPushButton::clicked, m_model, &CourtRegionEditorModel::closeZone);
    connect(m_cancelStroke, &QPushButton::clicked, m_model,
            &CourtRegionEditorModel::cancelCurrentStroke);
    m_pointCount = label({}, UiTextStyle::caption, uiColor(UiColor::secondary), row);
    m_pointCount->setObjectName(QStringLiteral("courtPointCount"));
    m_pointCount->setFont(uiFont(UiTextStyle::caption, true));
    m_maxWarning = label(localizedAppFormat(QStringLiteral("court.max.puntos.por.trazo.fmt"),
                                            {CourtRegionEditorModel::maximumPoints}),
                         UiTextStyle::caption2, uiSystemOrange(), row);
    m_maxWarning->setObjectName(QStringLiteral("courtPointWarning"));
    m_limitWarning =
        label(localizedAppString("court.limite.alcanzado.cierra.la.zona.o.deshaz.puntos"),
              UiTextStyle::caption2, uiSystemOrange(), row);
    m_limitWarning->setObjectName(QStringLiteral("courtPointLimit"));
    for (QWidget* item :
         {static_cast<QWidget*>(m_undo), static_cast<QWidget*>(m_close),
          static_cast<QWidget*>(m_cancelStroke), static_cast<QWidget*>(m_pointCount),
          static_cast<QWidget*>(m_maxWarning), static_cast<QWidget*>(m_limitWarning)})
        layout->addWidget(item, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

QWidget* CourtEnvironmentROIEditorView::makeSummary()
{
    auto* block = new QWidget(this);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    m_summary = label({}, UiTextStyle::headline, uiColor(UiColor::primary), block);
    m_summary->setObjectName(QStringLiteral("courtRegionSummary"));
    layout->addWidget(m_summary);
    auto* clearing = new QHBoxLayout;
    clearing->setSpacing(12);
    m_clearZones = smallButton(localizedAppString("court.limpiar.pista"),
                               QStringLiteral("courtClearZones"), block, std::nullopt);
    m_clearHoops = smallButton(localizedAppString("court.limpiar.canastas"),
                               QStringLiteral("courtClearHoops"), block, std::nullopt);
    uiApplyTextColor(m_clearHoops, uiSystemRed());
    connect(m_clearZones, &QPushButton::clicked, m_model, &CourtRegionEditorModel::clearCourtZones);
    connect(m_clearHoops, &QPushButton::clicked, m_model,
            &CourtRegionEditorModel::clearHoopRegions);
    clearing->addWidget(m_clearZones);
    clearing->addWidget(m_clearHoops);
    clearing->addStretch(1);
    layout->addLayout(clearing);
    m_list = new CourtRegionRowsView(*m_model, block);
    layout->addWidget(m_list);
    return block;
}

QWidget* CourtEnvironmentROIEditorView::makeFooter()
{
    auto* footer = new QWidget(this);
    uiFillBackground(footer, UiColor::windowBackground);
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    if (!m_model->embedded()) {
        auto* cancel = new QPushButton(localizedAppString("app.cancelar"), footer);
        cancel->setObjectName(QStringLiteral("courtRegionCancel"));
        applyButtonLook(cancel, UiButtonLook::bordered);
        connect(cancel, &QPushButton::clicked, m_model, &CourtRegionEditorModel::cancelEditing);
        layout->addWidget(cancel);
    }
    layout->addStretch(1);
    auto* done = new QPushButton(m_model->embedded() ? localizedAppString("app.listo")
                                                     : localizedAppString("court.hecho"),
                                 footer);
    done->setObjectName(QStringLiteral("courtRegionDone"));
    applyButtonLook(done, UiButtonLook::prominent);
    connect(done, &QPushButton::clicked, m_model, &CourtRegionEditorModel::finishEditing);
    layout->addWidget(done);
    return footer;
}

void CourtEnvironmentROIEditorView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_model->finishEditing();
        return;
    }
    if (event->key() == Qt::Key_Escape && !m_model->embedded()) {
        m_model->cancelEditing();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CourtEnvironmentROIEditorView::refresh()
{
    const CourtRegionEditorModel& model = *m_model;
    const bool brush = model.tab() == ROIEditorTab::brush;
    m_tabs->button(int(model.tab()))->setChecked(true);
    m_halves->button(int(model.activeHalf()))->setChecked(true);
    m_hoops->button(int(model.activeHoop()))->setChecked(true);
    m_brushControls->setVisible(brush);
    m_hoopControls->setVisible(!brush);

    const auto points = int(model.livePolygonPoints().size());
    const bool adjusting = model.editingStrokeId().has_value();
    m_undo->setEnabled(points >= 1 && !adjusting);
    m_close->setEnabled(points >= 3 && !adjusting);
    m_cancelStroke->setEnabled(points >= 1 && !adjusting);
    m_pointCount->setVisible(points >= 1);
    m_pointCount->setText(localizedAppFormat(QStringLiteral("court.n.puntos.fmt"), {points}));
    m_maxWarning->setVisible(points >= CourtRegionEditorModel::warningPoints &&
                             points < CourtRegionEditorModel::maximumPoints);
    m_limitWarning->setVisible(points >= CourtRegionEditorModel::maximumPoints);

    const auto hoops = model.hoopRegions();
    m_summary->setText(
        localizedAppFormat(QStringLiteral("court.resumen.n.zonas.fmt"),
                           {int(model.paintStrokes().size())}) +
        QStringLiteral(" · ") +
        localizedAppFormat(QStringLiteral("court.resumen.n.canastas.fmt"), {int(hoops.size())}));
    m_clearZones->setEnabled(!model.paintStrokes().isEmpty() || points >= 1);
    m_clearHoops->setEnabled(!hoops.isEmpty() || model.rectDragStart().has_value());
    m_list->setVisible(!model.paintStrokes().isEmpty() || !hoops.isEmpty());
    m_list->rows().refresh();
}
