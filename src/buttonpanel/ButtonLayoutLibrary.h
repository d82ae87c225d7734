#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;
class PersistenceManager;

// A decoded ".bt" file whose name is already listed, waiting for another name.
struct PendingButtonLayoutImport {
    QUuid id;
    ButtonLayoutSnapshot snapshot;
    QString suggestedName;
};

// The saved button panels of the "Botonera" folder as the layout library shows and changes them:
// the listed names with their button counts, the selection, and the file operations. Names typed
// by the user pass the file-name rule; a name whose file belongs to another panel (after the
// rule, or by letter case on a volume that ignores it) or that the listing would delete
// ("layout") is refused before anything is written. A listed name is always acted on through its
// own file. Writes are atomic; every failure is reported through the store's failure alert, and
// an unreadable file once per run. Main thread only.
class ButtonLayoutLibrary final : public QObject {
    Q_OBJECT
public:
    static const QString loadFailureTitle; // keys, looked up by the failure alert
    static const QString saveFailureTitle;
    static const QString openFailureTitle; // "marking.no.se.pudo.abrir.la.botonera"
    static const QString takenNameKey;     // "app.ya.existe.un.elemento.con.ese.nombre"
    static const QString reservedNameKey;  // "marking.nombre.reservado"
    static const QString longNameKey;      // "marking.nombre.demasiado.largo"
    // Files larger than this are not read as panels.
    static constexpr qint64 maximumImportBytes = 16 * 1024 * 1024;

    // `appState` answers the preferred and the active panel of the selection rule; without it
    // the selection keeps itself or takes the first name.
    ButtonLayoutLibrary(PersistenceManager& store, AppState* appState, QObject* parent = nullptr);

    // --- The file-name rule ----------------------------------------------------------------
    static QString sanitizedLayoutFileName(const QString& name);
    // The file a typed or derived name is written to.
    QString layoutFileURL(const QString& name) const;
    // The name the listing shows for what a typed name writes: the stem of its file.
    static QString layoutNameForTypedName(const QString& typedName);
    // The file of a name of the list.
    QString listedLayoutFilePath(const QString& listedName) const;

    // Why a typed name cannot be used (a localisation key), or nothing. `source`: the listed
    // panel being renamed, whose own file may be reached.
    std::optional<QString> refusalForName(const QString& typedName,
                                          const std::optional<QString>& source = {}) const;

    // --- State -------------------------------------------------------------------------------
    const QStringList& layouts() const { return m_layouts; }
    const QHash<QString, QString>& layoutSubtitles() const { return m_layoutSubtitles; }
    std::optional<QString> selectedLayout() const { return m_selectedLayout; }
    void setSelectedLayout(const std::optional<QString>& name);
    const std::optional<PendingButtonLayoutImport>& pendingImport() const
    {
        return m_pendingImport;
    }
    void clearPendingImport();

    // --- Operations ----------------------------------------------------------------------------
    void reloadLayouts();
    // The layout name written, or nothing when the name was refused.
    std::optional<QString> createLayoutFile(const QString& typedName);
    std::optional<QString> duplicateLayout(const QString& source, const QString& typedName);
    std::optional<QString> renameLayout(const QString& source, const QString& typedName);
    void deleteLayout(const QString& name);
    // A file picked anywhere: selected when it lies in the library, saved under its own name
    // when that is free, otherwise held in pendingImport until it gets a name.
    void importLayoutFile(const QString& path);
    std::optional<QString> saveImportedLayout(const ButtonLayoutSnapshot& snapshot,
                                              const QString& name);
    std::optional<QString> libraryLayoutName(const QString& path) const;

    // The buttons a new layout starts with: master, system picker and player picker.
    static QList<ButtonDefinition> starterButtons();
    // "marking.buttons.none", ".one" or ".many" filled with the count.
    static QString buttonCountSubtitle(qsizetype count);

signals:
    void changed();

private:
    bool writeLayout(const QString& layoutName, const ButtonLayoutSnapshot& snapshot,
                     bool mayReplace);
    std::optional<ButtonLayoutSnapshot> readListedLayout(const QString& name);
    void reportFailure(const QString& title, const QString& context, const QString& error) const;

    PersistenceManager& m_store;
    AppState* m_appState;
    QStringList m_layouts;
    QHash<QString, QString> m_layoutSubtitles;
    std::optional<QString> m_selectedLayout;
    std::optional<PendingButtonLayoutImport> m_pendingImport;
};
