#pragma once

#include "buttonpanel/ButtonPanelFileWriter.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceFailureAlert.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"
#include "support/FilePermissions.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

// A store over a temporary data root with its own settings and notification centre; it records
// the failure alerts and gives the panels as their ".bt" files decode.
class ButtonPanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = TestEnvironment::makeTempFolder(QStringLiteral("panel"));
        dataRoot = m_root + "/Movies/Quillmere";
        defaults = std::make_unique<UserDefaults>(m_root + "/defaults.ini");
        center = std::make_unique<NotificationCenter>();
        m_receiver = std::make_unique<QObject>();
        center->observe(PersistenceNotification::didFail, m_receiver.get(),
                        [this](const QVariantMap& info) {
                            if (auto alert = PersistenceFailureAlert::fromUserInfo(info))
                                alerts.append(*alert);
                        });
        m_store = std::make_unique<PersistenceManager>(dataRoot, m_root + "/Support/Quillmere",
                                                       *defaults, *center);
    }

    void TearDown() override
    {
        // A test that made the folder read-only gives it back, so the cleanup can remove it.
        QFile::setPermissions(panelFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    }

    PersistenceManager& store() { return *m_store; }
    QString panelFolder() const { return dataRoot + "/Botonera"; }
    QString panelPath(const QString& name) { return store().buttonLayoutFileURL(name); }

    std::unique_ptr<ButtonPanelLayoutModel> makeModel(const QString& name = "Panel",
                                                      bool editing = true)
    {
        return std::make_unique<ButtonPanelLayoutModel>(store(), editing, name);
    }

    // A loaded model in edit mode.
    std::unique_ptr<ButtonPanelLayoutModel> loadedModel(const QString& name = "Panel")
    {
        auto model = makeModel(name);
        model->reloadCurrentLayout();
        flushSaves();
        return model;
    }

    // Panel writes run off the main thread; this waits for them and runs their completions.
    static void flushSaves() { ButtonPanelFileWriter::shared().flush(); }

    std::optional<ButtonLayoutSnapshot> readPanel(const QString& name = "Panel")
    {
        flushSaves();
        const auto bytes = readWholeFile(panelPath(name));
        if (!bytes)
            return std::nullopt;
        return ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
    }

    QList<ButtonDefinition> savedButtons(const QString& name = "Panel")
    {
        const auto panel = readPanel(name);
        EXPECT_TRUE(panel.has_value()) << name.toStdString();
        return panel ? panel->buttons : QList<ButtonDefinition>{};
    }

    void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void writePanel(const QString& name, const QList<ButtonDefinition>& buttons,
                    const std::optional<CGRectCodable>& masterFrame = std::nullopt)
    {
        ButtonLayoutSnapshot panel;
        panel.buttons = buttons;
        panel.masterButtonFrame = masterFrame;
        panel.createdAt = Date{700000000.0};
        writeBytes(panelPath(name), dumpJsonDocument(panel.toJson()));
    }

    QStringList panelFolderEntries() const
    {
        QStringList names = QDir(panelFolder()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    // The test starts with QM_ENFORCE_FILE_PERMISSIONS(), so that this binds root too.
    bool makePanelFolderReadOnly()
    {
        return QFile::setPermissions(panelFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<NotificationCenter> center;
    QString dataRoot;
    QList<PersistenceFailureAlert> alerts;

private:
    QString m_root;
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<PersistenceManager> m_store;
};

inline ButtonDefinition makeButton(const QString& title, ButtonType type = ButtonType::category,
                                   const CGRectCodable& frame = {40, 120, 160, 36})
{
    ButtonDefinition button;
    button.id = QUuid::createUuid();
    button.title = title;
    button.type = type;
    button.frame = frame;
    button.backgroundColor = QStringLiteral("#D2691E");
    button.foregroundColor = QStringLiteral("#FFFFFF");
    button.fontSize = 16;
    return button;
}

// The three standard buttons in their usual places plus `others`.
inline QList<ButtonDefinition> standardPanel(const QList<ButtonDefinition>& others = {})
{
    QList<ButtonDefinition> buttons;
    buttons.append(ButtonPanelLayoutModel::makeMasterButton({300, 72, 160, 50}, QString("I")));
    buttons.append(ButtonPanelLayoutModel::makeSystemPickerButton({40, 52, 160, 50}));
    buttons.append(ButtonPanelLayoutModel::makePlayerPickerButton({210, 52, 160, 50}));
    buttons.append(others);
    return buttons;
}

inline const ButtonDefinition* findButton(const QList<ButtonDefinition>& buttons, const QUuid& id)
{
    for (const ButtonDefinition& button : buttons) {
        if (button.id == id)
            return &button;
    }
    return nullptr;
}

inline const ButtonDefinition* findTitled(const QList<ButtonDefinition>& buttons,
                                          const QString& title)
{
    for (const ButtonDefinition& button : buttons) {
        if (button.title == title)
            return &button;
    }
    return nullptr;
}

inline QList<ButtonType> typesOf(const QList<ButtonDefinition>& buttons)
{
    QList<ButtonType> types;
    for (const ButtonDefinition& button : buttons)
        types.append(button.type);
    return types;
}

inline bool operator==(const CGRectCodable& a, const QRectF& b)
{
    return a.originX == b.x() && a.originY == b.y() && a.width == b.width() &&
           a.height == b.height();
}

inline void PrintTo(const CGRectCodable& r, std::ostream* out)
{
    *out << "(" << r.originX << ", " << r.originY << ", " << r.width << ", " << r.height << ")";
}
