#include "diagram/editor/PlayDiagramGridZoomToolbar.h"

#include "diagram/editor/PlayDiagramEditorTools.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

QToolButton* zoomButton(const QString& symbol, const QString& helpKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(uiSymbolIcon(symbol));
    button->setToolTip(localizedAppString(helpKey));
    button->setAccessibleName(button->toolTip());
    button->setAutoRaise(false);
    return button;
}

} // namespace

PlayDiagramGridZoomToolbar::PlayDiagramGridZoomToolbar(UiBinding<bool> showGridView,
                                                       UiBinding<double> diagramZoomPercent,
                                                       bool compact, QWidget* parent)
    : QWidget(parent), m_showGridView(std::move(showGridView)),
      m_zoomPercent(std::move(diagramZoomPercent))
{
    setObjectName(QStringLiteral("gridZoomToolbar"));
    m_grid = new QToolButton(this);
    m_grid->setObjectName(QStringLiteral("gridButton"));
    m_grid->setText(localizedAppString(QStringLiteral("diagram.cuadricula")));
    m_grid->setIcon(uiSymbolIcon(QStringLiteral("square.grid.2x2")));
    m_grid->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_grid->setCheckable(true);
    m_grid->setToolTip(
        localizedAppString(QStringLiteral("diagram.vista.de.cuadricula.varios.cuadros.visible")));
    connect(m_grid, &QToolButton::clicked, this, &PlayDiagramGridZoomToolbar::toggleGrid);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    auto* zoom = new QHBoxLayout;
    zoom->setSpacing(4);
    if (!compact) {
        m_caption = new QLabel(localizedAppString(QStringLiteral("diagram.zoom")), this);
        m_caption->setObjectName(QStringLiteral("zoomCaption"));
        m_caption->setFont(
            uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption), UiFontWeight::semibold));
        uiApplyTextColor(m_caption, uiColor(UiColor::secondary, palette()));
        zoom->addWidget(m_caption);
    }
    m_zoomOut = zoomButton(QStringLiteral("minus.magnifyingglass"),
                           QStringLiteral("diagram.reducir"), this);
    m_zoomOut->setObjectName(QStringLiteral("zoomOutButton"));
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { adjustZoom(-5); });
    m_zoomMenu = new QComboBox(this);
    m_zoomMenu->setObjectName(QStringLiteral("zoomMenu"));
    m_zoomMenu->setAccessibleName(localizedAppString(QStringLiteral("diagram.zoom")));
    m_zoomMenu->setToolTip(
        localizedAppString(QStringLiteral("diagram.escala.del.diagrama.pellizco.en.trackpad")));
    m_zoomMenu->setFixedWidth(compact ? 72 : 88);
    for (double preset : diagramZoomPresets())
        m_zoomMenu->addItem(QString::number(qint64(preset)) + u'%', preset);
    connect(m_zoomMenu, &QComboBox::activated, this, [this](int index) {
        m_zoomPercent.write(m_zoomMenu->itemData(index).toDouble());
        refresh();
        emit changed();
    });
    m_zoomIn = zoomButton(QStringLiteral("plus.magnifyingglass"), QStringLiteral("diagram.ampliar"),
                          this);
    m_zoomIn->setObjectName(QStringLiteral("zoomInButton"));
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { adjustZoom(5); });
    zoom->addWidget(m_zoomOut);
    zoom->addWidget(m_zoomMenu);
    zoom->addWidget(m_zoomIn);
    layout->addLayout(zoom);
    refresh();
}

void PlayDiagramGridZoomToolbar::adjustZoom(double step)
{
    m_zoomPercent.write(adjustedDiagramZoom(m_zoomPercent.value(), step));
    refresh();
    emit changed();
}

void PlayDiagramGridZoomToolbar::toggleGrid()
{
    m_showGridView.write(!m_showGridView.value());
    refresh();
    emit changed();
}

void PlayDiagramGridZoomToolbar::refresh()
{
    const QSignalBlocker blocker(m_zoomMenu);
    const bool grid = m_showGridView.value();
    m_grid->setChecked(grid);
    // The active switch has the accent look, as a prominent button.
    m_grid->setStyleSheet(grid ? QStringLiteral("QToolButton { background: palette(highlight); "
                                                "color: palette(highlighted-text); }")
                               : QString());
    // A zoom between presets (or one that is not a number) marks no item.
    m_zoomMenu->setCurrentIndex(m_zoomMenu->findData(m_zoomPercent.value()));
}
