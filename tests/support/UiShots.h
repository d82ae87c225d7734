#pragma once

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Pictures of views as a user sees them, written for a person to look at: to $QM_UI_SHOTS_DIR,
// else to ui-shots in the build folder.
inline QString uiShotsFolder()
{
    QString folder = qEnvironmentVariable("QM_UI_SHOTS_DIR");
    if (folder.isEmpty())
        folder = QFileInfo(QStringLiteral(QM_TEST_CACHE_DIR)).absolutePath() + "/ui-shots";
    QDir().mkpath(folder);
    return folder;
}

inline void saveUiShot(QWidget& widget, const QString& name)
{
    QApplication::processEvents();
    const QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(uiShotsFolder() + "/" + name + ".png")) << name.toStdString();
}
