#pragma once

#include "marking/BasketballCourtCoordinatePicker.h"

#include <QObject>
#include <QPointer>

#include <functional>

class MarkingViewModel;
class QWidget;

// Shows the court-position picker as a sheet over a host while the view model waits for a
// court position and the host wants it shown there. A pick commits the position; Skip, Escape
// or closing the sheet any other way ends the wait.
class MarkingCourtPickerPresenter : public QObject {
    Q_OBJECT
public:
    MarkingCourtPickerPresenter(MarkingViewModel& viewModel, QWidget* host,
                                std::function<bool()> hostWantsPicker);
    ~MarkingCourtPickerPresenter() override;

    // Presents or dismisses the sheet as the wait and the host's wish say.
    void update();
    BasketballCourtCoordinatePickerSheet* sheet() const { return m_sheet; }

private:
    MarkingViewModel& m_viewModel;
    QPointer<QWidget> m_host;
    std::function<bool()> m_hostWantsPicker;
    QPointer<BasketballCourtCoordinatePickerSheet> m_sheet;
};
