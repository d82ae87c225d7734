// Every reader of a stored document meets damaged files: each value of a full document is
// replaced in turn by values of every other type (and each key is removed). A reader either
// decodes the result or throws DecodingError; nothing else may escape, since the store catches
// only DecodingError and anything else ends the application.

#include "model/AnalysisSnapshot.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/DetailedEditConfig.h"
#include "model/EditorProjectSnapshot.h"
#include "model/FreezeFrameEvent.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "model/ProductionSnapshot.h"

#include "ModelTestSupport.h"

#include <functional>

namespace {

QUuid idOf(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

const QByteArray kImage("\x89PNG image", 10);

Mark fullMark(int n)
{
    Mark mark;
    mark.id = idOf(n);
    mark.mediaId = idOf(1);
    mark.tInMs = 1000;
    mark.tOutMs = 4000;
    mark.categoryId = idOf(2);
    mark.note = QStringLiteral("nota");
    mark.author = QStringLiteral("autor");
    mark.createdAt = Date{700000000.0};
    mark.descriptorIds = {idOf(3)};
    mark.courtNormX = 0.2;
    mark.courtNormY = 0.3;
    mark.iaSegmentationPassId = idOf(4);
    mark.linkedPlayId = idOf(5);
    mark.linkedPlaybookId = idOf(6);
    return mark;
}

DynamicPaletteEntry fullPaletteEntry()
{
    return {idOf(7),
            idOf(8),
            QStringLiteral("Cuernos"),
            QStringLiteral("#FF0000"),
            idOf(9),
            QStringLiteral("7"),
            QStringLiteral("Base"),
            QStringLiteral("Ana"),
            idOf(10)};
}

DynamicButtonPalette fullPalette()
{
    return {{fullPaletteEntry()},   {fullPaletteEntry()},     {fullPaletteEntry()}, idOf(8),
            QStringLiteral("2024"), QStringLiteral("Senior"), QStringLiteral("A")};
}

CourtEnvironmentSessionV11 fullCourtEnvironment()
{
    CourtEnvironmentSessionV11 session;
    session.leftBuffer = CourtEnvironmentBufferSample{1000, 0.5};
    session.centerBuffer = CourtEnvironmentBufferSample{2000, 0.5};
    session.rightBuffer = CourtEnvironmentBufferSample{3000, 0.5};
    session.safeRegions = {{idOf(11), {0.1, 0.1, 0.2, 0.2}, CourtSafeRegionRole::leftHoop}};
    session.paintStrokes = {{idOf(12), CourtPaintScreenHalf::center, {{0.1, 0.2}, {0.3, 0.4}}}};
    session.possession =
        CourtPossessionMappingV11{CourtPossessionTeamRole::away, CourtLogicalBasketSide::right, 1};
    session.lastConfidence = CourtEnvironmentLandmarkConfidenceV11{
        0.9, 0.8, 0.7, CourtEnvironmentSignalLevel::high, Date{700000000.0}, QStringLiteral("ok")};
    return session;
}

AnalysisSnapshot fullAnalysis()
{
    AnalysisSnapshot analysis;
    analysis.id = idOf(13);
    analysis.media = {idOf(1),
                      QStringLiteral("Partido.mp4"),
                      QUrl::fromLocalFile(QStringLiteral("/v/Partido.mp4")),
                      25.0,
                      60000,
                      QStringLiteral("abc"),
                      Date{700000000.0},
                      Date{700000001.0}};
    analysis.marks = {fullMark(14)};
    analysis.activeProductionListId = idOf(15);
    analysis.videoURL = QUrl::fromLocalFile(QStringLiteral("/v/Partido.mp4"));
    analysis.markingState = MarkingViewState{{QStringLiteral("Tiro")},
                                             0,
                                             QStringLiteral("Ataque"),
                                             {QStringLiteral("Izquierda")},
                                             QStringLiteral("Listo para marcar")};
    analysis.categories = {{idOf(2), QStringLiteral("Ataque"), QStringLiteral("#FF0000")}};
    analysis.descriptors = {{idOf(3), QStringLiteral("Izquierda"), QStringLiteral("#00FF00")}};
    analysis.buttonLayoutName = QStringLiteral("Panel");
    analysis.xmlFileType = InstanceXMLFileType::actions;
    analysis.chalkvaneImport = false;
    analysis.courtCoordinatesEnabled = true;
    analysis.courtEnvironmentV11 = fullCourtEnvironment();
    analysis.activeIaSegmentationPassId = idOf(4);
    analysis.iaSupersededMarkPasses = {{idOf(16), Date{700000000.0}, {fullMark(17)}}};
    analysis.dynamicButtonPalette = fullPalette();
    return analysis;
}

FreezeFrameObject fullFreezeFrameObject(FreezeFrameObjectType type)
{
    FreezeFrameObject object;
    object.id = idOf(20 + int(type));
    object.type = type;
    object.position = {0.2, 0.3};
    object.size = {0.1, 0.1};
    object.colorHex = QStringLiteral("#FFFFFF");
    object.rotation = 10;
    object.text = QStringLiteral("Bloqueo");
    object.fontSize = 0.05;
    object.textHasBackground = true;
    object.fontName = QStringLiteral("Sans");
    object.textBackgroundColorHex = QStringLiteral("#000000");
    object.strokeWidth = 0.004;
    object.fillColorHex = QStringLiteral("#FF0000");
    object.opacity = 0.8;
    object.textBackgroundOpacity = 0.5;
    object.pathStyle = PlayPathStyle::curved;
    object.midNormX = 0.25;
    object.midNormY = 0.35;
    return object;
}

DetailedEditConfig fullDetailedEdit()
{
    DetailedEditConfig edit;
    edit.slowMotion = SlowMotionConfig{100, 900, SlowMotionFactor::half, 50, true, true, true};
    DetailedFreezeFrame frame;
    frame.id = idOf(30);
    frame.outputTimeMs = 500;
    frame.durationMs = 2000;
    frame.capturedImageData = kImage;
    frame.objects = {fullFreezeFrameObject(FreezeFrameObjectType::arrow),
                     fullFreezeFrameObject(FreezeFrameObjectType::text)};
    frame.canvasSize = {1280, 720};
    frame.drawingData = QByteArray("drawing");
    edit.freezeFrames = {frame};
    return edit;
}

ProductionTitleCardConfig fullTitleCard()
{
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("Portada");
    card.subtitle = QStringLiteral("Sub");
    card.includeLogo = true;
    card.backgroundColorHex = QStringLiteral("#101010");
    card.titleColorHex = QStringLiteral("#FFFFFF");
    card.subtitleColorHex = QStringLiteral("#EEEEEE");
    card.titleFontScale = 1.0;
    card.subtitleFontScale = 0.8;
    card.imageSource = ProductionTitleCardImageSource::imported;
    card.importedImageURL = QUrl::fromLocalFile(QStringLiteral("/i/logo.png"));
    card.importedImageBookmarkData = QByteArray("bookmark");
    card.importedImageFilename = QStringLiteral("logo.png");
    ProductionTitleCardLayer layer;
    layer.id = idOf(31);
    layer.kind = ProductionTitleCardLayerKind::importedImage;
    layer.text = QStringLiteral("Texto");
    layer.textColorHex = QStringLiteral("#FFFFFF");
    layer.textFontName = QStringLiteral("Sans");
    layer.textFontWeight = PlayDiagramFontWeight::bold;
    layer.textFontDesign = PlayDiagramFontDesign::serif;
    layer.imageURL = QUrl::fromLocalFile(QStringLiteral("/i/logo.png"));
    layer.imageBookmarkData = QByteArray("bookmark");
    layer.imageFilename = QStringLiteral("logo.png");
    layer.opacity = 0.9;
    layer.textFontScale = 0.7;
    layer.frame = {0.5, 0.5, 0.2, 0.1};
    card.layers = QList<ProductionTitleCardLayer>{layer};
    card.logoPosition = ProductionTitleCardLayoutPoint{0.1, 0.1};
    card.titlePosition = ProductionTitleCardLayoutPoint{0.5, 0.4};
    card.subtitlePosition = ProductionTitleCardLayoutPoint{0.5, 0.6};
    card.imageFrame = ProductionTitleCardElementFrame{0.1, 0.1, 0.1, 0.1};
    card.titleFrame = ProductionTitleCardElementFrame{0.5, 0.4, 0.6, 0.1};
    card.subtitleFrame = ProductionTitleCardElementFrame{0.5, 0.6, 0.6, 0.1};
    card.imageScale = 1.0;
    card.usesCustomLayout = true;
    return card;
}

ProductionItem fullItem()
{
    ProductionItem item;
    item.id = idOf(32);
    item.markId = idOf(14);
    item.position = 1;
    item.overrideInMs = 500;
    item.overrideOutMs = 3500;
    item.titleOverride = QStringLiteral("Jugada");
    item.showTitle = false;
    item.clipDescription = QStringLiteral("Descripción");
    item.includeDescriptionInOverlay = true;
    item.displayCategoryName = QStringLiteral("Ataque");
    item.externalVideoURL = QUrl::fromLocalFile(QStringLiteral("/v/otro.mp4"));
    item.externalVideoFilename = QStringLiteral("otro.mp4");
    item.projectionRowColorHex = QStringLiteral("#123456");
    item.isHiddenInProjection = true;
    item.detailedEdit = fullDetailedEdit();
    item.linkedPlayId = idOf(5);
    item.linkedPlaybookId = idOf(6);
    item.kind = ProductionItemKind::diagram;
    item.titleCardConfig = fullTitleCard();
    item.diagramPlaybookId = idOf(6);
    item.diagramPlayId = idOf(5);
    item.diagramMode = ProductionDiagramMode::animation;
    item.diagramStepIndex = 2;
    item.diagramPlaybackSpeed = 0.375;
    return item;
}

ProductionSnapshot fullProduction()
{
    ProductionSnapshot production;
    production.mediaId = idOf(1);
    production.customName = QStringLiteral("Scouting");
    ProductionList list;
    list.id = idOf(33);
    list.name = QStringLiteral("Lista");
    list.items = {fullItem()};
    list.createdAt = Date{700000000.0};
    list.tintColorHex = QStringLiteral("#FF00FF");
    list.curationRowColorHex = QStringLiteral("#00FFFF");
    production.manualLists = {list};
    production.activeListId = idOf(33);
    production.autoListCustomNames = {{QStringLiteral("category:X"), QStringLiteral("Mis")}};
    production.deletedAutoListIds = {QStringLiteral("descriptor:Y")};
    production.marks = {fullMark(14)};
    production.categories = {{idOf(2), QStringLiteral("Ataque"), QStringLiteral("#FF0000")}};
    production.descriptors = {{idOf(3), QStringLiteral("Izquierda"), QStringLiteral("#00FF00")}};
    production.embeddedAnalysisSnapshot =
        EmbeddedAnalysisSnapshot{{fullMark(14)}, production.categories, production.descriptors};
    production.mediaIdToVideoFilename = QMap<QString, QString>{{uuidText(idOf(1)), "a.mp4"}};
    production.mediaIdToResolvedVideoPath = QMap<QString, QString>{{uuidText(idOf(1)), "/v/a"}};
    production.lastOpenedAt = Date{700000000.0};
    ProductionProjectionSession session;
    session.sortOrderRaw = QStringLiteral("Tiempo");
    session.selectedListIds = {idOf(33)};
    session.currentClipItemId = idOf(32);
    production.projectionSession = session;
    return production;
}

ButtonLayoutSnapshot fullButtonLayout()
{
    ButtonLayoutSnapshot layout;
    ButtonDefinition button;
    button.id = idOf(40);
    button.title = QStringLiteral("Tiro");
    button.type = ButtonType::systemPicker;
    button.frame = {10, 20, 100, 40};
    button.backgroundColor = QStringLiteral("#FF0000");
    button.foregroundColor = QStringLiteral("#FFFFFF");
    button.shape = ButtonShape::capsule;
    button.shortcut = QStringLiteral("t");
    button.fontSize = 18;
    button.markPreSeconds = 2;
    button.markPostSeconds = 3;
    button.requestsCourtCoordinates = true;
    button.isEnabled = false;
    layout.buttons = {button};
    layout.masterButtonFrame = CGRectCodable{0, 0, 50, 50};
    layout.createdAt = Date{700000000.0};
    layout.dynamicPalette = fullPalette();
    return layout;
}

EditorProjectSnapshot fullEditorProject()
{
    EditorClip clip{idOf(50), idOf(1), idOf(14), idOf(33), 100, 900, 0, 1.5};
    return {idOf(51),
            QStringLiteral("Proyecto"),
            Date{700000000.0},
            Date{700000001.0},
            {{idOf(52), EditorTrackKind::video, {clip}}},
            {{idOf(53), EditorTrackKind::audio, {clip}}},
            {{idOf(54), EditorTrackKind::text, {clip}}}};
}

template <class Stroke> Stroke fullStroke(int n)
{
    Stroke stroke;
    stroke.id = idOf(n);
    stroke.playerId = idOf(60);
    stroke.continuesFrom = PlayDiagramStrokeLink{PlayDiagramStrokeLinkKind::movement, idOf(61)};
    stroke.fromNormX = 0.1;
    stroke.fromNormY = 0.2;
    stroke.toNormX = 0.3;
    stroke.toNormY = 0.4;
    stroke.pathStyle = PlayPathStyle::curved;
    stroke.midNormX = 0.2;
    stroke.midNormY = 0.3;
    stroke.colorHex = QStringLiteral("#FF0000");
    return stroke;
}

PlayStep fullStep()
{
    PlayStep step;
    step.id = idOf(62);
    step.players = {{idOf(60), QStringLiteral("1"), 0.5, 0.5, true, QStringLiteral("#FF0000"), 14.0,
                     PlayDiagramFontWeight::semibold, PlayDiagramFontDesign::monospaced}};
    step.movements = {fullStroke<PlayMovement>(61)};
    PlayScreen screen = fullStroke<PlayScreen>(63);
    screen.barAngle = 1.2;
    step.screens = {screen};
    step.dribbles = {fullStroke<PlayDribble>(64)};
    step.passes = {{idOf(65), 0.1, 0.2, 0.3, 0.4, idOf(60), idOf(66), QStringLiteral("#00FF00")}};
    step.handoffs = {{idOf(67), 0.5, 0.5, idOf(60), idOf(66), QStringLiteral("#0000FF")}};
    step.zones = {{idOf(68),
                   PlayZoneKind::trapezoid,
                   {{0.1, 0.1}, {0.2, 0.1}, {0.2, 0.2}},
                   QStringLiteral("#FFFF00"),
                   0.3}};
    PlayTextAnnotation text;
    text.id = idOf(69);
    text.colorHex = QStringLiteral("#FFFFFF");
    text.isItalic = true;
    text.alignment = PlayDiagramTextAlignment::center;
    step.texts = {text};
    PlayStepCaption caption;
    caption.text = QStringLiteral("Paso");
    caption.colorHex = QStringLiteral("#FFFFFF");
    step.caption = caption;
    step.title = QStringLiteral("Inicio");
    return step;
}

Play fullPlay()
{
    Play play;
    play.id = idOf(70);
    play.name = QStringLiteral("Cuernos");
    play.season = QStringLiteral("2024");
    play.team = QStringLiteral("Senior");
    play.group = QStringLiteral("A");
    play.sortOrder = 3;
    play.tags = {QStringLiteral("zona")};
    play.notes = QStringLiteral("notas");
    play.steps = {fullStep()};
    play.links = {{PlayLinkKind::productionItem, idOf(32), QStringLiteral("nota")}};
    play.createdAt = Date{700000000.0};
    play.updatedAt = Date{700000001.0};
    return play;
}

PlaybookDocument fullPlaybook()
{
    PlaybookDocument playbook;
    playbook.id = idOf(71);
    playbook.name = QStringLiteral("Ataque");
    playbook.createdAt = Date{700000000.0};
    playbook.updatedAt = Date{700000001.0};
    playbook.category = PlaybookCategory::opponent;
    playbook.tags = {QStringLiteral("zona")};
    playbook.notes = QStringLiteral("notas");
    playbook.courtRegulation = BasketballCourtRegulation::nba;
    playbook.courtStyle = PlayDiagramCourtStyle::lineArt;
    playbook.showAllPlayerCircles = true;
    playbook.plays = {fullPlay()};
    const PlaybookExportPlayReference reference{idOf(72), idOf(70)};
    playbook.exportOutline.chapters = {{idOf(73),
                                        QStringLiteral("Capítulo"),
                                        QStringLiteral("Sub"),
                                        {reference},
                                        {{idOf(74), QStringLiteral("Sección"), {reference}}}}};
    return playbook;
}

// The values put in place of each value of a document.
const char* const kWrongValues[] = {"null",
                                    "true",
                                    "0",
                                    "-1",
                                    "1.5",
                                    "1e300",
                                    "-1e300",
                                    "18446744073709551615",
                                    "\"\"",
                                    "\"x\"",
                                    "\"2001-01-01T00:00:00Z\"",
                                    "[]",
                                    "[null]",
                                    "[1e300]",
                                    "{}",
                                    "{\"x\":null}"};

// Where each value of the document lies.
void collectPointers(const Json& value, const Json::json_pointer& at,
                     std::vector<Json::json_pointer>& pointers)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            pointers.push_back(at / it.key());
            collectPointers(it.value(), at / it.key(), pointers);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            pointers.push_back(at / i);
            collectPointers(value[i], at / i, pointers);
        }
    }
}

