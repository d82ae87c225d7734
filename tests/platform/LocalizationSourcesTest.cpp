#include "ShownTexts.h"
#include "SourceLiterals.h"

#include "platform/Localization.h"
#include "support/QtPrinting.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

// The code's texts read from the sources: every key it looks up has both texts, every text it
// hands to the screen is a key, and no fixed Spanish text reaches the English interface.

namespace {

QSet<QString> keysOfBothTables()
{
    const QStringList english = localizationTableKeys(QStringLiteral("en"));
    const QStringList spanish = localizationTableKeys(QStringLiteral("es"));
    return QSet<QString>(english.begin(), english.end()) &
           QSet<QString>(spanish.begin(), spanish.end());
}

QString whereAndWhat(const SourceFile& file, const SourceLiteral& literal)
{
    return file.path + u':' + QString::number(literal.line) + QStringLiteral(": ") + literal.text;
}

// Whether a list entry names this literal of this file.
bool namesLiteral(const char* path, const char* text, const SourceFile& file,
                  const SourceLiteral& literal)
{
    return file.path == QLatin1String(path) && literal.text == QString::fromUtf8(text);
}

// Literals of the key shape that are no key, each with its reason.
struct NotAKey {
    const char* path;
    const char* text;
    const char* reason;
};
const NotAKey kNotKeys[] = {
    {"src/ui/UiSymbols.cpp", "app.fill", "a symbol's name"},
};

// Files whose literals ending in a dot ("app.", "marking.") name the families of keys, to tell a
// key from other text, each with its reason.
struct KeyFamilies {
    const char* path;
    const char* reason;
};
const KeyFamilies kKeyFamilies[] = {
    {"src/platform/Localization.cpp", "tells a key from readable text"},
    {"src/app/HelpViews.cpp", "tells a row's key from a folder's path"},
};

bool namesKeyFamily(const SourceFile& file, const SourceLiteral& literal)
{
    return literal.text.endsWith(u'.') &&
           std::any_of(std::begin(kKeyFamilies), std::end(kKeyFamilies),
                       [&](const KeyFamilies& f) { return file.path == QLatin1String(f.path); });
}

// Keys put together from a literal prefix and a name the code knows: the prefix and every key
// it makes.
struct BuiltKeys {
    const char* path;
    const char* prefix;
    QStringList keys;
};
const QList<BuiltKeys>& builtKeys()
{
    static const QList<BuiltKeys> built = {
        {"src/marking/GraphicTimelineMarkIndex.cpp",
         "marking.",
         {"marking.todos", "marking.categorias", "marking.descriptores"}},
        {"src/settings/PreferencesLanguageSection.cpp",
         "preferences.language.",
         {"preferences.language.spanish", "preferences.language.spanish.badge",
          "preferences.language.spanish.detail", "preferences.language.english",
          "preferences.language.english.badge", "preferences.language.english.detail"}},
    };
    return built;
}

const QRegularExpression& keyShape()
{
    static const QRegularExpression shape(QStringLiteral(
        R"(^(app|marking|production|diagram|court|editor|system|projection|preferences|profile|sparkle)\.[A-Za-z0-9_.\-]*$)"));
    return shape;
}

// A literal handed straight to a lookup (alone or through a string wrapper) is a key.
bool isLookedUp(const SourceFile& file, const SourceLiteral& literal)
{
    static const QRegularExpression lookup(QStringLiteral(
        R"(\b(?:localizedAppString|localizedAppFormat|localizedText)\(\s*)"
        R"((?:(?:QStringLiteral|QLatin1String|QString::fromUtf8|QString)\(\s*)?@(\d+)@)"));
    for (auto it = lookup.globalMatch(file.skeleton); it.hasNext();) {
        if (it.next().captured(1).toInt() == literal.index)
            return true;
    }
    return false;
}

} // namespace

