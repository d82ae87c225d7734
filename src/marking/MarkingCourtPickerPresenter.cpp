#include "marking/MarkingCourtPickerPresenter.h"

#include "marking/BasketballCourtCoordinatePicker.h"
#include "marking/MarkingViewModel.h"

MarkingCourtPickerPresenter::MarkingCourtPickerPresenter(MarkingViewModel& viewModel, QWidget* host,
                                                         std::function<bool()> hostWantsPicker)
    : QObject(host), m_viewModel(viewModel), m_host(host),
      m_hostWantsPicker(std::move(hostWantsPicker))
{
    connect(&m_viewModel, &MarkingViewModel::awaitingCourtCoordinateTapChanged, this,
            &MarkingCourtPickerPresenter::update);
}

MarkingCourtPickerPresenter::~MarkingCourtPickerPresenter()
{
    if (m_sheet)
        delete m_sheet.data();
}

void MarkingCourtPickerPresenter::update()
{
    const bool wanted = m_host && m_viewModel.awaitingCourtCoordinateTap() &&
                        (!m_hostWantsPicker || m_hostWantsPicker());
    if (!wanted) {
        if (m_sheet)
            m_sheet->dismiss();
        return;
    }
    if (m_sheet)
        return;
    QPointer<MarkingViewModel> model(&m_viewModel);
    m_sheet = new BasketballCourtCoordinatePickerSheet(
        [model](double x, double y) {
            if (model)
                model->commitCourtCoordinates(x, y);
        },
        [model] {
            if (model)
                model->endCourtCoordinateWait();
        },
        m_host->window());
    connect(m_sheet, &QDialog::finished, this, [this, sheet = m_sheet.data()] {
        // Closed by the platform: the wait ends with it, unless the host only hid it.
        if (m_viewModel.awaitingCourtCoordinateTap() && (!m_hostWantsPicker || m_hostWantsPicker()))
            m_viewModel.endCourtCoordinateWait();
        sheet->deleteLater();
    });
    m_sheet->present();
}
