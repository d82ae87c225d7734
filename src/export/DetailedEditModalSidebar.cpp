// The sidebar of the detailed-edit modal: the effects overview, the slow-motion panel and the
// freeze-frame inspector.

#include "export/DetailedEditModal.h"

#include "export/DetailedEditTimeMapping.h"
#include "export/FreezeFrameGeometry.h"
#include "model/HexColor.h"
#include "model/PlayDiagramTypography.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/ModalCards.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiSymbols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QStringList kPalette = {"#FF0000", "#FFFF00", "#00FF00", "#0080FF", "#FFFFFF"};
const QStringList kFonts = {"System",      "Helvetica Neue", "Arial",  "Times New Roman",
                            "Courier New", "Verdana",        "Georgia"};

QLabel* caption(const QString& key, QWidget* parent, bool semibold = false)
{
    auto* label = new QLabel(localizedAppString(key), parent);
    QFont font = uiFont(UiTextStyle::caption);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setWordWrap(true);
    if (!semibold)
        label->setStyleSheet(
            QStringLiteral("color: %1;").arg(uiColor(UiColor::secondary).name(QColor::HexArgb)));
    return label;
}

QLabel* heading(const QString& key, const QString& symbol, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = uiFont(UiTextStyle::subheadline);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setText(localizedAppString(key));
    label->setToolTip(symbol);
    return label;
}

QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,90);"));
    return line;
}

QVBoxLayout* column(QWidget* panel, int spacing = 16)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return layout;
}

// A colour swatch: a 20-point circle, ringed while it is the current colour.
class ColorSwatch : public QToolButton {
public:
    ColorSwatch(const QString& hex, QWidget* parent) : QToolButton(parent), m_hex(hex)
    {
        setFixedSize(24, 24);
        setObjectName(QStringLiteral("detailedEditSwatch") + hex.mid(1));
        setToolTip(localizedColorName(hex));
        setAccessibleName(localizedColorName(hex));
    }
    void setRinged(bool ringed)
    {
        m_ringed = ringed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromHex(m_hex));
        painter.drawEllipse(QRectF(2, 2, 20, 20));
        if (m_ringed) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(uiColor(UiColor::primary), 2));
            painter.drawEllipse(QRectF(2, 2, 20, 20));
        }
    }

private:
    QString m_hex;
    bool m_ringed = false;
};

QSlider* stepSlider(int minimum, int maximum, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    return slider;
}

} // namespace

QString detailedEditClipTimeText(qint64 ms)
{
    const qint64 m = std::max<qint64>(ms, 0);
    return QString::asprintf("%02lld:%02lld.%02lld", static_cast<long long>(m / 60000),
                             static_cast<long long>((m / 1000) % 60),
                             static_cast<long long>((m % 1000) / 10));
}

// --- Overview -------------------------------------------------------------------------------

QWidget* buildDetailedEditOverview(DetailedEditModalModel& model)
{
    auto* panel = new QWidget;
    QVBoxLayout* layout = column(panel);
    layout->addWidget(heading(QStringLiteral("editor.efectos.del.clip"), {}, panel));
    layout->addWidget(
        caption(QStringLiteral("editor.coloca.el.cabezal.donde.quieras.el.efecto.y.elig"), panel));
    auto* cards = new QVBoxLayout;
    cards->setSpacing(8);
    auto* freeze = new ModalOptionCard(
        QStringLiteral("editor.freeze.frame"),
        QStringLiteral("editor.pausa.el.video.en.este.instante.para.anotar.sobr"),
        QStringLiteral("snowflake"), true, [&model] { model.addFreezeFrameAtPlayhead(); }, panel);
    freeze->setObjectName(QStringLiteral("detailedEditAddFreezeCard"));
    auto* slow = new ModalOptionCard(
        QStringLiteral("editor.camara.lenta"),
        QStringLiteral("editor.ralentiza.un.tramo.del.clip.ajusta.inicio.fin.y."),
        QStringLiteral("slowmo"), true, [&model] { model.addSlowMotionAtPlayhead(); }, panel);
    slow->setObjectName(QStringLiteral("detailedEditAddSlowMotionCard"));
    cards->addWidget(freeze);
    cards->addWidget(slow);
    layout->addLayout(cards);
    layout->addWidget(
        caption(QStringLiteral("editor.clic.en.un.bloque.de.la.linea.de.efectos.para.ed"), panel));
    return panel;
}

