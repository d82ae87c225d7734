#include "transfer/WiFiReceivedAnalysisBanner.h"

#include "platform/Localization.h"
#include "ui/ModalCards.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegion>
#include <QVBoxLayout>

WiFiReceivedAnalysisBanner::WiFiReceivedAnalysisBanner(const QString& peerName,
                                                       std::function<void()> onOpen,
                                                       std::function<void()> onDismiss,
                                                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receivedAnalysisBanner"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    auto* card = new ModalCardFrame(12, this);
    m_card = card;
    card->setBackground(uiColorWithOpacity(uiColor(UiColor::accent), 0.12));
    outer->addWidget(card);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new UiSymbolView(QStringLiteral("ipad.and.arrow.forward"), uiSystemRed(), 20,
                                    0, card),
                   0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    QFont headline = uiFont(UiTextStyle::subheadline);
    headline.setWeight(QFont::DemiBold);
    // Both lines are plain text: the peer's name comes from the network.
    lines->addWidget(makeStyledLabel(localizedAppString(
                                         QStringLiteral("system.analisis.recibido.desde.ipad")),
                                     headline, uiColor(UiColor::primary), false, card));
    auto* name = makeStyledLabel(peerName, uiFont(UiTextStyle::caption),
                                 uiColor(UiColor::secondary), false, card);
    name->setObjectName(QStringLiteral("receivedAnalysisPeerName"));
    lines->addWidget(name);
    row->addLayout(lines);
    row->addStretch(1);
    m_open = new QPushButton(localizedAppString(QStringLiteral("app.abrir")), card);
    applyButtonLook(m_open, UiButtonLook::prominent);
    m_dismiss = new QPushButton(localizedAppString(QStringLiteral("app.descartar")), card);
    applyButtonLook(m_dismiss, UiButtonLook::bordered);
    row->addWidget(m_open);
    row->addWidget(m_dismiss);
    connect(m_open, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
    connect(m_dismiss, &QPushButton::clicked, this, [onDismiss = std::move(onDismiss)] {
        if (onDismiss)
            onDismiss();
    });
}

void WiFiReceivedAnalysisBanner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setMask(QRegion(m_card->geometry()));
}
