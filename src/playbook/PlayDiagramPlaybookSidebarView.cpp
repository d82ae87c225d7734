#include "playbook/PlayDiagramPlaybookSidebarView.h"

#include "platform/Localization.h"
#include "playbook/PlayDiagramPlaybookSelectorView.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

template <class T> T valueOf(const std::function<T()>& getter)
{
    return getter ? getter() : T();
}

} // namespace

PlayDiagramPlaybookSidebarView::PlayDiagramPlaybookSidebarView(DiagramPlaybookSidebarInputs inputs,
                                                               QWidget* parent)
    : DiagramModeRefreshableView(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("playDiagramPlaybookSidebar"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PlayDiagramPlaybookSelectorFields fields;
    fields.onSelect = m_inputs.onSelect;
    fields.onCreate = m_inputs.onCreate;
    fields.onDelete = m_inputs.onDelete;
    fields.emptyStateMessage = emptyStateMessage();
    m_selector = new PlayDiagramPlaybookSelectorView(std::move(fields), this);
    column->addWidget(m_selector);

    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("playbookSidebarDetails"));
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    auto* dividerRow = new QVBoxLayout;
    dividerRow->setContentsMargins(12, 0, 12, 0);
    auto* divider = new QFrame(m_details);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    dividerRow->addWidget(divider);
    details->addLayout(dividerRow);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(8);
    m_typeRow = makeRow(localizedAppString(QStringLiteral("diagram.tipo")),
                        QStringLiteral("playbookSidebarType"), &m_typeValue);
    m_contentRow = makeRow(localizedAppString(QStringLiteral("diagram.contenido")),
                           QStringLiteral("playbookSidebarContent"), &m_contentValue);
    rows->addWidget(m_typeRow);
    rows->addWidget(m_contentRow);
    details->addLayout(rows);
    column->addWidget(m_details);
    column->addStretch(1);
    refresh();
}

QString PlayDiagramPlaybookSidebarView::emptyStateMessage()
{
    return localizedAppString("diagram.crea.playbook.organizar.jugadas.exportar.pdf");
}

// A caption (looked up when it is a key) over a value shown as given.
QWidget* PlayDiagramPlaybookSidebarView::makeRow(const QString& caption, const QString& name,
                                                 QLabel** value)
{
    auto* row = new QWidget(m_details);
    row->setObjectName(name);
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    QFont captionFont = uiFont(UiTextStyle::caption);
    captionFont.setWeight(QFont::DemiBold);
    stack->addWidget(makeStyledLabel(localizedIfKey(caption), captionFont,
                                     uiColor(UiColor::secondary), false, row));
    *value = makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiColor(UiColor::primary),
                             true, row);
    (*value)->setTextFormat(Qt::PlainText);
    (*value)->setObjectName(name + QStringLiteral("Value"));
    stack->addWidget(*value);
    return row;
}

void PlayDiagramPlaybookSidebarView::refresh()
{
    PlayDiagramPlaybookSelectorFields fields = m_selector->fields();
    fields.summaries = valueOf(m_inputs.summaries);
    fields.selectedPlaybookId = valueOf(m_inputs.selectedPlaybookId);
    fields.fallbackName = valueOf(m_inputs.fallbackName);
    m_selector->setFields(std::move(fields));

    const std::optional<QString> category = valueOf(m_inputs.categoryLabel);
    const std::optional<QString> outline = valueOf(m_inputs.outlineSummary);
    m_typeRow->setVisible(category.has_value());
    m_typeValue->setText(category.value_or(QString()));
    m_contentRow->setVisible(outline.has_value());
    m_contentValue->setText(outline.value_or(QString()));
    m_details->setVisible(category || outline);
}