struct DocumentKind {
    const char* name;
    Json document;
    std::function<void(const Json&)> read;
};

// Runs the reader; anything but success or DecodingError is a fault, reported with the change
// that led to it.
void expectOnlyDecodingErrors(const DocumentKind& kind, const Json& damaged,
                              const std::string& change)
{
    try {
        kind.read(damaged);
    } catch (const DecodingError&) {
    } catch (const std::exception& error) {
        ADD_FAILURE() << kind.name << ": " << change << " threw " << typeid(error).name() << ": "
                      << error.what();
    }
}

std::vector<DocumentKind> documentKinds()
{
    const auto playbookFile = [](const Json& json) {
        PlaybookDocument::decodeFile(QByteArray::fromStdString(json.dump()));
    };
    return {
        {"analysis", fullAnalysis().toJson(), [](const Json& j) { AnalysisSnapshot::fromJson(j); }},
        {"production", fullProduction().toJson(),
         [](const Json& j) { ProductionSnapshot::fromJson(j); }},
        {"button panel", fullButtonLayout().toJson(),
         [](const Json& j) { ButtonLayoutSnapshot::fromJson(j); }},
        {"editor project", fullEditorProject().toJson(),
         [](const Json& j) { EditorProjectSnapshot::fromJson(j); }},
        {"playbook", fullPlaybook().toJson(), playbookFile},
        {"play", fullPlay().toJson(), [](const Json& j) { Play::fromJson(j); }},
        {"clip edit sidecar", fullDetailedEdit().toJson(),
         [](const Json& j) { DetailedEditConfig::fromJson(j); }},
        {"freeze frame sidecar",
         fullDetailedEdit().freezeFrames.first().toFreezeFrameEvent(idOf(14)).toJson(),
         [](const Json& j) { FreezeFrameEvent::fromJson(j); }},
    };
}

} // namespace

TEST(DamagedDocuments, FullFixturesDecode)
{
    for (const DocumentKind& kind : documentKinds())
        EXPECT_NO_THROW(kind.read(kind.document)) << kind.name;
}

TEST(DamagedDocuments, EveryWrongTypedOrMissingValueGivesADecodingError)
{
    for (const DocumentKind& kind : documentKinds()) {
        std::vector<Json::json_pointer> pointers;
        collectPointers(kind.document, Json::json_pointer(), pointers);
        ASSERT_GT(pointers.size(), 20u) << kind.name;
        expectOnlyDecodingErrors(kind, Json(), "a null document");
        for (const auto& pointer : pointers) {
            for (const char* wrong : kWrongValues) {
                Json damaged = kind.document;
                damaged[pointer] = Json::parse(wrong);
                expectOnlyDecodingErrors(kind, damaged, pointer.to_string() + " = " + wrong);
            }
            Json removed = kind.document;
            Json& parent = removed[pointer.parent_pointer()];
            if (parent.is_object())
                parent.erase(pointer.back());
            else
                parent.erase(std::stoul(pointer.back()));
            expectOnlyDecodingErrors(kind, removed, pointer.to_string() + " removed");
        }
    }
}
