// The user dialogs of the layers without windows, scripted: every message,
// notice, file choice and password prompt is recorded instead of shown and
// answered from a script, so that a test of app, data, exchange or online
// needs neither the kit nor the program.
//
//   ScriptedDialogs d;                 // installed until d is destroyed
//   d.answer(mrYes);                   // the next message: the Yes button
//   d.answerFile("/tmp/x.tarvo");      // the next file chooser
//   d.answerPassword("geheim");        // the next password prompt
//   ...run the code under test...
//   QCOMPARE(d.last().caption, "Hinweis");
//
// Answers are used in the order they were scripted, one per request. A
// request with no answer left gets what the box gives when it is closed
// (OK for a box with only OK, Cancel where there is one, else the last
// button), an empty file name or no password.
#pragma once

#include "platform/userdialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

class ScriptedDialogs : public platform::UserDialogs
{
public:
    // One request as it was shown and answered. kind: "MessageBox" (a
    // message), "Notice" (the program's own box), "FileDialog", "Password".
    struct Shown {
        QString kind;
        QString caption;
        QString text;
        platform::MessageIcon icon = platform::MessageIcon::None;
        platform::MessageButtons buttons = platform::MessageButtons::Ok;
        TModalResult result = mrNone;
        QString answeredInput; // file choosers and password prompts: the text given
        QString folder;        // file choosers: the folder they start in
    };

    ScriptedDialogs() : m_previous(platform::setUserDialogs(this)) {}
    ~ScriptedDialogs() override { platform::setUserDialogs(m_previous); }
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    ScriptedDialogs &answer(TModalResult result) { return push(result, QString()); }
    // An empty path answers as Cancel.
    ScriptedDialogs &answerFile(const QString &path) { return push(path.isEmpty() ? mrCancel : mrOk, path); }
    ScriptedDialogs &answerPassword(const QString &password) { return push(mrOk, password); }

    const QList<Shown> &shown() const { return m_shown; }
    const Shown &last() const { return m_shown.constLast(); }
    void clear() { m_shown.clear(); }
    int pending() const { return int(m_script.size()); }
    QStringList captions() const
    {
        QStringList c;
        for (const Shown &s : m_shown)
            c << s.caption;
        return c;
    }

    TModalResult message(const QString &text, const QString &caption, platform::MessageIcon icon,
                         platform::MessageButtons buttons, int) override
    {
        Shown s = make(QStringLiteral("MessageBox"), caption, text);
        s.icon = icon;
        s.buttons = buttons;
        Answer a;
        s.result = take(&a) ? a.result : closedResult(buttons);
        m_shown << s;
        return s.result;
    }
    void notice(const QString &caption, const QString &text) override
    {
        Shown s = make(QStringLiteral("Notice"), caption, text);
        Answer a;
        take(&a);
        s.result = mrOk;
        m_shown << s;
    }
    QString chooseFile(const platform::FileChoice &choice) override
    {
        Shown s = make(QStringLiteral("FileDialog"), choice.caption, choice.fileName);
        s.folder = choice.folder;
        return answerText(s);
    }
    QString askPassword() override
    {
        Shown s = make(QStringLiteral("Password"), QString(), QString());
        return answerText(s);
    }
    void showHelp(int) override {}
    void beginProgress(const QString &, const QString &) override {}
    void progressText(const QString &) override {}
    void endProgress() override {}

private:
    struct Answer {
        TModalResult result = mrOk;
        QString input;
    };
    // A file chooser or password prompt: the scripted text, or Cancel.
    QString answerText(Shown &s)
    {
        Answer a;
        if (take(&a) && a.result == mrOk)
            s.answeredInput = a.input;
        s.result = s.answeredInput.isEmpty() ? mrCancel : mrOk;
        m_shown << s;
        return s.answeredInput;
    }
    static Shown make(const QString &kind, const QString &caption, const QString &text)
    {
        Shown s;
        s.kind = kind;
        s.caption = caption;
        s.text = text;
        return s;
    }
    ScriptedDialogs &push(TModalResult result, const QString &input)
    {
        m_script.enqueue({result, input});
        return *this;
    }
    bool take(Answer *a)
    {
        if (m_script.isEmpty())
            return false;
        *a = m_script.dequeue();
        return true;
    }
    static TModalResult closedResult(platform::MessageButtons b)
    {
        switch (b) {
        case platform::MessageButtons::Ok: return mrOk;
        case platform::MessageButtons::YesNo: return mrNo;
        case platform::MessageButtons::AbortRetryIgnore: return mrIgnore;
        default: return mrCancel;
        }
    }

    QQueue<Answer> m_script;
    QList<Shown> m_shown;
    platform::UserDialogs *m_previous = nullptr;
};
