#include "buttonpanel/SingleButtonSidebar.h"

#include "buttonpanel/ButtonPropertyControls.h"
#include "buttonpanel/ButtonPropertyTextRules.h"
#include "platform/Localization.h"
#include "ui/HexColorWell.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QWidget* labelledRow(const QString& key, int labelWidth, QWidget* field, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(localizedAppString(key), row);
    label->setFixedWidth(labelWidth);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addStretch();
    return row;
}

QWidget* group(const QList<QWidget*>& parts, int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts)
        layout->addWidget(part);
    return box;
}

QLabel* note(QWidget* parent)
{
    return makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                           true, parent);
}

} // namespace

ButtonInspectorSidebar::ButtonInspectorSidebar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("buttonInspectorSidebar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout();
    header->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.propiedades")),
                                      uiFont(UiTextStyle::headline), uiColor(UiColor::primary),
                                      false, this));
    header->addStretch();
    m_close = inspectorCloseButton(QStringLiteral("marking.dejar.de.editar.este.boton"), this);
    m_close->setObjectName(QStringLiteral("inspectorCloseButton"));
    connect(m_close, &QToolButton::clicked, this, [this] {
        commitPendingEdits();
        if (m_onDismiss)
            m_onDismiss();
    });
    header->addWidget(m_close);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildControls());
    // The column paints the background; the scroll area shows it through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    m_delete = inspectorDeleteButton(QStringLiteral("marking.eliminar.boton"), this);
    m_delete->setObjectName(QStringLiteral("inspectorDeleteButton"));
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_onDelete)
            m_onDelete();
    });
    m_deleteNote = note(this);
    m_deleteNote->setText(localizedAppString(
        QStringLiteral("marking.no.puedes.eliminar.el.unico.boton.magico.puedes.")));
    column->addWidget(group({m_delete, m_deleteNote}, 8, this));
}

