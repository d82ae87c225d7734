#include "app/StandInMarking.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* StandInMarking::makeMarkingScreen(std::function<void()> onGoToProduction,
                                           std::function<void()> onReturnToStart,
                                           QWidget* parent)
{
    auto* screen = new QWidget(parent);
    screen->setObjectName(QStringLiteral("markingScreen"));
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(32, 32, 32, 32);
    auto* row = new QHBoxLayout;
    auto* home = new QPushButton(localizedAppString(QStringLiteral("app.volver")), screen);
    home->setObjectName(QStringLiteral("markingReturnToStart"));
    auto* production = new QPushButton(localizedAppString(QStringLiteral("app.produccion")), screen);
    production->setObjectName(QStringLiteral("markingGoToProduction"));
    applyButtonLook(home, UiButtonLook::bordered);
    applyButtonLook(production, UiButtonLook::bordered);
    QObject::connect(home, &QPushButton::clicked, screen, [onReturnToStart] { onReturnToStart(); });
    QObject::connect(production, &QPushButton::clicked, screen,
                     [onGoToProduction] { onGoToProduction(); });
    row->addWidget(home);
    row->addStretch(1);
    row->addWidget(production);
    layout->addLayout(row);
    layout->addStretch(1);
    return screen;
}