// Every key the code uses, as a literal or put together from a prefix, has an English and a
// Spanish text; a missing one shows raw.
TEST(LocalizationSources, EveryKeyTheCodeUsesIsInBothTables)
{
    const QSet<QString> keys = keysOfBothTables();
    QStringList missing;
    QSet<QString> builtPrefixesSeen;
    QSet<QString> familiesSeen;
    for (const SourceFile& file : checkoutSources()) {
        for (const SourceLiteral& literal : file.literals) {
            if (keys.contains(literal.text))
                continue;
            const bool keyShaped = keyShape().match(literal.text).hasMatch();
            if (!keyShaped && !isLookedUp(file, literal))
                continue;
            if (namesKeyFamily(file, literal)) {
                familiesSeen.insert(file.path);
                continue;
            }
            if (std::any_of(std::begin(kNotKeys), std::end(kNotKeys), [&](const NotAKey& n) {
                    return namesLiteral(n.path, n.text, file, literal);
                }))
                continue;
            const auto built =
                std::find_if(builtKeys().begin(), builtKeys().end(), [&](const BuiltKeys& b) {
                    return namesLiteral(b.path, b.prefix, file, literal);
                });
            if (built != builtKeys().end()) {
                builtPrefixesSeen.insert(literal.text);
                for (const QString& key : built->keys) {
                    if (!keys.contains(key))
                        missing << whereAndWhat(file, literal) + QStringLiteral(" -> ") + key;
                }
                continue;
            }
            missing << whereAndWhat(file, literal);
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "keys without both texts:\n"
                                   << missing.join(u'\n').toStdString();
    // A prefix no longer in the code leaves its list behind.
    for (const BuiltKeys& built : builtKeys())
        EXPECT_TRUE(builtPrefixesSeen.contains(QLatin1String(built.prefix))) << built.path;
    for (const KeyFamilies& families : kKeyFamilies)
        EXPECT_TRUE(familiesSeen.contains(QLatin1String(families.path))) << families.path;
}

namespace {

// Words only a Spanish text holds (whole words, in any letter case).
const QRegularExpression& spanishWord()
{
    static const QRegularExpression words(QStringLiteral("[áéíóúñüÁÉÍÓÚÑÜ¿¡]|(?<!\\w)(") +
                                              QStringList{"de",          "del",
                                                          "la",          "las",
                                                          "los",         "el",
                                                          "una",         "y",
                                                          "con",         "para",
                                                          "sin",         "por",
                                                          "se",          "en",
                                                          "Fondo",       "Portada",
                                                          "Escudo",      "Visor",
                                                          "Texto",       "Imagen",
                                                          "Cuadro",      "Jugada",
                                                          "Jugadas",     "Lista",
                                                          "Listas",      "Cancelar",
                                                          "Guardar",     "Abrir",
                                                          "Cerrar",      "Aceptar",
                                                          "Continuar",   "Eliminar",
                                                          "Crear",       "Nuevo",
                                                          "Nueva",       "Selecciona",
                                                          "Seleccionar", "Elige",
                                                          "Alcance",     "Espacio",
                                                          "Listo",       "Buscar",
                                                          "Editar",      "Exportar",
                                                          "Importar",    "Botonera",
                                                          "Todas",       "Todos",
                                                          "Ninguna",     "Enviar",
                                                          "Omitir",      "Quitar",
                                                          "Mostrar",     "Ocultar",
                                                          "Nombre",      "Marcar",
                                                          "Desmarcar",   "Diagrama",
                                                          "Duplicar",    "Renombrar",
                                                          "Entendido",   "Volver",
                                                          "Siguiente",   "Anterior",
                                                          "Montaje",     "Equipo",
                                                          "Jugador",     "Partido",
                                                          "Generando",   "Preparando",
                                                          "Cargando",    "Exportando",
                                                          "guardado",    "correctamente",
                                                          "Elegir"}
                                                  .join(u'|') +
                                              QStringLiteral(")(?!\\w)"),
                                          QRegularExpression::UseUnicodePropertiesOption |
                                              QRegularExpression::CaseInsensitiveOption);
    return words;
}

// Words English writes as Spanish does, which the English table happens not to hold.
const QStringList kWordsOfBothLanguages = {"audio", "media"};

// The words (of three letters or more, in lower case) of the Spanish table's texts that no text
// of the English table holds: whatever Spanish the code writes is made of them, wherever it keeps
// it (a constant, a table of names, a function's result).
const QSet<QString>& spanishOnlyWords()
{
    static const QSet<QString> words = [] {
        static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"),
                                             QRegularExpression::UseUnicodePropertiesOption);
        QSet<QString> found[2];
        const char* languages[2] = {"es", "en"};
        for (int i = 0; i < 2; ++i) {
            const QString language = QString::fromLatin1(languages[i]);
            for (const QString& key : localizationTableKeys(language)) {
                const QString text = localizedAppString(key, language);
                for (auto it = word.globalMatch(text); it.hasNext();)
                    found[i].insert(it.next().captured().toLower());
            }
        }
        QSet<QString> spanish = found[0] - found[1];
        for (const QString& shared : kWordsOfBothLanguages)
            spanish.remove(shared);
        return spanish;
    }();
    return words;
}

bool holdsSpanishOnlyWord(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = word.globalMatch(text); it.hasNext();) {
        if (spanishOnlyWords().contains(it.next().captured().toLower()))
            return true;
    }
    return false;
}

// A literal that reads as Spanish: an accent, ñ, ¿ or ¡, or a Spanish word in a text that is
// no name (it holds a blank or starts with a capital).
bool looksSpanish(const QString& text)
{
    static const QRegularExpression twoLetters(QStringLiteral("\\p{L}.*\\p{L}"),
                                               QRegularExpression::DotMatchesEverythingOption);
    if (!twoLetters.match(text).hasMatch())
        return false;
    const bool readable = text.contains(u' ') || text[0].isUpper();
    const QRegularExpressionMatch match = spanishWord().match(text);
    if (match.hasMatch() && (match.captured(1).isEmpty() || readable))
        return true;
    return readable && holdsSpanishOnlyWord(text);
}

// Files whose texts are not shown, each with its reason.
struct UnshownFile {
    const char* pathPrefix;
    const char* reason;
};
const UnshownFile kUnshownFiles[] = {
    {"src/court/roughcut/", "the rough cut's report, written to the diagnostic log only"},
};

bool isUnshownFile(const SourceFile& file)
{
    return std::any_of(
        std::begin(kUnshownFiles), std::end(kUnshownFiles),
        [&](const UnshownFile& u) { return file.path.startsWith(QLatin1String(u.pathPrefix)); });
}

// Spanish literals that never reach the English interface as they are, each with its reason.
struct StaysSpanish {
    const char* path;
    const char* text;
    const char* reason;
};
const StaysSpanish kStaysSpanish[] = {
    // Lines for the diagnostic log, built before the call that writes them.
    {"src/buttonpanel/ButtonPanelView.cpp", "botón pulsado", "a diagnostic line"},
    {"src/buttonpanel/ButtonPanelView.cpp", " título=«", "a diagnostic line"},
    {"src/buttonpanel/ButtonPanelView.cpp", "» edición=", "a diagnostic line"},
    {"src/marking/MarkingButtonPanelPresses.cpp", "sin tiempo (player nil?)", "a diagnostic line"},
    {"src/marking/MarkingWorkspaceSessionKeys.cpp", "sin tiempo (player nil?)",
     "a diagnostic line"},
    // Texts that documents hold and that the code finds, compares or reads them by. A name or a
    // text the program gives to what it makes anew is no such text: it is written in the
    // interface's language (NewDocumentTextsTest).
    {"src/model/PlayTextAnnotation.h", "Texto",
     "what a text box stored without its text reads as, in every language"},
    {"src/model/PlayDiagramCourtCanvasText.cpp", "Texto",
     "drawn for an empty text box by the court canvas, which looks up no text"},
    {"src/buttonpanel/SystemPlayLibrary.h", "Jugadores",
     "the stored group of the players' plays, by which they are told apart"},
    {"src/diagram/mode/DiagramModeControllerLibrary.cpp", "Jugadores",
     "the stored group of the players' plays, by which they are told apart"},
    {"src/playbook/PlaybookOutlineEditor.cpp", "Jugadores",
     "the stored group of the players' plays, by which they are told apart"},
    {"src/model/PlaybookDocument.h", "Biblioteca",
     "the library playbook's stored name, by which it is found"},
    {"src/marking/MarkingViewModel.cpp", "Marcación iniciada",
     "the stored body of a line with only its master press; the views show it through "
     "marking.marcacion.iniciada"},
    {"src/marking/MarkingViewModel.cpp", "Listo para marcar", "a stored marking stage text"},
    {"src/marking/MarkingViewModel.cpp", "Categoría asignada", "a stored marking stage text"},
    {"src/model/ProductionItemOperations.cpp", "Portada",
     "the title a stored title card without its configuration is read with"},
    {"src/state/AppState.cpp", "Transición",
     "a descriptor of the store's seeded taxonomy, which marking events find by name"},
    {"src/state/AppStateProductionHelpers.cpp", "Categoría · ", "a stored list-name prefix"},
    {"src/state/AppStateProductionLists.cpp", "Categoría · ", "a stored list-name prefix"},
    {"src/state/AppStateSegments.cpp", "IA · segmento (automático)", "a stored mark note"},
    {"src/court/CourtShotOutcome.cpp", "falló", "matched in stored category names"},
    {"src/projection/ProjectionTypes.cpp", "Categoría",
     "a stored sort order, shown through its projection.sort key"},
    {"src/projection/ProjectionTypes.cpp", "Alfabético",
     "a stored sort order, shown through its projection.sort key"},
    {"src/projection/ProjectionTypes.cpp", "Tiempo",
     "a stored sort order, shown through its projection.sort key"},
    {"src/importers/NACPreImportService.cpp", "Sin categoría",
     "what the id of a presentation's category for clips without one is made from, the same in "
     "every import"},
    {"src/storage/PersistenceManager.cpp", "Botonera", "a folder's name"},
    {"src/storage/PersistenceManagerButtonLayouts.cpp", "ANÁLISIS DE RENDIMIENTO",
     "the built-in panel's stored name and file name"},
    {"src/transfer/QuillmereWiFiTransferServiceReceive.cpp", "Análisis",
     "an untitled offer's stand-in title; the conflict alert shows app.analisis for it"},
    {"src/transfer/WiFiTransferTitles.cpp", "Análisis",
     "the base of an untitled offer's copy name, stored and sent to the tablet"},
    // Names of files and of what export writes into them.
    {"src/court/CourtShotChartExport.cpp", "Quillmere_pista_", "the saved chart's file name"},
    {"src/export/ClipsExportRunController.cpp", "Video externo",
     "an exported item's fallback title, written into its file's name"},
    {"src/production/preview/DazudadurePreviewController.cpp", " clips seleccionados",
     "the exported selection's list name, written into the export's file names"},
    {"src/export/ProductionClipExportResolver.cpp", "video desconocido",
     "stands for a missing video's file name, which the search for it compares"},
    // Names of objects, which no one reads.
    {"src/export/FreezeFrameEditorContext.cpp", "Rojo", "a swatch's object name"},
    {"src/export/FreezeFrameEditorContext.cpp", "Amarillo", "a swatch's object name"},
    {"src/export/FreezeFrameEditorContext.cpp", "Verde", "a swatch's object name"},
    {"src/export/FreezeFrameEditorContext.cpp", "Azul", "a swatch's object name"},
    {"src/export/FreezeFrameEditorContext.cpp", "Blanco", "a swatch's object name"},
    // Words looked for in status texts of either language, never shown.
    {"src/export/ExportProgressModal.cpp", "no se pudo", "matched in status texts"},
    {"src/export/ExportProgressModal.cpp", "no se guardó", "matched in status texts"},
    {"src/export/ExportProgressModal.cpp", "no se pudo exportar ningún", "matched in status texts"},
    {"src/export/ExportProgressModal.cpp", "🔵 [OPCIÓN D] ", "removed from status texts"},
    {"src/export/ExportProgressModal.cpp", "[OPCIÓN D] ", "removed from status texts"},
    {"src/export/ExportProgressModal.cpp", " con overlays", "removed from status texts"},
    // Texts sent to the tablet, whose app reads Spanish.
    {"src/transfer/OrvendaleTransferProtocol.cpp", "Actualiza Quillmere en el Mac.",
     "an error reply sent to the tablet"},
    {"src/transfer/OrvendaleTransferProtocol.cpp", "Snapshot de análisis no válido.",
     "an error reply sent to the tablet"},
    {"src/transfer/OrvendaleTransferProtocol.cpp", "El análisis supera el tamaño máximo.",
     "an error reply sent to the tablet"},
    {"src/transfer/OrvendaleTransferProtocol.cpp", "Importación cancelada en el Mac.",
     "an error reply sent to the tablet"},
    {"src/transfer/OrvendaleTransferProtocol.cpp", "El Mac tiene análisis pendientes de abrir.",
     "an error reply sent to the tablet"},
    {"src/transfer/QuillmereWiFiTransferService.h",
     "El Mac no da abasto con tantos mensajes; vuelve a conectar el iPad.",
     "an error reply sent to the tablet"},
    {"src/transfer/QuillmereWiFiTransferServiceSend.cpp", "Producción",
     "the title of an untitled production sent to the tablet"},
    // The preview's sample texts, the same in every language like the user's own names.
    {"src/settings/QuillmerePreferencesSheet.cpp", "Transición ofensiva",
     "sample category of the overlay preview, the same in every language"},
};

} // namespace

