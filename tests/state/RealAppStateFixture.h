#pragma once

#include "RealStoreFixture.h"
#include "model/JsonCoding.h"
#include "support/DiagnosticLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

// The store over the real on-disk store and save queues in a temporary folder, with helpers
// for the document operations.
class RealAppStateTest : public RealStoreTest {
protected:
    void TearDown() override
    {
        // Folders made read-only by a test must not stop their removal.
        for (const QString& folder : {analysisFolder(), productionFolder()})
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        RealStoreTest::TearDown();
    }

    QString analysisFolder() const { return store->analysisFolder(); }
    QString productionFolder() const { return store->productionFolder(); }
    QString analysisPath(const QString& name) const { return analysisFolder() + "/" + name; }

    static QStringList namesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::optional<ProductionSnapshot> productionAt(const QString& path)
    {
        try {
            return ProductionSnapshot::fromJson(parseJsonDocument(bytesOf(path)));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    static std::optional<AnalysisSnapshot> analysisIn(const QString& path)
    {
        try {
            const Json json = parseJsonDocument(bytesOf(path));
            return AnalysisSnapshot::fromJson(json.contains("snapshot") ? json["snapshot"] : json);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // A saved analysis of one mark, of a video in a folder of its own.
    AnalysisSnapshot saveAnalysisNamed(const QString& videoName)
    {
        const QString folder = QDir(root).filePath("videos/" + QUuid::createUuid().toString());
        return saveAnalysisOf(makeMedia(videoName, folder), 1);
    }

    // A production of one list holding a clip of each mark.
    static ProductionSnapshot productionOf(const std::optional<QUuid>& mediaId,
                                           const std::optional<QString>& customName,
                                           const QList<Mark>& marks = {})
    {
        ProductionSnapshot production;
        production.mediaId = mediaId;
        production.customName = customName;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista");
        list.createdAt = Date{2000.0};
        for (const Mark& mark : marks) {
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = mark.id;
            item.position = list.items.size();
            list.items.append(item);
        }
        production.manualLists = {list};
        return production;
    }

    void writeProductionFile(const QString& fileName, const ProductionSnapshot& production)
    {
        QDir().mkpath(productionFolder());
        QFile file(productionPath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpJsonDocument(production.toJson()));
    }
};