// --- Slow motion ----------------------------------------------------------------------------

QWidget* buildDetailedEditSlowMotionPanel(DetailedEditModalModel& model,
                                          QList<std::function<void()>>& refreshers)
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("detailedEditSlowMotionPanel"));
    QVBoxLayout* layout = column(panel);
    layout->addWidget(heading(QStringLiteral("editor.camara.lenta"), "slowmo", panel));

    auto* factorBlock = new QVBoxLayout;
    factorBlock->setSpacing(6);
    factorBlock->addWidget(caption(QStringLiteral("editor.velocidad"), panel));
    auto* factors = new QHBoxLayout;
    factors->setSpacing(0);
    auto* group = new QButtonGroup(panel);
    const QList<std::pair<SlowMotionFactor, QString>> segments = {
        {SlowMotionFactor::quarter, QStringLiteral("0.25×")},
        {SlowMotionFactor::half, QStringLiteral("0.5×")},
        {SlowMotionFactor::threeQ, QStringLiteral("0.75×")}};
    for (const auto& [factor, text] : segments) {
        auto* button = new QToolButton(panel);
        button->setText(text);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("detailedEditFactor") + text.left(4));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button);
        factors->addWidget(button);
        QObject::connect(button, &QToolButton::clicked, panel, [&model, f = factor] {
            model.setSlowFactor(f);
        });
        refreshers << [button, &model, f = factor] {
            const QSignalBlocker block(button);
            button->setChecked(model.slowFactor() == f);
        };
    }
    factorBlock->addLayout(factors);
    layout->addLayout(factorBlock);

    auto* range = new QVBoxLayout;
    range->setSpacing(4);
    const auto& context = model.context();
    struct RangeLine {
        QString key;
        std::function<qint64()> value;
        bool secondary;
    };
    const QList<RangeLine> lines = {
        {"editor.inicio.nucleo",
         [&model, &context] {
             const double v = model.slowStartMs();
             return std::isfinite(v) ? roundedMs(v) : context.clipIn;
         },
         false},
        {"editor.fin.nucleo",
         [&model, &context] {
             const double v = model.slowEndMs();
             return std::isfinite(v) ? roundedMs(v) : context.clipOut;
         },
         false},
        {"editor.rampa.entrada",
         [&model, &context] {
             const double v = std::max(model.slowStartMs() - model.rampMs(), double(context.clipIn));
             return std::isfinite(v) ? roundedMs(v) : context.clipIn;
         },
         true},
        {"editor.rampa.salida",
         [&model, &context] {
             const double v =
                 std::min(model.slowEndMs() + model.rampMs(), double(context.clipOut));
             return std::isfinite(v) ? roundedMs(v) : context.clipOut;
         },
         true},
    };
    for (const RangeLine& line : lines) {
        auto* label = new QLabel(panel);
        label->setFont(uiFont(UiTextStyle::caption, true));
        if (line.secondary)
            label->setStyleSheet(QStringLiteral("color: %1;").arg(
                uiColor(UiColor::secondary).name(QColor::HexArgb)));
        range->addWidget(label);
        refreshers << [label, line] {
            label->setText(localizedAppString(line.key) + QStringLiteral(": ") +
                           detailedEditClipTimeText(line.value()));
        };
    }
    layout->addLayout(range);

    auto* rampBlock = new QVBoxLayout;
    rampBlock->setSpacing(6);
    auto* rampRow = new QHBoxLayout;
    rampRow->addWidget(caption(QStringLiteral("editor.rampa"), panel));
    rampRow->addStretch(1);
    auto* rampValue = new QLabel(panel);
    rampValue->setObjectName(QStringLiteral("detailedEditRampValue"));
    rampValue->setFont(uiFont(UiTextStyle::caption, true));
    rampRow->addWidget(rampValue);
    rampBlock->addLayout(rampRow);
    auto* ramp = stepSlider(0, 50, panel); // steps of 100 ms
    ramp->setObjectName(QStringLiteral("detailedEditRampSlider"));
    QObject::connect(ramp, &QSlider::valueChanged, panel,
                     [&model](int step) { model.setRampMs(step * 100.0); });
    rampBlock->addWidget(ramp);
    refreshers << [ramp, rampValue, &model] {
        const QSignalBlocker block(ramp);
        const double r = model.rampMs();
        ramp->setValue(std::isfinite(r) ? int(std::lround(r / 100)) : 0);
        rampValue->setText(QString::asprintf(
            "%lld ms", static_cast<long long>(std::isfinite(r) ? std::trunc(r) : 0)));
    };
    layout->addLayout(rampBlock);

    auto* replays = new QVBoxLayout;
    replays->setSpacing(8);
    auto* before = new QCheckBox(localizedAppString(QStringLiteral("editor.repetir.antes")), panel);
    before->setObjectName(QStringLiteral("detailedEditRepeatBefore"));
    auto* after = new QCheckBox(localizedAppString(QStringLiteral("editor.repetir.despues")), panel);
    after->setObjectName(QStringLiteral("detailedEditRepeatAfter"));
    auto* badge =
        new QCheckBox(localizedAppString(QStringLiteral("editor.indicador.replay")), panel);
    badge->setObjectName(QStringLiteral("detailedEditReplayBadge"));
    QObject::connect(before, &QCheckBox::toggled, panel,
                     [&model](bool on) { model.setRepeatBefore(on); });
    QObject::connect(after, &QCheckBox::toggled, panel,
                     [&model](bool on) { model.setRepeatAfter(on); });
    QObject::connect(badge, &QCheckBox::toggled, panel,
                     [&model](bool on) { model.setShowReplayBadge(on); });
    refreshers << [before, after, badge, &model] {
        const QSignalBlocker b1(before), b2(after), b3(badge);
        before->setChecked(model.repeatBefore());
        after->setChecked(model.repeatAfter());
        badge->setChecked(model.showReplayBadge());
        badge->setVisible(model.repeatBefore() || model.repeatAfter());
    };
    for (QCheckBox* box : {before, after, badge})
        replays->addWidget(box);
    layout->addLayout(replays);
    layout->addWidget(rule(panel));
    auto* remove =
        new QPushButton(localizedAppString(QStringLiteral("editor.eliminar.camara.lenta")), panel);
    remove->setObjectName(QStringLiteral("detailedEditRemoveSlowMotion"));
    QObject::connect(remove, &QPushButton::clicked, panel,
                     [&model] { model.setHasSlowMotion(false); });
    layout->addWidget(remove);
    for (const auto& refresh : refreshers)
        refresh();
    return panel;
}