// A text shown to the user is looked up in the tables: a fixed Spanish literal would show as it
// is in English. Texts for the diagnostic log, texts stored in documents, and literals that are
// keys themselves stay as they are.
TEST(LocalizationSources, NoFixedSpanishTextReachesTheEnglishInterface)
{
    const QSet<QString> keys = keysOfBothTables();
    QStringList fixed;
    QSet<QString> listedSeen;
    for (const SourceFile& file : checkoutSources()) {
        const QSet<int> logged = loggedLiterals(file);
        for (const SourceLiteral& literal : file.literals) {
            if (!looksSpanish(literal.text) || keys.contains(literal.text) ||
                keyShape().match(literal.text).hasMatch())
                continue;
            if (isUnshownFile(file))
                continue;
            if (logged.contains(literal.index))
                continue;
            if (std::any_of(std::begin(kStaysSpanish), std::end(kStaysSpanish),
                            [&](const StaysSpanish& s) {
                                return namesLiteral(s.path, s.text, file, literal);
                            })) {
                listedSeen.insert(file.path + u'|' + literal.text);
                continue;
            }
            fixed << whereAndWhat(file, literal);
        }
    }
    EXPECT_TRUE(fixed.isEmpty()) << "fixed Spanish texts:\n" << fixed.join(u'\n').toStdString();
    // An entry whose literal left the code goes too.
    for (const StaysSpanish& s : kStaysSpanish)
        EXPECT_TRUE(
            listedSeen.contains(QString::fromUtf8(s.path) + u'|' + QString::fromUtf8(s.text)))
            << s.path << ": " << s.text;
}

