#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class WindowServices;
struct MoleculeWorkspace;

// The commands of the menu «Рисунок»: save the molecule's picture as PNG,
// SVG or PDF, copy it to the clipboard, print it.
//
// The three items are enabled while there are atoms. Their state is brought
// up to date when the menu opens and before any key combination is matched
// to a shortcut, so Ctrl+C works as soon as atoms are there, whatever
// changed them; each command also checks for atoms itself and does nothing
// without them.
class PictureCommands final : public QObject {
    Q_OBJECT
public:
    struct Host {
        const MoleculeWorkspace& workspace;
        WindowServices& services;
        std::function<int()> lineWidth; // the canvas's, at the moment
        QMenu* menu;
        QAction* save;
        QAction* copy;
        QAction* print;
    };

    explicit PictureCommands(Host host, QObject* parent = nullptr);

    // Whether this build can print; without it the print item is left out.
    static bool printingAvailable();

    // The save dialog, then the file in the chosen format.
    void savePicture();
    // The picture on the clipboard as an image and as SVG.
    void copyPicture();
    // The print dialog, then the picture centred on the page, as large as the
    // printable area allows.
    void printPicture();

    void updateEnabled();

    // The folder and file type the next save dialog starts with.
    QString startDir() const { return m_startDir; }
    int fileType() const { return m_fileType; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasAtoms() const;
    // Image pixels to a canvas pixel: twice the screen's density.
    static double imageScale();

    Host m_host;
    QString m_startDir;
    int m_fileType = 0;
};
