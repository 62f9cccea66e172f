// The settings store of appfixture.h with the program's own user dialogs over
// a scripted presenter, for the tests of windows: every box lands in the
// presenter.
#pragma once

#include "app/appfixture.h"
#include "kit/scriptedpresenter.h"
#include "program/programdialogs.h"

struct SettingsFixture : SettingsStore
{
    ProgramDialogs dialogs;
    std::unique_ptr<kit::ScriptedPresenter> presenter;

    void setUp()
    {
        presenter.reset();
        setUpStore();
        presenter = std::make_unique<kit::ScriptedPresenter>();
    }

    // Captions of the boxes shown so far.
    QStringList captions() const
    {
        QStringList c;
        for (const auto &b : presenter->shown())
            c << b.caption;
        return c;
    }
};