QWidget* ButtonInspectorSidebar::buildControls()
{
    auto* content = new QWidget();
    auto* controls = new QVBoxLayout(content);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);

    m_title = new CommitLineEdit(content);
    m_title->setObjectName(QStringLiteral("inspectorTitleField"));
    m_title->setPlaceholderText(localizedAppString(QStringLiteral("marking.titulo")));
    m_title->setAccessibleName(localizedAppString(QStringLiteral("marking.titulo")));
    connect(m_title, &CommitLineEdit::committed, this,
            [this](const QString& text) { write([&](ButtonDefinition& b) { b.title = text; }); });
    controls->addWidget(m_title);

    m_type = new QComboBox(content);
    m_type->setObjectName(QStringLiteral("inspectorTypePicker"));
    m_type->setAccessibleName(localizedAppString(QStringLiteral("marking.tipo")));
    const std::pair<const char*, ButtonType> types[] = {
        {"marking.categoria", ButtonType::category},
        {"marking.descriptor", ButtonType::descriptor},
        {"marking.magico.inicio.de.marca", ButtonType::master},
        {"marking.sistema.modal", ButtonType::systemPicker},
        {"marking.jugadores.modal", ButtonType::playerPicker},
    };
    for (const auto& [key, type] : types)
        m_type->addItem(localizedAppString(QString::fromLatin1(key)), int(type));
    connect(m_type, &QComboBox::activated, this,
            [this](int index) { writeType(ButtonType(m_type->itemData(index).toInt())); });
    controls->addWidget(
        group({inspectorCaption(QStringLiteral("marking.tipo"), content), m_type}, 4, content));

    m_enabled =
        new QCheckBox(localizedAppString(QStringLiteral("marking.activo.al.marcar")), content);
    m_enabled->setObjectName(QStringLiteral("inspectorEnabledToggle"));
    m_enabled->setToolTip(localizedAppString(
        QStringLiteral("marking.si.esta.desactivado.el.boton.solo.se.ve.en.modo.")));
    m_enabled->setFont(uiFont(UiTextStyle::subheadline));
    connect(m_enabled, &QCheckBox::clicked, this,
            [this](bool on) { write([on](ButtonDefinition& b) { b.isEnabled = on; }); });
    controls->addWidget(m_enabled);

    m_court = new QCheckBox(localizedAppString(QStringLiteral("marking.pedir.coordenada.en.pista")),
                            content);
    m_court->setObjectName(QStringLiteral("inspectorCourtToggle"));
    m_court->setToolTip(localizedAppString(
        QStringLiteral("marking.si.estan.activas.las.coordenadas.en.pista.tras.e")));
    m_court->setFont(uiFont(UiTextStyle::subheadline));
    connect(m_court, &QCheckBox::clicked, this, [this](bool on) {
        write([on](ButtonDefinition& b) { b.requestsCourtCoordinates = on; });
    });
    controls->addWidget(m_court);

    m_pre = new CommitLineEdit(content);
    m_pre->setObjectName(QStringLiteral("inspectorPreField"));
    m_post = new CommitLineEdit(content);
    m_post->setObjectName(QStringLiteral("inspectorPostField"));
    for (CommitLineEdit* field : {m_pre, m_post})
        field->setPlaceholderText(QStringLiteral("0"));
    connect(m_pre, &CommitLineEdit::committed, this, [this](const QString& text) {
        write([&](ButtonDefinition& b) { b.markPreSeconds = leadSecondsFromText(text); });
    });
    connect(m_post, &CommitLineEdit::committed, this, [this](const QString& text) {
        write([&](ButtonDefinition& b) { b.markPostSeconds = leadSecondsFromText(text); });
    });
    m_leadGroup = group({inspectorCaption(QStringLiteral("marking.duracion.al.pulsar.s"), content),
                         labelledRow(QStringLiteral("marking.pre"), 44, m_pre, content),
                         labelledRow(QStringLiteral("marking.post"), 44, m_post, content)},
                        8, content);
    controls->addWidget(m_leadGroup);

    m_shape = ::shapePicker(content);
    m_shape->setObjectName(QStringLiteral("inspectorShapePicker"));
    connect(m_shape, &QComboBox::activated, this, [this](int index) {
        const ButtonShape shape = shapeAt(m_shape, index);
        write([shape](ButtonDefinition& b) { b.shape = shape; });
    });
    controls->addWidget(
        group({inspectorCaption(QStringLiteral("marking.forma"), content), m_shape}, 4, content));

    m_background = new HexColorWellView(QStringLiteral("#FFFFFF"), content);
    m_background->setObjectName(QStringLiteral("inspectorBackgroundWell"));
    connect(m_background, &HexColorWellView::colorHexChanged, this, [this](const QString& hex) {
        write([&](ButtonDefinition& b) { b.backgroundColor = hex; });
    });
    controls->addWidget(
        labelledRow(QStringLiteral("marking.color.de.fondo"), 140, m_background, content));
    m_foreground = new HexColorWellView(QStringLiteral("#FFFFFF"), content);
    m_foreground->setObjectName(QStringLiteral("inspectorForegroundWell"));
    connect(m_foreground, &HexColorWellView::colorHexChanged, this, [this](const QString& hex) {
        write([&](ButtonDefinition& b) { b.foregroundColor = hex; });
    });
    controls->addWidget(
        labelledRow(QStringLiteral("marking.color.de.texto"), 140, m_foreground, content));

    m_fontField = new CommitLineEdit(content);
    m_fontField->setObjectName(QStringLiteral("inspectorFontField"));
    m_fontField->setFixedWidth(48);
    m_fontField->setAlignment(Qt::AlignRight);
    m_fontField->setAccessibleName(localizedAppString(QStringLiteral("marking.fuente.pt")));
    connect(m_fontField, &CommitLineEdit::committed, this, [this](const QString& text) {
        if (const auto value = wholeNumberFromText(text)) {
            const double size = double(std::clamp<qint64>(*value, 8, 96));
            write([size](ButtonDefinition& b) { b.fontSize = size; });
        } else {
            refresh();
        }
    });
    m_fontSlider = new QSlider(Qt::Horizontal, content);
    m_fontSlider->setObjectName(QStringLiteral("inspectorFontSlider"));
    m_fontSlider->setAccessibleName(m_fontField->accessibleName());
    m_fontSlider->setRange(8, 96);
    m_fontSlider->setSingleStep(1);
    connect(m_fontSlider, &QSlider::valueChanged, this, [this](int value) {
        if (m_refreshing)
            return;
        const double size = std::clamp(double(value), 8.0, 96.0);
        write([size](ButtonDefinition& b) { b.fontSize = size; });
    });
    auto* fontRow = new QWidget(content);
    auto* fontLayout = new QHBoxLayout(fontRow);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    auto* fontLabel = new QLabel(localizedAppString(QStringLiteral("marking.fuente.pt")), fontRow);
    fontLabel->setFont(uiFont(UiTextStyle::subheadline));
    fontLayout->addWidget(fontLabel);
    fontLayout->addStretch();
    fontLayout->addWidget(m_fontField);
    controls->addWidget(group({fontRow, m_fontSlider}, 6, content));

    m_width = new CommitLineEdit(content);
    m_width->setObjectName(QStringLiteral("inspectorWidthField"));
    m_width->setAccessibleName(localizedAppString(QStringLiteral("marking.ancho")));
    m_height = new CommitLineEdit(content);
    m_height->setObjectName(QStringLiteral("inspectorHeightField"));
    m_height->setAccessibleName(localizedAppString(QStringLiteral("marking.alto")));
    for (CommitLineEdit* field : {m_width, m_height}) {
        field->setFixedWidth(56);
        field->setAlignment(Qt::AlignRight);
    }
    connect(m_width, &CommitLineEdit::committed, this, [this](const QString& text) {
        if (const auto value = wholeNumberFromText(text))
            writeWidth(double(std::clamp<qint64>(*value, 80, 1200)));
        else
            refresh();
    });
    connect(m_height, &CommitLineEdit::committed, this, [this](const QString& text) {
        if (const auto value = wholeNumberFromText(text))
            writeHeight(double(std::clamp<qint64>(*value, 36, 800)));
        else
            refresh();
    });
    QWidget* size = group({inspectorCaption(QStringLiteral("marking.tamano.pt"), content),
                           labelledRow(QStringLiteral("marking.ancho"), 52, m_width, content),
                           labelledRow(QStringLiteral("marking.alto"), 52, m_height, content)},
                          6, content);
    size->setToolTip(localizedAppString(
        QStringLiteral("marking.ancho.y.alto.en.puntos.min.80.36.el.centro.del.bot")));
    controls->addWidget(size);

    m_shortcut = new CommitLineEdit(content);
    m_shortcut->setObjectName(QStringLiteral("inspectorShortcutField"));
    m_shortcut->setFixedWidth(64);
    m_shortcut->setAccessibleName(localizedAppString(QStringLiteral("marking.atajo.1.letra")));
    m_shortcut->setPlaceholderText(localizedAppString(QStringLiteral("marking.atajo.ejemplo")));
    connect(m_shortcut, &CommitLineEdit::committed, this, [this](const QString& text) {
        const std::optional<QString> shortcut = shortcutFromText(text);
        // Blank text clears the shortcut: the model stores none for a blank one.
        write([&](ButtonDefinition& b) { b.shortcut = shortcut.value_or(QString()); });
    });
    m_shortcutNote = note(content);
    controls->addWidget(group({inspectorCaption(QStringLiteral("marking.atajo.1.letra"), content),
                               m_shortcut, m_shortcutNote},
                              4, content));
    controls->addStretch();
    return content;
}

