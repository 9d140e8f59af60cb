/*
 * Reads and writes integers and strings in the application's QSettings under "section/name" keys.
 * Each call opens its own QSettings, so it sees the store as it is at that moment. The master-mode
 * check builds on these reads, and the folder check builds on where the settings file lives.
 */
#include "platform/profile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "foundation/folder_problem.h"

namespace {

QString Key(const char* section, const char* name)
{
    return QString::fromLatin1(section) + "/" + QString::fromLatin1(name);
}

}  // namespace

int32_t GetProfileInt(const char* section, const char* name, int32_t defaultValue)
{
    QSettings settings;
    bool ok = false;
    const int32_t value = settings.value(Key(section, name)).toInt(&ok);
    // ok is false when the value is absent or not a number; a stored "abc" gives defaultValue.
    return ok ? value : defaultValue;
}

void WriteProfileInt(const char* section, const char* name, int32_t value)
{
    QSettings settings;
    settings.setValue(Key(section, name), value);
}

std::string GetProfileString(const char* section, const char* name)
{
    QSettings settings;
    return settings.value(Key(section, name)).toString().toStdString();
}

void WriteProfileString(const char* section, const char* name, const std::string& value)
{
    QSettings settings;
    settings.setValue(Key(section, name), QString::fromStdString(value));
}

bool IsMasterMode()
{
    // Only a stored 0 turns the mode off. A value that is not a number falls back to -1 and counts
    // as on.
    return GetProfileInt("Wizard", "MasterMode", -1) != 0;
}

std::string ProfileFolder() { return QFile::encodeName(QFileInfo(QSettings().fileName()).path()).toStdString(); }

std::string ProfileProblem() { return FolderProblem(ProfileFolder()); }
