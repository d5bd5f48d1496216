#pragma once

#include "windowservices/modalwindow.h"

#include <cstdint>

class DocumentOpener;
class LinkLabel;
class PortraitBox;
class QFrame;
class QLabel;
class QPushButton;
class WindowServices;

// The about window: the program, its author, and the author's mail and web links.
class Form2 final : public ModalWindow {
    Q_OBJECT
public:
    Form2(WindowServices& services, DocumentOpener& opener, QWidget* owner);

    // Controls keep the program's established names.
    PortraitBox* Picture1;
    QLabel* Label1; // the program's name and version
    QLabel* Label2; // "  Автор:"
    QLabel* Label3; // the author
    QFrame* Shape1; // the frame around the contact lines
    QLabel* Label4;
    QLabel* Label5; // "E-mail:"
    LinkLabel* Label9; // the mail link
    QLabel* Label6; // "WEB:"
    LinkLabel* Label7; // the web link
    QPushButton* Command1; // "Закрыть"

    // Asks the shell to open the document; returns the shell's result unchanged.
    int32_t StartDoc(const QString& document);

    void Label7_Click();
    void Label9_Click();
    void Command1_Click();

    // The document of the web link; the caption of Label7 shows the same site in a shorter form.
    static QString webAddress();

private:
    void openLink(QLabel* link, const QString& document);

    WindowServices& m_services;
    DocumentOpener& m_opener;
};