void ButtonInspectorSidebar::setInputs(ButtonPanelValueBinding<ButtonDefinition> definition,
                                       bool deleteDisabled, std::function<void()> onDelete,
                                       std::function<void()> onDismiss)
{
    m_definition = std::move(definition);
    m_deleteDisabled = deleteDisabled;
    m_onDelete = std::move(onDelete);
    m_onDismiss = std::move(onDismiss);
    refresh();
}

ButtonDefinition ButtonInspectorSidebar::current() const
{
    return m_definition.get ? m_definition.get() : ButtonDefinition{};
}

void ButtonInspectorSidebar::write(const std::function<void(ButtonDefinition&)>& change)
{
    if (!m_definition.get || !m_definition.set)
        return;
    ButtonDefinition edited = m_definition.get();
    change(edited);
    m_definition.set(edited);
}

void ButtonInspectorSidebar::writeType(ButtonType type)
{
    write([type](ButtonDefinition& b) { b.type = type; });
    // The type-change rule: each step is its own write.
    if (!isMarkCreating(type)) {
        write([](ButtonDefinition& b) { b.markPreSeconds = 0; });
        write([](ButtonDefinition& b) { b.markPostSeconds = 0; });
    }
    if (type != ButtonType::descriptor)
        write([](ButtonDefinition& b) { b.requestsCourtCoordinates = false; });
}

