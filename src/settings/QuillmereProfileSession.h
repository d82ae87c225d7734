#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class UserDefaults;

// The team profile: the team's name in the settings, its crest as "team-crest.<ext>" in the
// store's "Profile" folder, and the name under which the crest was picked. Nothing of the profile
// is kept in memory but the decoded crest, which is decoded again only when its file changes, so
// a change made anywhere is seen by the next read. Main thread only.
class QuillmereProfileSession {
public:
    static const QString teamNameKey;             // "quillmere.profile.teamName"
    static const QString crestOriginalNameKey;    // "quillmere.profile.teamCrestOriginalName"
    static const QString initialSetupCompletedKey; // "quillmere.profile.initialSetupCompleted"

    // `storeRootPath` is the store's internal root; the profile lives in its "Profile" folder.
    QuillmereProfileSession(const QString& storeRootPath, UserDefaults& defaults);

    QString profileDirectoryPath() const;
    // The crest file, looked up as "team-crest." + png, jpg, jpeg, webp, tif, tiff in that order.
    // Only regular files count: a folder or a link of that name is no crest and is never followed.
    std::optional<QString> storedCrestPath() const;
    bool crestChanged() const { return storedCrestPath().has_value(); }
    // The stored crest when it decodes; none otherwise.
    std::optional<QImage> storedCrestImage() const;
    // The stored crest, else the default crest.
    std::optional<QImage> loadTeamCrestImage() const;
    static std::optional<QImage> defaultCrestImage();

    // Copies a picked image in as the crest. The new file is written in full before any older
    // crest is removed, so a refused or failed save changes nothing on disk or in the settings.
    // A folder or a link that holds the crest's name is passed over: the crest takes another
    // crest name (its bytes say what it is), the link goes with the older crests and the folder
    // stays.
    bool saveTeamCrest(const QString& pickedPath);
    // Deletes every "team-crest." file or link (folders stay); the original name stays.
    void removeStoredCrest();
    // "jpg", "png", "webp" or "tiff" for the picked file's extension (any other: "png").
    static QString crestFileExtension(const QString& pickedPath);

    QString teamName() const;
    // Trimmed; a blank name removes the key.
    void setTeamName(const QString& name);
    std::optional<QString> crestOriginalName() const;
    void forgetCrestOriginalName();

    // The file types the open panel offers, as name filters.
    static QStringList crestNameFilters(const QString& title);

private:
    struct CrestCache {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        quint64 inode = 0;
        std::optional<QImage> image;
    };

    QString m_storeRootPath;
    UserDefaults& m_defaults;
    mutable std::optional<CrestCache> m_crestCache;
};
