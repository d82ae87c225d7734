#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace {
using Kinds = QList<FormatArgumentKind>;
constexpr FormatArgumentKind kText = FormatArgumentKind::text;
constexpr FormatArgumentKind kInteger = FormatArgumentKind::integer;
constexpr FormatArgumentKind kReal = FormatArgumentKind::real;

// The key an entry for the numbers of its counts stands beside ("x.one.fmt", "x.other.one" beside
// "x.fmt", "x"), when the table holds that key; empty for any other key.
QString numberEntryBase(const QString& key, const QString& code)
{
    const bool format = key.endsWith(".fmt");
    QStringList parts = (format ? key.chopped(4) : key).split(u'.');
    if (parts.size() < 2 || parts.last() != "one")
        return {};
    while (parts.size() > 1 && (parts.last() == "one" || parts.last() == "other"))
        parts.removeLast();
    const QString base = parts.join(u'.') + (format ? ".fmt" : "");
    return localizationTableKeys(code).contains(base) ? base : QString();
}
} // namespace

TEST(LocalizedFormat, FillsPlaceholdersByPosition)
{
    struct Row {
        const char* format;
        QList<FormatArgument> arguments;
        const char* expected;
    };
    const Row rows[] = {
        {"%@ of %@", {"AY", "1/2/24"}, "AY of 1/2/24"},
        {"%d of %d", {3, 12}, "3 of 12"},
        {"%lld clips", {(long long)9000000000LL}, "9000000000 clips"},
        {"%ld", {-7}, "-7"},
        {"%02d:%02d", {5, 7}, "05:07"},
        {"%02d", {-3}, "-3"},
        {"%.1f s", {2.26}, "2.3 s"},
        {"%.2f", {1}, "1.00"},
        {"%f", {0.5}, "0.500000"},
        {"%2$@ %1$@", {"a", "b"}, "b a"},
        {"100%% %@", {"x"}, "100% x"},
        {"%s", {"plain"}, "plain"},
        {"%5d|%-4@|", {42, "ab"}, "   42|ab  |"},
        {"%x %X", {255, 255}, "ff FF"},
        // Arguments of the wrong kind are converted, missing ones leave nothing.
        {"%d", {"12"}, "12"},
        {"%@", {12}, "12"},
        {"%@ and %@", {"one"}, "one and "},
        // A percent sign that starts no placeholder stays as written.
        {"50% off", {}, "50% off"},
        {"ends with %", {}, "ends with %"},
        {"%q", {}, "%q"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(formatLocalized(QString::fromUtf8(row.format), row.arguments),
                  QString::fromUtf8(row.expected))
            << row.format;
}

// User text is only ever an argument: its own percent signs are never read.
TEST(LocalizedFormat, ArgumentsAreNeverReadAsFormats)
{
    EXPECT_EQ(formatLocalized("No files match “%@”", {"%@%d%n%s%%"}),
              QStringLiteral("No files match “%@%d%n%s%%”"));
    EXPECT_EQ(formatLocalized("%@", {QString(10000, u'%')}).size(), 10000);
}

TEST(LocalizedFormat, ReportsArgumentKinds)
{
    bool conflict = false;
    EXPECT_EQ(formatArgumentKinds("%@ · %@", &conflict), (Kinds{kText, kText}));
    EXPECT_FALSE(conflict);
    EXPECT_EQ(formatArgumentKinds("%2$d %1$@"), (Kinds{kText, kInteger}));
    EXPECT_EQ(formatArgumentKinds("%.1f%%"), (Kinds{kReal}));
    EXPECT_EQ(formatArgumentKinds("no placeholders, 100%"), Kinds{});
    formatArgumentKinds("%1$@ %1$d", &conflict);
    EXPECT_TRUE(conflict);
}

// A count of one reads in the singular where the table has it; other counts and formats without
// a singular read as before.
TEST(LocalizedFormat, ACountOfOneReadsInTheSingular)
{
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    struct Row {
        const char* key;
        qint64 count;
        const char* expected;
    };
    const Row rows[] = {
        {"diagram.n.referencias.fmt", 1, "1 referencia"},
        {"diagram.n.referencias.fmt", 0, "0 referencias"},
        {"diagram.n.referencias.fmt", 2, "2 referencias"},
        {"diagram.eliminar.n.jugadas.fmt", 1, "Eliminar 1 jugada"},
        {"diagram.summary.filas.pagina.fmt", 1, "1 fila por página"},
        {"diagram.seccion.n.fmt", 1, "Sección 1"},
        {"%lld clips", 1, "1 clip"},
        {"%lld clips", 2, "2 clips"},
        {"%lld jugada(s)", 1, "1 jugada"},
        {"%lld jugada(s)", 3, "3 jugadas"},
        {"diagram.n.transiciones.fmt", 1, "1 transición"},
        {"production.n.clips.lower.fmt", 1, "1 clip"},
        {"production.status.playbooks.elige", 1, "1 playbook · elige uno"},
        {"production.status.playbooks.elige", 2, "2 playbooks · elige uno"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(localizedAppFormat(row.key, {row.count}), QString::fromUtf8(row.expected))
            << row.key << " " << row.count;
    // Two counts read right in any number.
    EXPECT_EQ(localizedAppFormat("diagram.n.bloques.n.referencias.fmt", {1, 1}),
              "Bloques: 1 · Referencias: 1");
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    EXPECT_EQ(localizedAppFormat("diagram.n.referencias.fmt", {1}), "1 reference");
    // A key without the format ending takes its singular too.
    EXPECT_EQ(localizedAppFormat("production.status.playbooks.elige", {1}),
              "1 playbook · choose one");
    EXPECT_EQ(localizedAppFormat("app.hay.un.analisis.activo.con.marcas", {1}),
              "The open analysis has 1 mark. It will be saved before the other one opens.");
    EXPECT_EQ(localizedAppFormat("app.solo.puede.haber.un.analisis.por.video", {"Final", 1}),
              "“Final” already has an analysis with 1 mark. There can be only one analysis "
              "per video.");
}

// A text with several counts reads each in its number in both languages. Every format with two
// or more whole-number arguments is listed here, so a new one is read in its numbers too.
TEST(LocalizedFormat, EveryCountOfATextWithSeveralReadsInItsNumber)
{
    struct Row {
        const char* key;
        QList<FormatArgument> arguments;
        const char* english;
        const char* spanish;
    };
    const QString name = QStringLiteral("Ataque");
    const Row rows[] = {
        {"production.status.playbooks.jugadas.en", {1, 3, name}, "1 playbook · 3 plays in Ataque",
         "1 playbook · 3 jugadas en Ataque"},
        {"production.status.playbooks.jugadas.en", {1, 1, name}, "1 playbook · 1 play in Ataque",
         "1 playbook · 1 jugada en Ataque"},
        {"production.status.playbooks.jugadas.en", {2, 1, name}, "2 playbooks · 1 play in Ataque",
         "2 playbooks · 1 jugada en Ataque"},
        {"production.status.playbooks.jugadas.en", {2, 0, name}, "2 playbooks · 0 plays in Ataque",
         "2 playbooks · 0 jugadas en Ataque"},
        {"production.status.playbooks.jugadas.de", {1, 2, 3, name},
         "1 playbook · 2 of 3 plays in Ataque", "1 playbook · 2 de 3 jugadas en Ataque"},
        {"production.status.playbooks.jugadas.de", {1, 1, 3, name},
         "1 playbook · 1 of 3 plays in Ataque", "1 playbook · 1 de 3 jugadas en Ataque"},
        {"production.status.playbooks.jugadas.de", {1, 0, 1, name},
         "1 playbook · 0 of 1 play in Ataque", "1 playbook · 0 de 1 jugada en Ataque"},
        {"production.status.playbooks.jugadas.de", {4, 0, 1, name},
         "4 playbooks · 0 of 1 play in Ataque", "4 playbooks · 0 de 1 jugada en Ataque"},
        {"production.status.playbooks.jugadas.de", {4, 1, 2, name},
         "4 playbooks · 1 of 2 plays in Ataque", "4 playbooks · 1 de 2 jugadas en Ataque"},
        {"court.n.nuevas.ya.en.lista.fmt", {1, 2}, "1 new · 2 already in the list",
         "1 nueva · 2 ya en la lista"},
        {"court.n.nuevas.ya.en.lista.fmt", {2, 1}, "2 new · 1 already in the list",
         "2 nuevas · 1 ya en la lista"},
        {"marking.n.seleccionadas.n.exportables.fmt", {3, 1}, "3 selected · 1 can be exported",
         "3 seleccionadas · 1 exportable"},
        {"marking.n.seleccionadas.n.exportables.fmt", {3, 0}, "3 selected · 0 can be exported",
         "3 seleccionadas · 0 exportables"},
        {"production.seleccionadas.visibles.fmt", {1, 4, 9}, "1 selected · 4 shown of 9",
         "1 seleccionada · 4 visibles de 9"},
        {"production.seleccionadas.visibles.fmt", {1, 1, 9}, "1 selected · 1 shown of 9",
         "1 seleccionada · 1 visible de 9"},
        {"production.seleccionadas.visibles.fmt", {0, 1, 1}, "0 selected · 1 shown of 1",
         "0 seleccionadas · 1 visible de 1"},
        {"production.seleccionadas.visibles.fmt", {2, 5, 1}, "2 selected · 5 shown of 1",
         "2 seleccionadas · 5 visibles de 1"},
        {"app.listos.n.de.m", {0, 1}, "0 of 1 ready", "0 de 1 listo"},
        {"app.listos.n.de.m", {1, 3}, "1 of 3 ready", "1 de 3 listos"},
        {"production.export.resultado.parcial.fmt", {1, 2}, "Partial export: 1 of 2 clips.",
         "Exportación parcial: 1 de 2 clips."},
        {"production.montaje.guardado.parcial.fmt", {1, 2, "0:40"},
         "Montage saved (1 of 2 clips · 0:40).", "Montaje guardado (1 de 2 clips · 0:40)."},
        {"system.solo.n.de.m.listas.marcas.validas.fmt", {2, 3},
         "Only 2 of 3 lists have valid marks to send.",
         "Solo 2 de 3 listas tienen marcas válidas para enviar."},
        {"system.solo.n.de.m.listas.marcas.validas.fmt", {1, 3},
         "Only 1 of 3 lists has valid marks to send.",
         "Solo 1 de 3 listas tiene marcas válidas para enviar."},
        {"system.solo.n.de.m.listas.clips.validos.fmt", {1, 2},
         "Only 1 of 2 lists has clips with valid marks.",
         "Solo 1 de 2 listas tiene clips con marcas válidas."},
        // Counts that name no thing, or name it as a label, read alike in any number.
        {"app.count.of.total", {1, 1}, "1 of 1", "1 de 1"},
        {"production.n.de.m.fmt", {1, 2}, "1 of 2", "1 de 2"},
        {"production.clip.position.fmt", {1, 1, "0:04"}, "Clip 1 of 1 · 0:04", "Clip 1 de 1 · 0:04"},
        {"editor.export.procesando.clip.fmt", {1, 1}, "Processing clip 1 of 1…",
         "Procesando clip 1 de 1…"},
        {"diagram.n.bloques.n.referencias.fmt", {1, 1}, "Blocks: 1 · References: 1",
         "Bloques: 1 · Referencias: 1"},
        {"diagram.n.jugadas.cuadros.fmt", {1, 1}, "Plays: 1 · Steps: 1", "Jugadas: 1 · Cuadros: 1"},
        {"diagram.pagina.n.de.m.fmt", {1, 1}, "Page 1 of 1", "Página 1 de 1"},
        {"app.xml.no.valido.fmt", {1, 1}, "The file is not valid XML (line 1, column 1).",
         "El archivo no es un XML válido (línea 1, columna 1)."},
        {"app.marcas.tras.el.final.del.video.detalle.fmt", {1, 1},
         "Marks that start after the end of the video: 1 of 1. They were kept: the export may "
         "belong to a longer recording.",
         "Marcas que empiezan después del final del vídeo: 1 de 1. Se han conservado: la "
         "exportación puede ser de una grabación más larga."},
    };
    QSet<QString> read;
    for (const Row& row : rows) {
        read.insert(row.key);
        const QList<QuillmereLanguagePreference> languages = {
            QuillmereLanguagePreference::english, QuillmereLanguagePreference::spanish};
        for (const QuillmereLanguagePreference language : languages) {
            ScopedInterfaceLanguage scoped(language);
            const bool english = language == QuillmereLanguagePreference::english;
            const QString text = localizedAppFormat(row.key, row.arguments);
            EXPECT_EQ(text, QString::fromUtf8(english ? row.english : row.spanish)) << row.key;
        }
    }
    QStringList unread;
    for (const QString& key : localizationTableKeys("en")) {
        const Kinds kinds = formatArgumentKinds(localizedAppString(key, "en"));
        if (kinds.count(kInteger) >= 2 && numberEntryBase(key, "en").isEmpty() &&
            !read.contains(key))
            unread << key;
    }
    EXPECT_EQ(unread, QStringList());
}

// Every entry of both tables takes the arguments its callers pass: a format key gets the same
// kinds in English and Spanish and the kinds listed here, and a key that takes arguments must be
// listed, so a translation can never ask for an argument of another kind.
TEST(LocalizedFormat, EveryTableEntryTakesTheArgumentsItsCallersPass)
{
    const QHash<QString, Kinds> formats = {
        {"%lld usados en este partido — abrir lista", {kInteger}},
        {"%lld por ciento", {kInteger}},
        {"Abrir %@", {kText}},
        {"app.aceptar.analisis.de", {kText}},
        {"app.color.hex.fmt", {kText}},
        {"app.analisis.recibido.de.fmt", {kText}},
        {"app.error.al.leer.tabla.fmt", {kText, kText}},
        {"app.no.se.pudo.interpretar.salida.fmt", {kText}},
        {"app.xml.no.valido.fmt", {kInteger, kInteger}},
        {"app.no.es.presentacion.nac.fmt", {kText}},
        {"app.marcas.tras.el.final.del.video.detalle.fmt", {kInteger, kInteger}},
        {"app.count.of.total", {kInteger, kInteger}},
        {"app.en.total", {kInteger}},
        {"app.file.modified", {kText, kText}},
        {"app.hay.un.analisis.activo.con.marcas", {kInteger}},
        {"app.help.support.contact", {kText}},
        {"app.listos.n.de.m", {kInteger, kInteger}},
        {"app.error.archivo.mayor.que.fmt", {kInteger}},
        {"app.error.enlace.no.se.escribe.fmt", {kText}},
        {"app.error.no.es.archivo.normal.fmt", {kText}},
        {"app.error.sistema.codigo.fmt", {kInteger}},
        {"app.localizar.video.mensaje", {kText}},
        {"app.no.buttonPanels.match", {kText}},
        {"app.no.files.match", {kText}},
        {"app.produccion.con.listas.fmt", {kText, kInteger}},
        {"app.selecciona.el.video.fmt", {kText}},
        {"app.se.borrara.la.produccion.de.forma.permanente.fmt", {kText}},
        {"app.version.fmt", {kText}},
        {"app.terminal.opcion.desconocida.fmt", {kText}},
        {"app.terminal.argumento.inesperado.fmt", {kText}},
        {"app.overlay.texto.ref.format", {kReal}},
        {"app.solo.puede.haber.un.analisis.por.video", {kText, kInteger}},
        {"app.ya.tienes.se.importara.como", {kText, kText}},
        {"court.max.puntos.por.trazo.fmt", {kInteger}},
        {"court.n.puntos.fmt", {kInteger}},
        {"court.resumen.canastas.fmt", {kInteger}},
        {"court.resumen.pista.fmt", {kText}},
        {"court.resumen.n.zonas.fmt", {kInteger}},
        {"court.resumen.n.canastas.fmt", {kInteger}},
        {"court.rough.cortes.creados.fmt", {kInteger}},
        {"court.rough.cortes.listo.fmt", {kInteger}},
        {"court.stripe.puntos.fmt", {kText, kInteger}},
        {"court.anadir.marcas.a.fmt", {kText}},
        {"court.anadir.n.marcas.a.fmt", {kInteger, kText}},
        {"court.anadir.n.marcas.fmt", {kInteger}},
        {"court.anadir.n.marcas.nuevas.fmt", {kInteger}},
        {"court.categorias.fmt", {kText}},
        {"court.cualquiera.de.fmt", {kText}},
        {"court.debe.incluir.fmt", {kText}},
        {"court.descriptores.fmt", {kText}},
        {"court.destino.fmt", {kText}},
        {"court.n.con.coordenada.fmt", {kInteger}},
        {"court.n.marcas.filtro.actual.fmt", {kInteger}},
        {"court.n.nuevas.ya.en.lista.fmt", {kInteger, kInteger}},
        {"court.n.sin.coordenada.fmt", {kInteger}},
        {"court.n.tiros.fmt", {kInteger}},
        {"court.n.tiros.paren.fmt", {kInteger}},
        {"court.no.se.pudo.guardar.la.imagen.fmt", {kText, kText}},
        {"diagram.clips.n.fmt", {kInteger}},
        {"diagram.n.reproducibles.fmt", {kInteger}},
        {"diagram.cuadro.n.fmt", {kInteger}},
        {"diagram.categoria.fmt", {kText}},
        {"diagram.fecha.fmt", {kText}},
        {"diagram.n.jugadas.cuadros.fmt", {kInteger, kInteger}},
        {"diagram.etiquetas.fmt", {kText}},
        {"diagram.pagina.n.de.m.fmt", {kInteger, kInteger}},
        {"diagram.enlaza.n.clips.a.jugada.fmt", {kInteger}},
        {"diagram.exportacion.parcial.clips.omitidos.fmt", {kInteger}},
        {"diagram.animacion.jugadas.omitidas.fmt", {kInteger}},
        {"%lld pasos", {kInteger}},
        {"%lld jugada(s)", {kInteger}},
        {"diagram.tamano.fmt", {kInteger}},
        {"diagram.un.clic.fmt", {kText}},
        {"Colocar jugador %@ (puede repetirse)", {kText}},
        {"Desde jugador %@", {kText}},
        {"Pasador: %@", {kText}},
        {"Pase a %@", {kText}},
        {"diagram.deja.nombre.vacio.para.usar.fmt", {kText}},
        {"diagram.valor.demasiado.largo.fmt", {kInteger}},
        {"diagram.eliminar.valor.confirm.fmt", {kText}},
        {"diagram.n.valores.catalogo.fmt", {kInteger, kText}},
        {"diagram.un.valor.catalogo.fmt", {kText}},
        {"diagram.n.jugadas.usan.valor.catalogo.fmt", {kInteger}},
        {"diagram.n.jugadas.fmt", {kInteger}},
        {"diagram.compartir.n.jugadas.fmt", {kInteger}},
        {"diagram.enviar.n.jugadas.a.playbook.fmt", {kInteger}},
        {"diagram.duplicar.n.jugadas.fmt", {kInteger}},
        {"diagram.eliminar.n.jugadas.fmt", {kInteger}},
        {"diagram.ver.n.fmt", {kInteger}},
        {"diagram.no.hay.valores.en.catalogo.fmt", {kText}},
        {"diagram.error.pb.backup.fmt", {kText}},
        {"diagram.error.pb.version.fmt", {kInteger}},
        {"diagram.import.n.jugadas.importadas.fmt", {kInteger}},
        {"diagram.import.n.omitidas.conflicto.fmt", {kInteger}},
        {"diagram.import.n.ya.en.biblioteca.fmt", {kInteger}},
        {"diagram.import.playbook.creado.fmt", {kText}},
        {"diagram.error.pb.backup.jugada.fmt", {kText}},
        {"diagram.error.pb.guardar.fmt", {kText}},
        {"diagram.import.playbook.no.creado.fmt", {kText}},
        {"diagram.sustituir.jugada.con.backup.fmt", {kText}},
        {"diagram.n.bloques.n.referencias.fmt", {kInteger, kInteger}},
        {"diagram.se.eliminara.jugada.biblioteca.fmt", {kText}},
        {"diagram.se.eliminara.playbook.disco.fmt", {kText}},
        {"diagram.se.eliminaran.n.jugadas.biblioteca.fmt", {kInteger}},
        {"diagram.n.referencias.fmt", {kInteger}},
        {"diagram.contiene.n.referencias.fmt", {kInteger}},
        {"diagram.eliminar.bloque.confirm.fmt", {kText}},
        {"diagram.eliminar.seccion.confirm.fmt", {kText}},
        {"diagram.referencias.a.jugadas.eliminadas.fmt", {kInteger}},
        {"diagram.referencia.eliminada.lugar.fmt", {kText, kText, kInteger}},
        {"diagram.y.n.mas.fmt", {kInteger}},
        {"diagram.bloques.vacios.no.salen.fmt", {kText}},
        {"diagram.seccion.n.fmt", {kInteger}},
        {"diagram.destino.fmt", {kText}},
        {"diagram.las.jugadas.van.a.fmt", {kText}},
        {"diagram.n.cuadros.fmt", {kInteger}},
        {"Añadir a %@", {kText}},
        {"%lld jugador(es) en inicio", {kInteger}},
        {"%lld jugada(s) con inicio definido", {kInteger}},
        {"Jugador %@", {kText}},
        {"%lld seleccionada", {kInteger}},
        {"%lld seleccionadas", {kInteger}},
        {"diagram.n.jugadas.sin.cuadros.no.se.anadiran.fmt", {kInteger}},
        {"diagram.summary.cuadros.fila.fmt", {kInteger}},
        {"diagram.summary.filas.pagina.fmt", {kInteger}},
        {"diagram.primero.animacion.despues.clips.fmt", {kInteger}},
        {"diagram.plantilla.lineas.negras.fmt", {kText}},
        {"diagram.n.clips.enlazados.fmt", {kInteger}},
        {"Vértice %lld", {kInteger}},
        {"%llds", {kInteger}},
        {"editor.clip.export.duration.fmt", {kReal, kReal}},
        {"editor.grosor.fmt", {kInteger}},
        {"editor.n.objetos.seleccionados.fmt", {kInteger}},
        {"editor.opacidad.fmt", {kInteger}},
        {"editor.opacidad.fondo.fmt", {kInteger}},
        {"editor.titulo.fmt", {kText}},
        {"editor.zoom.fmt", {kInteger}},
        {"editor.listas.fmt", {kInteger}},
        {"editor.modificado.fmt", {kText}},
        {"editor.export.procesando.clip.fmt", {kInteger, kInteger}},
        {"editor.export.completada.omitidos.fmt", {kInteger}},
        {"editor.export.omitidos.sin.video.fmt", {kInteger}},
        {"editor.export.guardado.como.fmt", {kText, kText}},
        {"editor.clip.nombre.fmt", {kInteger, kText}},
        {"editor.clip.fuera.del.video.fmt", {kInteger, kText}},
        {"editor.export.error.fmt", {kText}},
        {"editor.export.no.se.pudo.escribir.fmt", {kText}},
        {"editor.pausa.restantes.fmt", {kReal}},
        {"editor.tamano.fmt", {kInteger}},
        {"Marcas con coordenada: %lld", {kInteger}},
        {"marking.buttons.many", {kInteger}},
        {"marking.confirmar.eliminar.nombre.fmt", {kText}},
        {"marking.copia.de.nombre.fmt", {kText}},
        {"marking.eliminar.boton.confirm.nombre.fmt", {kText}},
        {"marking.etiquetar.cortes.instruccion.fmt", {kInteger}},
        {"marking.jugador.se.elimina.de.marcas.fmt", {kText}},
        {"marking.jugadores.equipo.fmt", {kText}},
        {"marking.n.botones.seleccionados.fmt", {kInteger}},
        {"marking.n.marcas.fmt", {kInteger}},
        {"marking.n.seleccionadas.n.exportables.fmt", {kInteger, kInteger}},
        {"marking.n.sistemas.fmt", {kInteger}},
        {"marking.ningun.jugador.coincide.fmt", {kText}},
        {"marking.ningun.sistema.coincide.fmt", {kText}},
        {"marking.no.hay.jugadores.para.equipo.fmt", {kText}},
        {"marking.no.hay.sistemas.para.equipo.fmt", {kText}},
        {"marking.nuevo.nombre.para.fmt", {kText}},
        {"marking.playbook.elige.equipo.fmt", {kText}},
        {"marking.se.borrara.botonera.fmt", {kText}},
        {"marking.seleccion.n.fmt", {kInteger}},
        {"marking.sistemas.de.equipo.fmt", {kText, kText}},
        {"marking.sistemas.equipo.fmt", {kText}},
        {"production.anadir.n.visibles", {kInteger}},
        {"production.categorias.n", {kInteger}},
        {"production.clip.position.fmt", {kInteger, kInteger, kText}},
        {"production.filtro.cualquiera.de.n", {kInteger}},
        {"production.filtro.debe.incluir.n", {kInteger}},
        {"production.copia.de.nombre.fmt", {kText}},
        {"production.diagrama.n.clips", {kInteger}},
        {"production.editar.n.clips", {kInteger}},
        {"production.eliminar.lista.nombre.fmt", {kText}},
        {"production.eliminar.n.clips", {kInteger}},
        {"production.export.carpeta.no.escribible.fmt", {kText}},
        {"production.export.disco.lleno.fmt", {kText}},
        {"production.export.subtitle.lista.fmt", {kInteger}},
        {"production.exportar.n.clips.marcados.fmt", {kInteger}},
        {"production.listas.marcadas.fmt", {kText, kInteger}},
        {"production.listas.nuevas.fmt", {kInteger}},
        {"production.marcado.n.fmt", {kInteger, kText}},
        {"production.ninguna.marca.coincide.busqueda", {kText}},
        {"production.ninguna.lista.coincide.busqueda.fmt", {kText}},
        {"production.n.de.m.fmt", {kInteger, kInteger}},
        {"production.nombre.se.aplicara.n.clips", {kInteger}},
        {"production.n.clips.lower.fmt", {kInteger}},
        {"production.n.clips.fmt", {kInteger}},
        {"production.paso.n.fmt", {kInteger}},
        {"production.pegar.n.clips.omitidos.fmt", {kInteger}},
        {"production.se.eliminara.clip.label.fmt", {kText}},
        {"production.se.eliminara.lista.nombre.fmt", {kText}},
        {"production.se.eliminara.lista.nombre.n.clips.fmt", {kText, kInteger}},
        {"production.se.eliminara.lista.nombre.un.clip.fmt", {kText}},
        {"production.se.eliminara.n.clips.lista.fmt", {kInteger}},
        {"production.status.playbooks.elige", {kInteger}},
        {"production.status.playbooks.jugadas.de", {kInteger, kInteger, kInteger, kText}},
        {"production.status.playbooks.jugadas.en", {kInteger, kInteger, kText}},
        {"production.se.borrara.permanentemente.fmt", {kText}},
        {"production.se.fusionaran.n.listas.fmt", {kInteger}},
        {"production.se.fusionaran.n.producciones.fmt", {kInteger}},
        {"production.seleccionadas.visibles.fmt", {kInteger, kInteger, kInteger}},
        {"production.seleccionados.n", {kInteger}},
        {"production.ya.en.produccion.fmt", {kInteger}},
        {"production.un.clip.fmt", {kInteger}},
        {"production.timeline.n.seleccionadas", {kInteger}},
        {"production.timeline.n.videos", {kInteger}},
        {"production.timeline.n.visibles", {kInteger}},
        {"production.timeline.subtitulo", {kText}},
        {"projection.titulo.con.nombre", {kText}},
        {"projection.titulo.n.listas", {kInteger}},
        {"projection.clip.tras.final.del.video.fmt", {kText}},
        {"production.export.clip.citado.fmt", {kText}},
        {"production.clip.fuera.del.video.fmt", {kText, kText}},
        {"production.export.omitidos.fuera.del.video.fmt", {kInteger, kText}},
        {"system.n.clips.seleccionados.fmt", {kInteger}},
        {"system.n.listas.fmt", {kInteger}},
        {"system.no.se.pudo.anunciar.red.local.fmt", {kText}},
        {"system.no.se.pudo.buscar.ipad.fmt", {kText}},
        {"%lld clips", {kInteger}},
        {"court.se.anadiran.n.marcas.en.orden.fmt", {kInteger}},
        {"marking.sin.diagrama.fmt", {kText}},
        {"production.export.resultado.parcial.fmt", {kInteger, kInteger}},
        {"production.montaje.no.se.pudo.crear.temporal.fmt", {kText}},
        {"production.montaje.guardado.fmt", {kText}},
        {"production.montaje.guardado.parcial.fmt", {kInteger, kInteger, kText}},
        {"production.export.ffmpeg.codigo.fmt", {kInteger}},
        {"production.n.videos.fmt", {kInteger}},
        {"production.n.listas.fmt", {kInteger}},
        {"diagram.n.enlaces.fmt", {kInteger}},
        {"production.listas.nombre.fmt", {kText}},
        {"production.destino.elige.otra.lista.fmt", {kText}},
        {"production.destino.fmt", {kText}},
        {"production.tip.tiempos.fmt", {kText, kText}},
        {"marking.tip.tiempos.fmt", {kText, kText}},
        {"production.n.marcas.anadidas.a.fmt", {kInteger, kText}},
        {"production.marcas.del.filtro.ya.en.fmt", {kText}},
        {"production.lista.creada.fmt", {kText}},
        {"production.lista.creada.con.n.marcas.fmt", {kText, kInteger}},
        {"production.selecciona.listas.fusionar.con.fmt", {kText}},
        {"diagram.n.transiciones.fmt", {kInteger}},
        {"diagram.origen.jugador.fmt", {kText}},
        {"diagram.video.no.disponible.fmt", {kText}},
        {"diagram.archivo.guardado.en.fmt", {kText}},
        {"diagram.se.anadieron.n.referencias.fmt", {kInteger}},
        {"diagram.n.jugadas.se.omitieron.fmt", {kInteger}},
        {"diagram.se.anadiran.a.en.fmt", {kText, kText}},
        {"diagram.se.referenciara.jugada.fmt", {kText}},
        {"diagram.n.jugadas.se.referenciaran.fmt", {kInteger}},
        {"«%@» se aplicará al crear un análisis nuevo. Si abres uno ya guardado, se usará la "
         "botonera guardada en ese archivo.",
         {kText}},
        {"system.enviando.listas.kb.fmt", {kInteger}},
        {"system.listas.enviadas.a.fmt", {kText}},
        {"system.no.se.pudo.enviar.fmt", {kText}},
        {"system.wifi.sin.clave.fmt", {kText}},
        {"system.solo.n.de.m.listas.marcas.validas.fmt", {kInteger, kInteger}},
        {"system.solo.n.de.m.listas.clips.validos.fmt", {kInteger, kInteger}},
        {"projection.n.marcados.fmt", {kInteger}},
        {"app.archivo.ilegible.copia.fmt", {kText, kText}},
        {"app.biblioteca.no.se.pudo.cargar.paquete.fmt", {kText, kText, kText}},
        {"app.biblioteca.no.se.pudo.cargar.sin.paquete.fmt", {kText, kText}},
        {"app.carpeta.no.se.pudo.abrir.fmt", {kText, kText}},
        {"app.herramienta.importacion.codigo.fmt", {kInteger}},
        {"app.nombre.copia.fmt", {kText}},
        {"diagram.jugada.n.fmt", {kInteger}},
        {"diagram.jugada.importada.fmt", {kText}},
        {"diagram.bloque.n.fmt", {kInteger}},
        {"production.lista.copia.fmt", {kText}},
        {"production.lista.manual.n.fmt", {kInteger}},
        {"production.lista.n.fmt", {kInteger}},
        {"marking.exportacion.analisis.n.clips.fmt", {kInteger}},
        {"marking.categoria.provisional.fmt", {kText}},
        {"marking.descriptor.provisional.fmt", {kText}},
    };
    for (const QString& code : QStringList{"en", "es"}) {
        for (const QString& key : localizationTableKeys(code)) {
            const QString text = localizedAppString(key, code);
            bool conflict = false;
            const Kinds kinds = formatArgumentKinds(text, &conflict);
            EXPECT_FALSE(conflict) << code.toStdString() << " " << key.toStdString();
            // An entry for the counts' numbers takes what its format takes.
            const QString base = numberEntryBase(key, code);
            const QString listed = base.isEmpty() ? key : base;
            EXPECT_EQ(kinds, formats.value(listed))
                << code.toStdString() << " " << key.toStdString() << ": " << text.toStdString();
        }
    }
    // A key that is itself the Spanish sentence may be its own Spanish text.
    const QStringList spanishKeys = localizationTableKeys("es");
    for (auto it = formats.constBegin(); it != formats.constEnd(); ++it) {
        EXPECT_NE(localizedAppString(it.key(), "en"), it.key()) << it.key().toStdString();
        if (isLocalizationKey(it.key()))
            EXPECT_NE(localizedAppString(it.key(), "es"), it.key()) << it.key().toStdString();
        else
            EXPECT_TRUE(spanishKeys.contains(it.key())) << it.key().toStdString();
    }
}
