#include "buttonpanel/ButtonPanelEditingToolbarRow.h"

#include "buttonpanel/ButtonPanelAlignmentMenuContent.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

ButtonPanelEditingToolbarRow::ButtonPanelEditingToolbarRow(ButtonPanelLayoutModel& model,
                                                           QWidget* parent)
    : QFrame(parent), m_model(model)
{
    setObjectName(QStringLiteral("buttonPanelEditingToolbarRow"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);

    QToolButton* bulk = addControl("marking.multiple", "plus", "bulkButtonsButton");
    const QString bulkTip = localizedAppString(
        QStringLiteral("marking.crear.muchos.botones.desde.texto.una.linea.por.bot"));
    bulk->setToolTip(bulkTip);
    connect(bulk, &QToolButton::clicked, this, [this] { openBulkSheet(m_model); });
    connect(addControl("marking.categoria", "plus", "addCategoryButton"), &QToolButton::clicked,
            this, [this] { m_model.addButton(ButtonType::category); });
    connect(addControl("marking.descriptor", "plus", "addDescriptorButton"), &QToolButton::clicked,
            this, [this] { m_model.addButton(ButtonType::descriptor); });
    connect(addControl("marking.abrir", "folder", "openLayoutButton"), &QToolButton::clicked, this,
            [this] { m_model.setShowingLayoutPicker(true); });

    QToolButton* arrange = addControl("marking.organizar", "square.grid.3x3", "arrangeButton");
    m_arrangeMenu = new QMenu(arrange);
    m_arrangeMenu->setObjectName(QStringLiteral("arrangeMenu"));
    populateButtonPanelAlignmentMenu(*m_arrangeMenu, m_model);
    arrange->setMenu(m_arrangeMenu);
    arrange->setPopupMode(QToolButton::InstantPopup);
}

QToolButton* ButtonPanelEditingToolbarRow::addControl(const QString& key, const QString& symbol,
                                                      const QString& name)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(localizedAppString(key));
    button->setIcon(uiSymbolIcon(symbol));
    button->setToolButtonStyle(button->icon().isNull() ? Qt::ToolButtonTextOnly
                                                       : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(false); // the bordered look
    button->setAccessibleName(button->text());
    layout()->addWidget(button);
    return button;
}

void ButtonPanelEditingToolbarRow::openBulkSheet(ButtonPanelLayoutModel& model)
{
    // The draft always starts from the panel as it is, so an earlier unapplied draft is lost.
    model.setBulkEditDraftText(BulkButtonTextInterpretation::text(model.buttons()));
    model.setShowingBulkEditSheet(true);
}

void ButtonPanelEditingToolbarRow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(uiMaterialFill(UiMaterial::thin, palette()));
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);
    QFrame::paintEvent(event);
}