// --- Freeze frame ---------------------------------------------------------------------------

namespace {

void addSelectionSection(QWidget* panel, QVBoxLayout* layout, DetailedEditModalModel& model,
                         const DetailedFreezeFrame& freeze,
                         QList<std::function<void()>>& refreshers)
{
    const QUuid freezeId = freeze.id;
    const QSet<QUuid>& selected = model.selectedAnnotationObjectIds();
    std::optional<FreezeFrameObject> single;
    if (selected.size() == 1)
        for (const FreezeFrameObject& object : freeze.objects)
            if (object.id == *selected.begin())
                single = object;
    auto thicknessSlider = [&](const QString& key, std::function<double()> step,
                               std::function<void(int)> write) {
        layout->addWidget(caption(key, panel));
        auto* slider = stepSlider(1, 12, panel);
        slider->setObjectName(QStringLiteral("detailedEditThickness"));
        QObject::connect(slider, &QSlider::valueChanged, panel, std::move(write));
        refreshers << [slider, step] {
            const QSignalBlocker block(slider);
            slider->setValue(int(std::lround(step())));
        };
        layout->addWidget(slider);
    };
    if (selected.size() >= 2) {
        layout->addWidget(rule(panel));
        auto* title = new QLabel(
            localizedAppFormat(QStringLiteral("editor.n.objetos.seleccionados.fmt"),
                               {static_cast<long long>(selected.size())}),
            panel);
        layout->addWidget(title);
        const bool anyStroke = std::any_of(freeze.objects.begin(), freeze.objects.end(),
                                           [&](const FreezeFrameObject& o) {
                                               return selected.contains(o.id) &&
                                                      o.type != FreezeFrameObjectType::text;
                                           });
        if (anyStroke)
            thicknessSlider(
                QStringLiteral("editor.grosor"),
                [&model] { return freezeStrokeStep(model.annotationStrokeFraction()); },
                [&model, freezeId](int step) { model.applyStrokeToSelection(freezeId, step); });
        layout->addWidget(
            caption(QStringLiteral("editor.o.al.arrastrar.para.sumar.a.la.seleccion"), panel));
        return;
    }
    if (!single) {
        const FreezeFrameAnnotationTool tool = model.annotationTool();
        if (tool == FreezeFrameAnnotationTool::move)
            layout->addWidget(caption(QStringLiteral("editor.arrastra.vacio.seleccionar"), panel));
        else if (tool == FreezeFrameAnnotationTool::text)
            layout->addWidget(caption(QStringLiteral("editor.arrastra.video.dibujar"), panel));
        else
            thicknessSlider(
                QStringLiteral("editor.grosor.nuevos.trazos"),
                [&model] { return freezeStrokeStep(model.annotationStrokeFraction()); },
                [&model](int step) {
                    model.setAnnotationStrokeFraction(freezeStrokeFractionForStep(step));
                });
        return;
    }
    layout->addWidget(rule(panel));
    const QUuid objectId = single->id;
    auto current = [&model, freezeId, objectId]() -> std::optional<FreezeFrameObject> {
        const auto freeze = model.freezeFrame(freezeId);
        if (!freeze)
            return std::nullopt;
        for (const FreezeFrameObject& object : freeze->objects)
            if (object.id == objectId)
                return object;
        return std::nullopt;
    };
    if (single->type == FreezeFrameObjectType::text) {
        layout->addWidget(caption(QStringLiteral("editor.fuente"), panel));
        auto* fonts = new QComboBox(panel);
        fonts->setObjectName(QStringLiteral("detailedEditFontPicker"));
        fonts->setAccessibleName(localizedAppString(QStringLiteral("editor.fuente")));
        fonts->addItems(kFonts);
        QObject::connect(fonts, &QComboBox::textActivated, panel,
                         [&model, freezeId, objectId](const QString& name) {
                             model.editAnnotationObject(freezeId, objectId,
                                                        [&](FreezeFrameObject& o) {
                                                            o.fontName = name;
                                                        });
                         });
        layout->addWidget(fonts);
        layout->addWidget(caption(QStringLiteral("editor.tamano"), panel));
        auto* size = stepSlider(2, 12, panel);
        size->setObjectName(QStringLiteral("detailedEditTextSize"));
        QObject::connect(size, &QSlider::valueChanged, panel,
                         [&model, freezeId, objectId](int value) {
                             model.setFreezeObjectFontSize(freezeId, objectId,
                                                           freezeTextSizeFraction(value));
                         });
        layout->addWidget(size);
        auto* background =
            new QCheckBox(localizedAppString(QStringLiteral("editor.fondo.detras.del.texto")),
                          panel);
        background->setObjectName(QStringLiteral("detailedEditTextBackground"));
        QObject::connect(background, &QCheckBox::toggled, panel,
                         [&model, freezeId, objectId](bool on) {
                             model.editAnnotationObject(
                                 freezeId, objectId,
                                 [&](FreezeFrameObject& o) { o.textHasBackground = on; });
                         });
        layout->addWidget(background);
        refreshers << [fonts, size, background, current, &model, freezeId, objectId] {
            const auto object = current();
            const QSignalBlocker b1(fonts), b2(size), b3(background);
            fonts->setCurrentText(object && object->fontName ? *object->fontName
                                                             : QStringLiteral("System"));
            size->setValue(
                int(std::lround(model.textSizeSliderValue(freezeId, objectId))));
            background->setChecked(object && object->textHasBackground.value_or(false));
        };
        return;
    }
    const bool lineLike = single->type != FreezeFrameObjectType::circle &&
                          single->type != FreezeFrameObjectType::rectangle;
    if (lineLike) {
        layout->addWidget(caption(QStringLiteral("editor.trazo"), panel));
        auto* styles = new QHBoxLayout;
        styles->setSpacing(0);
        auto* group = new QButtonGroup(panel);
        for (PlayPathStyle style :
             {PlayPathStyle::straight, PlayPathStyle::angled, PlayPathStyle::curved}) {
            auto* button = new QToolButton(panel);
            button->setCheckable(true);
            button->setText(localizedAppString(titleKey(style)));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            group->addButton(button);
            styles->addWidget(button);
            QObject::connect(button, &QToolButton::clicked, panel,
                             [&model, freezeId, objectId, style] {
                                 model.editAnnotationObject(
                                     freezeId, objectId, [&](FreezeFrameObject& o) {
                                         o = freezeFrameObjectWithPathStyle(o, style);
                                     });
                             });
            refreshers << [button, current, style] {
                const auto object = current();
                const QSignalBlocker block(button);
                button->setChecked(
                    (object ? object->pathStyle.value_or(PlayPathStyle::straight)
                            : PlayPathStyle::straight) == style);
            };
        }
        layout->addLayout(styles);
    }
    thicknessSlider(
        QStringLiteral("editor.grosor"),
        [current] {
            const auto object = current();
            return freezeStrokeStep(object ? object->strokeWidth : std::nullopt);
        },
        [&model, freezeId, objectId](int step) {
            const double fraction = freezeStrokeFractionForStep(step);
            model.setAnnotationStrokeFraction(fraction);
            model.editAnnotationObject(freezeId, objectId,
                                       [&](FreezeFrameObject& o) { o.strokeWidth = fraction; });
        });
}

void addElementRows(QWidget* panel, QVBoxLayout* layout, DetailedEditModalModel& model,
                    const DetailedFreezeFrame& freeze,
                    const std::function<void(const QUuid&)>& editText)
{
    if (freeze.objects.isEmpty())
        return;
    layout->addWidget(rule(panel));
    layout->addWidget(caption(QStringLiteral("editor.elementos"), panel, true));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    const QUuid freezeId = freeze.id;
    for (const FreezeFrameObject& object : freeze.objects) {
        const QUuid objectId = object.id;
        auto* row = new QWidget(panel);
        row->setObjectName(QStringLiteral("detailedEditElementRow"));
        const bool selected = model.selectedAnnotationObjectIds().contains(objectId);
        if (selected) {
            row->setAutoFillBackground(true);
            QPalette palette = row->palette();
            palette.setColor(QPalette::Window, uiColor(UiColor::selectedContentBackground));
            row->setPalette(palette);
        }
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 5, 6, 5);
        line->setSpacing(8);
        auto* dot = new QLabel(row);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                               .arg(colorFromHex(object.colorHex).name(QColor::HexArgb)));
        auto* label = new QPushButton(freezeFrameObjectListLabel(object), row);
        label->setFlat(true);
        label->setFont(uiFont(UiTextStyle::caption));
        label->setStyleSheet(QStringLiteral("text-align: left;"));
        QObject::connect(label, &QPushButton::clicked, row, [&model, freezeId, objectId] {
            const auto modifiers = QGuiApplication::keyboardModifiers();
            model.handleAnnotationObjectRowTap(
                freezeId, objectId, modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
        });
        line->addWidget(dot);
        line->addWidget(label, 1);
        auto* edit = new QToolButton(row);
        edit->setIcon(uiSymbolIcon(QStringLiteral("pencil")));
        edit->setAutoRaise(true);
        edit->setToolTip(localizedAppString(QStringLiteral("editor.editar")));
        QObject::connect(edit, &QToolButton::clicked, row, [&model, editText, freezeId, objectId] {
            model.editAnnotationObjectFromRow(freezeId, objectId);
            if (model.annotationTextEditId() == objectId)
                editText(objectId);
        });
        line->addWidget(edit);
        auto* remove = new QToolButton(row);
        remove->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("trash"), 32, Qt::red, 2.0)));
        remove->setAutoRaise(true);
        remove->setToolTip(localizedAppString(QStringLiteral("editor.eliminar")));
        remove->setObjectName(QStringLiteral("detailedEditElementDelete"));
        QObject::connect(remove, &QToolButton::clicked, row, [&model, freezeId, objectId] {
            model.deleteAnnotationObject(freezeId, objectId);
        });
        line->addWidget(remove);
        rows->addWidget(row);
    }
    layout->addLayout(rows);
}

} // namespace

