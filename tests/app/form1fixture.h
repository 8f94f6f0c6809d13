#pragma once

#include "fakedialogs.h"
#include "fakewordautomation.h"
#include "form1.h"
#include "form1intakes.h"
#include "memoryclipboard.h"
#include "memorysettingsbackend.h"
#include "runsummarydialog.h"
#include "settingsstore.h"

#include <QLabel>
#include <QTest>

#include <memory>

// Counts what the main window asks of the intakes it hands work to.
struct RecordingIntakes : Form1Intakes
{
    void RecordSampleList() override { ++recorded; }
    void addAllWordFilesInFolder(DocumentListView &, BusyPointer &) override { ++folderPresses; }
    void loadSamples(DocumentListView &) override { ++samplePresses; }
    void acceptDrops(DocumentListView &) override { ++dropTargets; }

    int recorded = 0;
    int folderPresses = 0;
    int samplePresses = 0;
    int dropTargets = 0;
};

// The main window with scripted dialogs, an in-memory store and a scripted word processor
// (or any other automation set before make()).
struct Form1Fixture
{
    Form1Fixture()
    {
        environment.programFolder = QStringLiteral("/nonexistent-program-folder");
        environment.desktopFolder = QStringLiteral("/home/user/Desktop/");
        environment.endProgram = [this] { ++endProgramCalls; };
        environment.batch.createFolder = [this](const QString &folder) {
            createdFolders << folder;
            return QString();
        };
    }

    template<typename Window = Form1>
    Window &make()
    {
        form.reset();
        auto window = std::make_unique<Window>(
                Form1Services{settings, dialogs, *automation, clipboard, intakes}, environment);
        Window &made = *window;
        form = std::move(window);
        return made;
    }

    template<typename Window = Form1>
    Window &load()
    {
        Window &window = make<Window>();
        loaded = window.Form_Load();
        return window;
    }

    // Loads and shows the window, for tests that send it mouse and key events.
    template<typename Window = Form1>
    Window &show()
    {
        Window &window = load<Window>();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("main window not exposed");
        return window;
    }

    template<typename Widget>
    Widget *child(const char *name) const
    {
        auto *widget = form->findChild<Widget *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // The summary the last run ended with, or nothing.
    RunSummaryDialog *summary() const
    {
        const auto shown = form->findChildren<RunSummaryDialog *>();
        return shown.isEmpty() ? nullptr : shown.last();
    }
    // Its first lines: "Done." and the counts.
    QString summaryText() const
    {
        RunSummaryDialog *dialog = summary();
        return dialog ? dialog->findChild<QLabel *>("Summary")->text() : QString("<none>");
    }

    QString stored(const QString &key) const { return backend.values.value(key, "<absent>"); }

    MemorySettingsBackend backend;
    SettingsStore settings{backend};
    FakeDialogs dialogs;
    FakeWordAutomation fakeWord;
    WordAutomation *automation = &fakeWord;
    MemoryClipboard clipboard;
    RecordingIntakes intakes;
    Form1Environment environment;
    std::unique_ptr<Form1> form;
    bool loaded = false;
    int endProgramCalls = 0;
    QStringList createdFolders;
};
