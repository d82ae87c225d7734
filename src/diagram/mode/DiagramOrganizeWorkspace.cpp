#include "diagram/mode/DiagramOrganizeWorkspace.h"

#include "platform/Localization.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

DiagramOrganizeEmptyState::DiagramOrganizeEmptyState(std::function<void()> onNewPlaybook,
                                                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("diagramOrganizeEmptyState"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch();
    auto* text = new QLabel(
        localizedAppString(QStringLiteral("diagram.crea.o.selecciona.un.playbook.para.organizar.jug")),
        this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setContentsMargins(32, 0, 32, 0);
    text->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(text);
    m_button = new QPushButton(localizedAppString(QStringLiteral("diagram.nuevo.playbook")), this);
    m_button->setObjectName(QStringLiteral("diagramOrganizeNewPlaybook"));
    m_button->setDefault(true);
    connect(m_button, &QPushButton::clicked, this, [onNewPlaybook] { onNewPlaybook(); });
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addStretch();
}

DiagramOrganizeDetailStack::DiagramOrganizeDetailStack(std::function<bool()> hasPlaybook,
                                                       DetailFactory makeDetail,
                                                       std::function<void()> onNewPlaybook,
                                                       QWidget* parent)
    : QWidget(parent), m_hasPlaybook(std::move(hasPlaybook)), m_makeDetail(std::move(makeDetail))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    m_empty = new DiagramOrganizeEmptyState(std::move(onNewPlaybook), m_stack);
    m_stack->addWidget(m_empty);
    refresh();
}

void DiagramOrganizeDetailStack::refresh()
{
    if (!m_hasPlaybook()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    if (!m_detail) {
        m_detail = m_makeDetail(m_stack);
        m_stack->addWidget(m_detail);
    } else {
        m_detail->refresh();
    }
    m_stack->setCurrentWidget(m_detail);
}

bool DiagramOrganizeDetailStack::showsEmptyState() const
{
    return m_stack->currentWidget() == m_empty;
}