namespace {

// Literals of a file, each with its reason.
struct ListedTexts {
    const char* path;
    QStringList texts;
    const char* reason;
};

bool listsLiteral(const ListedTexts& entry, const SourceFile& file, const SourceLiteral& literal)
{
    return file.path == QLatin1String(entry.path) && entry.texts.contains(literal.text);
}

// Texts handed to the screen as they are written, the same in every language.
const QList<ListedTexts>& shownAsWritten()
{
    static const QStringList fonts = {"System",      "Helvetica Neue", "Arial",  "Times New Roman",
                                      "Courier New", "Verdana",        "Georgia"};
    static const QList<ListedTexts> listed = {
        {"src/production/court/ProductionPistaMarkInOutSheet.cpp",
         {"In: ", "Out: "},
         "the mark's times, named In and Out in both languages"},
        {"src/editor/EditorLibrary.cpp",
         {"X\nX"},
         "measures two lines of the row's note and is replaced before the row shows"},
        {"src/export/DetailedEditModalSidebar.cpp", fonts, "font names, shown as the names"},
        {"src/export/FreezeFrameEditorContext.cpp", fonts, "font names, shown as the names"},
        {"src/production/slides/TitleCardProperties.cpp", fonts, "font names, shown as the names"},
        {"src/export/FreezeFrameObjectProperties.cpp",
         {"System"},
         "the font list's name of the system font"},
        {"src/production/tables/ProductionItemsTableCells.cpp",
         {"Anim."},
         "an animated diagram's start cell, an abbreviation that reads alike in both languages"},
        {"src/diagram/mode/DiagramModeOperationsExport.cpp",
         {"Error: "},
         "a failed export's status before its description, the same word in both languages, "
         "which the progress sheet looks for"},
        {"src/app/HelpViews.cpp",
         {"/Analisis", "/Produccion", "/Botonera"},
         "the documents' folders on disk, shown as their paths"},
        {"src/ui/KeyboardShortcutsPanel.cpp", {"Esc"}, "a key as the keyboard names it"},
        {"src/settings/QuillmerePreferencesSheet.cpp",
         {"Pick and roll", "Bandeja", "Buena lectura defensiva"},
         "sample texts of the overlay preview, the same in every language"},
    };
    return listed;
}

// Literals that read as words but never reach the screen as they are.
const QList<ListedTexts>& notShown()
{
    static const QList<ListedTexts> listed = {
        {"src/marking/MarkingViewModel.cpp", {"Maestro registrado"}, "a stored marking stage text"},
        {"src/projection/ProjectionTypes.cpp",
         {"Original"},
         "a stored sort order, shown through its projection.sort key"},
        {"src/transfer/WiFiTransferTitles.cpp",
         {" (iPad "},
         "part of a received analysis's stored title"},
        {"src/importers/InstanceXMLImporter.cpp",
         {"Offensive actions", "Defensive actions", "Other actions"},
         "an imported category's stored name"},
        {"src/importers/InstanceXMLImporter.cpp",
         {"Clock: "},
         "part of an imported mark's stored note"},
        {"src/importers/InstanceXMLImporter.cpp", {"Imported"}, "an imported mark's stored author"},
        {"src/importers/ChalkvaneImporter.cpp", {"Chalkvane"}, "an imported mark's stored author"},
        {"src/transfer/QuillmereWiFiTransferService.cpp",
         {"Chalkvane"},
         "the drawing app's name, with which its tablets' names begin"},
        {"src/importers/NACPreImportService.cpp",
         {"Visible", "Descripcion", "Observador"},
         "columns of the presentation's database"},
        {"src/ui/FileSelectionTypes.cpp",
         {"Analisis", "Produccion"},
         "the documents' folders on disk"},
        {"src/playbook/PlayDiagramPDFWriter.cpp",
         {"/Title ()", "/Creator ()"},
         "metadata entries written into the PDF file"},
        {"src/diagram/mode/PlayDiagramLibrarySidebar.cpp",
         {"season", "group", "team", "playName"},
         "a column's stored raw value"},
        {"src/diagram/mode/PlaybookPackage.cpp", {"playbook", "plays"}, "a package's stored kind"},
        {"src/export/ClipsExportRunController.cpp",
         {"Clip"},
         "an exported clip's title in its file's name when it has none"},
        {"src/export/ExportFileNaming.cpp", {"Clip"}, "an exported file's name when it has none"},
        {"src/export/FreezeAnnotationLayerGestures.cpp",
         {"System"},
         "a new text's stored font name"},
        {"src/app/QtAccessibilityAnswers.cpp",
         {"QAccessibleTable::child: Invalid index", "QAccessibleTable::cellAt: invalid index",
          "QAccessibleTree::indexFromLogical: invalid index", "Requested invalid tree cell"},
         "Qt's own warnings, matched to keep them off the terminal"},
        {"src/ui/SheetTypeAhead.cpp",
         {"Shift", "Lock", "Control"},
         "the keyboard map's own names of its modifiers"},
    };
    return listed;
}

// Whether a shown text needs a key: it holds words besides the product's name.
bool holdsWords(const QString& text)
{
    static const QRegularExpression twoLetters(QStringLiteral("\\p{L}.*\\p{L}"),
                                               QRegularExpression::DotMatchesEverythingOption);
    QString words = text;
    words.remove(QStringLiteral("Quillmere"));
    return twoLetters.match(words).hasMatch();
}

// The literals of a file that reach the screen: those the code hands to a call that shows a text
// or puts in a model's cell, a painted text, a summary's result or a field that such a call
// shows, and, in the interface's folders, any that reads as words where nothing says it is not
// shown.
QList<ShownLiteral> literalsReachingTheScreen(const SourceFile& file, const TextCalls& calls)
{
    QList<ShownLiteral> shown = shownLiterals(file, calls);
    if (!isInterfaceFile(file))
        return shown;
    QSet<int> followed;
    for (const ShownLiteral& literal : shown)
        followed.insert(literal.index);
    const QSet<int> unshown = unshownLiterals(file);
    for (const SourceLiteral& literal : file.literals) {
        if (!followed.contains(literal.index) && !unshown.contains(literal.index) &&
            readsAsWords(literal.text) && !keyShape().match(literal.text).hasMatch() &&
            !isLookedUp(file, literal))
            shown.append({literal.index, QStringLiteral("reads as words")});
    }
    return shown;
}

} // namespace