void ButtonInspectorSidebar::writeWidth(double width)
{
    const CGRectCodable frame = current().frame;
    const double x = frame.originX + frame.width / 2 - width / 2;
    write([&](ButtonDefinition& b) {
        b.fontSize = ButtonPanelLayoutModel::scaledFontSize(b.fontSize, frame.width, frame.height,
                                                            width, frame.height);
    });
    write([&](ButtonDefinition& b) { b.frame = {x, frame.originY, width, frame.height}; });
}

void ButtonInspectorSidebar::writeHeight(double height)
{
    const CGRectCodable frame = current().frame;
    const double y = frame.originY + frame.height / 2 - height / 2;
    write([&](ButtonDefinition& b) {
        b.fontSize = ButtonPanelLayoutModel::scaledFontSize(b.fontSize, frame.width, frame.height,
                                                            frame.width, height);
    });
    write([&](ButtonDefinition& b) { b.frame = {frame.originX, y, frame.width, height}; });
}

void ButtonInspectorSidebar::commitPendingEdits()
{
    for (CommitLineEdit* field :
         {m_title, m_pre, m_post, m_fontField, m_width, m_height, m_shortcut})
        field->commitIfEdited();
}

void ButtonInspectorSidebar::refresh()
{
    m_refreshing = true;
    const ButtonDefinition button = current();
    m_title->showValue(button.title);
    {
        const QSignalBlocker blocker(m_type);
        m_type->setCurrentIndex(m_type->findData(int(button.type)));
    }
    m_enabled->setVisible(isPicker(button.type));
    m_enabled->setChecked(button.isEnabled);
    m_court->setVisible(button.type == ButtonType::descriptor);
    m_court->setChecked(button.requestsCourtCoordinates);
    m_leadGroup->setVisible(isMarkCreating(button.type));
    m_pre->showValue(leadSecondsText(button.markPreSeconds));
    m_post->showValue(leadSecondsText(button.markPostSeconds));
    showShape(m_shape, button.shape);
    m_background->setColorHex(button.backgroundColor);
    m_foreground->setColorHex(button.foregroundColor);
    m_fontField->showValue(wholeNumberText(button.fontSize));
    {
        const QSignalBlocker blocker(m_fontSlider);
        m_fontSlider->setValue(int(std::lround(std::clamp(button.fontSize, 8.0, 96.0))));
    }
    m_width->showValue(wholeNumberText(button.frame.width));
    m_height->showValue(wholeNumberText(button.frame.height));
    m_shortcut->showValue(button.shortcut.value_or(QString()));
    m_shortcutNote->setText(localizedAppString(
        button.type == ButtonType::master
            ? QStringLiteral("marking.en.marcado.esta.tecla.equivale.a.pulsar.el.boton.m")
            : QStringLiteral("marking.la.letra.se.muestra.en.el.boton.no.puede.repetir")));
    m_delete->setEnabled(!m_deleteDisabled);
    m_delete->setToolTip(m_deleteDisabled
                             ? localizedAppString(QStringLiteral(
                                   "marking.debe.existir.al.menos.un.boton.magico.en.la.boto"))
                             : QString());
    m_deleteNote->setVisible(m_deleteDisabled);
    m_refreshing = false;
}
