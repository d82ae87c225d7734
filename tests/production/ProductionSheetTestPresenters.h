#pragma once

#include "production/ProductionScreenSheetPresenters.h"
#include "ui/ModalSheet.h"

#include <QStringList>

#include <optional>

// The production screen's own sheets, with what the application adds to them answered by the
// test: no header buttons, a send sheet that only closes, open panels that hand over the files
// the test names.
class ProductionSheetTestPresenters : public ProductionScreenSheetPresenters {
public:
    using ProductionScreenSheetPresenters::ProductionScreenSheetPresenters;

    QWidget* makeHelpButton(QWidget*) override { return nullptr; }
    QWidget* makePreferencesButton(QWidget*) override { return nullptr; }
    ModalSheet* makeSendToiPadSheet(std::function<void()> onClose, QWidget* parent) override
    {
        auto* sheet = new ModalSheet(parent);
        QObject::connect(sheet, &ModalSheet::finished, sheet, [onClose] {
            if (onClose)
                onClose();
        });
        return sheet;
    }
    void chooseProductionFile(const QString&,
                              std::function<void(std::optional<QString>)> completion) override
    {
        completion(productionFile);
    }
    void chooseVideoFiles(std::function<void(QStringList)> completion) override
    {
        completion(videoFiles);
    }

    std::optional<QString> productionFile;
    QStringList videoFiles;
};
