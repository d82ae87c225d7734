#include "buttonpanel/ButtonPanelPropertiesSidebarColumn.h"

#include "buttonpanel/SingleButtonSidebar.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/MultiSelectionPropertiesSidebar.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

ButtonPanelInspectorSidebarColumn::ButtonPanelInspectorSidebarColumn(ButtonPanelLayoutModel& model,
                                                                     bool useUltraThinMaterial,
                                                                     int sidebarWidth,
                                                                     bool useFullWidth,
                                                                     QWidget* parent)
    : QWidget(parent), m_model(model), m_useUltraThinMaterial(useUltraThinMaterial),
      m_sidebarWidth(sidebarWidth), m_useFullWidth(useFullWidth)
{
    setObjectName(QStringLiteral("buttonPanelInspectorColumn"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    m_single = new ButtonInspectorSidebar(m_pages);
    m_multiple = new MultiSelectionInspectorSidebar(m_pages);
    m_hint = new QWidget(m_pages);
    m_hint->setObjectName(QStringLiteral("inspectorHint"));
    auto* hint = new QVBoxLayout(m_hint);
    hint->setContentsMargins(16, 16, 16, 16);
    hint->setSpacing(8);
    hint->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.propiedades")),
                                    uiFont(UiTextStyle::headline), uiColor(UiColor::primary), false,
                                    m_hint));
    hint->addWidget(makeStyledLabel(
        localizedAppString(
            QStringLiteral("marking.selecciona.un.boton.en.el.lienzo.clic.o.marco.pa")),
        uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary), true, m_hint));
    hint->addStretch();
    if (m_useFullWidth) {
        // The design window scrolls its whole page: the inspector shows every control at its
        // full height instead of scrolling a second time inside it.
        for (auto* inner : m_single->findChildren<QScrollArea*>()) {
            inner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            if (inner->widget())
                inner->setMinimumHeight(inner->widget()->sizeHint().height());
        }
    }
    m_pages->addWidget(m_single);
    m_pages->addWidget(m_multiple);
    m_pages->addWidget(m_hint);

    connect(&m_model, &ButtonPanelLayoutModel::selectionChanged, this,
            &ButtonPanelInspectorSidebarColumn::choose);
    connect(&m_model, &ButtonPanelLayoutModel::buttonsChanged, this,
            &ButtonPanelInspectorSidebarColumn::choose);
    choose();
}

void ButtonPanelInspectorSidebarColumn::dismissSelection()
{
    m_model.setSelectedButtonIds({});
    m_model.setPrimarySelectedButtonId(std::nullopt);
}

void ButtonPanelInspectorSidebarColumn::choose()
{
    const QSet<QUuid>& selected = m_model.selectedButtonIds();
    Shown shown = Shown::hint;
    std::optional<QUuid> inspected;
    if (selected.size() >= 2) {
        shown = Shown::multiple;
    } else {
        inspected = m_model.primarySelectedButtonId();
        if (!inspected && selected.size() == 1)
            inspected = *selected.cbegin();
        bool exists = false;
        if (inspected) {
            for (const ButtonDefinition& button : m_model.buttons())
                exists = exists || button.id == *inspected;
        }
        shown = exists ? Shown::single : Shown::hint;
        if (!exists)
            inspected.reset();
    }
    // What was typed for the button shown so far is written before the column moves on.
    if (m_shown == Shown::single && (shown != Shown::single || inspected != m_inspectedId))
        m_single->commitPendingEdits();
    if (m_shown == Shown::multiple && shown != Shown::multiple)
        m_multiple->commitPendingEdits();
    m_shown = shown;
    m_inspectedId = inspected;
    refreshShown();
}

void ButtonPanelInspectorSidebarColumn::refreshShown()
{
    ButtonPanelLayoutModel* model = &m_model;
    const auto dismiss = [this] { dismissSelection(); };
    switch (m_shown) {
    case Shown::single: {
        const QUuid id = *m_inspectedId;
        m_single->setInputs(
            {[model, id] { return model->buttonOrPlaceholder(id); },
             [model, id](ButtonDefinition value) { model->updateButton(value, id); }},
            m_model.isSoleMasterButton(id), [model, id] { model->deleteButton(id); }, dismiss);
        m_pages->setCurrentWidget(m_single);
        break;
    }
    case Shown::multiple: {
        MultiSelectionInspectorInputs inputs;
        inputs.selectionCount = int(m_model.selectedButtonIds().size());
        inputs.categoryOrDescriptor = {[model] { return model->selectionButtonType(); },
                                       [model](ButtonType t) { model->setSelectionButtonType(t); }};
        inputs.requestsCourtCoordinates = {
            [model] { return model->selectionRequestsCourtCoordinates(); },
            [model](bool on) { model->setSelectionRequestsCourtCoordinates(on); }};
        inputs.hasDescriptorSelection = m_model.selectionContainsDescriptor();
        inputs.shape = {[model] { return model->selectionShape(); },
                        [model](ButtonShape s) { model->setSelectionShape(s); }};
        inputs.backgroundHex = {[model] { return model->selectionBackgroundColor(); },
                                [model](QString hex) { model->setSelectionBackgroundColor(hex); }};
        inputs.foregroundHex = {[model] { return model->selectionForegroundColor(); },
                                [model](QString hex) { model->setSelectionForegroundColor(hex); }};
        inputs.fontSize = {[model] { return model->selectionFontSize(); },
                           [model](double size) { model->setSelectionFontSize(size); }};
        inputs.selectionWidth = m_model.selectionWidthBinding();
        inputs.selectionHeight = m_model.selectionHeightBinding();
        inputs.onDelete = [model] { model->deleteSelectedButtons(); };
        inputs.onDismiss = dismiss;
        m_multiple->setInputs(std::move(inputs));
        m_pages->setCurrentWidget(m_multiple);
        break;
    }
    case Shown::hint:
        m_pages->setCurrentWidget(m_hint);
        break;
    }
    // The hint keeps 16 points of padding outside the column's width.
    const int width = m_sidebarWidth + (m_shown == Shown::hint ? 32 : 0);
    if (m_useFullWidth) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        setFixedWidth(width);
    }
}

void ButtonPanelInspectorSidebarColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_useUltraThinMaterial
                                 ? uiMaterialFill(UiMaterial::ultraThin, palette())
                                 : uiColor(UiColor::controlBackground, palette()));
}