// Every literal that reaches the screen (a label's, a button's, a tooltip's, an accessible
// name's, a menu's, a sheet's or an alert's text, a model's cell, a painted text), straight,
// through a constant, a field or a function that gives it, is a key of both tables: a fixed text
// shows as it is in either language. Texts that documents store and the few shown as they are in
// both languages are listed with their reasons.
TEST(LocalizationSources, EveryTextHandedToTheScreenIsAKey)
{
    const QSet<QString> keys = keysOfBothTables();
    const QList<SourceFile> files = checkoutSources();
    const TextCalls calls = textCallsOf(files);
    QStringList fixed;
    QSet<QString> listedSeen;
    for (const SourceFile& file : files) {
        if (isUnshownFile(file))
            continue;
        for (const ShownLiteral& shown : literalsReachingTheScreen(file, calls)) {
            const SourceLiteral& literal = file.literals[shown.index];
            if (keys.contains(literal.text) || !holdsWords(literal.text))
                continue;
            const auto names = [&](const auto& entry) {
                return namesLiteral(entry.path, entry.text, file, literal);
            };
            const auto lists = [&](const ListedTexts& entry) {
                return listsLiteral(entry, file, literal);
            };
            if (std::any_of(shownAsWritten().begin(), shownAsWritten().end(), lists) ||
                std::any_of(notShown().begin(), notShown().end(), lists)) {
                listedSeen.insert(file.path + u'|' + literal.text);
                continue;
            }
            if (std::any_of(std::begin(kStaysSpanish), std::end(kStaysSpanish), names))
                continue;
            fixed << whereAndWhat(file, literal) + QStringLiteral(" (") + shown.through + u')';
        }
    }
    EXPECT_TRUE(fixed.isEmpty()) << "texts shown as written:\n" << fixed.join(u'\n').toStdString();
    // An entry whose literal left the code goes too.
    for (const QList<ListedTexts>* list : {&shownAsWritten(), &notShown()}) {
        for (const ListedTexts& entry : *list) {
            for (const QString& text : entry.texts)
                EXPECT_TRUE(listedSeen.contains(QString::fromUtf8(entry.path) + u'|' + text))
                    << entry.path << ": " << text.toStdString();
        }
    }
}