QWidget* buildDetailedEditFreezeInspector(DetailedEditModalModel& model, const QUuid& freezeId,
                                          QList<std::function<void()>>& refreshers,
                                          std::function<void(const QUuid&)> editText)
{
    const auto found = model.freezeFrame(freezeId);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("detailedEditFreezeInspector"));
    QVBoxLayout* layout = column(panel);
    if (!found)
        return panel;
    const DetailedFreezeFrame& freeze = *found;
    layout->addWidget(heading(QStringLiteral("editor.freeze.frame"), "snowflake", panel));

    layout->addWidget(caption(QStringLiteral("editor.instante.source"), panel));
    auto* instantRow = new QHBoxLayout;
    auto* instant = new QLabel(panel);
    instant->setFont(uiFont(UiTextStyle::caption, true));
    auto* go = new QPushButton(localizedAppString(QStringLiteral("editor.ir")), panel);
    go->setFlat(true);
    QObject::connect(go, &QPushButton::clicked, panel, [&model, freezeId] {
        if (const auto freeze = model.freezeFrame(freezeId))
            model.selectFreezeEffect(freeze->id);
    });
    instantRow->addWidget(instant);
    instantRow->addStretch(1);
    instantRow->addWidget(go);
    layout->addLayout(instantRow);

    layout->addWidget(caption(QStringLiteral("editor.duracion.pausa"), panel));
    auto* pauseRow = new QHBoxLayout;
    auto* pause = stepSlider(2, 10, panel); // half seconds, 1.0 ... 5.0 s
    pause->setObjectName(QStringLiteral("detailedEditPauseSlider"));
    auto* pauseValue = new QLabel(panel);
    pauseValue->setFont(uiFont(UiTextStyle::caption, true));
    pauseValue->setMinimumWidth(36);
    QObject::connect(pause, &QSlider::valueChanged, panel, [&model, freezeId](int halves) {
        model.setFreezeDuration(freezeId, std::clamp<qint64>(qint64(halves * 500), 1000, 5000));
    });
    pauseRow->addWidget(pause, 1);
    pauseRow->addWidget(pauseValue);
    layout->addLayout(pauseRow);
    refreshers << [&model, freezeId, instant, pause, pauseValue] {
        const auto freeze = model.freezeFrame(freezeId);
        if (!freeze)
            return;
        instant->setText(detailedEditClipTimeText(model.freezeSourceMs(*freeze)));
        const QSignalBlocker block(pause);
        pause->setValue(int(std::lround(double(freeze->durationMs) / 500)));
        pauseValue->setText(QString::asprintf("%.1f s", double(freeze->durationMs) / 1000));
    };
    layout->addWidget(rule(panel));

    layout->addWidget(caption(QStringLiteral("editor.herramientas"), panel, true));
    auto* tools = new QGridLayout;
    tools->setVerticalSpacing(8);
    const QList<FreezeFrameAnnotationTool> allTools = allFreezeFrameAnnotationTools();
    for (qsizetype i = 0; i < allTools.size(); ++i) {
        const FreezeFrameAnnotationTool tool = allTools[i];
        auto* button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("detailedEditTool_") + rawValue(tool));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(uiSymbolIcon(paletteSymbol(tool)));
        button->setText(title(tool));
        button->setFont(uiSystemFont(9));
        button->setCheckable(true);
        button->setChecked(model.annotationTool() == tool);
        button->setMinimumHeight(40);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(button, &QToolButton::clicked, panel,
                         [&model, tool] { model.setAnnotationTool(tool); });
        tools->addWidget(button, int(i / 4), int(i % 4));
    }
    layout->addLayout(tools);

    layout->addWidget(caption(model.selectedAnnotationObjectIds().isEmpty()
                                  ? QStringLiteral("editor.color.nuevos.trazos")
                                  : QStringLiteral("editor.color.de.la.seleccion"),
                              panel));
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(6);
    for (const QString& hex : kPalette) {
        auto* swatch = new ColorSwatch(hex, panel);
        QObject::connect(swatch, &QToolButton::clicked, panel,
                         [&model, freezeId, hex] { model.applyAnnotationColor(freezeId, hex); });
        refreshers << [swatch, hex, &model, freezeId] {
            QString currentHex = model.annotationColorHex();
            const QSet<QUuid>& ids = model.selectedAnnotationObjectIds();
            if (ids.size() == 1)
                if (const auto freeze = model.freezeFrame(freezeId))
                    for (const FreezeFrameObject& object : freeze->objects)
                        if (object.id == *ids.begin())
                            currentHex = object.colorHex;
            swatch->setRinged(currentHex == hex);
        };
        swatches->addWidget(swatch);
    }
    swatches->addStretch(1);
    layout->addLayout(swatches);

    addSelectionSection(panel, layout, model, freeze, refreshers);
    addElementRows(panel, layout, model, freeze, editText);
    layout->addWidget(rule(panel));
    auto* remove =
        new QPushButton(localizedAppString(QStringLiteral("editor.eliminar.freeze")), panel);
    remove->setObjectName(QStringLiteral("detailedEditDeleteFreeze"));
    QObject::connect(remove, &QPushButton::clicked, panel,
                     [&model, freezeId] { model.removeFreezeFrame(freezeId); });
    layout->addWidget(remove);
    for (const auto& refresh : refreshers)
        refresh();
    return panel;
}
