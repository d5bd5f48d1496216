#pragma once

#include "windowservices/windowservices.h"

#include <QString>

// The main window's file dialog control. Its filter stays set once given, so
// a later save dialog lists the same files; a cancelled dialog leaves an
// empty FileName, also after an earlier choice.
class CommonDialog {
public:
    explicit CommonDialog(WindowServices& services) : m_services(services) {}

    QString Filter;
    QString FileName;

    void ShowOpen() { show(WindowServices::FileAction::Open); }
    void ShowSave() { show(WindowServices::FileAction::Save); }

    // The folder the next dialog starts in: the sample library's at first,
    // then the folder of the last chosen file.
    QString startDir() const { return m_startDir; }
    void setStartDir(const QString& dir) { m_startDir = dir; }

private:
    void show(WindowServices::FileAction action);

    WindowServices& m_services;
    QString m_startDir;
};

// The folder holding the sample library that ships with the program, or an
// empty text when it cannot be found.
QString sampleLibraryDir();
