#pragma once

#include "app/StandInScreens.h"

#include <memory>

class ProductionScreenPresenters;

// The window's screens: the production screen built over the store (its edits go to the store,
// the window's routing comes from the context), the screens of subsystems
// still to come as stand-ins. `presenters` are the production screen's views of other
// subsystems (stand-ins until they are plugged in).
class AppScreenFactory : public StandInScreenFactory {
public:
    explicit AppScreenFactory(std::shared_ptr<ProductionScreenPresenters> presenters = {});
    ~AppScreenFactory() override;

    QWidget* makeProductionScreen(const ProductionScreenContext& context, QWidget* parent) override;

private:
    std::shared_ptr<ProductionScreenPresenters> m_presenters;
};
