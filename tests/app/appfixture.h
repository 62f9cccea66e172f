// A settings store, per-user folder and program folder of their own for each
// test; AppFixture adds scripted user dialogs (platform/scripteddialogs.h),
// all that the layers without windows need.
#pragma once

#include "app/settings.h"
#include "platform/registry.h"
#include "platform/scripteddialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <memory>

struct SettingsStore
{
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }

    // A new folder with "prog" and "data" in it, the stores in "config".
    void setUpStore()
    {
        dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(path(QStringLiteral("prog")));
        QDir().mkpath(path(QStringLiteral("data")));
        platform::setUserRegistryFile(path(QStringLiteral("config/user.reg")));
        platform::setMachineRegistryFiles(path(QStringLiteral("nosys/machine.reg")),
                                          path(QStringLiteral("config/machine.reg")));
        InitSettingsDefaults(path(QStringLiteral("prog")));
        SetProfileBaseDir(path(QStringLiteral("data")));
        SetProgramFolderWritable(std::nullopt);
    }

    // The user's main key, created when missing.
    static void seed(const std::function<void(platform::Registry &)> &f,
                     const QString &key = QStringLiteral("Software\\Ozo-Software\\TARVO"))
    {
        platform::Registry r;
        r.openKey(key, true);
        f(r);
    }
    static void seedByte(platform::Registry &r, const char *name, quint8 b)
    {
        r.writeBinaryData(QLatin1String(name), &b, 1);
    }
    // Everything a complete store of a returning user holds, so that only
    // what a test changes can fail.
    static void seedReturningUser()
    {
        seed([](platform::Registry &r) {
            r.writeString(QStringLiteral("FirstRun"), QStringLiteral("No"));
            r.writeString(QStringLiteral("UpdChk"), QStringLiteral("no"));
            r.writeBool(QStringLiteral("ListUseKategFont"), false);
            r.writeBool(QStringLiteral("ATTS"), true);
            r.writeBool(QStringLiteral("dvd_kk_nur1film"), true);
            r.writeBool(QStringLiteral("AutoMahnliste"), false);
            r.writeBool(QStringLiteral("ErsterVerleih"), true);
            r.writeInteger(QStringLiteral("NetRefreshInterval"), 30);
        });
    }
};

struct AppFixture : SettingsStore
{
    std::unique_ptr<ScriptedDialogs> dialogs;

    void setUp()
    {
        dialogs.reset();
        setUpStore();
        dialogs = std::make_unique<ScriptedDialogs>();
    }

    // Captions of the boxes shown so far.
    QStringList captions() const { return dialogs->captions(); }
};
