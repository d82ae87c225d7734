#pragma once

#include "app/Prompter.h"
#include "app/ShellImporters.h"
#include "app/ShellMarking.h"
#include "app/ShellWiFiTransfer.h"
#include "platform/UrlOpener.h"
#include "state/MediaMetadataLoader.h"
#include "ui/FileChooser.h"

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Answers alerts from a script and keeps what was asked.
class ScriptedPrompter : public Prompter {
public:
    int ask(const PromptRequest& request) override
    {
        asked.append(request);
        if (answers.empty())
            return -1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    QList<PromptRequest> asked;
};

// Answers panels from a script (none when the script is empty) and keeps the requests.
class ScriptedChooser : public FileChooser {
public:
    std::optional<QString> chooseToOpen(const OpenPanelRequest& request) override
    {
        opened.append(request);
        if (openAnswers.empty())
            return std::nullopt;
        auto answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    std::optional<QString> chooseToSave(const SavePanelRequest& request) override
    {
        saved.append(request);
        if (saveAnswers.empty())
            return std::nullopt;
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    QList<OpenPanelRequest> opened;
    QList<SavePanelRequest> saved;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// A transfer service whose prompts the test sets and whose answers it reads.
class FakeWiFiTransfer : public ShellWiFiTransfer {
public:
    std::optional<WiFiPeerInvitation> pendingInvitation() const override { return invitation; }
    std::optional<WiFiAnalysisConflictPrompt> pendingConflict() const override { return conflict; }
    std::optional<WiFiReceivedAnalysisPrompt> receivedAnalysis() const override { return received; }
    void startListening() override
    {
        listening = true;
        ++starts;
    }
    void stopListening() override
    {
        listening = false;
        ++stops;
    }
    bool isListening() const override { return listening; }
    void respondToInvitation(bool accept) override
    {
        invitationAnswers.append(accept);
        setInvitation(std::nullopt);
    }
    void respondToConflict(bool importAsCopy) override
    {
        conflictAnswers.append(importAsCopy);
        setConflict(std::nullopt);
    }
    void clearReceivedAnalysis() override { setReceived(std::nullopt); }

    void setInvitation(const std::optional<WiFiPeerInvitation>& value)
    {
        invitation = value;
        emit pendingInvitationChanged();
    }
    void setConflict(const std::optional<WiFiAnalysisConflictPrompt>& value)
    {
        conflict = value;
        emit pendingConflictChanged();
    }
    void setReceived(const std::optional<WiFiReceivedAnalysisPrompt>& value)
    {
        received = value;
        emit receivedAnalysisChanged();
    }

    std::optional<WiFiPeerInvitation> invitation;
    std::optional<WiFiAnalysisConflictPrompt> conflict;
    std::optional<WiFiReceivedAnalysisPrompt> received;
    bool listening = false;
    int starts = 0;
    int stops = 0;
    QList<bool> invitationAnswers;
    QList<bool> conflictAnswers;
};

// Importers whose answers the test sets; each call is counted.
class FakeImporters : public ShellImporters {
public:
    XmlImport importInstanceXml(const QString& xmlPath, const Media& media,
                            BasketballCourtRegulation regulation) override
    {
        xmlCalls.append({xmlPath, regulation});
        if (!xmlResult)
            throw ShellImportError("xml unreadable");
        XmlImport result = *xmlResult;
        result.snapshot.media = media;
        result.snapshot.id = media.id;
        for (Mark& mark : result.snapshot.marks)
            mark.mediaId = media.id;
        return result;
    }
    std::optional<QString> chalkvaneVideoFilename(const QByteArray&) override
    {
        return chalkvaneVideoName;
    }
    ChalkvanePayloadKind chalkvanePayloadKind(const QByteArray&) override { return payloadKind; }
    AnalysisSnapshot importChalkvaneAnalysis(const QByteArray& data, const Media& media) override
    {
        chalkvaneData.append(data);
        if (!chalkvaneMarks)
            throw ShellImportError("formato de Chalkvane no válido");
        AnalysisSnapshot snapshot;
        snapshot.id = media.id;
        snapshot.media = media;
        for (int i = 0; i < *chalkvaneMarks; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = 1000 * i;
            mark.tOutMs = 1000 * i + 800;
            snapshot.marks.append(mark);
        }
        snapshot.chalkvaneImport = true;
        return snapshot;
    }
    AnalysisSnapshot rebaseSnapshotOnNewMedia(const AnalysisSnapshot& snapshot,
                                              const QString& videoFilename) override
    {
        AnalysisSnapshot copy = snapshot;
        copy.media.id = QUuid::createUuid();
        copy.id = copy.media.id;
        copy.media.videoFilename = videoFilename.trimmed();
        for (Mark& mark : copy.marks)
            mark.mediaId = copy.media.id;
        return copy;
    }
    std::optional<IPadLoggerPayload> decodeIPadLoggerPayload(const QByteArray& data) override
    {
        if (!iPadDecodes)
            return std::nullopt;
        return IPadLoggerPayload{data, QStringLiteral("1.0"), iPadVideoName};
    }
    void convertIPadLoggerPayload(
        const IPadLoggerPayload&, const std::optional<QString>& videoPath, VideoChooser chooser,
        QObject* context, std::function<void(std::optional<AnalysisSnapshot>)> completion) override
    {
        std::optional<QString> video = videoPath;
        if (!video)
            video = chooser(iPadVideoName);
        std::optional<AnalysisSnapshot> result;
        if (video && iPadSnapshot) {
            result = *iPadSnapshot;
            result->media.videoPath = QUrl::fromLocalFile(*video);
        }
        QMetaObject::invokeMethod(
            context, [completion, result] { completion(result); }, Qt::QueuedConnection);
    }
    ProductionSnapshot importPresentation(const QString& prePath, const QString& name) override
    {
        presentationCalls.append({prePath, name});
        if (!presentation)
            throw ShellImportError("mdb-json no encontrado");
        return *presentation;
    }
    QMap<QString, QString> indexVideoFiles(const QMap<QString, QString>& filenames,
                                           const QString& folder) override
    {
        indexedFolders.append(folder);
        QMap<QString, QString> found;
        for (auto it = filenames.begin(); it != filenames.end(); ++it)
            if (QFileInfo::exists(folder + "/" + it.value()))
                found.insert(it.key(), folder + "/" + it.value());
        return found;
    }

    std::optional<XmlImport> xmlResult;
    QList<std::pair<QString, BasketballCourtRegulation>> xmlCalls;
    std::optional<QString> chalkvaneVideoName;
    // Chalkvane data unless a test says otherwise; the import itself fails without marks.
    ChalkvanePayloadKind payloadKind = ChalkvanePayloadKind::partialSnapshot;
    std::optional<int> chalkvaneMarks;
    QList<QByteArray> chalkvaneData;
    bool iPadDecodes = true;
    std::optional<QString> iPadVideoName;
    std::optional<AnalysisSnapshot> iPadSnapshot;
    std::optional<ProductionSnapshot> presentation;
    QList<std::pair<QString, QString>> presentationCalls;
    QStringList indexedFolders;
};

// Answers every file as a 25 fps video of a minute, except the paths listed as unplayable.
class FakeMetadataLoader : public MediaMetadataLoader {
public:
    void load(const QUrl& videoUrl, std::function<void(MediaMetadataResult)> completion) override
    {
        MediaMetadataResult result;
        if (!unplayable.contains(videoUrl.toLocalFile()))
            result.metadata = MediaMetadata{60.0, true, 25.0f};
        else
            result.errorDescription = QStringLiteral("no es un video");
        QTimer::singleShot(0, [completion, result] { completion(result); });
    }
    QSet<QString> unplayable;
};
