#pragma once

#include <QPointer>

#include <memory>

class DocumentOpener;
class Form2;
class FrmHelp;
class QWidget;
class WindowServices;

// The about and help windows as the main window uses them: each is created
// at its first showing, kept while its own button hides it, and discarded
// when its close box ends the show, so the next showing creates it anew.
class InfoWindows {
public:
    // The links go to the system's shell.
    InfoWindows(WindowServices& services, QWidget* owner);
    InfoWindows(WindowServices& services, QWidget* owner, DocumentOpener& opener);
    ~InfoWindows();
    InfoWindows(const InfoWindows&) = delete;
    InfoWindows& operator=(const InfoWindows&) = delete;

    // Shows Form2 modally over the owner; returns when it is hidden or closed.
    void showAbout();
    // Shows FrmHelp modally over the owner; returns when it is hidden or closed.
    void showHelp();

    // The windows as they are now; null before the first showing and after a close box.
    Form2* about() const { return m_about; }
    FrmHelp* help() const { return m_help; }

private:
    WindowServices& m_services;
    QWidget* m_owner;
    std::unique_ptr<DocumentOpener> m_shell;
    DocumentOpener& m_opener;
    QPointer<Form2> m_about;
    QPointer<FrmHelp> m_help;
};