// The check's reach on sources of its own: literals a model's cell gives, that are painted, that
// a field shown later holds or that read as words anywhere in an interface file are found; those
// the code only logs, names objects with, compares or keeps as an error's diagnostic are not.
TEST(LocalizationSources, TheScreenCheckFindsCellsPaintedTextsFieldsAndWords)
{
    const struct {
        const char* code;
        const char* found; // the literal found, or none
    } rows[] = {
        {"QVariant Model::data(const QModelIndex& index, int role) const\n"
         "{\n    if (role == Qt::DisplayRole)\n        return QStringLiteral(\"goal\");\n"
         "    return {};\n}\n",
         "goal"},
        {"QVariant Model::data(const QModelIndex& index, int role) const\n"
         "{\n    return cellText(index.column());\n}\n"
         "QString Model::cellText(int column) const\n"
         "{\n    return column == 0 ? QStringLiteral(\"shot\") : QString();\n}\n",
         "shot"},
        {"QString Model::countSummary(int marks) const\n"
         "{\n    return QString::number(marks) + QStringLiteral(\" marks\");\n}\n",
         " marks"},
        {"void View::paintEvent(QPaintEvent*)\n{\n    QPainter painter(this);\n"
         "    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral(\"timeout\"));\n}\n",
         "timeout"},
        {"void View::fill(Row& row)\n{\n    row.word = QStringLiteral(\"rebound\");\n}\n"
         "void View::paintRow(QPainter& painter, const Row& row)\n"
         "{\n    painter.drawText(QPointF(0, 0), row.word);\n}\n",
         "rebound"},
        {"void View::fill(Row& row)\n{\n    row.kind = QStringLiteral(\"Free throw\");\n}\n",
         "Free throw"},
        {"void View::fill()\n{\n    item->setData(QStringLiteral(\"steal\"), "
         "Qt::DisplayRole);\n}\n",
         "steal"},
        {"void View::fill()\n{\n    qCDebug(lcMedia) << QStringLiteral(\"Goal made\");\n}\n",
         nullptr},
        {"void View::fill()\n{\n    setObjectName(QStringLiteral(\"Score Label\"));\n}\n", nullptr},
        {"bool View::isFreeThrow(const Row& row)\n"
         "{\n    return row.kind == QStringLiteral(\"Free throw\");\n}\n",
         nullptr},
        {"bool View::read(QString* error)\n"
         "{\n    *error = QStringLiteral(\"Cannot read the file\");\n    return false;\n}\n",
         nullptr},
        {"void View::fill()\n{\n    item->setData(QStringLiteral(\"steal\"), Qt::UserRole);\n}\n",
         nullptr},
    };
    for (const auto& row : rows) {
        const SourceFile file =
            readSourceFile(QStringLiteral("src/marking/Sample.cpp"), QString::fromUtf8(row.code));
        QStringList found;
        for (const ShownLiteral& shown : literalsReachingTheScreen(file, textCallsOf({file})))
            found << file.literals[shown.index].text;
        EXPECT_EQ(found, row.found ? QStringList{QString::fromUtf8(row.found)} : QStringList())
            << row.code;
    }
}
